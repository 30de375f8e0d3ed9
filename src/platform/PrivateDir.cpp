/*
 * Opens the application's own folders by walking one directory descriptor at a time.
 * openPrivateDir starts at "/" and resolves the base path part by part, creating missing parts
 * 0700, and requires the last one to belong to the user with no group or other write bit. It then
 * passes that descriptor to openPrivateDirAt, which opens each component through openOwnComponent:
 * no link is followed, the owner is checked and the mode is tightened to 0700. Each step closes
 * the descriptor before it, so exactly one stays open, and the caller owns it. privateAppDataPath,
 * writePrivateFileAt and entryNames are built on those descriptors.
 */
#include "platform/PrivateDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Every one-line reason handed back through *error has this "path: what" form.
QString reason(const QString& path, const char* what) { return path + QStringLiteral(": ") + QString::fromUtf8(what); }

QString errnoReason(const QString& path, int error) { return reason(path, std::strerror(error)); }

// One of our folders below `parentFd`: created 0700 when missing, never followed through a link.
int openOwnComponent(int parentFd, const QString& path, const QByteArray& name, QString* error) {
    // Refusing "", ".", ".." and any slash keeps each openat relative to parentFd to exactly one
    // entry, so a component can neither climb out nor descend several levels at once.
    if (name.isEmpty() || name == "." || name == ".." || name.contains('/')) {
        *error = reason(path, "not a plain folder name");
        return -1;
    }
    // EEXIST is accepted because the name may already be taken. What it actually is gets checked
    // after the open below.
    if (::mkdirat(parentFd, name.constData(), 0700) != 0 && errno != EEXIST) {
        *error = errnoReason(path, errno);
        return -1;
    }
    // O_NOFOLLOW makes the open fail on a symbolic link, and O_DIRECTORY makes it fail on anything
    // that is not a folder.
    const int fd = ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // errno is saved here because fstatat may overwrite it, and the reported reason must be
        // the open's.
        const int openError = errno;
        struct stat link {};
        // Only chooses the message: a link is named as one, and any other failure reports the
        // open's own error.
        if (::fstatat(parentFd, name.constData(), &link, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(link.st_mode))
            *error = reason(path, "is a symbolic link");
        else
            *error = errnoReason(path, openError);
        return -1;
    }
    struct stat info {};
    // The checks run on the opened descriptor rather than on the name, so what is checked is
    // exactly what will be used.
    if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        *error = reason(path, "belongs to another user");
        ::close(fd);
        return -1;
    }
    // The mode is changed only when group or other bits are set: 0755 becomes 0700, while 0700 is
    // left as it is.
    if ((info.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0) {
        *error = errnoReason(path, errno);
        ::close(fd);
        return -1;
    }
    // The caller now owns this descriptor.
    return fd;
}

} // namespace

// Relative values are refused because they would depend on the working directory.
QString userStateHome() {
    const QString configured = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative value is invalid by the base-directory rules and is ignored.
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return QDir::cleanPath(configured);
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/.local/state"));
}

int openPrivateDir(const QString& base, const QStringList& components, QString* error) {
    QString ignored;
    // A null error pointer is redirected to a local string, so later code can always write *error.
    if (!error)
        error = &ignored;
    if (!QDir::isAbsolutePath(base)) {
        *error = reason(base, "not an absolute path");
        return -1;
    }
    // The walk starts from a descriptor for "/", so each part is resolved inside the folder opened
    // just before it.
    int fd = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QString walked;
    // cleanPath folds "." and duplicate slashes. Splitting "/home/u" gives "", "home", "u", and
    // the empty first part is skipped below.
    const QByteArrayList parts = QFile::encodeName(QDir::cleanPath(base)).split('/');
    for (const QByteArray& part : parts) {
        if (fd < 0)
            break;
        if (part.isEmpty() || part == ".")
            continue;
        walked += QLatin1Char('/') + QFile::decodeName(part);
        // The base is the user's own setting: links along it are the user's choice and are followed.
        int next = ::openat(fd, part.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Only a missing part is created, with 0700. When another process creates it first, EEXIST
        // also leads to the second open.
        if (next < 0 && errno == ENOENT && (::mkdirat(fd, part.constData(), 0700) == 0 || errno == EEXIST))
            next = ::openat(fd, part.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (next < 0)
            *error = errnoReason(walked, errno);
        ::close(fd);
        // The parent was closed just above, so one descriptor stays open across the loop. After a
        // failure fd is -1 and the next pass stops.
        fd = next;
    }
    if (fd < 0)
        return -1;
    struct stat info {};
    // 022 tests the group and other write bits: 0755 passes, 0775 is refused. The base is only
    // checked here, never tightened.
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid() || (info.st_mode & 022) != 0) {
        *error = reason(base, "does not belong to the user or others may write to it");
        ::close(fd);
        return -1;
    }
    // openPrivateDirAt works on its own duplicate, so this descriptor is closed whatever the
    // result.
    const int result = openPrivateDirAt(fd, QDir::cleanPath(base), components, error);
    ::close(fd);
    return result;
}

int openPrivateDirAt(int parentFd, const QString& parentPath, const QStringList& components, QString* error) {
    QString ignored;
    if (!error)
        error = &ignored;
    // Duplicating lets the loop close every descriptor the same way without ever closing the
    // caller's parentFd.
    int fd = ::fcntl(parentFd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        *error = errnoReason(parentPath, errno);
        return -1;
    }
    QString path = parentPath;
    for (const QString& component : components) {
        // path only names the component in error messages; every open goes through fd.
        path += QLatin1Char('/') + component;
        const int next = openOwnComponent(fd, path, QFile::encodeName(component), error);
        ::close(fd);
        if (next < 0)
            return -1;
        fd = next;
    }
    return fd;
}

QString privateAppDataPath(const QStringList& components, QString* error) {
    QString ignored;
    if (!error)
        error = &ignored;
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (!QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    QStringList all;
    // Empty application names are left out, since openOwnComponent would refuse an empty
    // component.
    if (!QCoreApplication::organizationName().isEmpty())
        all << QCoreApplication::organizationName();
    if (!QCoreApplication::applicationName().isEmpty())
        all << QCoreApplication::applicationName();
    all << components;
    const int fd = openPrivateDir(base, all, error);
    if (fd < 0)
        return QString();
    ::close(fd);
    // The folder was checked through its descriptor; the path is rebuilt from the same strings for
    // callers that need a name.
    return QDir::cleanPath(base) + QLatin1Char('/') + all.join(QLatin1Char('/'));
}

bool writePrivateFileAt(int dirFd, const QString& name, const QByteArray& data, QString* error) {
    QString ignored;
    if (!error)
        error = &ignored;
    const QByteArray target = QFile::encodeName(name);
    if (target.isEmpty() || target == "." || target == ".." || target.contains('/')) {
        *error = reason(name, "not a plain file name");
        return false;
    }
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // Temporary names follow ".name.pid.N.tmp". With O_EXCL a name that already exists gives
        // EEXIST and the next N is tried, up to 100; any other error ends the search.
        temporary = "." + target + "." + QByteArray::number(::getpid()) + "." + QByteArray::number(attempt) + ".tmp";
        fd = ::openat(dirFd, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        *error = errnoReason(name, errno);
        return false;
    }
    qint64 written = 0;
    // Short writes continue from where they stopped and EINTR is retried; a zero or a failed write
    // ends the loop with written short.
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + written, size_t(data.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    // errno is captured before fsync and close can change it, so a write failure is reported with
    // its own cause.
    const int writeError = errno;
    // fsync runs before the rename, so the name never points at content that is not yet on disk.
    const bool ok = written == data.size() && ::fsync(fd) == 0;
    ::close(fd);
    // On any failure the temporary is removed and the existing target keeps its old content.
    if (!ok || ::renameat(dirFd, temporary.constData(), dirFd, target.constData()) != 0) {
        *error = errnoReason(name, ok ? errno : writeError);
        ::unlinkat(dirFd, temporary.constData(), 0);
        return false;
    }
    return true;
}

int openOwnDirNoFollow(const QString& path) {
    // O_NOFOLLOW here applies only to the last part of the path.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QByteArrayList entryNames(int dirFd) {
    QByteArrayList names;
    // A fresh open of "." gets a read position of its own; a dup() would share the caller's.
    const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return names;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return names;
    }
    // Names come in the file system's order, not sorted.
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    ::closedir(dir);
    return names;
}

} // namespace platform
