#pragma once
// The versions of Lumio the update tool installed for this user (<data>/Velmira/Lumio/Versions/<version>).
// One whose package still verifies counts as the version the user runs: it is not offered, announced
// or downloaded again.

#include <QString>

namespace InstalledVersions {

// <GenericDataLocation>/Velmira/Lumio/Versions
QString versionsFolder();

// The newest version in the versions folder that is newer than `running` and whose folder still
// holds the verified application package of that version (its signed manifest, product 41, exactly
// its files); empty when there is none. Reads and hashes the packages: not for the GUI thread.
// `launcher`, when given, receives the absolute path of that version's program (its manifest's
// installer, the "lumio" launcher).
QString newestVerified(const QString& running, QString* launcher = nullptr);

// True when Lumio may update itself: its own folder is one the user can write (installed into
// ~/.local, for instance). Installed where the user cannot write (a system package under /usr, a
// read-only file system), a newer version is only announced, to be installed with the package
// manager; nothing is downloaded.
bool canUpdateItself();

// The version that counts as current: the newer of `running` and newestVerified(running).
QString effectiveCurrent(const QString& running);

} // namespace InstalledVersions
