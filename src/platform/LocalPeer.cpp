/*
 * Finds per-user places for local sockets and for Qt's IPC key files, and checks who is at the
 * other end of a socket. userSocketPath and keepIpcKeyFilesPrivate both fall back to a folder
 * opened through openPrivateDir and close its descriptor at once, as only the path is used.
 * isPeerSameUser asks the kernel for the peer's credentials instead of going by the socket's path.
 */
#include "platform/LocalPeer.h"

#include "platform/PrivateDir.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>

#include <cstdlib>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

QString userSocketPath(const QString& name) {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) {
        const QString base = userStateHome();
        const QStringList ours{QStringLiteral("Velmira"), QStringLiteral("Lumio")};
        const int fd = openPrivateDir(base, ours, nullptr);
        if (fd < 0)
            return QString();
        ::close(fd);
        dir = base + QStringLiteral("/Velmira/Lumio");
    }
    const QString path = QDir(dir).absoluteFilePath(name);
    // A socket path longer than the address can hold would be cut to some other path.
    if (QFile::encodeName(path).size() >= int(sizeof(sockaddr_un::sun_path)))
        return QString();
    return path;
}

namespace {
// A folder of this user that no one else can write to.
bool isPrivateFolder(const QByteArray& path) {
    struct stat info {};
    // The 022 mask refuses group- or other-writable folders: 0700 and 0755 pass, 0775 and 1777
    // (the usual mode of /tmp) fail. Relative paths fail too.
    return !path.isEmpty() && path.startsWith('/') && ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 022) == 0;
}
} // namespace

QString keepIpcKeyFilesPrivate() {
    const QByteArray current = qgetenv("TMPDIR");
    // An unset or empty TMPDIR fails here, so the key files move whenever a private runtime folder
    // can be had.
    if (isPrivateFolder(current))
        return QString();
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QString shown = current.isEmpty() ? QStringLiteral("/tmp (TMPDIR unset)") : QFile::decodeName(current);
    if (!isPrivateFolder(runtime))
        return QStringLiteral("temporary folder %1 is shared and there is no private runtime folder; the update "
                              "bridge's key files stay there")
            .arg(shown);
    QString error;
    const int fd = openPrivateDir(QFile::decodeName(runtime), {QStringLiteral("Lumio")}, &error);
    if (fd < 0)
        return QStringLiteral("temporary folder %1 is shared; no private folder for key files: %2").arg(shown, error);
    ::close(fd);
    const QByteArray folder = runtime + "/Lumio";
    ::setenv("TMPDIR", folder.constData(), 1);
    return QStringLiteral("temporary folder %1 is shared; key files and temporary files go to %2")
        .arg(shown, QFile::decodeName(folder));
}

bool isPeerSameUser(QLocalSocket* socket) {
    if (!socket)
        return false;
    const qintptr fd = socket->socketDescriptor();
    if (fd < 0)
        return false;
    struct ucred cred {};
    socklen_t len = sizeof(cred);
    if (getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    // Compared with the real user id of this process.
    return cred.uid == getuid();
}

} // namespace platform
