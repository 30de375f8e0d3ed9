// The supported-device catalogue: the container's cipher, matching a PnP id to its section, the
// function lists, unusable files, the temporary file, the key setting and the catalogue the build
// ships.

#include "Util/CatalogueCipher.h"
#include "Util/DeviceInfoController.h"
#include "Util/LogManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <openssl/evp.h>

#include <sys/stat.h>

#include <atomic>
#include <thread>
#include <vector>

using SupportList = QList<QPair<QString, QString>>;

namespace {

// Key built from the built-in default text; it is the default argument of enciphered() and the key
// for rawEcb fixtures, and it applies whenever the Catalogue group is absent from the settings
// (cleanup() removes it after every test).
QByteArray defaultKey() { return CatalogueCipher::keyFromText(CatalogueCipher::kDefaultKeyText); }

// qFatal stops the whole run, because a fixture that could not be enciphered would make every
// later comparison meaningless.
QByteArray enciphered(const QByteArray& plain, const QByteArray& key = defaultKey()) {
    QByteArray out;
    if (!CatalogueCipher::encipher(plain, key, out))
        qFatal("encipher failed");
    return out;
}

// AES-128-ECB without padding, for fixtures whose padding is chosen by hand.
QByteArray rawEcb(const QByteArray& blocks, const QByteArray& key) {
    // With padding turned off, the output is exactly as long as the input, so callers pass whole
    // 16-byte blocks (16 and 32 bytes below) and EVP_EncryptUpdate alone yields every block.
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.constData()), nullptr);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    QByteArray out(blocks.size(), '\0');
    int len = 0;
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &len,
                      reinterpret_cast<const unsigned char*>(blocks.constData()), static_cast<int>(blocks.size()));
    EVP_CIPHER_CTX_free(ctx);
    return out;
}

// System and Hidden are included so FIFOs, links and dot-files left in the temporary folder also
// count as leftovers.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden);
}

// Uses the same organization and application names as CatalogueCipher in user scope, so values
// written here are the ones keyTextFromSettings() reads.
QSettings keySettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(CatalogueCipher::kSettingsOrganization),
                     QString::fromLatin1(CatalogueCipher::kSettingsApplication));
}

// Has a general vid section, a longer vid&pid section contained in the same id, and an [Unknown]
// fall-back; the support list built from it has 3 entries.
const QByteArray kTwoLevelCatalogue = "[vid_5e1a]\n"
                                      "ProductName=Generic\nProductType=G\nUpgradeId=10\n"
                                      "[vid_5e1a&pid_01a2]\n"
                                      "ProductName=Special\nProductType=HX402 Pro\nUpgradeId=11\n"
                                      "[Unknown]\n"
                                      "ProductName=Nobody\nProductType=Unknown\nUpgradeId=12\n";

} // namespace

class TestCatalogue : public QObject {
    Q_OBJECT

private:
    // Lives for the whole test case; every fixture file is written inside it and is deleted with
    // it.
    QTemporaryDir m_dir;

    // Writes `content` (already enciphered) as the catalogue the controller reads.
    QString useCatalogue(const QByteArray& content, const QString& name = QStringLiteral("deviceInfoINI")) {
        // The optional name lets hostileCatalogue place its large fixture beside the others
        // without replacing the default file.
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // A short write aborts the run rather than leaving a partial fixture that would pass as a
        // truncated catalogue.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
            qFatal("cannot write fixture");
        file.close();
        // Every later controller read uses this file until cleanup() clears the override.
        DeviceInfoController::setCataloguePathForTest(path);
        return path;
    }

    // The controller deciphers into temporaryFolderPath(); the folder must be empty after each
    // read, and the failure message lists what was left.
    void verifyNoTemporaryFile() {
        QVERIFY2(filesIn(DeviceInfoController::temporaryFolderPath()).isEmpty(),
                 qPrintable(filesIn(DeviceInfoController::temporaryFolderPath()).join(", ")));
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Runs after every test function, so a key set in the settings or a redirected path never
    // leaks into the next test. The default path is applicationDirPath()/deviceInfoINI, as
    // shippedCatalogue checks.
    void cleanup() {
        keySettings().remove(QStringLiteral("Catalogue"));
        DeviceInfoController::setCataloguePathForTest(QString());
    }

    // The container is AES-128 in ECB mode with PKCS#7 padding (FIPS-197 example vector).
    void cipherIsAes128EcbWithPkcs7() {
        const QByteArray key = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
        const QByteArray block = QByteArray::fromHex("00112233445566778899aabbccddeeff");
        QByteArray out;
        QVERIFY(CatalogueCipher::encipher(block + block, key, out));
        QCOMPARE(out.size(), 48); // a whole padding block follows whole-block input
        QCOMPARE(out.left(16).toHex(), QByteArray("69c4e0d86a7b0430d8cdb78070b4c55a"));
        QCOMPARE(out.mid(16, 16), out.left(16)); // ECB: equal blocks, equal cipher text
        // PKCS#7 fills the extra block with sixteen bytes of value 0x10; enciphering that block
        // without padding must give the third cipher block.
        QCOMPARE(out.mid(32), rawEcb(QByteArray(16, '\x10'), key));

        QByteArray back;
        // Deciphering strips the padding block again, so the 48 bytes come back as the original
        // 32.
        QVERIFY(CatalogueCipher::decipher(out, key, back));
        QCOMPARE(back, block + block);
    }

    // The key is always 16 bytes. Shorter text is filled with zero bytes ("abc" plus 13 zeros),
    // longer text keeps only its first 16 bytes, and text ends at its first zero byte, so "ab\0cd"
    // gives the same key as "ab".
    void keyFromText_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("short") << QByteArray("abc") << QByteArray("abc").leftJustified(16, '\0');
        QTest::newRow("long") << QByteArray("0123456789abcdefXYZ") << QByteArray("0123456789abcdef");
        QTest::newRow("zero byte") << QByteArray("ab\0cd", 5) << QByteArray("ab").leftJustified(16, '\0');
        QTest::newRow("empty") << QByteArray() << QByteArray(16, '\0');
    }
    void keyFromText() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, key);
        QCOMPARE(CatalogueCipher::keyFromText(text), key);
    }

    // "section" is the expected mPnpId: the matched section name as spelled in the file, or empty
    // when nothing matched.
    void matching_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("pnpId");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("productName");
        QTest::addColumn<QString>("productType");
        QTest::addColumn<QString>("upgradeId");

        // Both sections are contained in the id; the longer one wins.
        QTest::newRow("longest contained section")
            << kTwoLevelCatalogue << "vid_5e1a&pid_01a2" << "vid_5e1a&pid_01a2" << "Special" << "HX402 Pro" << "11";
        // "vid_5e1a&pid_0100" contains only the short section, so its values are used.
        QTest::newRow("shorter section as fall-back")
            << kTwoLevelCatalogue << "vid_5e1a&pid_0100" << "vid_5e1a" << "Generic" << "G" << "10";
        // The [Unknown] values are used while mPnpId stays empty, because no real section matched.
        QTest::newRow("no section: Unknown") << kTwoLevelCatalogue << "vid_2e7f&pid_0101" << "" << "Nobody" << "Unknown"
                                             << "12";
        // With no match and no [Unknown] section, every field stays empty.
        QTest::newRow("no section and no Unknown")
            << QByteArray("[vid_5e1a&pid_0311]\nProductName=S300\n") << "vid_5e1a&pid_0402" << "" << "" << "" << "";
        // Matching ignores case, but mPnpId keeps the section's own upper-case spelling.
        QTest::newRow("upper-case section")
            << QByteArray("[VID_5E1A&PID_0402]\nProductName=Upper\nProductType=HX402\n") << "vid_5e1a&pid_0402"
            << "VID_5E1A&PID_0402" << "Upper" << "HX402" << "";
        // The Qt INI format writes '&' in a group name as %26; the section must still match and
        // read back with '&'.
        QTest::newRow("ampersand escaped as Qt writes it")
            << QByteArray("[vid_5e1a%26pid_0402]\nProductName=Escaped\n") << "vid_5e1a&pid_0402" << "vid_5e1a&pid_0402"
            << "Escaped" << "" << "";
        // A key before any section header belongs to no section, so it matches nothing and
        // [Unknown] applies.
        QTest::newRow("key outside any section is no section")
            << QByteArray("vid=1\n[Unknown]\nProductName=Nobody\n") << "vid_5e1a&pid_0402" << "" << "Nobody" << ""
            << "";
    }
    // Each row is enciphered with the default key, so the rows test matching only, not the cipher.
    void matching() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, pnpId);
        useCatalogue(enciphered(ini));

        const DeviceInfoController entry(pnpId);
        QTEST(entry.mPnpId, "section");
        QTEST(entry.mProductName, "productName");
        QTEST(entry.mProductType, "productType");
        QTEST(entry.mUpgradeId, "upgradeId");
        // mPath reports the redirected fixture path, not the shipped file.
        QCOMPARE(entry.mPath, DeviceInfoController::catalogueFilePath());
        verifyNoTemporaryFile();
    }

    // Parts are split on '|', sorted in descending order, and a part that is empty or not a number
    // becomes 0, so it sorts last. A missing key gives the list {0}.
    void supportFunctions_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QList<int>>("functions");
        QTest::newRow("descending") << QByteArray("Ui_SupportFunction=3|10|1\n") << QList<int>{10, 3, 1};
        QTest::newRow("empty part is 0") << QByteArray("Ui_SupportFunction=3||1\n") << QList<int>{3, 1, 0};
        QTest::newRow("not a number is 0") << QByteArray("Ui_SupportFunction=12|x|7\n") << QList<int>{12, 7, 0};
        QTest::newRow("missing") << QByteArray() << QList<int>{0};
    }
    void supportFunctions() {
        QFETCH(QByteArray, line);
        QFETCH(QList<int>, functions);
        useCatalogue(enciphered("[vid_5e1a&pid_0402]\nProductName=X\n" + line));
        QCOMPARE(DeviceInfoController(QStringLiteral("vid_5e1a&pid_0402")).mSupportFunctionList, functions);
    }

    // One pair per section in the reader's order; sections differing only in case count once.
    void supportList() {
        // The file order is b, a, A, c. The expected order A, b, c is byte order, not file order.
        // Of [a] and [A], one pair remains: "A" with "Upper". A section without ProductType gives
        // an empty type.
        useCatalogue(enciphered("[b]\nProductType=TypeB\n[a]\nProductType=Lower\n[A]\nProductType=Upper\n"
                                "[c]\nProductName=NoType\n"));
        const SupportList expected{{"A", "Upper"}, {"b", "TypeB"}, {"c", ""}};
        QCOMPARE(DeviceInfoController::getDeviceSupportList(), expected);
        verifyNoTemporaryFile();
    }

    // Anything but an intact catalogue enciphered with the key in effect gives an empty catalogue.
    void unusableCatalogue_data() {
        QTest::addColumn<QByteArray>("content"); // null: no file at all
        // Every cut below is taken from this one valid cipher text.
        const QByteArray good = enciphered(kTwoLevelCatalogue);
        // More than four blocks, so cutting 16 bytes still leaves several blocks, and left(16) is
        // a strict prefix.
        QVERIFY(good.size() > 64);
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("empty") << QByteArray("");
        // Cutting 5 bytes leaves a length that is not a multiple of 16.
        QTest::newRow("not whole blocks") << good.left(good.size() - 5);
        // The length is still whole blocks, so a length check alone cannot refuse this row.
        QTest::newRow("last block cut off") << good.left(good.size() - 16);
        QTest::newRow("first block only") << good.left(16);
        QTest::newRow("another key") << enciphered(kTwoLevelCatalogue, CatalogueCipher::keyFromText("another key"));
        // Valid padding by chance, content that is not text (but would parse into a section).
        const QByteArray binary = QByteArray("[vid_5e1a]\nProductName=J\xff\xfe\x80\x81\x82\x83\x84\x01", 32);
        QTest::newRow("binary with valid padding") << rawEcb(binary, defaultKey());
        QTest::newRow("plain text, not enciphered") << kTwoLevelCatalogue;
    }
    void unusableCatalogue() {
        QFETCH(QByteArray, content);
        // A null array means no file at all, which differs from the empty but existing file in the
        // "empty" row.
        if (content.isNull())
            DeviceInfoController::setCataloguePathForTest(m_dir.filePath(QStringLiteral("absent")));
        else
            useCatalogue(content);

        QVERIFY(DeviceInfoController::getDeviceSupportList().isEmpty());
        const DeviceInfoController entry(QStringLiteral("vid_5e1a&pid_01a2"));
        QVERIFY(entry.mPnpId.isEmpty());
        QVERIFY(entry.mProductName.isEmpty());
        QVERIFY(entry.mProductType.isEmpty());
        // {0} is what an unread function list holds, as in the "missing" row of supportFunctions.
        QCOMPARE(entry.mSupportFunctionList, QList<int>{0});
        verifyNoTemporaryFile();
    }

    // Only a regular file of a sane size is read: a FIFO would hang the start, a device would be
    // read without end; an oversized catalogue is refused even when it would decipher.
    void hostileCatalogue_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("/dev/zero") << "device";
        QTest::newRow("folder") << "folder";
        QTest::newRow("valid but 2 MB") << "large";
    }
    void hostileCatalogue() {
        QFETCH(QString, kind);
        const QString path = m_dir.filePath(QStringLiteral("hostile-") + kind);
        if (kind == QLatin1String("fifo")) {
            // Opening a FIFO for reading blocks until a writer appears, and this test never opens
            // one.
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("large")) {
            QByteArray padded = kTwoLevelCatalogue;
            // Lines that start with "; " are INI comments, so the content parses the same as
            // kTwoLevelCatalogue. The loop stops at the first size of at least 2 MiB, so only the
            // size makes the file unusable.
            while (padded.size() < 2 * 1024 * 1024)
                padded += "; " + QByteArray(200, 'x') + "\n";
            useCatalogue(enciphered(padded), QStringLiteral("hostile-large"));
        }
        // The device case points at /dev/zero itself, not at a file inside m_dir.
        DeviceInfoController::setCataloguePathForTest(kind == QLatin1String("device") ? QStringLiteral("/dev/zero")
                                                                                      : path);
        QVERIFY(DeviceInfoController::getDeviceSupportList().isEmpty());
        QVERIFY(DeviceInfoController(QStringLiteral("vid_5e1a&pid_01a2")).mProductName.isEmpty());
        verifyNoTemporaryFile();
    }

    // A failed load is not remembered: the next operation reads the file again.
    void failedLoadIsRetried() {
        const QString path = m_dir.filePath(QStringLiteral("later"));
        // Removing the file ensures the first read finds nothing, even if an earlier run left it
        // behind.
        QFile::remove(path);
        DeviceInfoController::setCataloguePathForTest(path);
        QVERIFY(DeviceInfoController::getDeviceSupportList().isEmpty());

        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(enciphered(kTwoLevelCatalogue));
        file.close();
        // All three sections appear, so the earlier failure was not cached.
        QCOMPARE(DeviceInfoController::getDeviceSupportList().size(), 3);
        QCOMPARE(DeviceInfoController(QStringLiteral("vid_5e1a&pid_01a2")).mProductName, QStringLiteral("Special"));
    }

    // Leftover deciphered files of an interrupted run go; a link among them is removed, not followed.
    void staleTemporaryFilesAreRemoved() {
        const QString folder = DeviceInfoController::temporaryFolderPath();
        QVERIFY(QDir().mkpath(folder));
        // The victim lies outside the temporary folder; only the link inside that folder points to
        // it.
        const QString victim = m_dir.filePath(QStringLiteral("victim.txt"));
        {
            QFile file(victim);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep me");
            QFile stale(folder + QStringLiteral("/tempDeviceInfo-abc123.ini"));
            QVERIFY(stale.open(QIODevice::WriteOnly));
            stale.write("[vid_5e1a&pid_01a2]\nProductName=Stale\n");
        }
        // The link has the same name pattern as a leftover file; if it were followed, the victim's
        // content would be removed or replaced.
        QVERIFY(QFile::link(victim, folder + QStringLiteral("/tempDeviceInfo-link.ini")));

        useCatalogue(enciphered(kTwoLevelCatalogue));
        // "Special" comes from the fresh catalogue; "Stale" would mean the leftover file had been
        // read.
        QCOMPARE(DeviceInfoController(QStringLiteral("vid_5e1a&pid_01a2")).mProductName, QStringLiteral("Special"));
        verifyNoTemporaryFile();
        QFile file(victim);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep me"));
    }

    // The key text comes from the setting Catalogue/CipherKey (its leading 16 bytes), and neither
    // it nor the catalogue's text appears in the log.
    void keyTextFromSetting() {
        // 24 characters; the key uses only the first 16, "Zq7-Secret-Text!", which the fixture
        // below is enciphered with.
        const QString keyText = QStringLiteral("Zq7-Secret-Text!and-more");
        keySettings().setValue(QStringLiteral("Catalogue/CipherKey"), keyText);
        // The setting is returned whole as UTF-8; cutting to 16 bytes happens only in
        // keyFromText().
        QCOMPARE(CatalogueCipher::keyTextFromSettings(), keyText.toUtf8());

        QString logFile;
        {
            // The LogManager exists only inside this block; the log file name is kept so the file
            // can be read after the block ends.
            LogManager logManager;
            logFile = LogManager::currentLogFile();
            useCatalogue(enciphered(kTwoLevelCatalogue, CatalogueCipher::keyFromText("Zq7-Secret-Text!")));
            QCOMPARE(DeviceInfoController(QStringLiteral("vid_5e1a&pid_01a2")).mPnpId, QStringLiteral("vid_5e1a&pid_01a2"));

            // The built-in default no longer opens a catalogue once the setting differs.
            useCatalogue(enciphered(kTwoLevelCatalogue));
            // The file now uses the default key while the setting holds another text, so
            // deciphering fails and "decipher catalogue fail" is logged.
            QVERIFY(DeviceInfoController::getDeviceSupportList().isEmpty());
        }
        QVERIFY(!logFile.isEmpty());
        QFile log(logFile);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        QVERIFY2(text.contains("mPnpId = vid_5e1a&pid_01a2"), text.constData());
        QVERIFY(text.contains("decipher catalogue fail"));
        // No fragment of the key text, and none of the default text, may appear in the log.
        QVERIFY(!text.contains("Zq7-Secret"));
        QVERIFY(!text.contains(CatalogueCipher::kDefaultKeyText));
    }

    // Entries built on several threads at once all see the one catalogue.
    void concurrentEntries() {
        useCatalogue(enciphered(kTwoLevelCatalogue));
        // Atomic, so increments from the four threads are not lost; the count is checked on the
        // main thread after join().
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&wrong, t] {
                for (int i = 0; i < 25; ++i) {
                    // Alternates with the parity of t + i, so both sections are looked up at the
                    // same time on different threads.
                    const bool special = (t + i) % 2 == 0;
                    const DeviceInfoController entry(special ? QStringLiteral("vid_5e1a&pid_01a2")
                                                             : QStringLiteral("vid_5e1a&pid_0100"));
                    if (entry.mProductName != (special ? QStringLiteral("Special") : QStringLiteral("Generic")))
                        ++wrong;
                    // i = 0, 5, 10, 15, 20: five list reads per thread, twenty in all, interleaved
                    // with the entry lookups.
                    if (i % 5 == 0 && DeviceInfoController::getDeviceSupportList().size() != 3)
                        ++wrong;
                }
            });
        }
        for (auto& thread : threads)
            thread.join();
        QCOMPARE(wrong.load(), 0);
        verifyNoTemporaryFile();
    }

    // The catalogue the build puts beside the executables lists the demo rig's models of the maker.
    void shippedCatalogue() {
        // Clearing the override brings back the default path beside the executable.
        DeviceInfoController::setCataloguePathForTest(QString());
        QCOMPARE(DeviceInfoController::catalogueFilePath(), QCoreApplication::applicationDirPath() + "/deviceInfoINI");
        QVERIFY(QFile::exists(DeviceInfoController::catalogueFilePath()));

        const SupportList list = DeviceInfoController::getDeviceSupportList();
        QStringList sections;
        for (const auto& pair : list)
            sections << pair.first;
        QVERIFY2(sections.contains("vid_5e1a&pid_0402"), qPrintable(sections.join(' ')));
        QVERIFY(sections.contains("vid_5e1a&pid_0311"));
        // The device manager's supported test: a section contained in the device path.
        const QString unlistedPath = QStringLiteral("\\\\?\\usb#vid_5e1a&pid_0999&mi_00#7&1a2b3c4d&0&0000#{65e8773d}");
        const QString foreignPath = QStringLiteral("\\\\?\\usb#vid_2e7f&pid_0101&mi_00#7&1a2b3c4d&0&0000#{65e8773d}");
        // The supported test is substring containment. No section may be contained in the path of
        // an unlisted pid or of another vid; an empty section is exempted, because an empty string
        // is contained in every path.
        for (const QString& section : sections) {
            QVERIFY2(!unlistedPath.contains(section, Qt::CaseInsensitive) || section.isEmpty(), qPrintable(section));
            QVERIFY2(!foreignPath.contains(section, Qt::CaseInsensitive) || section.isEmpty(), qPrintable(section));
        }

        const DeviceInfoController hx402(QStringLiteral("vid_5e1a&pid_0402"));
        QCOMPARE(hx402.mProductName, QStringLiteral("Velmira Video Bar HX402"));
        QVERIFY(hx402.mProductType.contains("HX402"));
        QVERIFY(!hx402.mUpgradeId.isEmpty());
        // Every integer id from UI_FUNCTION_ZOOM through UI_FUNCTION_FIRMWARE_UPDATE must be
        // supported; the failure message names the id.
        for (int id = UI_FUNCTION_ZOOM; id <= UI_FUNCTION_FIRMWARE_UPDATE; ++id)
            QVERIFY2(hx402.supportsFunction(id), qPrintable(QString::number(id)));

        const DeviceInfoController s300(QStringLiteral("vid_5e1a&pid_0311"));
        QCOMPARE(s300.mProductName, QStringLiteral("Velmira Webcam S300"));
        QVERIFY(!s300.mProductType.contains("HX402"));
        QVERIFY(!s300.mUpgradeId.isEmpty());
        QVERIFY(s300.supportsFunction(UI_FUNCTION_FIRMWARE_UPDATE));
        QVERIFY(!s300.supportsFunction(UI_FUNCTION_AI_FRAMING));
        QVERIFY(s300.mSupportFunctionList.size() < hx402.mSupportFunctionList.size());

        const DeviceInfoController unlisted(QStringLiteral("vid_5e1a&pid_0999"));
        // An unlisted pid of the same vid must not fall back to a listed section.
        QVERIFY(unlisted.mPnpId.isEmpty());
        QVERIFY(!unlisted.mProductType.contains("HX402"));
        verifyNoTemporaryFile();
    }

    // The build tool deciphers the shipped file back to the readable source, and refuses a source
    // that the application would misread.
    void cipherTool() {
        const QString tool = QCoreApplication::applicationDirPath() + "/lumio-catalogue-cipher";
        // Without the source folder there is no plain catalogue to compare with, so the test is
        // skipped.
        const QString sourceDir = qEnvironmentVariable("LUMIO_SOURCE_DIR");
        if (sourceDir.isEmpty())
            QSKIP("LUMIO_SOURCE_DIR is not set");
        QFile source(sourceDir + "/resources/catalogue/deviceInfo.ini");
        QVERIFY(source.open(QIODevice::ReadOnly));

        const QString plainPath = m_dir.filePath(QStringLiteral("roundtrip.ini"));
        // QProcess::execute returns the exit code. The deciphered output must equal the plain
        // source byte for byte.
        QCOMPARE(QProcess::execute(tool, {"--decipher", QCoreApplication::applicationDirPath() + "/deviceInfoINI", plainPath}), 0);
        QFile plain(plainPath);
        QVERIFY(plain.open(QIODevice::ReadOnly));
        QCOMPARE(plain.readAll(), source.readAll());

        const QString badPath = m_dir.filePath(QStringLiteral("bad.ini"));
        QFile bad(badPath);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // Qt's INI reader turns an unquoted value with a comma into a string list, so the tool
        // must refuse this source.
        bad.write("[vid_5e1a&pid_0402]\nProductName=Video Bar, HX402\n");
        bad.close();
        const QString outPath = m_dir.filePath(QStringLiteral("bad.out"));
        QVERIFY(QProcess::execute(tool, {badPath, outPath}) != 0);
        // A refused source must not leave a partial output file.
        QVERIFY(!QFile::exists(outPath));

        // A key text given to the tool is the one the application needs in its setting.
        QCOMPARE(QProcess::execute(tool, {"--key-text", "Tool-Key-Text-16", source.fileName(), outPath}), 0);
        // The same text in the setting must let the controller decipher the tool's output;
        // cleanup() removes the setting afterwards.
        keySettings().setValue(QStringLiteral("Catalogue/CipherKey"), QStringLiteral("Tool-Key-Text-16"));
        DeviceInfoController::setCataloguePathForTest(outPath);
        QCOMPARE(DeviceInfoController(QStringLiteral("vid_5e1a&pid_0311")).mProductName, QStringLiteral("Velmira Webcam S300"));
    }
};

// Runs with a QCoreApplication only, which is enough here: applicationDirPath() locates the
// shipped catalogue and the cipher tool.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
