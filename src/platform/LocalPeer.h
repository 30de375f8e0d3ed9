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

// Qt keys its System V shared memory and semaphores (the update bridge's) by files in the
// temporary folder: $TMPDIR, else /tmp. When that is not a folder of the user's that nobody else
// can write to, another user could make those files first and block every application update. The
// temporary folder of this process, and of the programs it starts (the update tool derives the same
// keys), is then a user-only folder of ours in the user's runtime folder ($XDG_RUNTIME_DIR/Lumio).
// Changes the environment: call while the process has a single thread. Returns a line to log
// once logging runs ("" when the temporary folder was fine as it was).
QString keepIpcKeyFilesPrivate();

} // namespace platform
