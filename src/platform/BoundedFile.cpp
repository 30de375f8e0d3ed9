/*
 * Checks and reads files that must be regular and no larger than a byte limit, returning a
 * FileCheck verdict and, when `why` is given, a reason text. checkRegularFile only stats the path.
 * readRegularFile and readRegularFileAt open the file and hand the descriptor to readOpened, which
 * stats the open descriptor and applies the same rule before reading. A missing file gives Missing
 * with no reason.
 */
#include "platform/BoundedFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The type is checked before the size, and a size equal to maxBytes passes: with a limit of 100,
// 100 bytes is Fine and 101 is TooLarge.
FileCheck classify(const struct stat& st, qint64 maxBytes, QString* why) {
    if (!S_ISREG(st.st_mode)) {
        if (why)
            *why = QStringLiteral("not a regular file");
        return FileCheck::NotRegular;
    }
    if (st.st_size > maxBytes) {
        if (why)
            *why = QStringLiteral("%1 bytes, more than the %2 allowed").arg(qint64(st.st_size)).arg(maxBytes);
        return FileCheck::TooLarge;
    }
    return FileCheck::Fine;
}

} // namespace

FileCheck checkRegularFile(const QString& path, qint64 maxBytes, QString* why) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        if (errno == ENOENT)
            return FileCheck::Missing;
        if (why)
            *why = QString::fromLocal8Bit(std::strerror(errno));
        return FileCheck::Unreadable;
    }
    return classify(st, maxBytes, why);
}

static FileCheck readOpened(int fd, qint64 maxBytes, QByteArray* data, QString* why);

FileCheck readRegularFile(const QString& path, qint64 maxBytes, QByteArray* data, QString* why) {
    data->clear();
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the fstat check then reports
    // NotRegular.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    return readOpened(fd, maxBytes, data, why);
}

FileCheck readRegularFileAt(int dirFd, const QString& name, qint64 maxBytes, QByteArray* data, QString* why) {
    data->clear();
    const int fd =
        ::openat(dirFd, QFile::encodeName(name).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    // O_NOFOLLOW makes openat fail with ELOOP when the final name is a symbolic link.
    if (fd < 0 && errno == ELOOP) {
        if (why)
            *why = QStringLiteral("a symbolic link");
        return FileCheck::NotRegular;
    }
    return readOpened(fd, maxBytes, data, why);
}

// Reads the file open as `fd` (closed here; -1 when the open failed, errno telling why).
static FileCheck readOpened(int fd, qint64 maxBytes, QByteArray* data, QString* why) {
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return FileCheck::Missing;
        if (why)
            *why = QString::fromLocal8Bit(std::strerror(error));
        return FileCheck::Unreadable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        if (why)
            *why = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return FileCheck::Unreadable;
    }
    const FileCheck kind = classify(st, maxBytes, why);
    if (kind != FileCheck::Fine) {
        ::close(fd);
        return kind;
    }
    QByteArray buffer;
    // One byte past the limit detects growth after fstat: with a limit of 10 and a file that grew
    // to 15, reading stops at 11 bytes and yields TooLarge.
    buffer.resize(maxBytes + 1);
    qint64 got = 0;
    while (got < buffer.size()) {
        const ssize_t n = ::read(fd, buffer.data() + got, static_cast<size_t>(buffer.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (why)
                *why = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            return FileCheck::Unreadable;
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    if (got > maxBytes) {
        if (why)
            *why = QStringLiteral("grew past the %1 bytes allowed while read").arg(maxBytes);
        return FileCheck::TooLarge;
    }
    // `data` was cleared on entry and is filled only here, so every other result leaves it empty.
    buffer.truncate(got);
    *data = std::move(buffer);
    return FileCheck::Fine;
}

} // namespace platform
