#pragma once
// Per-user local sockets: where they live and who may talk to them.

#include <QString>

class QLocalSocket;

namespace platform {

// Full path of a local socket in the user's runtime folder (private to the user).
QString userSocketPath(const QString& name);

// True when the process at the other end of a connected local socket runs as this user. A peer is
// never trusted by the socket's name alone.
bool isPeerSameUser(QLocalSocket* socket);

} // namespace platform
