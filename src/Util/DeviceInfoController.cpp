#include "Util/DeviceInfoController.h"

#include "Util/CatalogueCipher.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "platform/BoundedFile.h"
#include "platform/PrivateDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <optional>

namespace {

const char* const kCatalogueFileName = "deviceInfoINI";
const char* const kTemporaryFilePattern = "tempDeviceInfo";
const char* const kUnknownSection = "Unknown";
// The shipped catalogue is about 2 KB; a thousand models would still be far below this.
constexpr qint64 kMaxCatalogueBytes = 1024 * 1024;

// The parsed catalogue: every key ("section/name") in the INI reader's order, with its text.
struct Catalogue {
    QStringList keys;
    QHash<QString, QString> values;
};

// Serialises deciphering, parsing and every read of the shared catalogue across threads.
QMutex g_catalogueLock;
std::optional<Catalogue> g_catalogue; // loaded once per process; guarded by g_catalogueLock
QString g_cataloguePathOverride;      // guarded by g_catalogueLock

QString cataloguePathLocked() {
    if (!g_cataloguePathOverride.isEmpty())
        return g_cataloguePathOverride;
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kCatalogueFileName);
}

QString temporaryFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Leftovers of a run that ended while parsing (the file name carries a random part).
void removeStaleTemporaryFiles(const QString& folder) {
    QDir dir(folder);
    const QStringList stale =
        dir.entryList({QLatin1String(kTemporaryFilePattern) + QLatin1Char('*')}, QDir::Files | QDir::System | QDir::Hidden);
    for (const QString& name : stale) {
        if (!dir.remove(name))
            LOG(WARNING) << "remove stale catalogue file fail, path = " << dir.filePath(name);
    }
}

// Deciphers and parses the catalogue file. Result codes: -1 the catalogue cannot be read, -2 the
// temporary file cannot be created, -3 it cannot be written, -4 the content is damaged or was
// enciphered with another key, -5 the deciphered text is not a readable INI file.
int loadCatalogue(const QString& sourcePath, Catalogue& catalogue) {
    // The catalogue is a few kilobytes; a FIFO, a device or a huge file in its place is refused
    // before anything is read, and the program runs on without it.
    QByteArray cipherText;
    QString why;
    const platform::FileCheck read = platform::readRegularFile(sourcePath, kMaxCatalogueBytes, &cipherText, &why);
    if (read != platform::FileCheck::Fine) {
        LOG(WARNING) << "read catalogue fail, path = " << sourcePath
                     << ", error = " << (read == platform::FileCheck::Missing ? QStringLiteral("no such file") : why);
        return -1;
    }

    QByteArray plainText;
    QString reason;
    const QByteArray key = CatalogueCipher::keyFromText(CatalogueCipher::keyTextFromSettings());
    if (!CatalogueCipher::decipher(cipherText, key, plainText, &reason)) {
        LOG(WARNING) << "decipher catalogue fail, reason = " << reason;
        return -4;
    }
    if (!CatalogueCipher::isCatalogueText(plainText)) {
        plainText.fill('\0');
        LOG(WARNING) << "decipher catalogue fail, reason = the content is not text (another key?)";
        return -4;
    }

    // Qt parses INI text only from a file: the deciphered text lives for the moment of parsing in a
    // user-only file with a fresh name (a reused name could be answered from QSettings' cache of an
    // earlier file), removed when this scope ends on any path.
    QString folderError;
    const QString folder = platform::privateAppDataPath({}, &folderError);
    if (folder.isEmpty()) {
        plainText.fill('\0');
        LOG(WARNING) << "create temporary catalogue fail, error = " << folderError;
        return -2;
    }
    removeStaleTemporaryFiles(folder);
    QTemporaryFile temporary(folder + QLatin1Char('/') + QLatin1String(kTemporaryFilePattern) +
                             QStringLiteral("-XXXXXX.ini"));
    temporary.setAutoRemove(true);
    if (!temporary.open()) {
        plainText.fill('\0');
        LOG(WARNING) << "create temporary catalogue fail, folder = " << folder << ", error = " << temporary.errorString();
        return -2;
    }
    const QString temporaryPath = temporary.fileName();
    LOG(INFO) << "tmpPath = " << temporaryPath;
    const qint64 written = temporary.write(plainText);
    const bool flushed = temporary.flush();
    plainText.fill('\0');
    temporary.close();
    if (written != plainText.size() || !flushed) {
        LOG(WARNING) << "write temporary catalogue fail, path = " << temporaryPath << ", error = " << temporary.errorString();
        return -3;
    }

    int result = 0;
    {
        QSettings ini(temporaryPath, QSettings::IniFormat);
        if (ini.status() != QSettings::NoError) {
            LOG(WARNING) << "parse catalogue fail, status = " << static_cast<int>(ini.status());
            result = -5;
        } else {
            catalogue.keys = ini.allKeys();
            for (const QString& key : std::as_const(catalogue.keys))
                catalogue.values.insert(key, ini.value(key).toString());
        }
    }
    if (!temporary.remove())
        LOG(WARNING) << "remove temporary catalogue fail, path = " << temporaryPath;
    return result;
}

// The shared catalogue, loading it when no earlier operation managed to. A failed load answers with
// an empty catalogue and is tried again by the next operation. Caller holds g_catalogueLock.
const Catalogue& catalogueLocked() {
    static const Catalogue empty;
    if (g_catalogue)
        return *g_catalogue;
    Catalogue loaded;
    const int result = loadCatalogue(cataloguePathLocked(), loaded);
    if (result != 0) {
        LOG(WARNING) << "loadCatalogue fail, result = " << result;
        return empty;
    }
    LOG(INFO) << "catalogue keys = " << loaded.keys.size();
    g_catalogue = std::move(loaded);
    return *g_catalogue;
}

// The section of a key: the text before its first "/". Keys outside any section give "".
QString sectionOf(const QString& key) {
    const int slash = key.indexOf(QLatin1Char('/'));
    return slash > 0 ? key.left(slash) : QString();
}

// Each section once, in key order; sections differing only in case count as one (the first).
QStringList sectionsOf(const Catalogue& catalogue) {
    QStringList sections;
    QSet<QString> seen;
    for (const QString& key : catalogue.keys) {
        const QString section = sectionOf(key);
        if (section.isEmpty())
            continue;
        const QString folded = section.toLower();
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        sections.append(section);
    }
    return sections;
}

QList<int> parseSupportFunctions(const QString& text) {
    QList<int> ids;
    const QStringList parts = text.split(QLatin1Char('|'), Qt::KeepEmptyParts);
    for (const QString& part : parts) {
        bool ok = false;
        const int id = part.toInt(&ok, 10);
        ids.append(ok ? id : 0);
    }
    std::sort(ids.begin(), ids.end());
    std::reverse(ids.begin(), ids.end());
    return ids;
}

} // namespace

DeviceInfoController::DeviceInfoController(const QString& pnpId) {
    AutoLogger trace(QStringLiteral("DeviceInfoController::DeviceInfoController"));
    QMutexLocker lock(&g_catalogueLock);

    mPath = cataloguePathLocked();
    LOG(INFO) << "mPath = " << mPath;
    const Catalogue& catalogue = catalogueLocked();

    // The longest section name contained in the PnP id wins; of equally long ones the later.
    QString best;
    for (const QString& section : sectionsOf(catalogue)) {
        if (pnpId.contains(section, Qt::CaseInsensitive) && section.size() >= best.size())
            best = section;
    }
    const QString current = best.isEmpty() ? QString::fromLatin1(kUnknownSection) : best;
    LOG(INFO) << "currentDevice = " << current;

    auto read = [&](const char* name) { return catalogue.values.value(current + QLatin1Char('/') + QLatin1String(name)); };
    mPnpId = best;
    mSupportFunctionList = parseSupportFunctions(read("Ui_SupportFunction"));
    mProductName = read("ProductName");
    mProductType = read("ProductType");
    mUpgradeId = read("UpgradeId");
    LOG(INFO) << "mPnpId = " << mPnpId;
    LOG(INFO) << "mProductName = " << mProductName;
    LOG(INFO) << "mProductType = " << mProductType;
    LOG(INFO) << "mUpgradeId = " << mUpgradeId;
}

QList<QPair<QString, QString>> DeviceInfoController::getDeviceSupportList() {
    AutoLogger trace(QStringLiteral("DeviceInfoController::getDeviceSupportList"));
    QMutexLocker lock(&g_catalogueLock);

    const Catalogue& catalogue = catalogueLocked();
    QList<QPair<QString, QString>> list;
    for (const QString& section : sectionsOf(catalogue))
        list.append({section, catalogue.values.value(section + QStringLiteral("/ProductType"))});
    return list;
}

QString DeviceInfoController::catalogueFilePath() {
    QMutexLocker lock(&g_catalogueLock);
    return cataloguePathLocked();
}

QString DeviceInfoController::temporaryFolderPath() { return temporaryFolder(); }

void DeviceInfoController::setCataloguePathForTest(const QString& path) {
    QMutexLocker lock(&g_catalogueLock);
    g_cataloguePathOverride = path;
    g_catalogue.reset();
}
