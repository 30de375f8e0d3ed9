#pragma once
// Signature checks of downloads. Packages (firmware, application) are trusted through their signed
// manifest, verifyPackage() below. verify() is the check of single files:
// every file carries a detached Ed25519 signature "<file>.sig"
// (the 64 raw signature bytes, or their base64 text) made with the maker's signing key. A directory
// verifies when every regular file in it (recursively, the .sig files aside) verifies; a missing,
// malformed or wrong signature fails, and so does a symbolic link or an empty directory.
//
// The trusted public key comes from the setting Velmira/Lumio [Firmware] SigningPublicKey (base64
// of the 32 raw key bytes); without it the maker's built-in key is trusted. The development key
// that signs the vendor-sim's packages is trusted only when that setting names it.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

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

// ---- packages -------------------------------------------------------------------------------
// A firmware or application package is trusted through its manifest: "manifest.json" at the top of
// the unpacked folder, signed by "manifest.json.sig" (Ed25519 over the manifest's exact bytes, raw
// or base64) with the trusted key:
//   {"kind": "firmware" | "application", "products": ["52", ...], "version": "1.45.0.0",
//    "installer": "firmware-update.run",
//    "files": [{"name": "firmware-update.run", "size": 384, "sha256": "<64 hex digits>"}, ...]}
// Products are the ids the vendor service and the catalogue know a model by (its UpgradeId; "41" for
// Lumio). File names are relative paths of plain names; the installer is one of them. The detached
// signatures of single files that older clients check may be in the package too: they are files
// like any other and are listed.

inline constexpr const char* kManifestName = "manifest.json";
inline constexpr const char* kKindFirmware = "firmware";
inline constexpr const char* kKindApplication = "application";

struct ManifestFile {
    QString name;
    qint64 size = 0;
    QByteArray sha256; // 32 raw bytes
};

struct Manifest {
    QString kind;
    QStringList products;
    QString version;
    QString installer;
    QList<ManifestFile> files;
};

// What the package must be to be accepted for this offer.
struct PackageExpectation {
    QString kind;           // kKindFirmware or kKindApplication
    QString product;        // the offered product id, which the manifest must name
    QString version;        // the offered version, which the manifest must name
    QString runningVersion; // what the camera or Lumio runs now: the package must be newer
};

// Checks the package unpacked in `folder`: the manifest verifies against the trusted key, its kind,
// products and version match `expected`, its version is newer than the running one, and it lists
// exactly the regular files in the folder (no link, no special file) with their sizes and SHA-256.
// Like verify(), `reason` names the first failing item. `manifest`, when given, receives the
// manifest on success.
bool verifyPackage(const QString& folder, const PackageExpectation& expected, QString* reason,
                   Manifest* manifest = nullptr);
bool verifyPackageWithKey(const QString& folder, const PackageExpectation& expected, const QByteArray& publicKey,
                          QString* reason, Manifest* manifest = nullptr);

// Settings location of the trusted key.
inline constexpr const char* kSettingsOrganization = "Velmira";
inline constexpr const char* kSettingsApplication = "Lumio";
inline constexpr const char* kSettingsKey = "Firmware/SigningPublicKey";

} // namespace AuthenticodeVerifier
