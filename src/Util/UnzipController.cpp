#include "Util/UnzipController.h"

#include "Util/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <quazip/JlCompress.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

#include <sys/stat.h>

namespace UnzipController {
namespace {

QString baseNameOf(const QString& zipPath) {
    const QString fileName = zipPath.mid(zipPath.lastIndexOf(QLatin1Char('/')) + 1);
    return fileName.section(QLatin1Char('.'), 0, 0);
}

// An entry name is accepted only as a plain relative path: no "..", no absolute path, no drive or
// backslash (which would mean a different path elsewhere), nothing that is not a name.
bool isSafeEntryName(const QString& name) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':')) || name.contains(QChar(0)))
        return false;
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    for (const QString& part : parts)
        if (part == QLatin1String("..") || part == QLatin1String("."))
            return false;
    return true;
}

// The unix file type of an entry (0 when the archive does not say): the high half of the external
// attributes holds st_mode. It is read whatever system the archive claims to come from, so a link
// cannot pass by claiming another one.
quint32 unixFileType(const QuaZipFileInfo64& info) {
    if (info.isSymbolicLink())
        return 0120000;
    return (info.externalAttr >> 16) & 0170000;
}

} // namespace

QString extractionFolder(const QString& zipPath, const QString& destDir, bool createSubfolder) {
    QString destination = createSubfolder ? destDir + QLatin1Char('/') + baseNameOf(zipPath) : destDir;
    destination.replace(QStringLiteral("///"), QStringLiteral("/"));
    destination.replace(QStringLiteral("//"), QStringLiteral("/"));
    return destination;
}

bool extractArchive(const QString& zipPath, const QString& destDir, bool createSubfolder,
                    const ExtractLimits& limits) {
    if (!QFileInfo::exists(zipPath)) {
        LOG(WARNING) << "file is not exists gan";
        return false;
    }
    const QString destination = extractionFolder(zipPath, destDir, createSubfolder);
    // The destination is a folder of ours; a link in its place would send every file elsewhere.
    if (QFileInfo(destination).isSymLink()) {
        LOG(WARNING) << "[ZipUtil] destination is a symbolic link: " << destination;
        return false;
    }
    if (!QDir().mkpath(destination)) {
        LOG(WARNING) << "[ZipUtil] creating output path failed for: " << destination;
        return false;
    }
    LOG(DEBUG) << "destination folder: " << destination;
    const QString root = QFileInfo(destination).canonicalFilePath();

    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdUnzip)) {
        LOG(WARNING) << "[ZipUtil] cannot open the archive: " << zipPath << ", error = " << zip.getZipError();
        zip.close();
        return false;
    }

    bool ok = true;
    int entries = 0;
    qint64 written = 0;
    for (bool more = zip.goToFirstFile(); more && ok; more = zip.goToNextFile()) {
        if (++entries > limits.maxEntries) {
            LOG(WARNING) << "[ZipUtil] refused: more than " << limits.maxEntries << " entries in " << zipPath;
            ok = false;
            break;
        }
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info)) {
            LOG(WARNING) << "[ZipUtil] QuaZip error: " << zip.getZipError() << " reading an entry";
            ok = false;
            break;
        }
        const QString name = info.name;
        if (!isSafeEntryName(name)) {
            LOG(WARNING) << "[ZipUtil] refused entry outside the destination: " << name;
            ok = false;
            break;
        }
        const quint32 type = unixFileType(info);
        if (type == 0120000) { // symbolic link
            LOG(WARNING) << "[ZipUtil] refused symbolic link entry: " << name;
            ok = false;
            break;
        }
        if (name.endsWith(QLatin1Char('/')) || type == 0040000)
            continue; // a directory; its folder is made for the files in it
        if (type != 0 && type != 0100000) {
            LOG(WARNING) << "[ZipUtil] refused special file entry: " << name;
            ok = false;
            break;
        }

        QString outPath = destination + QLatin1Char('/') + name;
        outPath.replace(QStringLiteral("//"), QStringLiteral("/"));
        const QString outDir = QFileInfo(outPath).path();
        if (!QDir().mkpath(outDir)) {
            LOG(WARNING) << "[ZipUtil] creating output path failed for: " << outDir;
            ok = false;
            break;
        }
        // Every folder on the way must still be inside the destination (no link inside it leads out).
        const QString canonicalDir = QFileInfo(outDir).canonicalFilePath();
        if (canonicalDir != root && !canonicalDir.startsWith(root + QLatin1Char('/'))) {
            LOG(WARNING) << "[ZipUtil] refused entry leading outside the destination: " << name;
            ok = false;
            break;
        }
        if (QFileInfo(outPath).exists() || QFileInfo(outPath).isSymLink()) {
            if (QFileInfo(outPath).isDir() || !QFile::remove(outPath)) {
                LOG(WARNING) << "[ZipUtil] creating output file failed: " << outPath;
                ok = false;
                break;
            }
        }

        QFile out(outPath);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            LOG(WARNING) << "[ZipUtil] creating output file failed: " << outPath;
            ok = false;
            break;
        }
        QuaZipFile entry(&zip);
        if (!entry.open(QIODevice::ReadOnly)) {
            LOG(WARNING) << "[ZipUtil] QuaZip error: " << entry.getZipError() << " on file " << name;
            ok = false;
            break;
        }
        QByteArray buffer(256 * 1024, Qt::Uninitialized);
        for (;;) {
            const qint64 n = entry.read(buffer.data(), buffer.size());
            if (n < 0 || entry.getZipError() != UNZ_OK) {
                ok = false;
                break;
            }
            if (n == 0)
                break;
            // Counted from what comes out, not from the sizes the archive claims.
            written += n;
            if (written > limits.maxBytes) {
                LOG(WARNING) << "[ZipUtil] refused: unpacks to more than " << limits.maxBytes << " bytes: " << zipPath;
                ok = false;
                break;
            }
            if (out.write(buffer.constData(), n) != n) {
                LOG(WARNING) << "[ZipUtil] writing failed: " << outPath << ": " << out.errorString();
                ok = false;
                break;
            }
        }
        entry.close(); // checks the entry's CRC
        if (entry.getZipError() != UNZ_OK) {
            LOG(WARNING) << "[ZipUtil] QuaZip error: " << entry.getZipError() << " on file " << name;
            ok = false;
        }
        if (!out.flush())
            ok = false;
        // The permission bits the archive carries (a launcher or installer is executable), for a
        // regular file made on a unix system: never set-id or sticky, never writable by others, and
        // always readable and writable by the user.
        if (ok && type == 0100000) {
            const mode_t mode = mode_t(((info.externalAttr >> 16) & 0755) | 0600);
            if (::fchmod(out.handle(), mode) != 0) {
                LOG(WARNING) << "[ZipUtil] cannot set the permissions of " << outPath;
                ok = false;
            }
        }
        out.close();
    }
    if (ok && zip.getZipError() != UNZ_OK) {
        LOG(WARNING) << "[ZipUtil] QuaZip error: " << zip.getZipError() << " walking the archive";
        ok = false;
    }
    if (ok && entries == 0) {
        LOG(WARNING) << "[ZipUtil] the archive is empty: " << zipPath;
        ok = false;
    }
    zip.close();
    return ok;
}

bool compressDir(const QString& dir, const QString& zipPath) { return JlCompress::compressDir(zipPath, dir, true); }

} // namespace UnzipController
