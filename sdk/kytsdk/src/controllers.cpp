// KytDeviceController and KytKYTDeviceController: thin, thread-safe handles over the backend.
#include "core.h"

#include <mutex>

namespace KYTSDK::Device {

using namespace KYTSDK::Internal;

namespace {

// State shared by both controller kinds. The application calls one controller from its GUI
// thread and from a poller thread, so the open state is guarded.
class Session {
public:
    // The id and the extended flag are fixed for the session's life and are handed to the backend
    // on every open; the plain controller passes false and the KYT controller passes true.
    Session(std::string id, bool extended) : m_id(std::move(id)), m_extended(extended) {}

    // A missing backend is reported before an empty id. A failed open clears m_open, so a
    // controller that was open before a failed reopen ends up closed.
    KytResult open() {
        auto b = currentBackend();
        if (!b)
            return KYT_ERR_NOT_INITIALIZED;
        if (m_id.empty())
            return KYT_ERR_INVALID_ARGUMENT;
        DeviceHandle h;
        // The backend open runs without m_mutex held, so call() on other threads is not blocked
        // while the device is being opened.
        const KytResult r = b->open(m_id, m_extended, h);
        std::lock_guard lock(m_mutex);
        if (r != KYT_SUCCESS) {
            m_open = false;
            return r;
        }
        m_handle = h;
        // Only a weak reference is kept. The session does not keep a backend alive after uninit,
        // and call() compares this reference against the current backend to detect an SDK restart.
        m_backend = b;
        m_open = true;
        return KYT_SUCCESS;
    }

    // Only the local state is cleared; the shown code makes no backend call here. A second close
    // returns KYT_ERR_NOT_OPEN.
    KytResult close() {
        std::lock_guard lock(m_mutex);
        if (!m_open)
            return KYT_ERR_NOT_OPEN;
        m_open = false;
        m_backend.reset();
        return KYT_SUCCESS;
    }

    // Runs fn(backend, handle) when the controller is usable.
    template <typename Fn>
    KytResult call(Fn&& fn) {
        // Holding a strong copy keeps the backend object alive until fn returns, even if
        // KytCore::uninit runs on another thread in the meantime.
        std::shared_ptr<Backend> b = currentBackend();
        if (!b)
            return KYT_ERR_NOT_INITIALIZED;
        DeviceHandle h;
        {
            std::lock_guard lock(m_mutex);
            if (!m_open)
                return KYT_ERR_NOT_OPEN;
            // This check is reached only when a backend exists. A mismatch therefore means the
            // current backend is a different object from the one the handle was opened on.
            if (m_backend.lock() != b)
                return KYT_ERR_DEVICE_REMOVED; // the SDK was restarted since open()
            // The handle is copied out so that fn runs without the lock. Two threads can therefore
            // be inside the backend at once with the same handle.
            h = m_handle;
        }
        // Because fn runs unlocked, close() on another thread can finish while fn is still using
        // the old handle.
        return fn(*b, h);
    }

private:
    const std::string m_id;
    const bool m_extended;
    std::mutex m_mutex;
    bool m_open = false;
    DeviceHandle m_handle;
    std::weak_ptr<Backend> m_backend;
};

// The range is half-open: DEVICE_SETTING_BRIGHTNESS is accepted and DEVICE_SETTING_COUNT is
// rejected, as is anything numerically outside it.
bool validSetting(KytDeviceSetting s) { return s >= DEVICE_SETTING_BRIGHTNESS && s < DEVICE_SETTING_COUNT; }

} // namespace

struct KytDeviceController::Impl : Session {
    using Session::Session;
};

// The device id is copied now; an empty id is rejected only later, by open().
KytDeviceController::KytDeviceController(const KytVideoSourceDevice& device)
    : d(std::make_unique<Impl>(device.mId, false)) {}

KytDeviceController::~KytDeviceController() = default;

KytResult KytDeviceController::open() { return d->open(); }
KytResult KytDeviceController::close() { return d->close(); }

// The setting is checked first. An invalid setting returns KYT_ERR_INVALID_ARGUMENT even when the
// SDK is not initialised or the controller is not open.
KytResult KytDeviceController::getValue(KytDeviceSetting setting, int& value) {
    if (!validSetting(setting))
        return KYT_ERR_INVALID_ARGUMENT;
    // call() runs the lambda before it returns, so capturing value by reference lets the backend
    // write straight into the caller's variable.
    return d->call([&](Backend& b, const DeviceHandle& h) { return b.getValue(h, setting, value); });
}

KytResult KytDeviceController::setValue(KytDeviceSetting setting, int value) {
    if (!validSetting(setting))
        return KYT_ERR_INVALID_ARGUMENT;
    return d->call([&](Backend& b, const DeviceHandle& h) { return b.setValue(h, setting, value); });
}

KytResult KytDeviceController::getRange(KytDeviceSetting setting, KytDeviceControlRange& range) {
    if (!validSetting(setting))
        return KYT_ERR_INVALID_ARGUMENT;
    return d->call([&](Backend& b, const DeviceHandle& h) { return b.getRange(h, setting, range); });
}

KytResult KytDeviceController::getControlMode(KytDeviceSetting setting, ControlFlag& flag) {
    if (!validSetting(setting))
        return KYT_ERR_INVALID_ARGUMENT;
    return d->call([&](Backend& b, const DeviceHandle& h) { return b.getMode(h, setting, flag); });
}

KytResult KytDeviceController::setControlMode(KytDeviceSetting setting, ControlFlag flag) {
    // Only AUTO and MANUAL reach the backend; any other flag value is rejected here.
    if (!validSetting(setting) || (flag != CONTROL_FLAG_AUTO && flag != CONTROL_FLAG_MANUAL))
        return KYT_ERR_INVALID_ARGUMENT;
    return d->call([&](Backend& b, const DeviceHandle& h) { return b.setMode(h, setting, flag); });
}

KytResult KytDeviceController::isSupported(KytDeviceSetting setting, bool& supported) {
    if (!validSetting(setting))
        return KYT_ERR_INVALID_ARGUMENT;
    return d->call([&](Backend& b, const DeviceHandle& h) { return b.isSupported(h, setting, supported); });
}

// This controller opens the device with the extended flag and maps each feature getter and setter
// onto one integer ExtFeature slot in the backend.
struct KytKYTDeviceController::Impl : Session {
    using Session::Session;

    // The backend reads an int, and any nonzero value becomes true. On failure, out is left
    // untouched.
    KytResult getBool(ExtFeature f, bool& out) {
        return call([&](Backend& b, const DeviceHandle& h) {
            int v = 0;
            const KytResult r = b.getExt(h, f, v);
            if (r == KYT_SUCCESS)
                out = v != 0;
            return r;
        });
    }
    KytResult getInt(ExtFeature f, int& out) {
        // out is passed straight to the backend, so whether it changes on failure is up to the
        // backend.
        return call([&](Backend& b, const DeviceHandle& h) { return b.getExt(h, f, out); });
    }
    // Bool setters reach this through an implicit conversion, so true is sent as 1 and false as 0.
    KytResult set(ExtFeature f, int v) {
        return call([&](Backend& b, const DeviceHandle& h) { return b.setExt(h, f, v); });
    }
};

KytKYTDeviceController::KytKYTDeviceController(const KytVideoSourceDevice& device)
    : d(std::make_unique<Impl>(device.mId, true)) {}

KytKYTDeviceController::~KytKYTDeviceController() = default;

KytResult KytKYTDeviceController::open() { return d->open(); }
KytResult KytKYTDeviceController::close() { return d->close(); }

// No argument to check, so this goes directly through call() with its open and restart checks.
KytResult KytKYTDeviceController::factoryReset() {
    return d->call([&](Backend& b, const DeviceHandle& h) { return b.factoryReset(h); });
}

KytResult KytKYTDeviceController::getAPVersion(std::string& version) {
    return d->call([&](Backend& b, const DeviceHandle& h) { return b.firmwareVersion(h, version); });
}

KytResult KytKYTDeviceController::getHDRMode(bool& e) { return d->getBool(ExtFeature::Hdr, e); }
KytResult KytKYTDeviceController::setHDRMode(bool e) { return d->set(ExtFeature::Hdr, e); }
KytResult KytKYTDeviceController::getHorizontalMirrorMode(bool& e) {
    return d->getBool(ExtFeature::HorizontalMirror, e);
}
KytResult KytKYTDeviceController::setHorizontalMirrorMode(bool e) { return d->set(ExtFeature::HorizontalMirror, e); }
KytResult KytKYTDeviceController::getVerticalMirrorMode(bool& e) { return d->getBool(ExtFeature::VerticalMirror, e); }
KytResult KytKYTDeviceController::setVerticalMirrorMode(bool e) { return d->set(ExtFeature::VerticalMirror, e); }
KytResult KytKYTDeviceController::getFaceAutoFocusMode(bool& e) { return d->getBool(ExtFeature::FaceAutoFocus, e); }
KytResult KytKYTDeviceController::setFaceAutoFocusMode(bool e) { return d->set(ExtFeature::FaceAutoFocus, e); }
KytResult KytKYTDeviceController::getActiveNoiseReductionMode(bool& e) {
    return d->getBool(ExtFeature::ActiveNoiseReduction, e);
}
KytResult KytKYTDeviceController::setActiveNoiseReductionMode(bool e) {
    return d->set(ExtFeature::ActiveNoiseReduction, e);
}
KytResult KytKYTDeviceController::getBeamformingMode(bool& e) { return d->getBool(ExtFeature::Beamforming, e); }
KytResult KytKYTDeviceController::setBeamformingMode(bool e) { return d->set(ExtFeature::Beamforming, e); }
// The level is forwarded unchecked; any range limit is enforced by the backend.
KytResult KytKYTDeviceController::getAINRLevel(int& level) { return d->getInt(ExtFeature::AinrLevel, level); }
KytResult KytKYTDeviceController::setAINRLevel(int level) { return d->set(ExtFeature::AinrLevel, level); }

// Both gains are written by the backend through the captured references in a single call.
KytResult KytKYTDeviceController::getAWBParameters(int& redGain, int& blueGain) {
    return d->call([&](Backend& b, const DeviceHandle& h) { return b.getAwb(h, redGain, blueGain); });
}

KytResult KytKYTDeviceController::setAWBParameters(int redGain, int blueGain) {
    return d->call([&](Backend& b, const DeviceHandle& h) { return b.setAwb(h, redGain, blueGain); });
}

KytResult KytKYTDeviceController::setAutoFramingMode(bool e) { return d->set(ExtFeature::FramingMode, e); }
KytResult KytKYTDeviceController::setAutoFramingOSDMode(bool e) { return d->set(ExtFeature::FramingOsd, e); }
// The sensitivity is forwarded unchecked, like the AINR level.
KytResult KytKYTDeviceController::setAutoFramingSensitivity(int s) { return d->set(ExtFeature::FramingSensitivity, s); }
KytResult KytKYTDeviceController::getAutoFramingStatus(int& status) {
    return d->getInt(ExtFeature::FramingStatus, status);
}
// Any nonzero status is collapsed to 1, so setAutoFramingStatus(5) sends 1. getAutoFramingStatus
// returns the backend's raw int.
KytResult KytKYTDeviceController::setAutoFramingStatus(int status) {
    return d->set(ExtFeature::FramingStatus, status != 0);
}

// The rectangle is passed by reference into the synchronous call, so it is not copied here.
KytResult KytKYTDeviceController::setAutoFramingPosition(const KytRect& rect) {
    return d->call([&](Backend& b, const DeviceHandle& h) { return b.setFramingPosition(h, rect); });
}

KytResult KytKYTDeviceController::getHX402Status(KytHX402Status& status) {
    return d->call([&](Backend& b, const DeviceHandle& h) { return b.status(h, status); });
}

} // namespace KYTSDK::Device
