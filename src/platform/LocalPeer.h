#pragma once
// Per-user local sockets: where they live and who may talk to them.

#include <QString>

class QLocalSocket;

namespace platform {

// Full path of a local socket in the user's runtime folder (private to the user). When Qt rejects
// the runtime folder (missing, not a folder, another owner), a user-only folder of ours below the
// user's state folder serves instead; never a shared one such as /tmp. "" when neither can be had.
QString userSocketPath(const QString& name);

// True when the process at the other end of a connected local socket runs as this user. A peer is
// never trusted by the socket's name alone.
bool isPeerSameUser(QLocalSocket* socket);

} // namespace platform
