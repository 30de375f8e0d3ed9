// UnzipController's folder compression for the diagnostic report (declared in UnzipController.h),
// kept apart from the extraction side of the same namespace.

#include "Util/UnzipController.h"

#include "Util/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QDirIterator>
#include <QTemporaryFile>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace UnzipController {
namespace {

struct SourceFile {
    QString name;  // inside the archive
    QString path;  // on disk
};

QList<SourceFile> listFolder(const QString& dir) {
    QList<SourceFile> files;
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return files;
    const QDir root(dir);
    // Without FollowSymlinks the walk never descends through a linked folder.
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileInfo().isSymLink())
            continue;
        files.append({root.relativeFilePath(path), path});
    }
    std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.name < b.name; });
    return files;
}

class ArchiveWriter {
public:
    ArchiveWriter(QuaZip* zip, const FolderArchiveJob& job, qint64 total)
        : m_zip(zip), m_job(job), m_total(total) {}

    // False when writing failed; a file that cannot be read is skipped, not a failure.
    bool addFile(const SourceFile& file) {
        // O_NOFOLLOW: the name may have been swapped for a link since the listing.
        const int fd = ::open(QFile::encodeName(file.path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            LOG(WARNING) << "[ZipUtil] skipped, cannot open: " << file.path;
            return true;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            LOG(WARNING) << "[ZipUtil] skipped, not a regular file: " << file.path;
            return true;
        }
        QFile in;
        if (!in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return true;
        }
        // A log being written keeps growing: take it up to its size now.
        qint64 remaining = st.st_size;
        QuaZipNewInfo info(file.name);
        info.dateTime = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec);
        info.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        if (!openEntry(info))
            return false;
        std::unique_ptr<StreamFilter> filter = m_job.makeFilter ? m_job.makeFilter() : nullptr;
        QByteArray buffer;
        while (remaining > 0) {
            buffer.resize(int(std::min<qint64>(remaining, kChunk)));
            const qint64 n = in.read(buffer.data(), buffer.size());
            if (n <= 0)
                break; // truncated meanwhile: keep what was read
            buffer.truncate(int(n));
            remaining -= n;
            if (!write(filter ? filter->feed(buffer) : buffer))
                return false;
            advance(n);
        }
        if (filter && !write(filter->finish()))
            return false;
        advance(remaining); // what a truncated file did not deliver still counts as done
        return closeEntry();
    }

    // The job said stop (the last write refused for that).
    bool cancelled() const { return m_bCancelled; }

    bool addEntry(const ArchiveEntry& entry) {
        QuaZipNewInfo info(entry.name);
        info.dateTime = QDateTime::currentDateTime();
        info.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        if (!openEntry(info))
            return false;
        std::unique_ptr<StreamFilter> filter = m_job.makeFilter ? m_job.makeFilter() : nullptr;
        QByteArray data = entry.data;
        if (filter) {
            data = filter->feed(entry.data);
            data += filter->finish();
        }
        if (!write(data))
            return false;
        advance(entry.data.size());
        return closeEntry();
    }

private:
    static constexpr qint64 kChunk = 256 * 1024;

    bool openEntry(const QuaZipNewInfo& info) {
        m_entry = std::make_unique<QuaZipFile>(m_zip);
        if (!m_entry->open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, m_job.compressionLevel)) {
            LOG(WARNING) << "[ZipUtil] QuaZip error: " << m_entry->getZipError() << " adding " << info.name;
            return false;
        }
        return true;
    }

    bool write(const QByteArray& data) {
        if (m_job.cancelled && m_job.cancelled()) {
            m_bCancelled = true;
            return false;
        }
        if (data.isEmpty())
            return true;
        if (m_entry->write(data) != data.size() || m_entry->getZipError() != ZIP_OK) {
            LOG(WARNING) << "[ZipUtil] QuaZip error: " << m_entry->getZipError() << " writing";
            return false;
        }
        return true;
    }

    bool closeEntry() {
        m_entry->close();
        const int error = m_entry->getZipError();
        m_entry.reset();
        if (error != ZIP_OK) {
            LOG(WARNING) << "[ZipUtil] QuaZip error: " << error << " closing an entry";
            return false;
        }
        return true;
    }

    void advance(qint64 n) {
        m_done += n;
        if (m_job.progress)
            m_job.progress(m_done, m_total);
    }

    QuaZip* m_zip;
    const FolderArchiveJob& m_job;
    qint64 m_total;
    qint64 m_done = 0;
    std::unique_ptr<QuaZipFile> m_entry;
    bool m_bCancelled = false;
};

} // namespace

ArchiveResult compressFolder(const FolderArchiveJob& job, QString* detail) {
    const QFileInfo target(job.zipPath);
    const QString folder = target.absolutePath();
    if (job.zipPath.isEmpty() || !QFileInfo(folder).isDir()) {
        if (detail)
            *detail = QStringLiteral("the folder does not exist: ") + folder;
        return ArchiveResult::FolderMissing;
    }
    if (target.exists() || target.isSymLink()) {
        if (detail)
            *detail = QStringLiteral("the file exists already: ") + job.zipPath;
        return ArchiveResult::Exists;
    }

    // A hidden temporary name beside the archive: the rename at the end is atomic and never
    // replaces anything (Qt renames without replacing on Linux).
    QTemporaryFile temporary(folder + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX.part"));
    if (!temporary.open()) {
        if (detail)
            *detail = temporary.errorString();
        LOG(WARNING) << "[ZipUtil] cannot create the archive in " << folder << ": " << temporary.errorString();
        return ArchiveResult::NotWritable;
    }

    const QList<SourceFile> files = listFolder(job.dir);
    qint64 total = 0;
    for (const SourceFile& file : files)
        total += QFileInfo(file.path).size();
    for (const ArchiveEntry& entry : job.extraEntries)
        total += entry.data.size();

    bool ok = true;
    bool cancelled = false;
    {
        QuaZip zip(&temporary);
        zip.setUtf8Enabled(true);
        if (!zip.open(QuaZip::mdCreate)) {
            LOG(WARNING) << "[ZipUtil] QuaZip error: " << zip.getZipError() << " creating " << job.zipPath;
            ok = false;
        } else {
            ArchiveWriter writer(&zip, job, total);
            for (const SourceFile& file : files)
                if (!(ok = writer.addFile(file)))
                    break;
            for (int i = 0; ok && i < job.extraEntries.size(); ++i)
                ok = writer.addEntry(job.extraEntries.at(i));
            cancelled = writer.cancelled();
            zip.close(); // writes the central directory
            if (zip.getZipError() != ZIP_OK)
                ok = false;
        }
    }
    if (cancelled) {
        LOG(INFO) << "[ZipUtil] cancelled: " << job.zipPath;
        return ArchiveResult::Cancelled; // the temporary file goes with `temporary`
    }
    if (ok && temporary.error() != QFileDevice::NoError)
        ok = false;
    if (!ok) {
        if (detail)
            *detail = temporary.error() != QFileDevice::NoError ? temporary.errorString() : QStringLiteral("zip error");
        LOG(WARNING) << "[ZipUtil] writing " << job.zipPath << " failed: " << temporary.errorString();
        return ArchiveResult::WriteFailed; // the temporary file goes with `temporary`
    }

    temporary.setAutoRemove(false);
    if (!temporary.rename(job.zipPath)) {
        const QString reason = temporary.errorString();
        QFile::remove(temporary.fileName());
        if (detail)
            *detail = reason;
        LOG(WARNING) << "[ZipUtil] cannot name the archive " << job.zipPath << ": " << reason;
        return QFileInfo::exists(job.zipPath) ? ArchiveResult::Exists : ArchiveResult::WriteFailed;
    }
    // User-only whatever the umask: the archive carries the user's logs, which are user-only too. Set
    // on the named file (the folder it lands in is the user's alone): changing the mode of the
    // still unnamed temporary file first made its naming fail under the thread sanitizer's runtime.
    QFile::setPermissions(job.zipPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    return ArchiveResult::Ok;
}

} // namespace UnzipController
