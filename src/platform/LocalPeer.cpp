#include "platform/LocalPeer.h"

#include "platform/PrivateDir.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/socket.h>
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
    return cred.uid == getuid();
}

} // namespace platform
