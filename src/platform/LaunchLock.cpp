#include "platform/LaunchLock.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

LaunchLock::LaunchLock(const QString& path) {
    if (path.isEmpty()) {
        m_error = QStringLiteral("no private folder for the launch lock");
        return;
    }
    // Never through a link, and only a regular file of ours: the folder is private, but the lock
    // must not become a way to open something else.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
        m_error = QStringLiteral("the launch lock is not a file of this user");
        ::close(fd);
        return;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return;
    }
    m_fd = fd;
}

LaunchLock::~LaunchLock() { release(); }

void LaunchLock::release() {
    if (m_fd < 0)
        return;
    // Closing the only descriptor drops the lock; the file stays for the next launch.
    ::close(m_fd);
    m_fd = -1;
}

} // namespace platform
