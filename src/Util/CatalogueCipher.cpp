/*
 * Builds the 16-byte AES key from a key text, reads that text from Lumio's native settings, and
 * enciphers or deciphers the catalogue with AES-128-ECB through OpenSSL's EVP interface. encipher
 * and decipher both go through run. decipher first rejects a wrong key size, empty input or input
 * that is not a whole number of blocks, so the only failure left for run is bad padding.
 * isCatalogueText then tests the deciphered bytes as a second check.
 */
#include "Util/CatalogueCipher.h"

#include "platform/NativeSettings.h"

#include <QSettings>
#include <QStringDecoder>

#include <openssl/evp.h>

#include <memory>

namespace CatalogueCipher {

namespace {

// Frees the context on every early return in run.
struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;

// One pass of AES-128-ECB with PKCS#7 padding in either direction. EVP checks the padding when
// deciphering (every pad byte equal to the pad length, 1 to 16).
bool run(bool encrypt, const QByteArray& input, const QByteArray& key, QByteArray& out) {
    out.clear();
    if (key.size() != kKeySize)
        return false;
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return false;
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.constData());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, keyBytes, nullptr, encrypt ? 1 : 0) != 1)
        return false;
    EVP_CIPHER_CTX_set_padding(ctx.get(), 1);

    // One extra block, because enciphering adds 1 to 16 padding bytes: 20 input bytes give 32
    // output bytes. Deciphered output is never longer than its input.
    QByteArray buffer(input.size() + kBlockSize, Qt::Uninitialized);
    auto* outBytes = reinterpret_cast<unsigned char*>(buffer.data());
    int written = 0;
    // Empty input skips the update step. When enciphering, Final still writes one full padding
    // block, so an empty plain text gives 16 bytes.
    if (!input.isEmpty() &&
        EVP_CipherUpdate(ctx.get(), outBytes, &written, reinterpret_cast<const unsigned char*>(input.constData()),
                         static_cast<int>(input.size())) != 1)
        return false;
    int finalBytes = 0;
    if (EVP_CipherFinal_ex(ctx.get(), outBytes + written, &finalBytes) != 1) {
        // Do not hand out a partly deciphered buffer.
        buffer.fill('\0');
        return false;
    }
    buffer.truncate(written + finalBytes);
    out = std::move(buffer);
    return true;
}

} // namespace

QByteArray keyFromText(const QByteArray& keyText) {
    QByteArray key(kKeySize, '\0');
    // Copying stops at 16 bytes, at the end of the text, or at its first zero byte. For example,
    // "abc\0def" gives a, b, c and then 13 zero bytes.
    for (int i = 0; i < kKeySize && i < keyText.size() && keyText.at(i) != '\0'; ++i)
        key[i] = keyText.at(i);
    return key;
}

QByteArray keyTextFromSettings() {
    platform::NativeSettings settings(platform::SettingsStore::Lumio, QString::fromLatin1(kSettingsGroup));
    const QVariant value = settings->value(QString::fromLatin1(kSettingsKey));
    // A missing, non-string or empty setting falls back to the built-in text.
    if (value.isValid() && value.canConvert<QString>()) {
        const QString text = value.toString();
        if (!text.isEmpty())
            return text.toUtf8();
    }
    return QByteArray(kDefaultKeyText);
}

bool encipher(const QByteArray& plain, const QByteArray& key, QByteArray& out) {
    return run(true, plain, key, out);
}

bool decipher(const QByteArray& cipher, const QByteArray& key, QByteArray& out, QString* error) {
    auto fail = [&](const char* reason) {
        out.clear();
        if (error)
            *error = QString::fromLatin1(reason);
        return false;
    };
    if (key.size() != kKeySize)
        return fail("the key is not 16 bytes");
    if (cipher.isEmpty())
        return fail("the file is empty");
    if (cipher.size() % kBlockSize != 0)
        return fail("the file is not a whole number of 16-byte blocks");
    if (!run(false, cipher, key, out))
        return fail("the padding is not valid (damaged file or another key)");
    if (error)
        error->clear();
    return true;
}

bool isCatalogueText(const QByteArray& data) {
    for (const char c : data) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes other than tab, LF and CR, and also DEL, are rejected here, because UTF-8
        // decoding alone would accept them.
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r')
            return false;
        if (byte == 0x7f)
            return false;
    }
    // The text is decoded only to learn whether the bytes are valid UTF-8; the decoded text itself
    // is dropped.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(data);
    Q_UNUSED(text);
    return !decoder.hasError();
}

} // namespace CatalogueCipher
