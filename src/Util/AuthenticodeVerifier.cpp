#include "Util/AuthenticodeVerifier.h"

#include "Util/Log.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <openssl/evp.h>

#include <memory>

namespace AuthenticodeVerifier {
namespace {

// The maker's firmware signing key (public half; the private half never leaves the maker).
const char* const kBuiltInPublicKey = "RavtGAW8WWgvijXyztXaLaBPAZsXTyT9fVsZ3U50Vu8=";

constexpr int kPublicKeySize = 32;
constexpr int kSignatureSize = 64;
const QString kSignatureSuffix = QStringLiteral(".sig");

struct PkeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

QByteArray decodeKey(const QString& text) {
    const QByteArray key = QByteArray::fromBase64(text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return key.size() == kPublicKeySize ? key : QByteArray();
}

// The detached signature of `file`: 64 raw bytes, or their base64 text. Empty when missing or
// malformed; `why` then says which.
QByteArray readSignature(const QString& file, QString* why) {
    const QFileInfo info(file + kSignatureSuffix);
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

    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
    // Ed25519 takes no separate digest (NULL) and only the one-shot EVP_DigestVerify.
    const bool ok = ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key) == 1 &&
                    EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                                     static_cast<size_t>(signature.size()), data, static_cast<size_t>(size)) == 1;
    if (size > 0)
        file.unmap(const_cast<uchar*>(data));
    if (!ok)
        *why = QStringLiteral("the signature does not match the file or the trusted key");
    return ok;
}

} // namespace

QByteArray builtInPublicKey() { return decodeKey(QString::fromLatin1(kBuiltInPublicKey)); }

QByteArray trustedPublicKey() {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kSettingsOrganization),
                       QString::fromLatin1(kSettingsApplication));
    const QString text = settings.value(QString::fromLatin1(kSettingsKey)).toString();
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
    if (publicKey.size() == kPublicKeySize)
        key.reset(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                              reinterpret_cast<const unsigned char*>(publicKey.constData()),
                                              static_cast<size_t>(publicKey.size())));
    if (!key) {
        onVerifyItem(path, kItemFailed, QStringLiteral("no valid trusted key"));
        return false;
    }

    const QFileInfo root(path);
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
    if (files == 0) {
        onVerifyItem(path, kItemFailed, QStringLiteral("nothing signed in the folder"));
        return false;
    }
    return allOk;
}

bool verify(const QString& path, QString* reason) { return verifyWithKey(path, trustedPublicKey(), reason); }

bool verify(const std::wstring& path, std::wstring* reason) {
    QString text;
    const bool ok = verify(QString::fromStdWString(path), &text);
    if (reason)
        *reason = text.toStdWString();
    return ok;
}

} // namespace AuthenticodeVerifier
