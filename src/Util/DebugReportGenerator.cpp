/*
 * Builds one report on a worker thread. run() lowers its priority, calls build() and publishes the
 * outcome through m_result and generateReportFinish. build() checks the save folder again with
 * prepareReportFolder and clears leftovers of interrupted reports. It then exports the settings
 * into a private scratch folder, with the catalogue key replaced by a marker, and hands the log
 * folder and the generated entries to UnzipController::compressFolder, along with a cancel check,
 * a secret-stripping filter and a progress callback. build() reads the setters' fields without a
 * lock, so they belong before start(); only the written path is shared under m_pathMutex.
 */
#include "Util/DebugReportGenerator.h"

#include "Manager/GlobalSettingManager.h"
#include "Util/CatalogueCipher.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "Util/SecretRedactor.h"
#include "Util/UnzipController.h"
#include "platform/PrivateDir.h"
#include "platform/ThreadPriority.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The folder name reportFolder() appends; it is also what it looks for anywhere in the given path.
const char* const kReportFolderName = "Velmira Lumio";
// The share of the progress bar for gathering the generated files; the zip gets the rest.
constexpr int kGatherShare = 5;
} // namespace

DebugReportGenerator::DebugReportGenerator(QObject* parent) : QThread(parent) {}

// wait() has no timeout, so without a prior requestCancel() destruction blocks until the whole
// compression finishes.
DebugReportGenerator::~DebugReportGenerator() { wait(); }

// Read only by build() on the worker thread, with no lock, so call this before start().
void DebugReportGenerator::setPath(const QString& sourceFolder, const QString& zipPath) {
    m_strSourceFolder = sourceFolder;
    m_strZipPath = zipPath;
}

void DebugReportGenerator::setIssueContent(const QString& text) { m_strIssue = text; }

void DebugReportGenerator::setSystemRoots(const SystemReportWriter::Roots& roots) { m_roots = roots; }

// Empty until a build succeeds, because build() writes the path only on ArchiveResult::Ok.
QString DebugReportGenerator::writtenZipPath() const {
    std::lock_guard lock(m_pathMutex);
    return m_strWrittenZipPath;
}

// Trailing slashes go first, so "/a/b/" and "/a/b" give the same result. The loop keeps one
// character, so "/" is never emptied. The contains() test matches the name anywhere in the path,
// not only as the last component.
QString DebugReportGenerator::reportFolder(const QString& filePath) {
    QString folder = filePath;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    if (!folder.contains(QLatin1String(kReportFolderName)))
        folder += QLatin1Char('/') + QLatin1String(kReportFolderName);
    return folder;
}

// Seconds resolution: two reports in the same second get the same name, which build() resolves
// with numbered names.
QString DebugReportGenerator::reportFileName(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyyMMdd_hhmmss")) + QStringLiteral(".zip");
}

// Callers may pass no `why`, so messages then go to a local that is dropped.
DebugReportGenerator::Result DebugReportGenerator::prepareReportFolder(const QString& folder, bool create,
                                                                       QString* why) {
    QString ignored;
    if (!why)
        why = &ignored;
    const QFileInfo info(folder);
    const QByteArray name = QFile::encodeName(info.fileName());
    // The parent is the folder the user chose: it may be shared, and links to it are the user's.
    const int parent = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A missing parent, or one that is not a folder, gives FolderMissing. Any other open error,
    // such as EACCES, gives NotWritable.
    if (parent < 0) {
        *why = info.absolutePath() + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return errno == ENOENT || errno == ENOTDIR ? Result::FolderMissing : Result::NotWritable;
    }
    Result result = Result::Success;
    // An existing entry is not an error here: the openat below decides whether what exists is
    // acceptable. The 0700 mode is still subject to the umask.
    if (create && ::mkdirat(parent, name.constData(), 0700) != 0 && errno != EEXIST) {
        *why = folder + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        result = Result::NotWritable;
    }
    // The folder is opened relative to the parent descriptor, and O_NOFOLLOW makes a link at its
    // name fail with ELOOP. The parent is closed on every path before any return.
    const int fd = result == Result::Success
                       ? ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                       : -1;
    ::close(parent);
    if (result != Result::Success)
        return result;
    struct stat st {};
    // errno is copied at once because the strerror and QString calls that follow may change it.
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        const int error = errno;
        *why = folder + QStringLiteral(": ") +
               (error == ELOOP || error == ENOTDIR ? QStringLiteral("a link or not a folder")
                                                   : QString::fromLocal8Bit(std::strerror(error)));
        if (fd >= 0)
            ::close(fd);
        // ENOENT means the folder is missing (create was false). ELOOP or ENOTDIR mean a link or a
        // non-folder, which gives NotPrivate.
        if (error == ENOENT)
            return Result::FolderMissing;
        return error == ELOOP || error == ENOTDIR ? Result::NotPrivate : Result::NotWritable;
    }
    // Ownership is compared with the effective uid, the identity that will create files inside.
    if (st.st_uid != ::geteuid()) {
        *why = folder + QStringLiteral(": belongs to another user");
        result = Result::NotPrivate;
    } else if ((st.st_mode & 022) != 0 && ::fchmod(fd, 0700) != 0) {
        *why = folder + QStringLiteral(": cannot be made user-only: ") + QString::fromLocal8Bit(std::strerror(errno));
        result = Result::NotPrivate;
    }
    ::close(fd);
    return result;
}

int DebugReportGenerator::removeLeftovers(const QString& folder) {
    // A scratch folder (".lumio-report-XXXXXX"), a write probe (".lumio-write-test-XXXXXX") or an
    // archive never finished (".<report name>.XXXXXX.part").
    static const QRegularExpression ours(QStringLiteral(
        R"(^\.(lumio-report-[A-Za-z0-9]{6}|lumio-write-test-[A-Za-z0-9]{6}|\d{8}_\d{6}(_\d+)?\.zip\.[A-Za-z0-9]{6}\.part)$)"));
    // A negative descriptor means the folder could not be opened, and zero entries are reported
    // removed.
    const int dir = platform::openOwnDirNoFollow(folder);
    if (dir < 0)
        return 0;
    int removed = 0;
    for (const QByteArray& entry : platform::entryNames(dir)) {
        if (!ours.match(QFile::decodeName(entry)).hasMatch())
            continue;
        struct stat st {};
        // AT_SYMLINK_NOFOLLOW judges a link as itself, so a matching link is unlinked without
        // being followed. Entries of other users are skipped.
        if (::fstatat(dir, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid != ::geteuid())
            continue;
        bool ok = false;
        if (S_ISDIR(st.st_mode)) {
            // Below our own scratch folder, reached without following a link at its name.
            const int sub = ::openat(dir, entry.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0) {
                // Failures here are ignored. If anything remains, the AT_REMOVEDIR below fails, ok
                // stays false and the entry is not counted.
                for (const QByteArray& inner : platform::entryNames(sub))
                    ::unlinkat(sub, inner.constData(), 0); // the scratch folder holds plain files only
                ::close(sub);
            }
            ok = ::unlinkat(dir, entry.constData(), AT_REMOVEDIR) == 0;
        } else {
            ok = ::unlinkat(dir, entry.constData(), 0) == 0;
        }
        if (ok)
            ++removed;
    }
    ::close(dir);
    if (removed > 0)
        LOG(INFO) << "removed " << removed << " leftovers of an earlier report in " << folder;
    return removed;
}

void DebugReportGenerator::run() {
    AutoLogger trace(QStringLiteral("DebugReportGenerator::run"));
    // Compressing keeps a core busy for a while; the window must not feel it.
    platform::lowerCurrentThreadPriority();
    const Result result = build();
    // Stored before the signal so that a slot calling result() already sees it.
    m_result = result;
    const bool bSuccess = result == Result::Success;
    LOG(INFO) << "bSuccess = " << bSuccess << ", result = " << int(result);
    emit generateReportFinish(bSuccess);
}

DebugReportGenerator::Result DebugReportGenerator::build() {
    // An empty path is reported as a missing folder; nothing is touched.
    if (m_strZipPath.isEmpty())
        return Result::FolderMissing;
    const QString folder = QFileInfo(m_strZipPath).absolutePath();
    // Checked again here, right before writing: the page's check was made a while ago.
    QString why;
    // create is false, so build() never makes the folder. A folder that vanished since the page's
    // check ends as FolderMissing.
    const Result folderState = prepareReportFolder(folder, false, &why);
    if (folderState != Result::Success) {
        LOG(WARNING) << "report folder refused: " << why;
        return folderState;
    }
    // Runs before this run's scratch folder exists, so only earlier leftovers can match the
    // pattern.
    removeLeftovers(folder);
    emit progressChanged(0);

    // The settings export needs a file; it lives in a private folder beside the report and goes
    // with it. A folder we cannot write to shows here, before any work.
    QTemporaryDir scratch(folder + QStringLiteral("/.lumio-report-XXXXXX"));
    if (!scratch.isValid()) {
        LOG(WARNING) << "cannot write to the save folder: " << folder << ": " << scratch.errorString();
        return Result::NotWritable;
    }
    const QString settingsPath = scratch.filePath(QStringLiteral("setting.ini"));
    QByteArray settings;
    if (GlobalSettingManager::singleton()->exportSettingToFile(settingsPath)) {
        // The catalogue key is a secret: the export says only that one is set.
        {
            QSettings ini(settingsPath, QSettings::IniFormat);
            const QString key = QString::fromLatin1(CatalogueCipher::kSettingsGroup) + QLatin1Char('/') +
                                QString::fromLatin1(CatalogueCipher::kSettingsKey);
            if (ini.contains(key))
                ini.setValue(key, QString::fromLatin1(SecretRedactor::kMarker));
            ini.sync();
        }
        QFile file(settingsPath);
        if (file.open(QIODevice::ReadOnly))
            settings = file.readAll();
        // Only the bytes travel on into the zip; the file on disk is removed right after reading.
        QFile::remove(settingsPath);
    } else {
        LOG(WARNING) << "exportSettingToFile fail";
    }

    UnzipController::FolderArchiveJob job;
    job.dir = m_strSourceFolder;
    // A missing log folder is only logged; the zip still gets the generated entries.
    if (!QFileInfo(m_strSourceFolder).isDir())
        LOG(WARNING) << "log folder missing, the report goes without logs: " << m_strSourceFolder;
    job.extraEntries = {
        {QStringLiteral("Description.txt"), m_strIssue.toUtf8()},
        {QStringLiteral("dxdiag.txt"), SystemReportWriter::systemDescription(m_roots).toUtf8()},
        {QStringLiteral("UsbTree.xml"), SystemReportWriter::usbTreeXml(m_roots)},
        {QStringLiteral("UsbTree.txt"), SystemReportWriter::usbTreeText(m_roots).toUtf8()},
        {QStringLiteral("setting.ini"), settings},
    };
    // Polled by compressFolder and set by requestCancel() from any thread, hence the atomic.
    job.cancelled = [this] { return m_bCancel.load(); };
    const SecretRedactor redactor(SecretRedactor::currentSecrets());
    // The redactor is captured by reference. It lives until build() returns, which outlasts every
    // compressFolder call. Each call to makeFilter gives a fresh filter.
    job.makeFilter = [&redactor] { return redactor.makeStreamFilter(); };
    job.progress = [this](qint64 done, qint64 total) {
        // The gathering share stays fixed and the zip fills the rest. For example, 50 of 200 bytes
        // gives 5 + 95*50/200 = 5 + 23 = 28 with integer division. A zero total jumps to 100.
        // Repeated percentages are not emitted again.
        const int percent = kGatherShare + int(total > 0 ? (100 - kGatherShare) * done / total : 100 - kGatherShare);
        if (percent != m_lastProgress) {
            m_lastProgress = percent;
            emit progressChanged(percent);
        }
    };
    emit progressChanged(kGatherShare);

    // Two reports in one second: the second gets a numbered name beside the first.
    const QFileInfo wanted(m_strZipPath);
    // The original name comes first, then up to 99 numbered ones: "<dir>/X.zip" becomes
    // "<dir>/X_3.zip" on attempt 3. completeBaseName keeps everything before the last dot.
    for (int attempt = 0; attempt < 100; ++attempt) {
        job.zipPath = attempt == 0 ? m_strZipPath
                                   : wanted.absolutePath() + QLatin1Char('/') + wanted.completeBaseName() +
                                         QStringLiteral("_%1.").arg(attempt) + wanted.suffix();
        QString detail;
        const UnzipController::ArchiveResult archived = UnzipController::compressFolder(job, &detail);
        switch (archived) {
        case UnzipController::ArchiveResult::Ok:
            {
                // The page reads this from its own thread, so the write is under the mutex.
                std::lock_guard lock(m_pathMutex);
                m_strWrittenZipPath = job.zipPath;
            }
            LOG(INFO) << "report = " << job.zipPath;
            return Result::Success;
        // Exists is the only outcome that tries the next numbered name.
        case UnzipController::ArchiveResult::Exists:
            continue;
        case UnzipController::ArchiveResult::Cancelled:
            return Result::Cancelled;
        case UnzipController::ArchiveResult::FolderMissing:
            LOG(WARNING) << "compressDir fail! " << detail;
            return Result::FolderMissing;
        case UnzipController::ArchiveResult::NotWritable:
            LOG(WARNING) << "compressDir fail! " << detail;
            return Result::NotWritable;
        // A write stopped part-way is reported as DiskFull, whatever its cause.
        case UnzipController::ArchiveResult::WriteFailed:
            LOG(WARNING) << "compressDir fail! " << detail;
            return Result::DiskFull;
        }
    }
    // Reached only when all 100 names already existed.
    return Result::NotWritable;
}
