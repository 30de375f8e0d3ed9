/*
 * Wraps one camera's two SDK controllers: a standard one for values, ranges, support and
 * auto/manual mode, and an extended one for on/off features, noise reduction level, white-balance
 * gains, auto framing, firmware version and factory reset. Each operation checks that its
 * controller opened, calls the SDK, and on success stores the value through DeviceSettingManager.
 * Ranges, support answers and feature probes are cached under m_cacheMutex. readStatus copies the
 * extended status block under m_statusMutex, and several getters answer from that copy. Control
 * changes reported on the SDK's thread are posted to the object's own thread, which clears cache
 * entries and emits controlChanged.
 */
#include "Manager/DeviceController.h"

#include "Manager/DeviceManager.h"
#include "Manager/DeviceSettingManager.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "Util/TracedCall.h"

#include <QMutexLocker>

using namespace KYTSDK;
using namespace KYTSDK::Device;

namespace {
// Used by getVideoResolution when the status block holds no usable frame size, as before the first
// readStatus; the answer is then 1920 x 1080.
constexpr int kDefaultFrameWidth = 1920;
constexpr int kDefaultFrameHeight = 1080;
// Written to the camera after each successful setAutoFramingMode, together with turning the
// framing OSD off.
constexpr int kFramingSensitivity = 4;

// "The camera does not have that" is an answer, not a failure: the pages ask every camera for every
// feature, and a standard model refuses the extended ones each time. Such answers are information;
// the error level stays for calls that failed.
lumio::log::Level sdkFailureLevel(KytResult result) {
    return result == KYT_ERR_NOT_SUPPORTED ? lumio::log::Level::INFO : lumio::log::Level::ERR;
}
} // namespace

// Logs the null-pointer line and leaves the operation when the SDK controller is missing.
#define REQUIRE_STANDARD()                                           \
    if (!m_pKytDeviceController) {                                   \
        LOG(ERR) << "m_pKytDeviceController = nullptr";              \
        return false;                                                \
    }
// Logs at info level, not error: a camera whose extended controller did not open is asked for
// extended features as routinely as one that refuses them.
#define REQUIRE_EXTENDED()                                           \
    if (!m_pKytKYTDeviceController) {                                \
        LOG(INFO) << "m_pKytKYTDeviceController = nullptr";          \
        return false;                                                \
    }

// Looks the settings up by the device id. The other constructor accepts a null settings pointer,
// and every store in this file is then skipped.
DeviceController::DeviceController(const KytVideoSourceDevice& device, QObject* parent)
    : DeviceController(device, DeviceManager::singleton()->getDeviceSetting(QString::fromStdString(device.mId)),
                       parent) {}

// Settings are read first, then the controllers are opened, and the change callback is registered
// only once the standard controller has survived opening.
DeviceController::DeviceController(const KytVideoSourceDevice& device, DeviceSettingManager* settings,
                                   QObject* parent)
    : QObject(parent), m_pDeviceSetting(settings), m_strDeviceId(QString::fromStdString(device.mId)) {
    AutoLogger trace(QStringLiteral("DeviceController::DeviceController"));
    // The preset chosen last time stays the preset in use.
    if (m_pDeviceSetting) {
        m_nFilterType = m_pDeviceSetting->getWebCamParameterFilterType();
        m_pDeviceSetting->setWebCamParameterFilterType(m_nFilterType);
    }
    m_strDevicePath = QString::fromStdString(device.mPath);
    LOG(INFO) << "dev.mPath = " << m_strDevicePath;
    openControllers(device);
    if (m_pKytDeviceController) {
        // The handle is kept for the destructor, which deregisters it; this object is passed as
        // userData and comes back in controlChangeEvent.
        m_nControlChangeHandle = KytDeviceManager::registerControlChangeCallback(controlChangeEvent, this);
        LOG(INFO) << "registerControlChangeCallback = " << m_nControlChangeHandle;
    }
}

// On the SDK's callback thread. Only the id is read here (it never changes after construction);
// the rest runs on the controller's own thread. A call queued for a controller that is deleted
// before it runs is dropped with it.
void DeviceController::controlChangeEvent(const char* id, KytDeviceSetting setting, void* userData) {
    auto* self = static_cast<DeviceController*>(userData);
    // The registration can deliver changes for any camera; comparing the id drops those meant for
    // another device.
    if (!self || !id || self->m_strDeviceId != QLatin1String(id))
        return;
    // Queued to the thread this object lives on, so the cache edits and the signal never run on
    // the SDK's thread.
    QMetaObject::invokeMethod(
        self, [self, setting] { self->onCameraControlChanged(setting); }, Qt::QueuedConnection);
}

void DeviceController::onCameraControlChanged(KytDeviceSetting setting) {
    LOG(INFO) << "camera control changed elsewhere, setting = " << int(setting);
    // The range and the modes on offer may have changed with it (an automatic mode that makes
    // the manual value read-only, for one): ask the camera again next time.
    {
        QMutexLocker lock(&m_cacheMutex);
        // Only these two caches are cleared; m_mapFeature keeps its answers. The next getRange or
        // isSupported without bRefresh then reads the camera again.
        m_mapRange.remove(setting);
        m_mapSupported.remove(setting);
    }
    emit controlChanged(setting);
}

void DeviceController::openControllers(const KytVideoSourceDevice& device) {
    // A controller that does not open is dropped; the camera then works without its features.
    traced(QStringLiteral("new KytDeviceController"),
           [&] { m_pKytDeviceController = std::make_unique<KytDeviceController>(device); });
    // If open() fails, the last lambda resets the pointer, so REQUIRE_STANDARD refuses every
    // standard call from then on.
    tracedSdkCall(
        QStringLiteral("m_pKytDeviceController->open()"), "open KytDeviceController",
        [&] { return m_pKytDeviceController->open(); },
        [&] { traced(QStringLiteral("delete m_pKytDeviceController"), [&] { m_pKytDeviceController.reset(); }); });

    traced(QStringLiteral("new KytKYTDeviceController"),
           [&] { m_pKytKYTDeviceController = std::make_unique<KytKYTDeviceController>(device); });
    // Opened independently of the standard controller: either may be missing while the other
    // works.
    tracedSdkCall(
        QStringLiteral("m_pKytKYTDeviceController->open()"), "open KytKYTDeviceController",
        [&] { return m_pKytKYTDeviceController->open(); },
        [&] { traced(QStringLiteral("delete m_pKytKYTDeviceController"), [&] { m_pKytKYTDeviceController.reset(); }); });
}

DeviceController::~DeviceController() {
    AutoLogger trace(QStringLiteral("DeviceController::~DeviceController"));
    // Waits for a callback that is running, so none reaches this object once it is gone.
    if (m_nControlChangeHandle >= 0)
        KytDeviceManager::deregisterControlChangeCallback(m_nControlChangeHandle);
    // Each controller is closed before it is freed, the standard one first; the paired begin/end
    // log lines show which step a hang stopped in.
    if (m_pKytDeviceController) {
        AutoLogger::writeLog(true, QStringLiteral("m_pKytDeviceController->close()"));
        m_pKytDeviceController->close();
        AutoLogger::writeLog(false, QStringLiteral("m_pKytDeviceController->close()"));
        AutoLogger::writeLog(true, QStringLiteral("delete m_pKytDeviceController"));
        m_pKytDeviceController.reset();
        AutoLogger::writeLog(false, QStringLiteral("delete m_pKytDeviceController"));
    }
    if (m_pKytKYTDeviceController) {
        AutoLogger::writeLog(true, QStringLiteral("m_pKytKYTDeviceController->close()"));
        m_pKytKYTDeviceController->close();
        AutoLogger::writeLog(false, QStringLiteral("m_pKytKYTDeviceController->close()"));
        AutoLogger::writeLog(true, QStringLiteral("delete m_pKytKYTDeviceController"));
        m_pKytKYTDeviceController.reset();
        AutoLogger::writeLog(false, QStringLiteral("delete m_pKytKYTDeviceController"));
    }
}

bool DeviceController::hasFeature(Feature feature) {
    {
        // Answers from the cache first. Both true and false are cached, so a feature is normally
        // probed on the camera once per controller.
        QMutexLocker lock(&m_cacheMutex);
        const auto cached = m_mapFeature.constFind(feature);
        if (cached != m_mapFeature.constEnd())
            return cached.value();
    }
    // Without the extended controller the answer is false and nothing is cached.
    if (!m_pKytKYTDeviceController)
        return false;
    AutoLogger trace(QStringLiteral("DeviceController::hasFeature"));
    LOG(INFO) << "feature = " << int(feature);
    KytKYTDeviceController& ext = *m_pKytKYTDeviceController;
    bool flag = false;
    int number = 0;
    KytResult result = KYT_SUCCESS;
    // Each feature is probed by reading its current state. The value read is discarded and only
    // whether the call succeeded counts. Auto framing reads an int status instead of a flag.
    switch (feature) {
    case Feature::Hdr: result = ext.getHDRMode(flag); break;
    case Feature::FaceExposure: result = ext.getFaceAutoFocusMode(flag); break;
    case Feature::NoiseReduction: result = ext.getActiveNoiseReductionMode(flag); break;
    case Feature::Beamforming: result = ext.getBeamformingMode(flag); break;
    case Feature::AutoFraming: result = ext.getAutoFramingStatus(number); break;
    }
    // Any other failure returns false without caching, so the next call probes again;
    // KYT_ERR_NOT_SUPPORTED is cached as false.
    if (result != KYT_SUCCESS && result != KYT_ERR_NOT_SUPPORTED) {
        LOG(ERR) << "feature probe fail, result = " << result;
        return false;
    }
    const bool has = result == KYT_SUCCESS;
    LOG(INFO) << "has = " << has;
    // The lock is taken only after the probe, so a slow camera does not block other readers of the
    // cache.
    QMutexLocker lock(&m_cacheMutex);
    m_mapFeature.insert(feature, has);
    return has;
}

// ---------------------------------------------------------------------------------------------
// Standard controls

bool DeviceController::getValue(KytDeviceSetting setting, int& value) {
    AutoLogger trace(QStringLiteral("DeviceController::getValue"));
    LOG(INFO) << "setting = " << int(setting);
    REQUIRE_STANDARD();
    int current = 0;
    // On failure `value` is left as the caller passed it.
    const KytResult result = m_pKytDeviceController->getValue(setting, current);
    if (result != KYT_SUCCESS) {
        LOG_AT(sdkFailureLevel(result)) << "getValue fail, result = " << result;
        return false;
    }
    value = current;
    LOG(INFO) << "m_strDevicePath = " << m_strDevicePath;
    LOG(INFO) << "range.value = " << value;
    return true;
}

bool DeviceController::setValue(KytDeviceSetting setting, int value, bool) {
    AutoLogger trace(QStringLiteral("DeviceController::setValue"));
    LOG(INFO) << "setting = " << int(setting);
    REQUIRE_STANDARD();
    int current = 0;
    // The current value is read first and the write is skipped when it already matches. For
    // example, current 50 and value 50 go straight to storing. A failed read refuses the write
    // altogether.
    KytResult result = m_pKytDeviceController->getValue(setting, current);
    if (result != KYT_SUCCESS) {
        LOG_AT(sdkFailureLevel(result)) << "getValue fail, result = " << result;
        return false;
    }
    if (current != value) {
        LOG(INFO) << "setValue to device";
        result = m_pKytDeviceController->setValue(setting, value);
        if (result != KYT_SUCCESS) {
            LOG_AT(sdkFailureLevel(result)) << "setValue fail, result = " << result;
            return false;
        }
    }
    LOG(INFO) << "m_strDevicePath = " << m_strDevicePath;
    LOG(INFO) << "value = " << value;
    // Stored under the active filter preset even when no write was needed, so the settings match
    // the camera.
    if (m_pDeviceSetting)
        m_pDeviceSetting->setWebCamParameterValue(m_nFilterType, setting, value);
    return true;
}

bool DeviceController::getRange(KytDeviceSetting setting, KytDeviceControlRange& range, bool bRefresh) {
    AutoLogger trace(QStringLiteral("DeviceController::getRange"));
    LOG(INFO) << "setting = " << int(setting);
    LOG(INFO) << "bRefresh = " << bRefresh;
    REQUIRE_STANDARD();
    // The cache lock is never held across the camera call: a stalled camera must not hold up a
    // reader of another thread.
    bool known = false;
    // With bRefresh the cache is not consulted, but it is still rewritten below with the camera's
    // answer.
    if (!bRefresh) {
        QMutexLocker lock(&m_cacheMutex);
        const auto cached = m_mapRange.constFind(setting);
        if ((known = cached != m_mapRange.constEnd()))
            range = cached.value();
    }
    if (!known) {
        // On failure both the cache and `range` stay as they were.
        KytDeviceControlRange fresh;
        const KytResult result = m_pKytDeviceController->getRange(setting, fresh);
        if (result != KYT_SUCCESS) {
            LOG_AT(sdkFailureLevel(result)) << "getRange fail, result = " << result;
            return false;
        }
        QMutexLocker lock(&m_cacheMutex);
        m_mapRange.insert(setting, fresh);
        range = fresh;
    }
    LOG(INFO) << "m_strDevicePath = " << m_strDevicePath;
    LOG(INFO) << "range.mControlFlag = " << range.mControlFlag;
    LOG(INFO) << "range.mDflt = " << range.mDflt;
    LOG(INFO) << "range.mMax = " << range.mMax;
    LOG(INFO) << "range.mMin = " << range.mMin;
    LOG(INFO) << "range.mStep = " << range.mStep;
    return true;
}

bool DeviceController::isSupported(KytDeviceSetting setting, bool& supported, bool bRefresh) {
    AutoLogger trace(QStringLiteral("DeviceController::isSupported"));
    LOG(INFO) << "setting = " << int(setting);
    LOG(INFO) << "bRefresh = " << bRefresh;
    REQUIRE_STANDARD();
    bool known = false;
    if (!bRefresh) {
        QMutexLocker lock(&m_cacheMutex);
        const auto cached = m_mapSupported.constFind(setting);
        if ((known = cached != m_mapSupported.constEnd()))
            supported = cached.value();
    }
    // The return value says whether the question could be answered, and `supported` holds the
    // answer. A false return leaves `supported` untouched and caches nothing.
    if (!known) {
        bool fresh = false;
        const KytResult result = m_pKytDeviceController->isSupported(setting, fresh);
        if (result != KYT_SUCCESS) {
            LOG_AT(sdkFailureLevel(result)) << "isSupported fail, result = " << result;
            return false;
        }
        QMutexLocker lock(&m_cacheMutex);
        m_mapSupported.insert(setting, fresh);
        supported = fresh;
    }
    LOG(INFO) << "m_strDevicePath = " << m_strDevicePath;
    LOG(INFO) << "supported = " << supported;
    return true;
}

bool DeviceController::getControlMode(KytDeviceSetting setting, ControlFlag& flag) {
    AutoLogger trace(QStringLiteral("DeviceController::getControlMode"));
    LOG(INFO) << "setting = " << int(setting);
    REQUIRE_STANDARD();
    ControlFlag current = CONTROL_FLAG_MANUAL;
    // `flag` changes only on success.
    const KytResult result = m_pKytDeviceController->getControlMode(setting, current);
    if (result != KYT_SUCCESS) {
        LOG_AT(sdkFailureLevel(result)) << "getControlMode fail, result = " << result;
        return false;
    }
    flag = current;
    LOG(INFO) << "m_strDevicePath = " << m_strDevicePath;
    LOG(INFO) << "range.flag = " << int(flag);
    return true;
}

bool DeviceController::setControlMode(KytDeviceSetting setting, ControlFlag flag, bool) {
    AutoLogger trace(QStringLiteral("DeviceController::setControlMode"));
    LOG(INFO) << "setting = " << int(setting);
    REQUIRE_STANDARD();
    ControlFlag current = CONTROL_FLAG_MANUAL;
    // As in setValue, the mode is read first and written only when it differs; a failed read
    // blocks the write.
    KytResult result = m_pKytDeviceController->getControlMode(setting, current);
    if (result != KYT_SUCCESS) {
        LOG_AT(sdkFailureLevel(result)) << "getControlMode fail, result = " << result;
        return false;
    }
    if (current != flag) {
        LOG(INFO) << "setControlMode to device";
        result = m_pKytDeviceController->setControlMode(setting, flag);
        if (result != KYT_SUCCESS) {
            LOG_AT(sdkFailureLevel(result)) << "setControlMode fail, result = " << result;
            return false;
        }
    }
    LOG(INFO) << "m_strDevicePath = " << m_strDevicePath;
    LOG(INFO) << "flag = " << int(flag);
    // Stored as 1 for auto and 0 for any other flag, under the active filter preset.
    if (m_pDeviceSetting)
        m_pDeviceSetting->setWebCamParameterAuto(m_nFilterType, setting, flag == CONTROL_FLAG_AUTO ? 1 : 0);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Extended features: a get and a set per on/off feature, the set also stored.

#define LUMIO_EXT_BOOL_GET(method, sdkGet)                                   \
    bool DeviceController::method(bool& enable) {                            \
        AutoLogger trace(QStringLiteral("DeviceController::" #method));      \
        REQUIRE_EXTENDED();                                                  \
        bool current = false;                                                \
        const KytResult result = m_pKytKYTDeviceController->sdkGet(current); \
        if (result != KYT_SUCCESS) {                                         \
            LOG_AT(sdkFailureLevel(result)) << #sdkGet " fail, result = " << result;                \
            return false;                                                    \
        }                                                                    \
        enable = current;                                                    \
        LOG(INFO) << "enable = " << enable;                                  \
        return true;                                                         \
    }

// Unlike setValue, the setter writes without reading the current state first; `store` runs only
// after the camera accepted the write.
#define LUMIO_EXT_BOOL_SET(method, sdkSet, store)                            \
    bool DeviceController::method(const bool& enable) {                      \
        AutoLogger trace(QStringLiteral("DeviceController::" #method));      \
        REQUIRE_EXTENDED();                                                  \
        const KytResult result = m_pKytKYTDeviceController->sdkSet(enable);  \
        if (result != KYT_SUCCESS) {                                         \
            LOG_AT(sdkFailureLevel(result)) << #sdkSet " fail, result = " << result;                \
            return false;                                                    \
        }                                                                    \
        LOG(INFO) << "enable = " << enable;                                  \
        store;                                                               \
        return true;                                                         \
    }

// Expands to an unbraced if, so it is only used as the `store` argument of LUMIO_EXT_BOOL_SET.
#define STORE(call)                                                          \
    if (m_pDeviceSetting)                                                    \
        m_pDeviceSetting->call

// Each line defines one method. Every setter except setBeamforming stores 1 or 0 in the settings;
// beamforming passes a no-op as its store.
LUMIO_EXT_BOOL_GET(getHdrMode, getHDRMode)
LUMIO_EXT_BOOL_SET(setHdrMode, setHDRMode, STORE(setHdrMode(enable ? 1 : 0)))
LUMIO_EXT_BOOL_GET(getHorizontalFlipMode, getHorizontalMirrorMode)
LUMIO_EXT_BOOL_SET(setHorizontalFlipMode, setHorizontalMirrorMode, STORE(setHorizontalFlipMode(enable ? 1 : 0)))
LUMIO_EXT_BOOL_GET(getVerticalFlipMode, getVerticalMirrorMode)
LUMIO_EXT_BOOL_SET(setVerticalFlipMode, setVerticalMirrorMode, STORE(setVerticalFlipMode(enable ? 1 : 0)))
LUMIO_EXT_BOOL_GET(getFaceExposureMode, getFaceAutoFocusMode)
LUMIO_EXT_BOOL_SET(setFaceExposureMode, setFaceAutoFocusMode, STORE(setFaceExposureMode(enable ? 1 : 0)))
LUMIO_EXT_BOOL_GET(getAnrMode, getActiveNoiseReductionMode)
LUMIO_EXT_BOOL_SET(setAnrMode, setActiveNoiseReductionMode, STORE(setAnrMode(enable ? 1 : 0)))
LUMIO_EXT_BOOL_GET(getBeamforming, getBeamformingMode)
LUMIO_EXT_BOOL_SET(setBeamforming, setBeamformingMode, (void)0)

#undef LUMIO_EXT_BOOL_GET
#undef LUMIO_EXT_BOOL_SET
#undef STORE

bool DeviceController::getAnrLevel(int& level) {
    AutoLogger trace(QStringLiteral("DeviceController::getAnrLevel"));
    REQUIRE_EXTENDED();
    int current = 0;
    // `level` changes only on success.
    const KytResult result = m_pKytKYTDeviceController->getAINRLevel(current);
    if (result != KYT_SUCCESS) {
        LOG_AT(sdkFailureLevel(result)) << "getAINRLevel fail, result = " << result;
        return false;
    }
    level = current;
    LOG(INFO) << "level = " << level;
    return true;
}

bool DeviceController::setAnrLevel(const int& level) {
    AutoLogger trace(QStringLiteral("DeviceController::setAnrLevel"));
    REQUIRE_EXTENDED();
    // Stored once for the device, not per filter preset as the video values are.
    const KytResult result = m_pKytKYTDeviceController->setAINRLevel(level);
    if (result != KYT_SUCCESS) {
        LOG_AT(sdkFailureLevel(result)) << "setAINRLevel fail, result = " << result;
        return false;
    }
    LOG(INFO) << "level = " << level;
    if (m_pDeviceSetting)
        m_pDeviceSetting->setAudioNoiseReductionLevel(level);
    return true;
}

bool DeviceController::getWhiteBalanceGainBlue(int& nGain) {
    AutoLogger trace(QStringLiteral("DeviceController::getWhiteBalanceGainBlue"));
    REQUIRE_EXTENDED();
    int red = 0;
    int blue = 0;
    // The SDK reads both gains in one call, and only blue is handed back.
    const KytResult result = m_pKytKYTDeviceController->getAWBParameters(red, blue);
    if (result != KYT_SUCCESS) {
        LOG_AT(sdkFailureLevel(result)) << "getAWBParameters fail, result = " << result;
        return false;
    }
    nGain = blue;
    LOG(INFO) << "nGain = " << nGain;
    return true;
}

bool DeviceController::setWhiteBalanceGainBlue(const int nGain) {
    AutoLogger trace(QStringLiteral("DeviceController::setWhiteBalanceGainBlue"));
    REQUIRE_EXTENDED();
    int red = 0;
    int blue = 0;
    // The red gain is read back so the pair written below keeps it.
    KytResult result = m_pKytKYTDeviceController->getAWBParameters(red, blue);
    if (result != KYT_SUCCESS) {
        // Without the camera's red gain a write would overwrite it with a guess.
        LOG_AT(sdkFailureLevel(result)) << "getAWBParameters fail, result = " << result;
        return false;
    }
    result = m_pKytKYTDeviceController->setAWBParameters(red, nGain);
    if (result != KYT_SUCCESS) {
        LOG_AT(sdkFailureLevel(result)) << "setAWBParameters fail, result = " << result;
        return false;
    }
    LOG(INFO) << "nGain = " << nGain;
    // Stored under the active filter preset.
    if (m_pDeviceSetting)
        m_pDeviceSetting->setWhiteBalanceGainBlue(m_nFilterType, nGain);
    return true;
}

bool DeviceController::setAutoFramingStatus(const bool& running) {
    AutoLogger trace(QStringLiteral("DeviceController::setAutoFramingStatus"));
    REQUIRE_EXTENDED();
    // Sends 1 for running and 0 for paused. The status block is not reread here, so
    // getAutoFramingStatus answers from its old copy until readStatus runs.
    const KytResult result = m_pKytKYTDeviceController->setAutoFramingStatus(running ? 1 : 0);
    if (result != KYT_SUCCESS) {
        LOG_AT(sdkFailureLevel(result)) << "setAutoFramingStatus fail, result = " << result;
        return false;
    }
    if (m_pDeviceSetting)
        m_pDeviceSetting->setAutoFramingStatus(running ? 1 : 0);
    return true;
}

bool DeviceController::setAutoFramingMode(const bool& enable) {
    AutoLogger trace(QStringLiteral("DeviceController::setAutoFramingMode"));
    REQUIRE_EXTENDED();
    const KytResult result = m_pKytKYTDeviceController->setAutoFramingMode(enable);
    if (result != KYT_SUCCESS) {
        LOG_AT(sdkFailureLevel(result)) << "setAutoFramingMode fail, result = " << result;
        return false;
    }
    // Reached only after the mode write succeeded: each time the mode is set, the framing OSD is
    // turned off and the sensitivity is set to kFramingSensitivity.
    m_pKytKYTDeviceController->setAutoFramingOSDMode(false);
    m_pKytKYTDeviceController->setAutoFramingSensitivity(kFramingSensitivity);
    LOG(INFO) << "enable = " << enable;
    if (m_pDeviceSetting)
        m_pDeviceSetting->setAutoFramingMode(enable ? 1 : 0);
    // Rereads the status block, which getAutoFramingMode answers from; its result does not change
    // the return value.
    readStatus();
    return true;
}

bool DeviceController::setAutoFramingPosition(KytRect& rect, int zoom, float h, float v) {
    AutoLogger trace(QStringLiteral("DeviceController::setAutoFramingPosition"));
    REQUIRE_EXTENDED();
    // A camera that has just arrived has not been polled yet; read its frame size now so the
    // stored zoom can be brought back at once.
    if (!isStatusValid())
        readStatus();
    KytHX402Status status;
    getHx402Status(status);
    // A frame size below 1 in either direction leaves nothing to bound the rectangle by, so the
    // write is refused.
    if (status.mFrameWidth < 1 || status.mFrameHeight < 1) {
        LOG(ERR) << "frame size unknown, width = " << status.mFrameWidth << ", height = " << status.mFrameHeight;
        return false;
    }

    // Clamps the rectangle into the frame. With a 1920 x 1080 frame, x = -10, y = 100, width 2000
    // and height 1000 become x = 0, width 1920 and height 980 (1080 - 100). The width bound uses
    // the x already clamped.
    if (rect.x < 0)
        rect.x = 0;
    if (rect.y < 0)
        rect.y = 0;
    if (rect.width > status.mFrameWidth - rect.x)
        rect.width = status.mFrameWidth - rect.x;
    if (rect.height > status.mFrameHeight - rect.y)
        rect.height = status.mFrameHeight - rect.y;
    LOG(INFO) << "rect = " << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height;

    bool running = false;
    // Answers from the status block when it is valid.
    getAutoFramingStatus(running);
    // While auto framing runs the rectangle is not sent, but the zoom and move values below are
    // still stored and true is returned.
    if (!running) {
        const KytResult result = m_pKytKYTDeviceController->setAutoFramingPosition(rect);
        if (result != KYT_SUCCESS) {
            LOG_AT(sdkFailureLevel(result)) << "setAutoFramingPosition fail, result = " << result;
            return false;
        }
        QMutexLocker lock(&m_statusMutex);
        // The cached block is updated directly, so getAutoFramingPosition returns the new
        // rectangle without a reread.
        m_hx402Status.mCurrentRect = rect;
    }

    // With HDR on the view is not zoomed, so its zoom must not replace the user's.
    if (m_pDeviceSetting && m_pDeviceSetting->getHdrMode() == 0) {
        // A value of -1 leaves the matching stored value unchanged. These three values are only
        // stored, never sent to the camera here.
        if (zoom != -1)
            m_pDeviceSetting->setZoomValue(zoom);
        if (h != -1.0f)
            m_pDeviceSetting->setHorizontalMoveValue(h);
        if (v != -1.0f)
            m_pDeviceSetting->setVerticalMoveValue(v);
    }
    return true;
}

bool DeviceController::getFwVersion(QString& version, bool bRefresh) {
    AutoLogger trace(QStringLiteral("DeviceController::getFwVersion"));
    REQUIRE_EXTENDED();
    // bRefresh closes and reopens the extended controller before reading, so the version comes
    // from a new session.
    if (bRefresh) {
        AutoLogger::writeLog(true, QStringLiteral("m_pKytKYTDeviceController->close()"));
        m_pKytKYTDeviceController->close();
        AutoLogger::writeLog(false, QStringLiteral("m_pKytKYTDeviceController->close()"));
        AutoLogger::writeLog(true, QStringLiteral("m_pKytKYTDeviceController->open()"));
        const KytResult result = m_pKytKYTDeviceController->open();
        AutoLogger::writeLog(false, QStringLiteral("m_pKytKYTDeviceController->open()"));
        if (result != KYT_SUCCESS) {
            LOG(ERR) << "open KytKYTDeviceController fail after refresh, result = " << result;
            return false;
        }
    }
    std::string text;
    const KytResult result = m_pKytKYTDeviceController->getAPVersion(text);
    if (result != KYT_SUCCESS) {
        LOG_AT(sdkFailureLevel(result)) << "getAPVersion fail, result = " << result;
        return false;
    }
    // The SDK's bytes are decoded in the local 8-bit encoding.
    version = QString::fromLocal8Bit(text.data(), qsizetype(text.size()));
    LOG(INFO) << "version = " << version;
    return true;
}

bool DeviceController::factoryReset() {
    AutoLogger trace(QStringLiteral("DeviceController::factoryReset"));
    REQUIRE_EXTENDED();
    // Only the result is reported; nothing is stored in the settings or removed from the caches
    // here.
    const KytResult result = m_pKytKYTDeviceController->factoryReset();
    if (result != KYT_SUCCESS) {
        LOG_AT(sdkFailureLevel(result)) << "factoryReset fail, result = " << result;
        return false;
    }
    return true;
}

bool DeviceController::updateHx402DStatus() {
    // The check matters because readStatus dereferences the extended controller without checking;
    // every caller of readStatus in this file passes REQUIRE_EXTENDED first.
    REQUIRE_EXTENDED();
    return readStatus();
}

bool DeviceController::readStatus() {
    // The SDK call runs outside the lock, so a GUI-thread reader never waits on the camera.
    KytHX402Status fresh;
    // On failure the previous block and its validity flag are kept.
    const KytResult result = m_pKytKYTDeviceController->getHX402Status(fresh);
    if (result != KYT_SUCCESS) {
        LOG_AT(sdkFailureLevel(result)) << "getHX402DStatus fail, result = " << result;
        return false;
    }
    QMutexLocker lock(&m_statusMutex);
    m_hx402Status = fresh;
    m_bStatusValid = true;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Answers from the status block

bool DeviceController::getHx402Status(KytHX402Status& status) const {
    // The copy is made even when nothing has been read yet, and the return value tells whether a
    // read has happened.
    QMutexLocker lock(&m_statusMutex);
    status = m_hx402Status;
    return m_bStatusValid;
}

bool DeviceController::isStatusValid() const {
    QMutexLocker lock(&m_statusMutex);
    return m_bStatusValid;
}

bool DeviceController::getAutoFramingMode(bool& enable) {
    REQUIRE_EXTENDED();
    KytHX402Status status;
    // The validity is not checked, so the answer comes from the block as it stands.
    getHx402Status(status);
    enable = status.mAutoFramingOn;
    LOG(INFO) << "enable = " << enable;
    return true;
}

bool DeviceController::getAutoFramingStatus(bool& running) {
    REQUIRE_EXTENDED();
    KytHX402Status status;
    int framing = 0;
    // Before the first successful readStatus the camera is asked directly. If that call fails,
    // framing stays 0 and running is reported false.
    if (getHx402Status(status)) {
        framing = status.mAutoFramingStatus;
    } else {
        m_pKytKYTDeviceController->getAutoFramingStatus(framing);
    }
    running = framing != 0;
    LOG(INFO) << "running = " << running;
    return true;
}

bool DeviceController::getAutoFramingPosition(KytRect& rect) {
    REQUIRE_EXTENDED();
    KytHX402Status status;
    getHx402Status(status);
    // Holds what the last readStatus read, or the last rectangle setAutoFramingPosition sent.
    rect = status.mCurrentRect;
    return true;
}

bool DeviceController::getAutoFramingLastPausedPosition(KytRect& rect) {
    REQUIRE_EXTENDED();
    KytHX402Status status;
    getHx402Status(status);
    rect = status.mLastPausedRect;
    return true;
}

bool DeviceController::isPreviewState() {
    // False when the extended controller is missing; otherwise the preview flag of the cached
    // block.
    if (!m_pKytKYTDeviceController)
        return false;
    KytHX402Status status;
    getHx402Status(status);
    return status.mPreviewActive;
}

bool DeviceController::getVideoResolution(KytResolution& resolution) {
    KytHX402Status status;
    getHx402Status(status);
    // For example, a block with width 0 gives 1920 x 1080.
    if (status.mFrameWidth >= 1 && status.mFrameHeight >= 1) {
        resolution.mWidth = status.mFrameWidth;
        resolution.mHeight = status.mFrameHeight;
    } else {
        resolution.mWidth = kDefaultFrameWidth;
        resolution.mHeight = kDefaultFrameHeight;
    }
    // Checked after `resolution` is filled, so a camera without the extended controller still gets
    // a size, but the call returns false.
    REQUIRE_EXTENDED();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Colour-filter preset

bool DeviceController::setWebCamParameterFilterType(VIDEO_FILTER_TYPE type) {
    AutoLogger trace(QStringLiteral("DeviceController::setWebCamParameterFilterType"));
    LOG(INFO) << "VIDEO_FILTER_TYPE = " << int(type);
    // An invalid type leaves both the active preset and the stored one unchanged.
    if (!isValidVideoFilterType(type)) {
        LOG(ERR) << "no such filter type";
        return false;
    }
    // Later calls to setValue, setControlMode and setWhiteBalanceGainBlue store their values under
    // this preset.
    m_nFilterType = type;
    if (m_pDeviceSetting)
        m_pDeviceSetting->setWebCamParameterFilterType(type);
    return true;
}
