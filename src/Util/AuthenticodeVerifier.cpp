/*
 * Verifies files and update packages against an Ed25519 public key through OpenSSL. The trusted
 * key is the one in the user's settings when it decodes to 32 bytes, otherwise the built-in key.
 * verify checks a single file, or every regular file in a folder tree, against its detached ".sig"
 * file. verifyPackage instead checks a signed JSON manifest, matches its kind, product and version
 * against what was offered, and then requires the folder to hold exactly the listed files with
 * matching sizes and SHA-256 digests. Only the first failure is reported, as "File: ...; Reason:
 * ...", and symbolic links and non-regular entries always fail.
 */
#include "Util/AuthenticodeVerifier.h"

#include "Util/Log.h"
#include "Util/ServiceText.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSettings>
#include <QVersionNumber>

#include <openssl/evp.h>

#include <memory>

namespace AuthenticodeVerifier {
namespace {

// The maker's firmware signing key (public half; the private half never leaves the maker).
const char* const kBuiltInPublicKey = "RavtGAW8WWgvijXyztXaLaBPAZsXTyT9fVsZ3U50Vu8=";

// Ed25519 sizes: a raw public key is 32 bytes and a signature is 64 bytes.
constexpr int kPublicKeySize = 32;
constexpr int kSignatureSize = 64;
// The detached signature sits beside its file: "fw.bin" is checked against "fw.bin.sig".
const QString kSignatureSuffix = QStringLiteral(".sig");

struct PkeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

QByteArray decodeKey(const QString& text) {
    // Strict decoding: any invalid base64 character, or a result that is not exactly 32 bytes,
    // gives an empty array, which callers treat as no key.
    const QByteArray key = QByteArray::fromBase64(text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return key.size() == kPublicKeySize ? key : QByteArray();
}

// The detached signature of `file`: 64 raw bytes, or their base64 text. Empty when missing or
// malformed; `why` then says which.
QByteArray readSignature(const QString& file, QString* why) {
    const QFileInfo info(file + kSignatureSuffix);
    // A dangling link reports exists() false but isSymLink() true, so it falls through to the next
    // test and is reported as not a regular file rather than as missing.
    if (!info.exists() && !info.isSymLink()) {
        *why = QStringLiteral("no signature file");
        return {};
    }
    if (info.isSymLink() || !info.isFile()) {
        *why = QStringLiteral("the signature is not a regular file");
        return {};
    }
    QFile sigFile(info.filePath());
    // A signature is at most its base64 text with some white space; anything larger is not one.
    if (info.size() > 1024 || !sigFile.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("the signature cannot be read");
        return {};
    }
    const QByteArray raw = sigFile.readAll();
    // Exactly 64 bytes are taken as the raw signature; anything else is trimmed and decoded, so 88
    // base64 characters with a trailing newline also work.
    if (raw.size() == kSignatureSize)
        return raw;
    const QByteArray decoded = QByteArray::fromBase64(raw.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.size() == kSignatureSize)
        return decoded;
    *why = QStringLiteral("malformed signature");
    return {};
}

// Checks one regular file against its detached signature.
bool verifyFile(const QString& path, EVP_PKEY* key, QString* why) {
    const QFileInfo info(path);
    // A link is rejected even when it points at a regular file.
    if (info.isSymLink() || !info.isFile()) {
        *why = QStringLiteral("not a regular file");
        return false;
    }
    const QByteArray signature = readSignature(path, why);
    if (signature.isEmpty())
        return false;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("cannot read the file: ") + file.errorString();
        return false;
    }
    // Ed25519 signs the whole message in one pass; the file is mapped rather than read, so a large
    // package is not copied into memory.
    const qint64 size = file.size();
    const uchar* data = nullptr;
    // A zero-length file cannot be mapped, so an empty file verifies against a valid pointer to
    // this byte with a length of 0.
    static const uchar empty = 0;
    if (size > 0) {
        data = file.map(0, size);
        if (!data) {
            *why = QStringLiteral("cannot map the file: ") + file.errorString();
            return false;
        }
    } else {
        data = &empty;
    }

    // A failed context allocation short-circuits ok to false.
    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
    // Ed25519 takes no separate digest (NULL) and only the one-shot EVP_DigestVerify.
    const bool ok = ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key) == 1 &&
                    EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                                     static_cast<size_t>(signature.size()), data, static_cast<size_t>(size)) == 1;
    // Only a real mapping is unmapped, and this happens on both outcomes before returning.
    if (size > 0)
        file.unmap(const_cast<uchar*>(data));
    if (!ok)
        *why = QStringLiteral("the signature does not match the file or the trusted key");
    return ok;
}

// The signature check of a message in memory.
bool verifyBytes(const QByteArray& data, const QByteArray& signature, EVP_PKEY* key) {
    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
    // A context that cannot be created, or a signature that is not 64 bytes, makes this return
    // false.
    return ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key) == 1 &&
           EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            static_cast<size_t>(signature.size()), reinterpret_cast<const unsigned char*>(data.constData()),
                            static_cast<size_t>(data.size())) == 1;
}

// SHA-256 of a file, read in pieces; empty when it cannot be read.
QByteArray sha256Of(const QString& path, QString* why) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("cannot read the file: ") + file.errorString();
        return {};
    }
    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) {
        *why = QStringLiteral("SHA-256 is not available");
        return {};
    }
    // Reads 1 MiB at a time; a read of 0 bytes ends the loop at end of file, and a negative one is
    // a read error.
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(chunk.data(), chunk.size());
        if (n < 0) {
            *why = QStringLiteral("cannot read the file: ") + file.errorString();
            return {};
        }
        if (n == 0)
            break;
        if (EVP_DigestUpdate(ctx.get(), chunk.constData(), static_cast<size_t>(n)) != 1) {
            *why = QStringLiteral("SHA-256 failed");
            return {};
        }
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) {
        *why = QStringLiteral("SHA-256 failed");
        return {};
    }
    // For SHA-256 the length is 32, which is the size the manifest's digests are compared against.
    return QByteArray(reinterpret_cast<const char*>(digest), int(length));
}

// A manifest's file name: a relative path whose every part is a plain name.
bool isPackagePath(const QString& name) {
    if (name.isEmpty() || name.size() > 1024)
        return false;
    // Only '/' separates parts here; each part, for example "bin" and "app.exe" in "bin/app.exe",
    // must pass isPlainFileName.
    const QStringList parts = name.split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (!ServiceText::isPlainFileName(part))
            return false;
    return true;
}

// Reads the manifest's text into `manifest`; false with `why` set when anything is missing or malformed.
bool parseManifest(const QByteArray& text, Manifest* manifest, QString* why) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        *why = QStringLiteral("the manifest is not a JSON object");
        return false;
    }
    const QJsonObject object = document.object();
    manifest->kind = object.value(QStringLiteral("kind")).toString();
    manifest->version = object.value(QStringLiteral("version")).toString();
    manifest->installer = object.value(QStringLiteral("installer")).toString();
    // The kind must be exactly one of the two known constants, and the version must pass
    // isVersion.
    if (manifest->kind != QLatin1String(kKindFirmware) && manifest->kind != QLatin1String(kKindApplication)) {
        *why = QStringLiteral("the manifest names no known kind");
        return false;
    }
    if (!ServiceText::isVersion(manifest->version)) {
        *why = QStringLiteral("the manifest's version is not a version number");
        return false;
    }
    const QJsonArray products = object.value(QStringLiteral("products")).toArray();
    for (const QJsonValue& product : products) {
        // Every product must be a non-empty string; any other entry fails the whole manifest.
        if (!product.isString() || product.toString().isEmpty()) {
            *why = QStringLiteral("the manifest's products are not names");
            return false;
        }
        manifest->products << product.toString();
    }
    const QJsonArray files = object.value(QStringLiteral("files")).toArray();
    // A manifest needs at least one product and from 1 to 10000 files.
    if (manifest->products.isEmpty() || files.isEmpty() || files.size() > 10000) {
        *why = QStringLiteral("the manifest names no product or no files");
        return false;
    }
    QSet<QString> names;
    for (const QJsonValue& value : files) {
        const QJsonObject entry = value.toObject();
        ManifestFile file;
        file.name = entry.value(QStringLiteral("name")).toString();
        // A missing or non-numeric size reads as -1 and fails the range test below.
        const double size = entry.value(QStringLiteral("size")).toDouble(-1);
        file.size = static_cast<qint64>(size);
        const QByteArray hex = entry.value(QStringLiteral("sha256")).toString().toLatin1();
        file.sha256 = QByteArray::fromHex(hex);
        // The manifest and its own signature may not be listed, and a name may appear only once.
        if (!isPackagePath(file.name) || file.name == QLatin1String(kManifestName) ||
            file.name == QLatin1String(kManifestName) + kSignatureSuffix || names.contains(file.name)) {
            *why = QStringLiteral("the manifest lists an unusable or repeated file name");
            return false;
        }
        // The size must be a whole number from 0 to 2^53; 12.5 truncates to 12, compares unequal
        // and fails. The digest text must be 64 characters that decode to 32 bytes and encode back
        // to the same text, so any character fromHex would skip is caught; upper-case hex is
        // accepted through toLower.
        if (!(size >= 0 && size <= 9007199254740992.0) || double(file.size) != size || hex.size() != 64 ||
            file.sha256.size() != 32 || file.sha256.toHex() != hex.toLower()) {
            *why = QStringLiteral("the manifest's size or SHA-256 of %1 is malformed").arg(file.name);
            return false;
        }
        names.insert(file.name);
        manifest->files << file;
    }
    // The installer must name one of the listed files, which also rules out an empty installer.
    if (!names.contains(manifest->installer)) {
        *why = QStringLiteral("the manifest's installer is not one of its files");
        return false;
    }
    return true;
}

// "1.45.0" and "1.45.0.0" are the same version (the camera and the service write different lengths).
int compareVersions(const QString& a, const QString& b) {
    // Returns a negative, zero or positive result; normalized() drops trailing zeros before the
    // comparison.
    return QVersionNumber::compare(QVersionNumber::fromString(a).normalized(), QVersionNumber::fromString(b).normalized());
}

} // namespace

QByteArray builtInPublicKey() { return decodeKey(QString::fromLatin1(kBuiltInPublicKey)); }

QByteArray trustedPublicKey() {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kSettingsOrganization),
                       QString::fromLatin1(kSettingsApplication));
    const QString text = settings.value(QString::fromLatin1(kSettingsKey)).toString();
    // A blank setting falls back silently; a non-blank one that does not decode is logged and then
    // falls back.
    if (!text.trimmed().isEmpty()) {
        const QByteArray key = decodeKey(text);
        if (!key.isEmpty())
            return key;
        LOG(WARNING) << "the configured signing key is not a valid Ed25519 public key; the built-in key is trusted";
    }
    return builtInPublicKey();
}

bool verifyWithKey(const QString& path, const QByteArray& publicKey, QString* reason) {
    QString dummy;
    // reason may be null; reports then go to a local string and are dropped.
    QString& out = reason ? *reason : dummy;
    out.clear();
    bool captured = false;
    // Per-item report: only the first failing item names the reason.
    auto onVerifyItem = [&](const QString& file, int status, const QString& text) {
        if (status != kItemFailed || captured)
            return;
        captured = true;
        out = QStringLiteral("File: ") + file + QStringLiteral("; Reason: ") + text;
    };

    std::unique_ptr<EVP_PKEY, PkeyDeleter> key;
    // A key of the wrong size leaves key null, so the check fails before anything on disk is read.
    if (publicKey.size() == kPublicKeySize)
        key.reset(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                              reinterpret_cast<const unsigned char*>(publicKey.constData()),
                                              static_cast<size_t>(publicKey.size())));
    if (!key) {
        onVerifyItem(path, kItemFailed, QStringLiteral("no valid trusted key"));
        return false;
    }

    const QFileInfo root(path);
    // A link given as the root fails as well, even when it points at a folder.
    if (root.isSymLink() || !root.exists()) {
        onVerifyItem(path, kItemFailed, root.isSymLink() ? QStringLiteral("symbolic link") : QStringLiteral("does not exist"));
        return false;
    }
    if (!root.isDir()) {
        QString why;
        const bool ok = verifyFile(path, key.get(), &why);
        if (!ok)
            onVerifyItem(path, kItemFailed, why);
        return ok;
    }

    // In folder mode files counts the entries actually verified: .sig files are skipped, and each
    // other file is checked against its own .sig. Iteration goes on after a failure, but only the
    // first failure is reported.
    bool allOk = true;
    int files = 0;
    // Links are listed but never followed; every one of them fails the directory.
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink()) {
            onVerifyItem(entry, kItemFailed, QStringLiteral("symbolic link"));
            allOk = false;
            continue;
        }
        if (info.isDir())
            continue;
        if (!info.isFile()) {
            onVerifyItem(entry, kItemFailed, QStringLiteral("not a regular file"));
            allOk = false;
            continue;
        }
        if (entry.endsWith(kSignatureSuffix))
            continue;
        ++files;
        QString why;
        if (!verifyFile(entry, key.get(), &why)) {
            onVerifyItem(entry, kItemFailed, why);
            allOk = false;
        }
    }
    // A folder with no entries, or holding only "a.sig", gives files == 0 and fails.
    if (files == 0) {
        onVerifyItem(path, kItemFailed, QStringLiteral("nothing signed in the folder"));
        return false;
    }
    return allOk;
}

bool verify(const QString& path, QString* reason) { return verifyWithKey(path, trustedPublicKey(), reason); }

// Runs three stages in order: the manifest's signature and contents, its match with the offer, and
// then the folder's contents. Each of the first two stages stops at its first failure.
bool verifyPackageWithKey(const QString& folder, const PackageExpectation& expected, const QByteArray& publicKey,
                          QString* reason, Manifest* manifestOut) {
    QString dummy;
    QString& out = reason ? *reason : dummy;
    out.clear();
    bool captured = false;
    // Per-item report, as verify(): only the first failing item names the reason.
    auto onVerifyItem = [&](const QString& file, int status, const QString& text) {
        if (status != kItemFailed || captured)
            return;
        captured = true;
        out = QStringLiteral("File: ") + file + QStringLiteral("; Reason: ") + text;
    };

    std::unique_ptr<EVP_PKEY, PkeyDeleter> key;
    if (publicKey.size() == kPublicKeySize)
        key.reset(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                              reinterpret_cast<const unsigned char*>(publicKey.constData()),
                                              static_cast<size_t>(publicKey.size())));
    if (!key) {
        onVerifyItem(folder, kItemFailed, QStringLiteral("no valid trusted key"));
        return false;
    }
    const QFileInfo root(folder);
    if (root.isSymLink() || !root.isDir()) {
        onVerifyItem(folder, kItemFailed, QStringLiteral("not a folder"));
        return false;
    }
    const QDir dir(root.absoluteFilePath());

    // 1. The manifest, signed with the trusted key.
    const QString manifestPath = dir.filePath(QLatin1String(kManifestName));
    const QFileInfo manifestInfo(manifestPath);
    // The manifest is capped at 1 MiB; the read below takes at most that much.
    if (manifestInfo.isSymLink() || !manifestInfo.isFile() || manifestInfo.size() > (1 << 20)) {
        onVerifyItem(manifestPath, kItemFailed, QStringLiteral("no manifest (or not a regular file)"));
        return false;
    }
    QString why;
    const QByteArray signature = readSignature(manifestPath, &why);
    if (signature.isEmpty()) {
        onVerifyItem(manifestPath, kItemFailed, why);
        return false;
    }
    QFile manifestFile(manifestPath);
    if (!manifestFile.open(QIODevice::ReadOnly)) {
        onVerifyItem(manifestPath, kItemFailed, QStringLiteral("cannot read the manifest"));
        return false;
    }
    // What is checked is exactly what is parsed: the bytes are read once.
    const QByteArray text = manifestFile.read(1 << 20);
    if (!verifyBytes(text, signature, key.get())) {
        onVerifyItem(manifestPath, kItemFailed, QStringLiteral("the signature does not match the manifest or the trusted key"));
        return false;
    }
    Manifest manifest;
    if (!parseManifest(text, &manifest, &why)) {
        onVerifyItem(manifestPath, kItemFailed, why);
        return false;
    }

    // 2. It is the package that was offered, and no step back.
    if (manifest.kind != expected.kind) {
        onVerifyItem(manifestPath, kItemFailed, QStringLiteral("a %1 package, not %2").arg(manifest.kind, expected.kind));
        return false;
    }
    // An empty expected product never matches.
    if (expected.product.isEmpty() || !manifest.products.contains(expected.product)) {
        onVerifyItem(manifestPath, kItemFailed, QStringLiteral("the package is not for product %1").arg(expected.product));
        return false;
    }
    if (!ServiceText::isVersion(expected.version) || compareVersions(manifest.version, expected.version) != 0) {
        onVerifyItem(manifestPath, kItemFailed,
                     QStringLiteral("the package is version %1, not the offered %2").arg(manifest.version, expected.version));
        return false;
    }
    // The running version is optional; an equal version counts as not newer, so a package of the
    // running version is refused.
    if (!expected.runningVersion.isEmpty() && compareVersions(manifest.version, expected.runningVersion) <= 0) {
        onVerifyItem(manifestPath, kItemFailed,
                     QStringLiteral("version %1 is not newer than %2").arg(manifest.version, expected.runningVersion));
        return false;
    }

    // 3. Exactly the listed files are there, each with its size and SHA-256.
    QHash<QString, const ManifestFile*> listed;
    // The stored pointers point into manifest.files, which is not modified afterwards.
    for (const ManifestFile& file : std::as_const(manifest.files))
        listed.insert(file.name, &file);
    QSet<QString> present;
    bool allOk = true;
    QDirIterator it(dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        const QFileInfo info = it.fileInfo();
        // The relative path uses '/' separators, for example "bin/app.exe", the same form the
        // manifest's names take.
        const QString relative = dir.relativeFilePath(entry);
        if (info.isSymLink()) {
            onVerifyItem(entry, kItemFailed, QStringLiteral("symbolic link"));
            allOk = false;
        } else if (info.isDir()) {
            continue;
        } else if (!info.isFile()) {
            onVerifyItem(entry, kItemFailed, QStringLiteral("not a regular file"));
            allOk = false;
        } else if (relative == QLatin1String(kManifestName) || relative == QLatin1String(kManifestName) + kSignatureSuffix) {
            continue;
        } else if (!listed.contains(relative)) {
            onVerifyItem(entry, kItemFailed, QStringLiteral("not listed in the manifest"));
            allOk = false;
        } else {
            present.insert(relative);
        }
    }
    // Each listed file is checked for presence first, then for size, and only then for its SHA-256
    // digest.
    for (const ManifestFile& file : std::as_const(manifest.files)) {
        const QString path = dir.filePath(file.name);
        if (!present.contains(file.name)) {
            onVerifyItem(path, kItemFailed, QStringLiteral("listed in the manifest but missing"));
            allOk = false;
            continue;
        }
        if (QFileInfo(path).size() != file.size) {
            onVerifyItem(path, kItemFailed, QStringLiteral("its size differs from the manifest's"));
            allOk = false;
            continue;
        }
        const QByteArray digest = sha256Of(path, &why);
        if (digest != file.sha256) {
            onVerifyItem(path, kItemFailed, digest.isEmpty() ? why : QStringLiteral("its SHA-256 differs from the manifest's"));
            allOk = false;
        }
    }
    // manifestOut is written only when every check passed.
    if (allOk && manifestOut)
        *manifestOut = manifest;
    return allOk;
}

bool verifyPackage(const QString& folder, const PackageExpectation& expected, QString* reason, Manifest* manifest) {
    return verifyPackageWithKey(folder, expected, trustedPublicKey(), reason, manifest);
}

// Wide-string entry point; the reason is converted back even when verification succeeds, in which
// case it is empty.
bool verify(const std::wstring& path, std::wstring* reason) {
    QString text;
    const bool ok = verify(QString::fromStdWString(path), &text);
    if (reason)
        *reason = text.toStdWString();
    return ok;
}

} // namespace AuthenticodeVerifier
