/*
 * Finds the newest application version installed for this user, in a per-user data folder where
 * each subfolder is named by its version and holds a package. newestVerified walks the subfolders
 * and accepts one only if it is newer than the running version and than the best so far, and its
 * package verifies as the application package for that version. effectiveCurrent treats such a
 * version as current, and canUpdateItself reports whether the application's own folder is
 * writable.
 */
#include "Util/InstalledVersions.h"

#include "Util/AuthenticodeVerifier.h"
#include "Util/Log.h"
#include "Util/ServiceText.h"
#include "network/VelmiraServerController.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace InstalledVersions {

QString versionsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Velmira/Lumio/Versions");
}

QString newestVerified(const QString& running, QString* launcher) {
    const QDir folder(versionsFolder());
    QString newest;
    // Name order is not version order ("10.0" sorts before "9.0"), so the comparison against the
    // floor, not the position, picks the newest. Linked folders are skipped.
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        const QString version = entry.fileName();
        if (entry.isSymLink() || !ServiceText::isVersion(version))
            continue;
        // Example: running 2.0 with folders 2.1 and 3.0: 2.1 is compared with 2.0, and 3.0 with
        // 2.1. Verification runs only for a folder that would raise the floor, and one that fails
        // leaves the previous best in place.
        const QString& floor = newest.isEmpty() ? running : newest;
        if (VelmiraServerController::versionCompare(version, floor) != 1)
            continue;
        AuthenticodeVerifier::PackageExpectation expected;
        expected.kind = QString::fromLatin1(AuthenticodeVerifier::kKindApplication);
        expected.product = QStringLiteral("41");
        expected.version = version;
        expected.runningVersion = running;
        QString reason;
        AuthenticodeVerifier::Manifest manifest;
        if (!AuthenticodeVerifier::verifyPackage(entry.absoluteFilePath(), expected, &reason, &manifest)) {
            LOG(WARNING) << "installed version " << version << " does not verify: " << reason;
            continue;
        }
        newest = version;
        // Set together with newest, so it always names the installer of the returned version; left
        // untouched when nothing verifies.
        if (launcher)
            *launcher = QDir(entry.absoluteFilePath()).filePath(manifest.installer);
    }
    return newest;
}

bool canUpdateItself() {
    const QString dir = QCoreApplication::applicationDirPath();
    // True only when the folder is known and this process may write to it.
    return !dir.isEmpty() && ::access(QFile::encodeName(dir).constData(), W_OK) == 0;
}

QString effectiveCurrent(const QString& running) {
    // When nothing newer verifies, the running version itself is returned.
    const QString installed = newestVerified(running);
    if (installed.isEmpty())
        return running;
    LOG(INFO) << "version " << installed << " is installed for this user; it counts as current";
    return installed;
}

} // namespace InstalledVersions
