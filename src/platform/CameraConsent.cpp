#include "platform/CameraConsent.h"

#include "Util/Log.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

namespace {

QString envPath(const char* name) {
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name) : QString();
}

} // namespace

QString cameraConsentPath(ConsentRoot root) {
    if (root == ConsentRoot::Machine) {
        const QString overridden = envPath("LUMIO_CAMERA_CONSENT_MACHINE");
        return overridden.isEmpty() ? QStringLiteral("/etc/lumio/camera-consent") : overridden;
    }
    const QString overridden = envPath("LUMIO_CAMERA_CONSENT_USER");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Velmira/camera-consent");
}

ConsentReading readCameraConsent(ConsentRoot root) {
    ConsentReading reading;
    QFile file(cameraConsentPath(root));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        reading.status = ConsentReadStatus::OpenFailed;
        return reading;
    }
    reading.status = ConsentReadStatus::ValueMissing;
    // The file is tiny; a few kilobytes are more than any sound consent file holds.
    const QList<QByteArray> lines = file.read(16 * 1024).split('\n');
    for (const QByteArray& raw : lines) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('[')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || line.left(eq).trimmed() != QLatin1String("Value"))
            continue;
        const QString value = line.mid(eq + 1).trimmed();
        if (value.size() > kMaxConsentValueLength)
            return reading; // too long to read: counts as no value
        reading.status = ConsentReadStatus::Ok;
        reading.value = value;
        return reading;
    }
    return reading;
}

bool deniedRoot(ConsentRoot* denied) {
    for (ConsentRoot root : {ConsentRoot::Machine, ConsentRoot::User}) {
        const ConsentReading reading = readCameraConsent(root);
        if (reading.status != ConsentReadStatus::Ok)
            return false; // an unreadable root ends the check: allowed
        if (reading.value == QLatin1String("Deny")) {
            if (denied)
                *denied = root;
            return true;
        }
    }
    return false;
}

bool isCameraAccessAllowed() { return !deniedRoot(nullptr); }

bool openCameraPrivacySettings() {
    // GNOME Settings has a camera panel under Privacy; other desktops have no camera switch.
    const QString gnomeSettings = QStandardPaths::findExecutable(QStringLiteral("gnome-control-center"));
    if (!gnomeSettings.isEmpty() && QProcess::startDetached(gnomeSettings, {QStringLiteral("camera")})) {
        LOG(INFO) << "opened " << gnomeSettings << " camera";
        return true;
    }

    ConsentRoot root = ConsentRoot::User;
    deniedRoot(&root);
    const QString folder = QFileInfo(cameraConsentPath(root)).absolutePath();
    if (!QFileInfo::exists(folder)) {
        LOG(WARNING) << "consent folder does not exist: " << folder;
        return false;
    }
    const bool opened = QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    LOG(INFO) << "open consent folder = " << folder << ", result = " << opened;
    return opened;
}

} // namespace platform
