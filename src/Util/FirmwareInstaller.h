#pragma once
// Finds and runs a firmware package's installer with the rights it needs. On Linux the installer is
// the first "*.run" file by name (beside the "*.exe" rule of the Windows packages); it is made
// executable and run through pkexec when the program is not root, directly when it is, and waited
// for. A declined or impossible elevation is told apart from an installer that failed, so that it
// can be reported at once.

#include <QString>
#include <QStringList>


namespace FirmwareInstaller {

enum class Result {
    Succeeded,         // the installer ran and exited with status 0
    Failed,            // the installer ran and failed (non-zero exit, crash)
    ElevationDeclined, // the user dismissed the prompt, or no one could be asked (pkexec 126/127)
    NotStarted,        // the installer or the elevation program could not be started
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

// Makes `installer` executable (for its owner) and runs it with the rights it needs, without
// arguments, in its own folder; waits for it to end without a time limit (a firmware write must
// not be cut off). `exitCode`, when given, receives the installer's (or pkexec's) exit status.
Result run(const QString& installer, int* exitCode = nullptr);

// How installers are elevated; tests point the program at a stand-in. Defaults: Auto, "pkexec"
// (Never when the environment has LUMIO_INSTALLER_ELEVATION=none).
void setElevation(Elevation mode, const QString& program = QStringLiteral("pkexec"));

QString resultName(Result result);

} // namespace FirmwareInstaller
