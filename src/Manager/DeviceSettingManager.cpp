#include "Manager/DeviceSettingManager.h"

#include "Manager/DeviceManager.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "platform/NativeSettings.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <cmath>
#include <limits>

using KYTSDK::Device::KytDeviceSetting;

namespace {
constexpr int kMoveScale = 10000;

const char* const kSettingNames[KYTSDK::Device::DEVICE_SETTING_COUNT] = {
    "DEVICE_SETTING_BRIGHTNESS",
    "DEVICE_SETTING_CONTRAST",
    "DEVICE_SETTING_SATURATION",
    "DEVICE_SETTING_HUE",
    "DEVICE_SETTING_GAMMA",
    "DEVICE_SETTING_SHARPNESS",
    "DEVICE_SETTING_WHITEBALANCE",
    "DEVICE_SETTING_GAIN",
    "DEVICE_SETTING_POWER_LINE_FREQ",
    "DEVICE_SETTING_BACKLIGHT_COMPENSATION",
    "DEVICE_SETTING_EXPOSURE",
    "DEVICE_SETTING_FOCUS",
    "DEVICE_SETTING_AE_PRIORITY",
    "DEVICE_SETTING_ZOOM",
    "DEVICE_SETTING_PAN",
    "DEVICE_SETTING_TILT",
};

// Gain, exposure and zoom follow the camera rather than the look of a preset, so one value (and one
// automatic flag) serves every preset; pan and tilt share their value but not their flag.
bool sharedValue(KytDeviceSetting s) {
    using namespace KYTSDK::Device;
    return s == DEVICE_SETTING_GAIN || s == DEVICE_SETTING_EXPOSURE || s == DEVICE_SETTING_ZOOM ||
           s == DEVICE_SETTING_PAN || s == DEVICE_SETTING_TILT;
}

// Anti-flicker follows the mains, not a look: one value per camera. Earlier versions kept it per
// preset; such values are still read (see getWebCamParameterValue).
bool sharedValueOnlyNow(KytDeviceSetting s) { return s == KYTSDK::Device::DEVICE_SETTING_POWER_LINE_FREQ; }

bool sharedAuto(KytDeviceSetting s) {
    using namespace KYTSDK::Device;
    return s == DEVICE_SETTING_GAIN || s == DEVICE_SETTING_EXPOSURE || s == DEVICE_SETTING_ZOOM;
}

QString presetGroup(VIDEO_FILTER_TYPE type) { return QStringLiteral("Effect_") + QString::number(int(type)); }

QString buildKey(VIDEO_FILTER_TYPE type, KytDeviceSetting setting, bool shared, const char* suffix) {
    const QString name = DeviceSettingManager::convertKytDeviceSettingToString(setting);
    if (name.isEmpty())
        return QString();
    const QString key = name + QLatin1String(suffix);
    return shared ? key : presetGroup(type) + QLatin1Char('/') + key;
}
} // namespace

DeviceSettingManager::DeviceSettingManager(const QString& id, QObject* parent)
    : QObject(parent), m_strId(id) {
    AutoLogger trace(QStringLiteral("DeviceSettingManager::DeviceSettingManager"));
    const QString path = DeviceManager::singleton()->getSupportedDevicePath(id);
    m_strGroupName = path.isEmpty() ? id : path;
    open();
}

DeviceSettingManager::DeviceSettingManager(const QString& id, const QString& groupName, QObject* parent)
    : QObject(parent), m_strId(id), m_strGroupName(groupName.isEmpty() ? id : groupName) {
    AutoLogger trace(QStringLiteral("DeviceSettingManager::DeviceSettingManager"));
    open();
}

DeviceSettingManager::~DeviceSettingManager() { store()->sync(); }

platform::NativeSettings DeviceSettingManager::store() const {
    return platform::NativeSettings(platform::SettingsStore::Lumio, QStringLiteral("Device/") + m_strGroupName);
}

void DeviceSettingManager::open() {
    LOG(INFO) << "id = " << m_strId;
    // A name made of separators only would leave the store on "Device" itself, where
    // removeAllSetting() would wipe every camera.
    if (QString(m_strGroupName).remove(QLatin1Char('/')).remove(QLatin1Char('\\')).trimmed().isEmpty()) {
        LOG(ERR) << "device has no usable group name, id = " << m_strId;
        m_strGroupName = QStringLiteral("UnknownDevice");
    }
    LOG(INFO) << "group = " << m_strGroupName;
    // The device path is the group name as it stands. It stays one flat group: the settings file
    // escapes its backslashes and other special characters ("Device" holds
    // "%5C%5C%3F%5Cusb%23vid_...%5Cglobal"), it does not split into nested groups. Earlier runs
    // wrote the same escaped name, so their values are found again.
    // Every camera shares the application's one store object (store()); a changed value reaches
    // the file before its setter returns (writeInt).
}

int DeviceSettingManager::readInt(const QString& key, int fallback) {
    if (key.isEmpty())
        return fallback;
    const QVariant value = store()->value(key);
    // Only a whole number counts; anything else (text, a list, a damaged entry) reads as absent.
    if (!value.isValid() || value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList)
        return fallback;
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    return ok ? number : fallback;
}

void DeviceSettingManager::writeInt(const QString& key, int value) {
    if (key.isEmpty())
        return;
    // A camera's arrival writes back what was just read (the filter type, the values the page
    // re-applies): an unchanged value must not rewrite the whole file. A changed one goes to the
    // file at once: the camera already holds it, and a crash before the event loop's deferred
    // write would leave the next start writing the old value back into the camera.
    platform::NativeSettings settings = store();
    if (settings.setIfChanged(key, value))
        settings->sync();
}

VIDEO_FILTER_TYPE DeviceSettingManager::getWebCamParameterFilterType() {
    int value = readInt(QStringLiteral("WebCamParameterFilterType"), VIDEO_FILTER_ORIGINAL);
    if (!isValidVideoFilterType(value)) {
        LOG(WARNING) << "stored filter type is no preset, value = " << value;
        value = VIDEO_FILTER_ORIGINAL;
    }
    LOG(INFO) << "value = " << value;
    return VIDEO_FILTER_TYPE(value);
}

void DeviceSettingManager::setWebCamParameterFilterType(VIDEO_FILTER_TYPE type) {
    LOG(INFO) << "value = " << int(type);
    if (!isValidVideoFilterType(type)) {
        LOG(WARNING) << "filter type is no preset, not stored";
        return;
    }
    writeInt(QStringLiteral("WebCamParameterFilterType"), int(type));
}

QString DeviceSettingManager::valueKey(VIDEO_FILTER_TYPE type, KytDeviceSetting setting) {
    return buildKey(type, setting, sharedValue(setting) || sharedValueOnlyNow(setting), "_Value");
}

QString DeviceSettingManager::autoKey(VIDEO_FILTER_TYPE type, KytDeviceSetting setting) {
    return buildKey(type, setting, sharedAuto(setting), "_Auto");
}

int DeviceSettingManager::getWebCamParameterValue(VIDEO_FILTER_TYPE type, KytDeviceSetting setting) {
    const QString key = valueKey(type, setting);
    int value = readInt(key, -1);
    if (value == -1 && sharedValueOnlyNow(setting)) {
        // Nothing in the shared key yet: a value an earlier version stored per preset, the asked
        // preset's first, then any other's.
        value = readInt(buildKey(type, setting, false, "_Value"), -1);
        for (int other = 0; value == -1 && other < VIDEO_FILTER_COUNT; ++other)
            value = readInt(buildKey(VIDEO_FILTER_TYPE(other), setting, false, "_Value"), -1);
    }
    LOG(INFO) << "key = " << key;
    LOG(INFO) << "value = " << value;
    return value;
}

void DeviceSettingManager::setWebCamParameterValue(VIDEO_FILTER_TYPE type, KytDeviceSetting setting, int value) {
    const QString key = valueKey(type, setting);
    LOG(INFO) << "key = " << key;
    LOG(INFO) << "value = " << value;
    writeInt(key, value);
}

int DeviceSettingManager::getWebCamParameterAuto(VIDEO_FILTER_TYPE type, KytDeviceSetting setting) {
    const QString key = autoKey(type, setting);
    const int value = readInt(key, -1);
    LOG(INFO) << "key = " << key;
    LOG(INFO) << "value = " << value;
    return value;
}

void DeviceSettingManager::setWebCamParameterAuto(VIDEO_FILTER_TYPE type, KytDeviceSetting setting, int value) {
    const QString key = autoKey(type, setting);
    LOG(INFO) << "key = " << key;
    LOG(INFO) << "value = " << value;
    writeInt(key, value);
}

int DeviceSettingManager::getWhiteBalanceGainBlue(VIDEO_FILTER_TYPE type) {
    const QString key = presetGroup(type) + QStringLiteral("/WhiteBalanceGainBlue");
    const int value = readInt(key, -1);
    LOG(INFO) << "key = " << key;
    LOG(INFO) << "value = " << value;
    return value;
}

void DeviceSettingManager::setWhiteBalanceGainBlue(VIDEO_FILTER_TYPE type, int value) {
    const QString key = presetGroup(type) + QStringLiteral("/WhiteBalanceGainBlue");
    LOG(INFO) << "key = " << key;
    LOG(INFO) << "value = " << value;
    writeInt(key, value);
}

#define LUMIO_INT_SETTING(getter, setter, key, fallback)                 \
    int DeviceSettingManager::getter() {                                  \
        const int value = readInt(QStringLiteral(key), fallback);         \
        LOG(INFO) << "value = " << value;                                 \
        return value;                                                     \
    }                                                                     \
    void DeviceSettingManager::setter(int value) {                        \
        LOG(INFO) << "value = " << value;                                 \
        writeInt(QStringLiteral(key), value);                             \
    }

LUMIO_INT_SETTING(getZoomValue, setZoomValue, "ZoomValue", 100)
LUMIO_INT_SETTING(getHorizontalFlipMode, setHorizontalFlipMode, "HorizontalFlipMode", 0)
LUMIO_INT_SETTING(getVerticalFlipMode, setVerticalFlipMode, "VerticalFlipMode", 0)
LUMIO_INT_SETTING(getHdrMode, setHdrMode, "HdrMode", 0)
LUMIO_INT_SETTING(getFaceExposureMode, setFaceExposureMode, "FaceExposureMode", -1)
LUMIO_INT_SETTING(getAnrMode, setAnrMode, "AudioNoiseReduction", 1)
LUMIO_INT_SETTING(getAudioNoiseReductionLevel, setAudioNoiseReductionLevel, "AudioNoiseReductionLevel", 5)

#undef LUMIO_INT_SETTING

void DeviceSettingManager::setAutoFramingMode(int value) {
    LOG(INFO) << "value = " << value;
    writeInt(QStringLiteral("AutoFramingMode"), value);
}

void DeviceSettingManager::setAutoFramingStatus(int value) {
    LOG(INFO) << "value = " << value;
    writeInt(QStringLiteral("AutoFramingStatus"), value);
}

namespace {
// value x 10000, truncated; false for a value that has no such integer (NaN, infinity, huge).
bool scaleMove(float value, int& scaled) {
    const double product = double(value) * kMoveScale;
    if (!std::isfinite(product) || product >= double(std::numeric_limits<int>::max()) + 1.0 ||
        product <= double(std::numeric_limits<int>::min()) - 1.0)
        return false;
    // Multiplied in float, as the stored numbers always were (0.12345f -> 1234).
    scaled = static_cast<int>(value * float(kMoveScale));
    return true;
}
} // namespace

float DeviceSettingManager::getHorizontalMoveValue() {
    const float value = float(readInt(QStringLiteral("HorizontalMoveValue"), kMoveScale / 2)) / kMoveScale;
    LOG(INFO) << "value = " << value;
    return value;
}

void DeviceSettingManager::setHorizontalMoveValue(float value) {
    LOG(INFO) << "value = " << value;
    int scaled = 0;
    if (!scaleMove(value, scaled)) {
        LOG(WARNING) << "move value out of range, not stored";
        return;
    }
    writeInt(QStringLiteral("HorizontalMoveValue"), scaled);
}

float DeviceSettingManager::getVerticalMoveValue() {
    const float value = float(readInt(QStringLiteral("VerticalMoveValue"), kMoveScale / 2)) / kMoveScale;
    LOG(INFO) << "value = " << value;
    return value;
}

void DeviceSettingManager::setVerticalMoveValue(float value) {
    LOG(INFO) << "value = " << value;
    int scaled = 0;
    if (!scaleMove(value, scaled)) {
        LOG(WARNING) << "move value out of range, not stored";
        return;
    }
    writeInt(QStringLiteral("VerticalMoveValue"), scaled);
}

void DeviceSettingManager::removeAllSetting() {
    AutoLogger trace(QStringLiteral("DeviceSettingManager::removeAllSetting"));
    LOG(INFO) << "group = " << m_strGroupName;
    platform::NativeSettings settings = store();
    const QStringList groups = settings->childGroups();
    for (const QString& group : groups)
        settings->remove(group);
    const QStringList keys = settings->childKeys();
    for (const QString& key : keys)
        settings->remove(key);
    settings->sync();
}

QString DeviceSettingManager::convertKytDeviceSettingToString(KytDeviceSetting setting) {
    const int number = int(setting);
    if (number < 0 || number >= KYTSDK::Device::DEVICE_SETTING_COUNT) {
        LOG(WARNING) << "value empty!";
        return QString();
    }
    return QString::fromLatin1(kSettingNames[number]);
}
