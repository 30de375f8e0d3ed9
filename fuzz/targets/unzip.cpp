// Unpacking a downloaded zip (a firmware or application package) into its folder.
#include "FuzzSupport.h"

#include "Util/UnzipController.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

// <work>/unzip/package.zip is unpacked into <work>/unzip/out/dest; nothing else may appear in
// <work>/unzip or <work>/unzip/out, and nothing below dest may be a link.
QString g_root;

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    lumiofuzz::initQt(argc, argv);
    g_root = lumiofuzz::workFolder() + QStringLiteral("/unzip");
    QDir(g_root).removeRecursively();
    QDir().mkpath(g_root + QStringLiteral("/out"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString zipPath = g_root + QStringLiteral("/package.zip");
    const QString outFolder = g_root + QStringLiteral("/out");
    const QString dest = outFolder + QStringLiteral("/dest");
    {
        // A new file each time: a truncated one is flushed to disk when it is closed.
        QFile::remove(zipPath);
        QFile zip(zipPath);
        if (!zip.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
            zip.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
            std::abort();
    }

    (void)UnzipController::extractArchive(zipPath, dest, false);

    // Extraction never writes outside the destination, whatever it answered.
    FUZZ_CHECK(entriesOf(g_root) == (QStringList{QStringLiteral("out"), QStringLiteral("package.zip")}));
    const QStringList besideDest = entriesOf(outFolder);
    FUZZ_CHECK(besideDest.isEmpty() || besideDest == QStringList{QStringLiteral("dest")});
    QDirIterator it(dest, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        FUZZ_CHECK(!entry.isSymLink());
        FUZZ_CHECK(entry.isDir() || entry.isFile());
    }
    QDir(dest).removeRecursively();
    return 0;
}
