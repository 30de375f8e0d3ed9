// The downloader, the signature check and the zip extraction: signatures that must and must not
// verify, the trusted-key setting, zip entries that would land outside their folder, file names,
// and whole downloads from lumio-vendor-sim with every kind of bad package or bad transfer, each
// of which must fail and leave nothing behind.

#include "VendorSimProcess.h"

#include "Util/AuthenticodeVerifier.h"
#include "Util/UnzipController.h"
#include "network/downloadFunction.h"

#include <QDirIterator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <csignal>
#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using Pkey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// The development key that signs the vendor-sim's packages (kept in the repository for tests).
Pkey devKey() {
    // Reads the PEM private key from the source tree named by LUMIO_SOURCE_DIR. If the file can't
    // be opened, it returns an empty Pkey, which initTestCase catches with QVERIFY(devKey()).
    QFile file(qEnvironmentVariable("LUMIO_SOURCE_DIR") + "/tools/vendor-sim/devkey/dev-ed25519.pem");
    if (!file.open(QIODevice::ReadOnly))
        return Pkey(nullptr, &EVP_PKEY_free);
    const QByteArray pem = file.readAll();
    // The memory BIO only wraps pem's buffer, so pem must outlive it. PEM_read_bio_PrivateKey
    // returns null on a bad PEM, which again gives an empty Pkey. The BIO is freed whether or not
    // parsing worked.
    BIO* bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    Pkey key(PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr), &EVP_PKEY_free);
    BIO_free(bio);
    return key;
}

// Returns the development public key as base64 text with surrounding whitespace trimmed, or a null
// QByteArray if the file is missing. initTestCase checks that it decodes to 32 bytes, the raw
// Ed25519 public key size.
QByteArray devPublicKey() {
    QFile file(qEnvironmentVariable("LUMIO_SOURCE_DIR") + "/tools/vendor-sim/devkey/dev-ed25519.pub.b64");
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// Makes a fresh Ed25519 key on every call, so nothing trusts it; it stands in for any signer other
// than the development key.
Pkey otherKey() { return Pkey(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free); }

// Signs data and returns the raw signature bytes, or an empty array when any OpenSSL step fails.
// Callers check for empty to catch that.
QByteArray sign(EVP_PKEY* key, const QByteArray& data) {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Ed25519 signatures are always 64 bytes, so a fixed buffer is enough. len comes back with the
    // written length.
    unsigned char sig[64];
    size_t len = sizeof sig;
    // Ed25519 only supports one-shot signing, so EVP_DigestSign is used with a null digest rather
    // than the Update/Final sequence. The && stops at a failed init, and the context is freed
    // either way.
    const bool ok = EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key) == 1 &&
                    EVP_DigestSign(ctx, sig, &len, reinterpret_cast<const unsigned char*>(data.constData()),
                                   size_t(data.size())) == 1;
    EVP_MD_CTX_free(ctx);
    return ok ? QByteArray(reinterpret_cast<const char*>(sig), qsizetype(len)) : QByteArray();
}

// Creates missing parent folders first, so relative paths such as "sub/deeper/b.bin" can be
// written directly. It reports success only if every byte was written.
bool writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Sets or clears the trusted-key value the verifier reads from the user-scope native settings. A
// null string removes the entry, which trustedKeySetting uses to get back to the built-in key.
void setTrustedKey(const QString& base64) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Velmira"), QStringLiteral("Lumio"));
    if (base64.isNull())
        settings.remove(QLatin1String(AuthenticodeVerifier::kSettingsKey));
    else
        settings.setValue(QLatin1String(AuthenticodeVerifier::kSettingsKey), base64);
    // Flushes the change to storage immediately rather than waiting for the QSettings object to be
    // destroyed.
    settings.sync();
}

// Every file and folder under `dir`, relative to it.
QStringList listing(const QString& dir) {
    QStringList out;
    // Hidden and System are included so dot files, links and dangling links also show up. A failed
    // download or extraction can't leave something behind that the listing misses.
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    // Sorted so results can be compared with QStringList literals regardless of the order the
    // iterator returns entries in.
    out.sort();
    return out;
}

// One archive member for makeZip. mode is a full Unix st_mode, file type bits included, so a
// symbolic link or directory entry can be built by setting it.
struct ZipEntry {
    QString name;
    QByteArray data;
    // Defaults to a regular file with rw-r--r-- permissions.
    quint32 mode = 0100644;
};

// Builds a zip whose entries carry Unix modes. It returns false if creating, writing or closing
// the archive fails, and the tests wrap every call in QVERIFY.
bool makeZip(const QString& path, const QList<ZipEntry>& entries) {
    QuaZip zip(path);
    // 3 is the zip format's Unix host code, so extractors read the external attributes below as
    // Unix modes.
    zip.setOsCode(3);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const ZipEntry& entry : entries) {
        QuaZipNewInfo info(entry.name);
        // Unix zips keep st_mode in the high 16 bits of the external attributes. For example,
        // 0120777 << 16 marks the entry as a symbolic link.
        info.externalAttr = entry.mode << 16;
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, info) || file.write(entry.data) != entry.data.size())
            return false;
        file.close();
    }
    zip.close();
    // Errors in the central directory are only reported when the archive is closed, so the result
    // comes from getZipError after close.
    return zip.getZipError() == 0;
}

// A marker for the finished column of download_data. It means any failure outcome is accepted, not
// one exact code.
constexpr int kAnyFailure = 100;

// The outcome of one download run.
struct Outcome {
    // Keeps its default of 1 when the loop ends without allDownloadFinished, for example when the
    // timeout or one of the fail signals ended it.
    int finished = 1; // allDownloadFinished code; 1 = not emitted
    // Counts checkInternetFail emissions; each one also quits runDownload's loop.
    int internetFail = 0;
    // Counts checkServerFail emissions; each one also quits runDownload's loop.
    int serverFail = 0;
    // Counts progress reports of exactly 100, so a finished good download shows 1.
    int hundred = 0;
};

} // namespace

class TestDownload : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void signature_data();
    void signature();
    void folderSignature_data();
    void folderSignature();
    void trustedKeySetting();

    void zipSlip_data();
    void zipSlip();
    void zipGoodAndBroken();
    void zipKeepsPermissionBits_data();
    void zipKeepsPermissionBits();
    void zipBounds_data();
    void zipBounds();

    void fileNameIsUniqueInSaveFolder();

    void download_data();
    void download();
    void packageManifest_data();
    void packageManifest();
    void stallAt99Fails();
    void downloadBounds_data();
    void downloadBounds();
    void cancelMidDownload();
    void connectivityCheck();

private:
    // Runs one download to completion, failure or timeout and reports which signals fired. maxSize
    // 0 leaves the entry's cap at the downloader's default.
    Outcome runDownload(downloadFunction& downloader, const QString& url, int timeoutMs = 20000, qint64 maxSize = 0,
                        const AuthenticodeVerifier::PackageExpectation& expected = {});
    // Overload for passing a package expectation without naming maxSize; it forwards with maxSize
    // 0.
    Outcome runDownload(downloadFunction& downloader, const QString& url, int timeoutMs,
                        const AuthenticodeVerifier::PackageExpectation& expected) {
        return runDownload(downloader, url, timeoutMs, 0, expected);
    }
    // Builds the vendor-sim URL under which each file configured in initTestCase is served.
    QString fileUrl(const QString& name) const { return m_sim.baseUrl() + "/files/" + name; }

    // The one vendor-sim process for the whole run, started in initTestCase and shared by every
    // download test.
    VendorSimProcess m_sim;
    // Temporary root for all tests. Each test makes its own subfolder in it, or reuses the shared
    // "save" folder.
    QTemporaryDir m_dir;
};

void TestDownload::initTestCase() {
    QVERIFY(m_dir.isValid());
    // unique_ptr converts to bool, so this fails when the private key could not be read or parsed.
    QVERIFY(devKey());
    QCOMPARE(QByteArray::fromBase64(devPublicKey()).size(), 32);
    // Trusts the development key, so packages the sim signs with it pass verification. cleanup
    // puts this back after every test.
    setTrustedKey(QString::fromLatin1(devPublicKey()));

    // One package per way a download can go wrong, all for the HX402.
    auto package = [](const QString& variant) {
        // Every firmware package names the same camera and version; only the variant changes,
        // which decides how the sim builds or damages it.
        return QJsonObject{{"package", QJsonObject{{"camera", "demo-hx402"}, {"version", "1.45.0"}, {"variant", variant}}}};
    };
    QJsonObject files;
    // Each variant is served as fw-<variant>.zip, for example "good" as fw-good.zip.
    for (const QString& variant : {"good", "tampered", "unsigned", "wrongkey", "malformed", "escape", "symlink", "renamed",
                                   "older", "othermodel", "extra", "hash"})
        files.insert(QStringLiteral("fw-%1.zip").arg(variant), package(variant));
    files.insert("app-good.zip", QJsonObject{{"app_package", QJsonObject{{"version", "1.45.0.0"}}}});
    // A correctly signed package whose transfer the sim ends after 200 bytes.
    QJsonObject truncated = package("good");
    truncated.insert("truncate_after", 200);
    files.insert("fw-truncated.zip", truncated);
    // A 100000-byte body that stops after 99500 bytes, so progress sits at 99 percent and never
    // finishes.
    QJsonObject stalled{{"size", 100000}, {"stall_after", 99500}};
    files.insert("fw-stalled.zip", stalled);
    // Served with success status, but the body is an HTML page and not a zip.
    files.insert("fw-html.zip", QJsonObject{{"text", "<!DOCTYPE html><html><body>Maintenance</body></html>"}});
    files.insert("fw-500.zip", QJsonObject{{"size", 10}, {"status", 500}});
    // A real signed package padded with 1024 * 1024 bytes, about 1 MiB. downloadBounds uses it to
    // hit size caps and the disk limit.
    files.insert("fw-padded.zip",
                 QJsonObject{{"package",
                              QJsonObject{{"camera", "demo-hx402"}, {"version", "1.45.0"}, {"padding", 1024 * 1024}}}});
    QString error;
    // The sim takes its whole file table as one JSON object under "files". A start failure fills
    // error and is printed with the failure.
    QVERIFY2(m_sim.start({}, QJsonDocument(QJsonObject{{"files", files}}).toJson(), &error), qPrintable(error));
}

// trustedKeySetting changes the trusted key, so it is restored after every test; otherwise later
// downloads would fail their signature check.
void TestDownload::cleanup() { setTrustedKey(QString::fromLatin1(devPublicKey())); }

// --- signature check -------------------------------------------------------------------------

void TestDownload::signature_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("reason");
    // Columns are the kind of .sig file to write, whether verification should pass, and a
    // substring the failure reason must contain.
    QTest::newRow("raw signature") << "raw" << true << "";
    QTest::newRow("base64 signature") << "base64" << true << "";
    QTest::newRow("no signature") << "missing" << false << "no signature file";
    QTest::newRow("malformed signature") << "malformed" << false << "malformed signature";
    QTest::newRow("another key") << "otherkey" << false << "does not match";
    QTest::newRow("file changed after signing") << "tampered" << false << "does not match";
    QTest::newRow("signature is a link") << "sig-link" << false << "not a regular file";
}

void TestDownload::signature() {
    QFETCH(QString, kind);
    QFETCH(bool, valid);
    QFETCH(QString, reason);
    // A fresh folder per row, so one row's .sig or link can't leak into the next.
    QTemporaryDir dir(m_dir.filePath("sigXXXXXX"));
    const QString file = dir.filePath("installer.run");
    const QByteArray data = "#!/bin/sh\necho flashing\n";
    QVERIFY(writeFile(file, data));
    Pkey key = devKey();
    Pkey other = otherKey();
    const QByteArray good = sign(key.get(), data);
    QVERIFY(!good.isEmpty());
    // The raw and base64 rows both sign correctly and differ only in the .sig encoding. The
    // tampered row writes a valid signature here and changes the file afterwards.
    if (kind == "raw")
        QVERIFY(writeFile(file + ".sig", good));
    else if (kind == "base64" || kind == "tampered")
        QVERIFY(writeFile(file + ".sig", good.toBase64() + "\n"));
    else if (kind == "malformed")
        QVERIFY(writeFile(file + ".sig", "AAAA"));
    else if (kind == "otherkey")
        QVERIFY(writeFile(file + ".sig", sign(other.get(), data)));
    else if (kind == "sig-link") {
        // The real signature goes under another name, and installer.run.sig becomes a link to it.
        // The signature would match, so only the link itself can cause the refusal.
        QVERIFY(writeFile(dir.filePath("elsewhere.sig"), good));
        QVERIFY(QFile::link(dir.filePath("elsewhere.sig"), file + ".sig"));
    }
    // Changed after signing, so the valid base64 signature no longer matches the file content.
    if (kind == "tampered")
        QVERIFY(writeFile(file, data + "rm -rf ~\n"));

    QString why;
    // The reason is only checked when verification fails; on success it must stay empty.
    QCOMPARE(AuthenticodeVerifier::verify(file, &why), valid);
    if (valid) {
        QVERIFY(why.isEmpty());
    } else {
        // Failure reasons start with the checked path followed by "; Reason: ", before the
        // specific cause.
        QVERIFY2(why.startsWith("File: " + file + "; Reason: "), qPrintable(why));
        QVERIFY2(why.contains(reason), qPrintable(why));
    }
    // The Windows-shaped entry point gives the same answer.
    std::wstring wideWhy;
    // The std::wstring overload is called on the same file and must agree with the QString result.
    QCOMPARE(AuthenticodeVerifier::verify(file.toStdWString(), &wideWhy), valid);
}

void TestDownload::folderSignature_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("valid");
    // Columns are the layout of files to create and whether verifying the whole folder should
    // pass.
    QTest::newRow("every file signed, nested") << "good" << true;
    QTest::newRow("one file unsigned") << "unsigned" << false;
    QTest::newRow("empty folder") << "empty" << false;
    QTest::newRow("only signatures") << "sigs-only" << false;
    QTest::newRow("a link inside") << "link" << false;
}

void TestDownload::folderSignature() {
    QFETCH(QString, layout);
    QFETCH(bool, valid);
    QTemporaryDir dir(m_dir.filePath("folderXXXXXX"));
    Pkey key = devKey();
    // Writes a file and its base64 .sig beside it. A QVERIFY failure inside the lambda only
    // returns from the lambda, but the failure is still recorded.
    auto signedFile = [&](const QString& rel, const QByteArray& data) {
        QVERIFY(writeFile(dir.filePath(rel), data));
        QVERIFY(writeFile(dir.filePath(rel + ".sig"), sign(key.get(), data).toBase64()));
    };
    // The empty and sigs-only layouts get no signed files at all; every other layout starts from
    // the two good ones.
    if (layout != "empty" && layout != "sigs-only") {
        signedFile("a.run", "a");
        // A nested file, so the check must descend into subfolders.
        signedFile("sub/deeper/b.bin", QByteArray(5000, 'b'));
    }
    if (layout == "unsigned")
        QVERIFY(writeFile(dir.filePath("sub/c.txt"), "c"));
    if (layout == "sigs-only")
        QVERIFY(writeFile(dir.filePath("x.sig"), sign(key.get(), "x").toBase64()));
    if (layout == "link")
        QVERIFY(QFile::link("/bin/sh", dir.filePath("sub/sh.run")));

    QString why;
    QCOMPARE(AuthenticodeVerifier::verify(dir.path(), &why), valid);
    // For the unsigned layout, the reason must name the unsigned file by its relative path.
    if (layout == "unsigned")
        QVERIFY2(why.contains("sub/c.txt") && why.contains("no signature file"), qPrintable(why));
}

void TestDownload::trustedKeySetting() {
    // One file signed with the development key is checked under three trust settings in turn.
    QTemporaryDir dir(m_dir.filePath("keyXXXXXX"));
    const QString file = dir.filePath("fw.run");
    QVERIFY(writeFile(file, "payload"));
    Pkey key = devKey();
    QVERIFY(writeFile(file + ".sig", sign(key.get(), "payload")));

    // By default only the maker's key is trusted, never the development key.
    setTrustedKey(QString());
    QCOMPARE(AuthenticodeVerifier::trustedPublicKey(), AuthenticodeVerifier::builtInPublicKey());
    QCOMPARE(AuthenticodeVerifier::builtInPublicKey().size(), 32);
    QVERIFY(!AuthenticodeVerifier::verify(file, nullptr));
    // A value that is not a key leaves the built-in key in place.
    setTrustedKey("not-a-key");
    QCOMPARE(AuthenticodeVerifier::trustedPublicKey(), AuthenticodeVerifier::builtInPublicKey());
    QVERIFY(!AuthenticodeVerifier::verify(file, nullptr));
    // Naming the development key trusts it (and only it).
    setTrustedKey(QString::fromLatin1(devPublicKey()));
    QVERIFY(AuthenticodeVerifier::verify(file, nullptr));
    // verifyWithKey ignores the setting, so checking against the built-in key still fails while
    // the development key is trusted.
    QVERIFY(!AuthenticodeVerifier::verifyWithKey(file, AuthenticodeVerifier::builtInPublicKey(), nullptr));
}

// --- zip extraction --------------------------------------------------------------------------

void TestDownload::zipSlip_data() {
    // Columns are the entry name and its Unix mode. Each row is one way an entry could write
    // outside the destination or become a link.
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint32>("mode");
    QTest::newRow("parent folder") << "../evil.run" << quint32(0100755);
    QTest::newRow("parent folder deeper") << "pkg/../../evil.run" << quint32(0100755);
    QTest::newRow("absolute path") << "/tmp-evil/evil.run" << quint32(0100644);
    QTest::newRow("drive letter") << "C:/evil.run" << quint32(0100644);
    QTest::newRow("backslashes") << "..\\evil.run" << quint32(0100644);
    // File type 0120000 makes this entry a symbolic link even though its name is harmless.
    QTest::newRow("symbolic link") << "link.run" << quint32(0120777);
}

void TestDownload::zipSlip() {
    QFETCH(QString, name);
    QFETCH(quint32, mode);
    QTemporaryDir root(m_dir.filePath("slipXXXXXX"));
    const QString zipPath = root.filePath("pkg.zip");
    // A harmless entry first, so the refusal comes part-way through.
    QVERIFY(makeZip(zipPath, {{"ok.txt", "fine"}, {name, mode == 0120777 ? QByteArray("/etc/passwd") : "evil", mode}}));
    // Snapshot of the test folder before extraction, taken so anything added by extraction shows
    // up in the comparison.
    const QStringList before = listing(root.path());

    QVERIFY(!UnzipController::extractArchive(zipPath, root.filePath("dest"), false));
    // Nothing appeared outside the destination.
    QStringList after = listing(root.path());
    // dest and dest/ok.txt may exist after a part-way refusal; any other new path means something
    // escaped.
    after.removeAll("dest");
    after.removeAll("dest/ok.txt");
    QCOMPARE(after, before);
    QVERIFY(!QFileInfo::exists(root.filePath("evil.run")));
    QVERIFY(!QFileInfo::exists("/tmp-evil"));
    // The link entry must not be turned into a symbolic link, even inside the destination.
    QVERIFY(!QFileInfo(root.filePath("dest/link.run")).isSymLink());
}

void TestDownload::zipGoodAndBroken() {
    QTemporaryDir root(m_dir.filePath("zipXXXXXX"));
    const QString zipPath = root.filePath("report.v2.zip");
    // An explicit directory entry with mode 040755, followed by a file inside it.
    QVERIFY(makeZip(zipPath, {{"a/", {}, 040755}, {"a/b.txt", "bee"}}));
    // Into a folder named after the archive up to its first dot; the directory entry only makes its folder.
    QVERIFY(UnzipController::extractArchive(zipPath, root.path(), true));
    QCOMPARE(listing(root.filePath("report")), (QStringList{"a", "a/b.txt"}));
    QFile b(root.filePath("report/a/b.txt"));
    QVERIFY(b.open(QIODevice::ReadOnly));
    QCOMPARE(b.readAll(), QByteArray("bee"));

    // A file with a .zip name but HTML content must fail to open, as must a path that doesn't
    // exist.
    QVERIFY(writeFile(root.filePath("page.zip"), "<html>not a zip</html>"));
    QVERIFY(!UnzipController::extractArchive(root.filePath("page.zip"), root.filePath("out"), false));
    QVERIFY(!UnzipController::extractArchive(root.filePath("missing.zip"), root.filePath("out2"), false));

    // A destination that is a link is not followed.
    QVERIFY(QFile::link(root.filePath("report"), root.filePath("linked")));
    QVERIFY(!UnzipController::extractArchive(zipPath, root.filePath("linked"), false));
}

// The permission bits an entry carries are kept (an application package's launcher must stay
// executable), without set-id, sticky or write bits for others; the user can always read and write.
void TestDownload::zipKeepsPermissionBits_data() {
    QTest::addColumn<quint32>("mode");
    QTest::addColumn<quint32>("expected");
    // Expected values come from masking out file type, set-id, sticky and group and other write
    // bits, then adding user read and write. For example, 0106777 goes to 06777, and dropping
    // 06000 and 0022 gives 0755.
    QTest::newRow("executable") << quint32(0100755) << quint32(0755);
    QTest::newRow("owner only executable") << quint32(0100700) << quint32(0700);
    QTest::newRow("plain file") << quint32(0100644) << quint32(0644);
    QTest::newRow("read-only stays writable by the user") << quint32(0100444) << quint32(0644);
    QTest::newRow("set-id and world-writable dropped") << quint32(0106777) << quint32(0755);
}

void TestDownload::zipKeepsPermissionBits() {
    QFETCH(quint32, mode);
    QFETCH(quint32, expected);
    QTemporaryDir root(m_dir.filePath("modeXXXXXX"));
    const QString zipPath = root.filePath("pkg.zip");
    // The entry sits in a subfolder, so the folder created for it must not affect the mode checked
    // on the file.
    QVERIFY(makeZip(zipPath, {{"bin/lumio-launch", "#!/bin/sh\n", mode}}));
    QVERIFY(UnzipController::extractArchive(zipPath, root.filePath("out"), false));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(root.filePath("out/bin/lumio-launch")).constData(), &st), 0);
    // Masking with 07777 drops the file type bits and leaves the permission, set-id and sticky
    // bits.
    QCOMPARE(quint32(st.st_mode & 07777), expected);
}

// A small archive that inflates far beyond its size, or holds endless entries, stops at the limit
// instead of filling the disk; at the limit it still unpacks.
void TestDownload::zipBounds_data() {
    QTest::addColumn<int>("entryCount");
    QTest::addColumn<int>("entrySize");
    QTest::addColumn<bool>("unpacks");
    // With limits of 1 MiB and 4 entries: 2 × 512 KiB is exactly 1 MiB and must unpack, 8 MiB must
    // not; 4 entries must unpack, 5 must not.
    constexpr int kMiB = 1024 * 1024;
    QTest::newRow("bytes at the limit") << 2 << kMiB / 2 << true;
    QTest::newRow("bytes past the limit") << 1 << 8 * kMiB << false;
    QTest::newRow("entries at the limit") << 4 << 1 << true;
    QTest::newRow("entries past the limit") << 5 << 1 << false;
}

void TestDownload::zipBounds() {
    QFETCH(int, entryCount);
    QFETCH(int, entrySize);
    QFETCH(bool, unpacks);
    // The first field is the byte limit checked against onDisk below; the second is the entry
    // count limit.
    const UnzipController::ExtractLimits limits{1024 * 1024, 4};
    QTemporaryDir root(m_dir.filePath("boundXXXXXX"));
    const QString zipPath = root.filePath("pkg.zip");
    QList<ZipEntry> entries;
    for (int i = 0; i < entryCount; ++i)
        entries.append({QStringLiteral("part%1.bin").arg(i), QByteArray(entrySize, '\0')});
    QVERIFY(makeZip(zipPath, entries));
    // Shows that the archive is tiny compared with what it inflates to, so the limit, not the
    // archive size, is what stops it.
    QVERIFY(QFileInfo(zipPath).size() < 64 * 1024); // zeros deflate to almost nothing

    QCOMPARE(UnzipController::extractArchive(zipPath, root.filePath("dest"), false, limits), unpacks);
    qint64 onDisk = 0;
    for (const QString& name : listing(root.filePath("dest")))
        onDisk += QFileInfo(root.filePath("dest/" + name)).size();
    // Even a refused extraction must never have written more than the byte limit before stopping.
    QVERIFY2(onDisk <= limits.maxBytes, qPrintable(QString::number(onDisk)));
    if (unpacks)
        QCOMPARE(onDisk, qint64(entryCount) * entrySize);
}

void TestDownload::fileNameIsUniqueInSaveFolder() {
    QTemporaryDir save(m_dir.filePath("nameXXXXXX"));
    const QUrl slash("http://host/files/");
    // A URL ending in a slash has no last path segment, so the fallback name "download" is used.
    QCOMPARE(downloadFunction::getFileName(slash, save.path()), QStringLiteral("download"));
    QVERIFY(writeFile(save.filePath("download"), "x"));
    // When the name is taken, numbered suffixes are tried from .0 upward, so the next free name
    // here is download.1.
    QCOMPARE(downloadFunction::getFileName(slash, save.path()), QStringLiteral("download.0"));
    QVERIFY(writeFile(save.filePath("download.0"), "x"));
    QCOMPARE(downloadFunction::getFileName(slash, save.path()), QStringLiteral("download.1"));
    // The test looks in the save folder, not in the current directory.
    QCOMPARE(downloadFunction::getFileName(QUrl("http://host/a%20b/report.zip"), save.path()), QStringLiteral("report.zip"));
    // A same-named file in the current directory must not cause a suffix, because only the save
    // folder counts.
    QVERIFY(writeFile(QDir::current().filePath("unique-name-probe.zip"), "x"));
    QCOMPARE(downloadFunction::getFileName(QUrl("http://host/unique-name-probe.zip"), save.path()),
             QStringLiteral("unique-name-probe.zip"));
    QFile::remove(QDir::current().filePath("unique-name-probe.zip"));
    // Names from the service that are no plain file name are not used at all.
    for (const char* hostile : {"http://host/files/.zip", "http://host/files/-rf.zip", "http://host/files/a%0Ab.zip",
                                "http://host/files/a%5C..%5Cb.zip", "http://host/files/%2E%2E"})
        QCOMPARE(downloadFunction::getFileName(QUrl(hostile), save.path()), QStringLiteral("download.1"));
}

// --- downloads from the vendor-sim -----------------------------------------------------------

Outcome TestDownload::runDownload(downloadFunction& downloader, const QString& url, int timeoutMs, qint64 maxSize,
                                  const AuthenticodeVerifier::PackageExpectation& expected) {
    // Runs a nested event loop until a terminal signal or the timeout, so the test stays
    // synchronous.
    Outcome outcome;
    QEventLoop loop;
    // allDownloadFinished, checkInternetFail and checkServerFail each end the run. Whichever came
    // first is what the outcome records.
    connect(&downloader, &downloadFunction::allDownloadFinished, &loop, [&](int code) {
        outcome.finished = code;
        loop.quit();
    });
    connect(&downloader, &downloadFunction::checkInternetFail, &loop, [&] {
        ++outcome.internetFail;
        loop.quit();
    });
    connect(&downloader, &downloadFunction::checkServerFail, &loop, [&] {
        ++outcome.serverFail;
        loop.quit();
    });
    // Only reports of exactly 100 are counted; the total and received values are ignored.
    connect(&downloader, &downloadFunction::downloadPersent, &loop, [&](qlonglong p, qlonglong, qlonglong) {
        outcome.hundred += p == 100;
    });
    // Calls the downloader's network check slot every 200 ms while the loop runs. stallAt99Fails
    // relies on this to notice a stall.
    QTimer watchdog;
    connect(&watchdog, &QTimer::timeout, &downloader, &downloadFunction::onCheckNetworkConnect);
    watchdog.start(200);
    // A ceiling so a download that never signals can't hang the test. finished then stays 1.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    DownloadItem item;
    item.url = QUrl(url);
    // All downloads share the "save" folder under m_dir; tests that inspect it clear it first.
    item.savePath = m_dir.filePath("save");
    item.maxSize = maxSize;
    item.expected = expected;
    downloader.setDownloadList({item});
    downloader.startDownload();
    loop.exec();
    // Stops any transfer still running when the loop ended by timeout, before the caller's
    // downloader is destroyed.
    downloader.cancelDownload();
    return outcome;
}

void TestDownload::download_data() {
    QTest::addColumn<QString>("file");
    // Codes: 0 is a verified success; -2 is a rejected package, for signature, content or size; -1
    // is the sim's missing-file row.
    QTest::addColumn<int>("finished");   // allDownloadFinished code, 1 = none, kAnyFailure = any failure
    QTest::addColumn<bool>("otherFail"); // checkInternetFail or checkServerFail instead
    QTest::newRow("signed package") << "fw-good.zip" << 0 << false;
    QTest::newRow("tampered installer") << "fw-tampered.zip" << -2 << false;
    QTest::newRow("missing signature") << "fw-unsigned.zip" << -2 << false;
    QTest::newRow("signed by another key") << "fw-wrongkey.zip" << -2 << false;
    QTest::newRow("malformed signature") << "fw-malformed.zip" << -2 << false;
    QTest::newRow("entry escaping the folder") << "fw-escape.zip" << -2 << false;
    QTest::newRow("symbolic link entry") << "fw-symlink.zip" << -2 << false;
    QTest::newRow("200 with an HTML page") << "fw-html.zip" << -2 << false;
    // The connection ends before the announced length: a network error, or the size check when
    // the close looked clean.
    QTest::newRow("truncated download") << "fw-truncated.zip" << kAnyFailure << false;
    QTest::newRow("no such file") << "fw-missing.zip" << -1 << false;
    // A 500 status gives no finish signal (code stays 1) and exactly one fail signal instead.
    QTest::newRow("server error") << "fw-500.zip" << 1 << true;
}

void TestDownload::download() {
    QFETCH(QString, file);
    QFETCH(int, finished);
    QFETCH(bool, otherFail);
    // Cleared and recreated so what each row leaves behind can be listed exactly.
    QDir(m_dir.filePath("save")).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir.filePath("save")));

    downloadFunction downloader;
    const Outcome outcome = runDownload(downloader, fileUrl(file));
    if (finished == kAnyFailure) {
        // Either a negative finish code or exactly one fail signal counts as the expected failure.
        QVERIFY(outcome.finished < 0 || outcome.internetFail + outcome.serverFail == 1);
    } else {
        QCOMPARE(outcome.finished, finished);
        QCOMPARE(outcome.internetFail + outcome.serverFail, otherFail ? 1 : 0);
    }
    const QStringList left = listing(m_dir.filePath("save"));
    if (finished == 0) {
        QCOMPARE(outcome.hundred, 1);
        // "fw-good.zip" gives "fw-good". The zip stays and is unpacked beside it into that folder,
        // with the installer, manifest and their signatures.
        const QString base = file.section('.', 0, 0);
        QStringList expected{file, base, base + "/firmware-update.run", base + "/firmware-update.run.sig",
                             base + "/manifest.json", base + "/manifest.json.sig"};
        expected.sort();
        QCOMPARE(left, expected);
    } else {
        // Nothing of a failed download is left where a later step could run it.
        QCOMPARE(left, QStringList());
        // escaped.run would only exist if an escaping entry had been written next to the save
        // folder.
        QVERIFY(!QFileInfo::exists(m_dir.filePath("escaped.run")));
    }
}

void TestDownload::packageManifest_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("running");
    QTest::addColumn<bool>("accepted");
    // Columns are the expectation handed to the downloader (kind, product, offered version,
    // running version) and whether the package should be accepted.
    const QString fw = AuthenticodeVerifier::kKindFirmware;
    const QString app = AuthenticodeVerifier::kKindApplication;
    QTest::newRow("the offered package") << "fw-good.zip" << fw << "52" << "1.45.0.0" << "1.44.0" << true;
    QTest::newRow("versions written with fewer parts") << "fw-good.zip" << fw << "52" << "1.45" << "1.44" << true;
    // An empty running version means nothing is installed, so any offered version is newer.
    QTest::newRow("nothing running yet") << "fw-good.zip" << fw << "52" << "1.45.0.0" << "" << true;
    QTest::newRow("application package") << "app-good.zip" << app << "41" << "1.45.0.0" << "1.44.0.0" << true;
    // The manifest is signed, but not for this offer.
    QTest::newRow("another version offered") << "fw-good.zip" << fw << "52" << "1.46.0.0" << "1.44.0" << false;
    QTest::newRow("another product offered") << "fw-good.zip" << fw << "47" << "1.45.0.0" << "1.44.0" << false;
    QTest::newRow("application manifest for firmware") << "app-good.zip" << fw << "41" << "1.45.0.0" << "1.44.0" << false;
    QTest::newRow("firmware manifest for the application") << "fw-good.zip" << app << "52" << "1.45.0.0" << "1.44.0" << false;
    // A package is accepted only when its version is strictly newer than the running one; equal
    // and older are refused.
    QTest::newRow("the version already running") << "fw-good.zip" << fw << "52" << "1.45.0.0" << "1.45.0" << false;
    QTest::newRow("older than the version running") << "fw-good.zip" << fw << "52" << "1.45.0.0" << "1.46.0.0" << false;
    // Packages that are not what they claim.
    QTest::newRow("launcher renamed to the installer") << "fw-renamed.zip" << fw << "52" << "1.45.0.0" << "1.44.0" << false;
    QTest::newRow("older package offered as newer") << "fw-older.zip" << fw << "52" << "1.45.0.0" << "1.44.0" << false;
    QTest::newRow("another model's package") << "fw-othermodel.zip" << fw << "52" << "1.45.0.0" << "1.44.0" << false;
    QTest::newRow("unlisted extra file") << "fw-extra.zip" << fw << "52" << "1.45.0.0" << "1.44.0" << false;
    QTest::newRow("hash mismatch, size kept") << "fw-hash.zip" << fw << "52" << "1.45.0.0" << "1.44.0" << false;
    QTest::newRow("tampered installer") << "fw-tampered.zip" << fw << "52" << "1.45.0.0" << "1.44.0" << false;
    QTest::newRow("manifest signed by another key") << "fw-wrongkey.zip" << fw << "52" << "1.45.0.0" << "1.44.0" << false;
    QTest::newRow("no signatures") << "fw-unsigned.zip" << fw << "52" << "1.45.0.0" << "1.44.0" << false;
}

void TestDownload::packageManifest() {
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(QString, product);
    QFETCH(QString, version);
    QFETCH(QString, running);
    QFETCH(bool, accepted);
    QDir(m_dir.filePath("save")).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir.filePath("save")));
    downloadFunction downloader;
    // The expectation goes in field order: kind, product, offered version, running version.
    const Outcome outcome = runDownload(downloader, fileUrl(file), 20000, {kind, product, version, running});
    QCOMPARE(outcome.finished, accepted ? 0 : -2);
    // The stored item's status must match the finish code: 0 when accepted, the signature-failure
    // status otherwise.
    QCOMPARE(downloader.downloadList().first().status, accepted ? 0 : downloadFunction::kStatusSignatureFailed);
    // A refused package leaves nothing; an accepted one verifies again where it was unpacked.
    const QString folder = m_dir.filePath("save/") + file.section('.', 0, 0);
    if (accepted) {
        AuthenticodeVerifier::Manifest manifest;
        QString why;
        // The unpacked folder must verify again against the same expectation, and report the
        // manifest's kind and installer name.
        QVERIFY2(AuthenticodeVerifier::verifyPackage(folder, {kind, product, version, running}, &why, &manifest), qPrintable(why));
        QCOMPARE(manifest.kind, kind);
        QVERIFY(QFileInfo(folder + '/' + manifest.installer).isFile());
        // One more file, and the same folder no longer verifies.
        QVERIFY(writeFile(folder + "/added.run", "#!/bin/sh\n"));
        // Any file the manifest doesn't list makes the folder fail, and the reason names that
        // file.
        QVERIFY(!AuthenticodeVerifier::verifyPackage(folder, {kind, product, version, running}, &why));
        QVERIFY2(why.contains("added.run") && why.contains("not listed"), qPrintable(why));
    } else {
        QCOMPARE(listing(m_dir.filePath("save")), QStringList());
    }
}

void TestDownload::stallAt99Fails() {
    QDir(m_dir.filePath("save")).removeRecursively();
    downloadFunction downloader;
    // Shortened stall limits, so the body stopping at 99500 of 100000 bytes is caught well within
    // the 10 s bound below.
    downloader.setStallLimits(500, 1500);
    QElapsedTimer timer;
    timer.start();
    const Outcome outcome = runDownload(downloader, fileUrl("fw-stalled.zip"));
    // A stall is reported as one internet failure, not as a finished download, and the partial
    // file is removed.
    QCOMPARE(outcome.internetFail, 1);
    QCOMPARE(outcome.finished, 1);
    QVERIFY(timer.elapsed() < 10000);
    QCOMPARE(listing(m_dir.filePath("save")), QStringList());
}

void TestDownload::downloadBounds_data() {
    // Each row changes one bound while the same padded package is downloaded.
    QTest::addColumn<qint64>("maxSize");       // the entry's cap (0: the default)
    QTest::addColumn<qint64>("reserve");       // free space to keep
    QTest::addColumn<qint64>("fileSizeLimit"); // RLIMIT_FSIZE while it runs (0: none): a disk running full
    QTest::addColumn<int>("finished");
    // The downloader's own reserve, used where a row is not testing the reserve.
    const qint64 reserve = downloadFunction::kDefaultFreeSpaceReserve;
    // The same signed 1 MB package, within every bound: it is stored and passes its check.
    QTest::newRow("within the bounds") << qint64(0) << reserve << qint64(0) << 0;
    // A 512 KiB cap is below the roughly 1 MiB padded package, so the package is refused.
    QTest::newRow("larger than its kind's cap") << qint64(512 * 1024) << reserve << qint64(0) << -2;
    // 2^60 bytes can't be free on any disk, so the space check must refuse before writing.
    QTest::newRow("does not fit beside the reserve") << qint64(0) << (qint64(1) << 60) << qint64(0) << -2;
    // Writes past 300 KiB fail with the file size limit, which simulates a disk that fills
    // part-way through.
    QTest::newRow("the disk runs full while writing") << qint64(0) << qint64(0) << qint64(300 * 1024) << -2;
}

// A download larger than its kind may be, or than the disk can take, is refused or stopped; what
// was written of it is removed.
void TestDownload::downloadBounds() {
    QFETCH(qint64, maxSize);
    QFETCH(qint64, reserve);
    QFETCH(qint64, fileSizeLimit);
    QFETCH(int, finished);
    QDir(m_dir.filePath("save")).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir.filePath("save")));
    downloadFunction downloader;
    downloader.setFreeSpaceReserve(reserve);

    // old and previous hold the limit and signal handler to restore afterwards.
    struct rlimit old {};
    struct sigaction ignore {
    }, previous{};
    if (fileSizeLimit > 0) {
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        // By default, exceeding RLIMIT_FSIZE raises SIGXFSZ, which kills the process. Ignoring it
        // makes the write fail with an error the downloader can handle instead.
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &previous);
        struct rlimit small = old;
        // Only the soft limit is lowered, so restoring the old value works without extra
        // privilege.
        small.rlim_cur = rlim_t(fileSizeLimit);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    const Outcome outcome = runDownload(downloader, fileUrl("fw-padded.zip"), 20000, maxSize);
    if (fileSizeLimit > 0) {
        // Restored before any QCOMPARE, because a failing comparison returns early and would
        // otherwise leave the limit and handler in place for later tests.
        setrlimit(RLIMIT_FSIZE, &old);
        sigaction(SIGXFSZ, &previous, nullptr);
    }
    QCOMPARE(outcome.finished, finished);
    // Size and disk failures must come through the finish code, never as network or server
    // failures.
    QCOMPARE(outcome.internetFail + outcome.serverFail, 0);
    if (finished != 0)
        QCOMPARE(listing(m_dir.filePath("save")), QStringList());
    else
        QVERIFY(listing(m_dir.filePath("save")).contains("fw-padded.zip"));
}

void TestDownload::cancelMidDownload() {
    QDir(m_dir.filePath("save")).removeRecursively();
    downloadFunction downloader;
    // Spies record late signals, so the check after cancelling can prove none arrive.
    QSignalSpy finished(&downloader, &downloadFunction::allDownloadFinished);
    QSignalSpy internet(&downloader, &downloadFunction::checkInternetFail);
    DownloadItem item;
    item.url = QUrl(fileUrl("fw-stalled.zip"));
    item.savePath = m_dir.filePath("save");
    downloader.setDownloadList({item});
    downloader.startDownload();
    // Data has arrived (the partial file fills) when the user cancels.
    const QString partial = m_dir.filePath("save/fw-stalled.zip.part");
    // fw-stalled.zip never finishes, so the cancel is sure to land mid-transfer once bytes have
    // arrived.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(partial).size() > 0, 5000);
    downloader.cancelDownload();
    // The partial file must be gone immediately after cancelDownload returns.
    QCOMPARE(listing(m_dir.filePath("save")), QStringList());
    // Waits past the stall limits so that a stall check or finish still pending after the cancel
    // would show up in the spies.
    QTest::qWait(2500);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(internet.count(), 0);
}

void TestDownload::connectivityCheck() {
    downloadFunction downloader;
    // A working probe URL on the sim must count as connected.
    downloader.setProbeUrl(m_sim.baseUrl() + "/interaction/face/facelist.json");
    QVERIFY(downloader.checkInternet());
    // A closed port and a server that never answers both count as no connection.
    downloader.setProbeUrl("http://127.0.0.1:1/facelist.json");
    QVERIFY(!downloader.checkInternet());
    // Every response under files is delayed by 5000 ms, so the probe gets no answer in time.
    QVERIFY(m_sim.setFaults({"files:delay=5000"}));
    downloader.setProbeUrl(fileUrl("fw-good.zip"));
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!downloader.checkInternet());
    // The check must give up well before the 5 s delay, so a server that never answers doesn't
    // block for long.
    QVERIFY(timer.elapsed() < 4000);
    // Removes the files delay again, which the second list names, so the shared sim is left
    // without faults.
    QVERIFY(m_sim.setFaults({}, {"files"}));
}

// Creates a QCoreApplication without a GUI, so the event loops, timers and sockets the tests use
// run headless.
QTEST_GUILESS_MAIN(TestDownload)
#include "tst_download.moc"
