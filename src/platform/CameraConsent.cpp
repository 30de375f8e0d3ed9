// GIO's headers use "signals" as a field name, which Qt defines as a keyword: read them first,
// with the macro out of the way.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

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

const char* const kDesktopPrivacySchema = "org.gnome.desktop.privacy";
const char* const kDesktopCameraKey = "disable-camera";

// GSettings aborts the process on a schema or key that is not installed, or on a key of another
// type, so each is checked before the value is read.
DesktopCameraSwitch readGSettingsCameraSwitch() {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source)
        return DesktopCameraSwitch::Absent; // no schemas installed at all
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, kDesktopPrivacySchema, TRUE);
    if (!schema)
        return DesktopCameraSwitch::Absent;
    DesktopCameraSwitch result = DesktopCameraSwitch::Absent;
    if (g_settings_schema_has_key(schema, kDesktopCameraKey)) {
        GSettingsSchemaKey* key = g_settings_schema_get_key(schema, kDesktopCameraKey);
        const bool bBoolean = g_variant_type_equal(g_settings_schema_key_get_value_type(key), G_VARIANT_TYPE_BOOLEAN);
        g_settings_schema_key_unref(key);
        if (bBoolean) {
            GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
            result = g_settings_get_boolean(settings, kDesktopCameraKey) ? DesktopCameraSwitch::Disabled
                                                                         : DesktopCameraSwitch::Enabled;
            g_object_unref(settings);
        } else {
            LOG(WARNING) << kDesktopPrivacySchema << " " << kDesktopCameraKey << " is not a boolean";
        }
    }
    g_settings_schema_unref(schema);
    return result;
}

// GNOME Settings' Privacy > Camera panel, which writes the desktop switch.
bool openDesktopCameraPanel() {
    const QString gnomeSettings = QStandardPaths::findExecutable(QStringLiteral("gnome-control-center"));
    if (gnomeSettings.isEmpty()) {
        LOG(WARNING) << "the desktop's camera settings cannot be opened: gnome-control-center not found";
        return false;
    }
    const bool bStarted = QProcess::startDetached(gnomeSettings, {QStringLiteral("camera")});
    LOG(INFO) << "open " << gnomeSettings << " camera, result = " << bStarted;
    return bStarted;
}

bool openConsentFolder(ConsentRoot root) {
    const QString folder = QFileInfo(cameraConsentPath(root)).absolutePath();
    if (!QFileInfo::exists(folder)) {
        LOG(WARNING) << "consent folder does not exist: " << folder;
        return false;
    }
    const bool opened = QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    LOG(INFO) << "open consent folder = " << folder << ", result = " << opened;
    return opened;
}

} // namespace

QString cameraConsentPath(ConsentRoot root) {
    if (root == ConsentRoot::Desktop)
        return QString(); // not a file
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
    if (root == ConsentRoot::Desktop)
        return reading;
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

DesktopCameraSwitch readDesktopCameraSwitch() {
    // Empty counts as unset, as with the file roots' variables.
    const QString value = qEnvironmentVariable("LUMIO_CAMERA_CONSENT_DESKTOP").trimmed();
    if (!value.isEmpty()) {
        if (value == QLatin1String("true"))
            return DesktopCameraSwitch::Disabled;
        if (value == QLatin1String("false"))
            return DesktopCameraSwitch::Enabled;
        if (value != QLatin1String("none"))
            LOG(WARNING) << "LUMIO_CAMERA_CONSENT_DESKTOP is neither true, false nor none: " << value;
        return DesktopCameraSwitch::Absent;
    }
    return readGSettingsCameraSwitch();
}

bool deniedRoot(ConsentRoot* denied) {
    // A desktop without the switch is no unreadable root: the files still have their say.
    if (readDesktopCameraSwitch() == DesktopCameraSwitch::Disabled) {
        if (denied)
            *denied = ConsentRoot::Desktop;
        return true;
    }
    // The machine's file decides only when it denies; a missing or unreadable machine file (the
    // usual case on a fresh install) leaves the decision to the user's own file, whose "Deny" must
    // count whatever the machine file says.
    for (ConsentRoot root : {ConsentRoot::Machine, ConsentRoot::User}) {
        const ConsentReading reading = readCameraConsent(root);
        if (reading.status == ConsentReadStatus::Ok && reading.value == QLatin1String("Deny")) {
            if (denied)
                *denied = root;
            return true;
        }
    }
    return false;
}

bool isCameraAccessAllowed() { return !deniedRoot(nullptr); }

bool openCameraPrivacySettings() {
    // Open what actually blocks the camera: following the desktop's panel while a consent file
    // says "Deny" would never unblock it.
    ConsentRoot root = ConsentRoot::User;
    if (deniedRoot(&root))
        return root == ConsentRoot::Desktop ? openDesktopCameraPanel() : openConsentFolder(root);
    if (readDesktopCameraSwitch() != DesktopCameraSwitch::Absent)
        return openDesktopCameraPanel();
    return openConsentFolder(ConsentRoot::User);
}

} // namespace platform
