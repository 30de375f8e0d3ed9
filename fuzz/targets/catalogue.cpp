// The supported-device catalogue: deciphered and parsed as INI text by the program's own loader.
// Each input is read twice: as the catalogue file itself (the deciphering meets damaged files), and
// as catalogue text enciphered with the key in effect (the INI parse meets damaged text).
#include "FuzzSupport.h"

#include "Util/CatalogueCipher.h"
#include "Util/DeviceInfoController.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>

namespace {

QString g_cataloguePath;

// A new file each time: the file system flushes a truncated file to disk when it is closed, which
// would make each run wait for the disk.
void writeCatalogue(const QByteArray& bytes) {
    QFile::remove(g_cataloguePath);
    QFile file(g_cataloguePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "catalogue: cannot write %s\n", qPrintable(g_cataloguePath));
        std::abort();
    }
}

// Loads the catalogue now in the file (anew: the loader keeps what it read once) and checks what
// every caller relies on.
void loadAndCheck() {
    DeviceInfoController::setCataloguePathForTest(g_cataloguePath);
    const QList<QPair<QString, QString>> models = DeviceInfoController::getDeviceSupportList();

    // One entry per model, names compared without case, none empty.
    QSet<QString> seen;
    for (const auto& model : models) {
        FUZZ_CHECK(!model.first.isEmpty());
        FUZZ_CHECK(!seen.contains(model.first.toLower()));
        seen.insert(model.first.toLower());
    }
    // A camera whose PnP id names a listed model gets that model's entry (or a longer match).
    const QString pnpId = models.isEmpty() ? QStringLiteral("vid_ffff&pid_ffff") : models.first().first;
    const DeviceInfoController entry(pnpId);
    if (!models.isEmpty())
        FUZZ_CHECK(!entry.mPnpId.isEmpty() && pnpId.contains(entry.mPnpId, Qt::CaseInsensitive));
    FUZZ_CHECK(std::is_sorted(entry.mSupportFunctionList.rbegin(), entry.mSupportFunctionList.rend()));

    // The deciphered text never stays on disk.
    const QStringList left = QDir(DeviceInfoController::temporaryFolderPath())
                                 .entryList({QStringLiteral("tempDeviceInfo*")}, QDir::Files | QDir::Hidden | QDir::System);
    FUZZ_CHECK(left.isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    lumiofuzz::initQt(argc, argv);
    g_cataloguePath = lumiofuzz::workFolder() + QStringLiteral("/deviceInfoINI");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray key = CatalogueCipher::keyFromText(CatalogueCipher::keyTextFromSettings());

    // The input as the file on disk.
    QByteArray plain;
    QString reason;
    if (CatalogueCipher::decipher(input, key, plain, &reason)) {
        QByteArray again;
        FUZZ_CHECK(CatalogueCipher::encipher(plain, key, again) && again == input);
    } else {
        FUZZ_CHECK(plain.isEmpty() && !reason.isEmpty());
    }
    writeCatalogue(input);
    loadAndCheck();

    // The input as catalogue text.
    QByteArray cipher;
    FUZZ_CHECK(CatalogueCipher::encipher(input, key, cipher));
    FUZZ_CHECK(cipher.size() % CatalogueCipher::kBlockSize == 0 && cipher.size() > input.size());
    QByteArray back;
    FUZZ_CHECK(CatalogueCipher::decipher(cipher, key, back) && back == input);
    writeCatalogue(cipher);
    loadAndCheck();
    return 0;
}
