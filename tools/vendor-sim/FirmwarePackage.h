#pragma once
// Firmware packages as the vendor serves them: a zip holding an installer script ("*.run") with its
// detached Ed25519 signature ("*.run.sig", base64), and the package's manifest ("manifest.json":
// kind, products, version, installer, every file's size and SHA-256) with its signature
// ("manifest.json.sig"), all signed with the development key of devkey/dev-ed25519.pem. The
// installer has the simulated rig flash one camera to one version. Variants that misbehave let
// tests show that nothing unverified is ever run.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace vendorsim {

struct PackageSpec {
    QString camera;  // rig id of the camera the installer flashes
    QString version; // the version the camera reports afterwards
    QString product; // the product id the manifest names (default: the demo camera's UpgradeId)
    QString variant = QStringLiteral("good");
    double seconds = 8.0; // how long the camera stays away while "flashing"
    qint64 padding = 0;   // size of an extra signed data file (for large packages)
    QString rigctl;       // the lumio-rigctl the installer calls

    // Reads {"camera", "version", "product", "variant", "seconds", "padding"}; false with `error` set when a
    // value is missing or unusable.
    bool fromJson(const QJsonObject& object, QString* error);
};

// The variants buildPackage knows.
QStringList packageVariants();

// Builds the package's zip. False with `error` set when it cannot be built.
bool buildPackage(const PackageSpec& spec, QByteArray* zip, QString* error);

// An application package for the update tool: a zip of one folder's files (a launcher, the version
// file and a read-me), each with its detached signature, and the application's manifest (product
// "41", installer "lumio"), made with the same development key. Variants: "good", "tampered" (a
// file changed after signing), "unsigned" (no signatures), "wrongkey" (signed with another key),
// and those a manifest tells: "renamed" (a firmware package's installer renamed "lumio"), "older"
// (a real package of 1.0.0.0), "othermodel" (a manifest for product 52), "extra" (a signed file
// the manifest does not list), "hash" (one byte of the launcher changed, its size kept).
struct AppPackageSpec {
    QString version;
    QString variant = QStringLiteral("good");

    // Reads {"version", "variant"}; false with `error` set when a value is missing or unusable.
    bool fromJson(const QJsonObject& object, QString* error);
};

bool buildAppPackage(const AppPackageSpec& spec, QByteArray* zip, QString* error);

} // namespace vendorsim
