#pragma once
// The enciphered container of the supported-device catalogue ("deviceInfoINI"): the INI text
// enciphered with AES-128 in ECB mode with PKCS#7 padding. One implementation, shared by the
// application, the build tool that enciphers the shipped catalogue and the tests.
//
// The 16-byte key is built from a key text: its leading bytes, at most 16 and up to its first zero
// byte, in a zero-filled 16-byte buffer. The key text is a per-user setting whose default is
// kDefaultKeyText; it is never logged.

#include <QByteArray>
#include <QString>

namespace CatalogueCipher {

// Built-in key text; the setting below overrides it. Only its leading 16 bytes count.
inline constexpr char kDefaultKeyText[] = "vLm#C4t@l0g!2024";

// Where the key text may be overridden: native settings, user scope.
inline constexpr char kSettingsOrganization[] = "Velmira";
inline constexpr char kSettingsApplication[] = "Lumio";
inline constexpr char kSettingsGroup[] = "Catalogue";
inline constexpr char kSettingsKey[] = "CipherKey";

inline constexpr int kKeySize = 16;
inline constexpr int kBlockSize = 16;

// The 16-byte key for a key text (see above).
QByteArray keyFromText(const QByteArray& keyText);

// The key text in effect: the setting Catalogue/CipherKey when present and not empty, else the
// built-in default.
QByteArray keyTextFromSettings();

// Enciphers `plain` with PKCS#7 padding. False (and `out` cleared) when `key` is not 16 bytes or
// the cipher fails.
bool encipher(const QByteArray& plain, const QByteArray& key, QByteArray& out);

// Deciphers `cipher` and checks its PKCS#7 padding. False (and `out` cleared, `error` set) when the
// key is not 16 bytes, the data is empty or not a whole number of blocks, or the padding is not
// valid - the usual sign of a damaged file or another key.
bool decipher(const QByteArray& cipher, const QByteArray& key, QByteArray& out, QString* error = nullptr);

// True when `data` is UTF-8 text without control characters other than tab, CR and LF. A file
// deciphered with the wrong key can still end in valid-looking padding by chance; its content then
// fails this test.
bool isCatalogueText(const QByteArray& data);

} // namespace CatalogueCipher
