#pragma once
// Runs a verified firmware package's installer with the rights it needs. The installer in the user's
// folder is never run as root: Lumio starts the fixed helper lumio-firmware-install (installed with
// Lumio, in <prefix>/libexec) through pkexec when it is not root, directly when it is. The helper
// copies the package into a folder of root's, verifies the copy's signed manifest against the
// installed key and runs the installer the manifest names from the copy (tools/firmware-install).
// A declined or impossible elevation is told apart from an installer that failed, and both from a
// package the helper refused, so that each can be reported at once.

#include <QString>
#include <QStringList>


namespace FirmwareInstaller {

enum class Result {
    Succeeded,         // the installer ran and exited with status 0
    Failed,            // the installer ran and failed (non-zero exit, crash)
    ElevationDeclined, // the user dismissed the prompt, or no one could be asked (pkexec 126/127)
    NotStarted,        // the installer or the elevation program could not be started
    Refused,           // the helper refused the request, its key or the package (nothing ran)
};

// What to install: the verified package's folder and what it was verified to be.
struct Request {
    QString package; // the unpacked package's folder (absolute)
    QString product; // the camera's product id (its UpgradeId) the manifest must name
    QString version; // the offered version the manifest must name
    QString camera;  // the camera's name, shown in the authentication prompt
};

enum class Elevation {
    Auto,   // pkexec unless already root
    Always, // always through the elevation program
    Never,  // run directly
};

// The installer of the package unpacked under `folder`: the first "*.run" by name, else the first
// "*.exe" by name, looked for in the folder and then in its sub-folders (breadth first, by name).
// Symbolic links are never chosen. Empty when there is none.
QString findInstaller(const QString& folder);

// Runs the helper for `request` with the rights it needs:
//     [pkexec] lumio-firmware-install --camera NAME --version V --product ID --package FOLDER
// and waits for it without a time limit (a firmware write must not be cut off). `exitCode`, when
// given, receives the helper's (the installer's, or pkexec's) exit status.
Result run(const Request& request, int* exitCode = nullptr);

// The helper started through the elevation program: <prefix>/libexec/lumio-firmware-install of
// an installed Lumio (<prefix>/lib/lumio/Lumio), else the one beside Lumio (the build tree).
QString installedHelper();
// The helper run without elevation (Never, or Lumio is root): the one set by setHelper(), else
// (Never only) LUMIO_FIRMWARE_HELPER or the test build lumio-firmware-install-test beside Lumio,
// else installedHelper(). Neither can raise anyone's rights: without elevation the helper runs as
// Lumio's own user.
QString unelevatedHelper(Elevation mode);

// How installers are elevated; tests point the program at a stand-in. Defaults: Auto, "pkexec"
// (Never when the environment has LUMIO_INSTALLER_ELEVATION=none).
void setElevation(Elevation mode, const QString& program = QStringLiteral("pkexec"));
// The helper run without elevation (tests); empty for the default.
void setHelper(const QString& helper);

QString resultName(Result result);

} // namespace FirmwareInstaller
