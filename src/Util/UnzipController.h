#pragma once
// Zip functions over QuaZip: unpacking a download and zipping a folder (the diagnostic report).

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace UnzipController {

// How much one archive may unpack to. A download is unpacked before its signature can be checked,
// so a small archive that inflates without end must stop long before it fills the disk; the
// defaults are far beyond any package the vendor service ships.
struct ExtractLimits {
    qint64 maxBytes = qint64(2) * 1024 * 1024 * 1024; // everything written, counted as it is written
    int maxEntries = 10000;
};

// Unpacks `zipPath` into `destDir` (into destDir/<archive base name> when `createSubfolder`).
// Fails, and writes nothing outside the destination, when an entry would land outside it: names
// with "..", absolute paths or drive letters, and symbolic links are refused. Any refused entry,
// read error, write error or going past `limits` fails the whole extraction (the caller removes
// what was written).
bool extractArchive(const QString& zipPath, const QString& destDir, bool createSubfolder,
                    const ExtractLimits& limits = {});

// The folder extractArchive unpacks into for these arguments.
QString extractionFolder(const QString& zipPath, const QString& destDir, bool createSubfolder);

// Zips `dir` recursively into `zipPath`.
bool compressDir(const QString& dir, const QString& zipPath);

// ---- Folder compression for the diagnostic report ----------------------------------------------

// Rewrites one file's bytes on their way into the archive, chunk by chunk (the report removes
// secrets this way). One filter serves one file.
class StreamFilter {
public:
    virtual ~StreamFilter() = default;
    // Takes the next chunk; returns what may be written so far (it may hold back a tail).
    virtual QByteArray feed(const QByteArray& chunk) = 0;
    // The end of the file: returns whatever was held back.
    virtual QByteArray finish() = 0;
};

struct ArchiveEntry {
    QString name;    // path inside the archive
    QByteArray data; // content
};

struct FolderArchiveJob {
    QString dir;                       // zipped recursively, names relative to it; may be missing
    QString zipPath;                   // the archive to create; must not exist yet
    QList<ArchiveEntry> extraEntries;  // generated files added after the folder's files
    // Makes the filter for each file of the folder and each extra entry; none when empty.
    std::function<std::unique_ptr<StreamFilter>()> makeFilter;
    // Called on the working thread with the bytes read so far and the bytes to read in all.
    std::function<void(qint64 done, qint64 total)> progress;
    // Asked on the working thread before each chunk: true stops the work (ArchiveResult::Cancelled).
    std::function<bool()> cancelled;
    int compressionLevel = 6;          // zlib level, as `zip` uses by default
};

enum class ArchiveResult {
    Ok,
    FolderMissing, // the archive's folder does not exist
    NotWritable,   // no file could be created in that folder
    WriteFailed,   // writing failed part-way (a full disk, a size limit, an I/O error)
    Exists,        // zipPath already exists; nothing is replaced
    Cancelled,     // job.cancelled said so; nothing is left
};

// Zips the regular files below job.dir plus job.extraEntries into job.zipPath. The archive is
// written under a temporary name in the same folder and renamed to zipPath only when complete, so
// a failure leaves no partial archive. Symbolic links and special files below job.dir are skipped
// (never followed); a file that grows while it is read (a log being written) is taken up to the
// size it had when it was opened; a file that vanishes meanwhile is skipped. The archive is
// user-only (0600). `detail` receives the system's reason on failure.
ArchiveResult compressFolder(const FolderArchiveJob& job, QString* detail = nullptr);

} // namespace UnzipController
