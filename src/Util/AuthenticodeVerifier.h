#pragma once
// Signature check of downloaded files: every file carries a detached Ed25519 signature "<file>.sig"
// (the 64 raw signature bytes, or their base64 text) made with the maker's signing key. A directory
// verifies when every regular file in it (recursively, the .sig files aside) verifies; a missing,
// malformed or wrong signature fails, and so does a symbolic link or an empty directory.
//
// The trusted public key comes from the setting Velmira/Lumio [Firmware] SigningPublicKey (base64
// of the 32 raw key bytes); without it the maker's built-in key is trusted. The development key
// that signs the vendor-sim's packages is trusted only when that setting names it.

#include <QByteArray>
#include <QString>

#include <string>

namespace AuthenticodeVerifier {

// Status passed to the per-item callback for a file that failed.
inline constexpr int kItemFailed = 1;

// Verifies `path` (a file or a directory) against the trusted key. On failure `reason` (when
// given) names the first failing item: "File: <path>; Reason: <text>".
bool verify(const std::wstring& path, std::wstring* reason);
bool verify(const QString& path, QString* reason);
// The same against an explicit public key (32 raw bytes).
bool verifyWithKey(const QString& path, const QByteArray& publicKey, QString* reason);

// The public key trusted now (32 raw bytes): the setting, or the built-in key when the setting is
// empty or not a valid key.
QByteArray trustedPublicKey();
// The maker's built-in public key (32 raw bytes).
QByteArray builtInPublicKey();

// Settings location of the trusted key.
inline constexpr const char* kSettingsOrganization = "Velmira";
inline constexpr const char* kSettingsApplication = "Lumio";
inline constexpr const char* kSettingsKey = "Firmware/SigningPublicKey";

} // namespace AuthenticodeVerifier
