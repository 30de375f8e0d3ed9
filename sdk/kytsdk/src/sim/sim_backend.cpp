// The simulated backend: virtual cameras from a rig file, driven remotely through the rig socket.
#include "../rig_power.h"
#include "rig_loop.h"
#include "sim_model.h"
#include "sim_preview.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <unistd.h>

namespace KYTSDK::Internal::Sim {

namespace {

// Used by the sine motion in shownRect.
constexpr double kPi = 3.14159265358979323846;

// Reads the /proc/self/exe link, using the returned length because readlink adds no NUL. Returns
// "." when the link cannot be read or holds no slash.
std::string exeDir() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    std::string p(buf, static_cast<size_t>(n));
    const auto slash = p.rfind('/');
    return slash == std::string::npos ? "." : p.substr(0, slash);
}

// Accepts one optional leading '+', which from_chars alone rejects, and requires the whole string
// to be consumed: "+12" gives 12, while "12x", "" and out-of-range values fail.
bool parseInt(const std::string& s, int& out) {
    if (s.empty())
        return false;
    const char* b = s.data();
    const char* e = b + s.size();
    if (*b == '+')
        ++b;
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e;
}

// Only these exact lowercase spellings are accepted, so "On" and "yes" fail.
bool parseBool(const std::string& s, bool& out) {
    if (s == "1" || s == "on" || s == "true") {
        out = true;
        return true;
    }
    if (s == "0" || s == "off" || s == "false") {
        out = false;
        return true;
    }
    return false;
}

QJsonArray rectJson(const KytRect& r) { return QJsonArray{r.x, r.y, r.width, r.height}; }

// Pads to at least four hex digits, so 0x46d shows as "0x046d"; wider values are shown in full,
// not cut.
QString hex4(uint32_t v) { return QStringLiteral("0x%1").arg(v, 4, 16, QLatin1Char('0')); }

// Extended features settable through "set ID NAME VALUE", with their write-count names and,
// for the on/off ones, the field that holds them.
struct ExtName {
    const char* name;
    ExtFeature feature;
    // Null for the numeric features; extFlag returns it, and callers skip the plain on/off path
    // when it is null.
    bool SimExtended::*flag = nullptr;
};
// Serves three lookups: write-count names (extName), the rig "set" command, and the on/off field
// (extFlag). Entries without a flag are handled by explicit cases in getExt and applyExt.
const ExtName kExtNames[] = {
    {"hdr", ExtFeature::Hdr, &SimExtended::hdr},
    {"horizontal_mirror", ExtFeature::HorizontalMirror, &SimExtended::horizontalMirror},
    {"vertical_mirror", ExtFeature::VerticalMirror, &SimExtended::verticalMirror},
    {"face_auto_focus", ExtFeature::FaceAutoFocus, &SimExtended::faceAutoFocus},
    {"active_noise_reduction", ExtFeature::ActiveNoiseReduction, &SimExtended::activeNoiseReduction},
    {"beamforming", ExtFeature::Beamforming, &SimExtended::beamforming},
    {"ainr_level", ExtFeature::AinrLevel},
    {"framing_mode", ExtFeature::FramingMode, &SimExtended::framingMode},
    {"framing_osd", ExtFeature::FramingOsd, &SimExtended::framingOsd},
    {"framing_sensitivity", ExtFeature::FramingSensitivity},
    {"framing_status", ExtFeature::FramingStatus},
};

// A feature missing from the table is counted under "unknown".
const char* extName(ExtFeature f) {
    for (const auto& e : kExtNames)
        if (e.feature == f)
            return e.name;
    return "unknown";
}

// What a standard model's extended controller offers besides its firmware version.
bool standardModelHas(ExtFeature f) { return f == ExtFeature::HorizontalMirror || f == ExtFeature::VerticalMirror; }

// Null for numeric entries and for features not in the table, so the default branches in getExt
// and applyExt leave them alone.
bool SimExtended::*extFlag(ExtFeature f) {
    for (const auto& e : kExtNames)
        if (e.feature == f)
            return e.flag;
    return nullptr;
}

// Destroying the stream shuts its preview down. The backend keeps only weak pointers, so
// refreshPreviews drops the preview once no owner is left.
class SimStream final : public Stream {
public:
    explicit SimStream(std::shared_ptr<SimPreview> p) : m_preview(std::move(p)) {}
    ~SimStream() override { m_preview->shutdown(); }

private:
    std::shared_ptr<SimPreview> m_preview;
};

// SDK calls arrive on caller threads, and rig commands and the preview tick arrive on the RigLoop
// thread. Camera state sits behind m_mutex. Stall waits happen before m_mutex is taken, so a
// stalled camera holds no lock.
class SimBackend final : public Backend {
public:
    ~SimBackend() override { stop(); }

    // The rig file comes from KYTSDK_RIG or demo-rig.json beside the executable. A load failure
    // returns the loader's code before any loop exists. Failing to serve the socket does not fail
    // start; the rig simply has no remote control.
    KytResult start(const HotplugSink& sink) override {
        const char* env = std::getenv("KYTSDK_RIG");
        const std::string path = (env && *env) ? std::string(env) : exeDir() + "/demo-rig.json";
        RigConfig cfg;
        KytResult code = KYT_SUCCESS;
        const std::string problem = loadRig(path, cfg, code);
        if (!problem.empty()) {
            std::fprintf(stderr, "kytsdk: rig file %s: %s\n", path.c_str(), problem.c_str());
            return code;
        }
        {
            std::lock_guard lock(m_mutex);
            m_cameras = std::move(cfg.cameras);
            m_apis = cfg.graphicsApis;
            m_modules = cfg.modules;
            m_sink = sink;
            const auto now = Clock::now();
            for (SimCamera& c : m_cameras) {
                // The framing animation of every camera starts now, from the crop the rig file
                // gave it.
                c.motionStart = now;
                c.motionFrom = c.ext.rect;
            }
        }
        log(LogLevel::Info, "sim backend: rig " + path);
        // Both callbacks capture this. m_loop is the last member, so it is destroyed first, and
        // stop() has joined its thread before the state those callbacks use goes away.
        m_loop = std::make_unique<RigLoop>([this](const std::string& line) { return command(line); },
                                           [this] { return refreshPreviews(); });
        m_loop->start(defaultRigSocketPath());
        return KYT_SUCCESS;
    }

    // Stalled callers are released first so they do not hold up teardown. Stopping the loop joins
    // its thread, so no command or tick runs afterwards. Clearing the sink ends hotplug events.
    // Previews are shut down outside m_previewMutex.
    void stop() override {
        {
            // Calls waiting out a stall return now; the rig is going away.
            std::lock_guard lock(m_stallMutex);
            m_stopping = true;
            m_stallWake.notify_all();
        }
        if (m_loop)
            m_loop->stop(); // kept until destruction: a late startStream may still touch it
        {
            std::lock_guard lock(m_mutex);
            m_sink = nullptr;
        }
        std::vector<std::shared_ptr<SimPreview>> previews;
        {
            std::lock_guard lock(m_previewMutex);
            for (auto& w : m_previews)
                if (auto p = w.lock())
                    previews.push_back(p);
            m_previews.clear();
        }
        for (auto& p : previews)
            p->shutdown();
    }

    std::vector<std::string> modules() override {
        std::lock_guard lock(m_mutex);
        return m_modules;
    }

    std::vector<KytGraphicsAPI> graphicsApis() override {
        std::lock_guard lock(m_mutex);
        return m_apis;
    }

    // Only plugged cameras are listed. The listing ignores sleep and stalls, unlike the per-device
    // calls.
    KytResult listDevices(std::vector<KytVideoSourceDevice>& list) override {
        std::lock_guard lock(m_mutex);
        list.clear();
        for (const SimCamera& c : m_cameras)
            if (c.plugged)
                list.push_back(describe(c));
        return KYT_SUCCESS;
    }

    // The stall wait comes first and holds no lock. After it, an unknown id, an unplugged camera
    // and a sleeping rig all report DEVICE_NOT_FOUND.
    KytResult getDevice(const std::string& id, KytVideoSourceDevice& device) override {
        stallCall(id);
        std::lock_guard lock(m_mutex);
        const SimCamera* c = find(id);
        if (!c || !c->plugged || !answering())
            return KYT_ERR_DEVICE_NOT_FOUND;
        device = describe(*c);
        return KYT_SUCCESS;
    }

    KytResult usbInfo(const std::string& id, KytUSBDeviceInfo& info) override {
        stallCall(id);
        std::lock_guard lock(m_mutex);
        const SimCamera* c = find(id);
        if (!c || !c->plugged || !answering())
            return KYT_ERR_DEVICE_NOT_FOUND;
        info.mVendorId = c->vendorId;
        info.mProductId = c->productId;
        info.mUsbSpeed = c->usbSpeed;
        info.mSerialNumber = c->serial;
        return KYT_SUCCESS;
    }

    KytResult isAvailable(const std::string& id, bool& available) override {
        stallCall(id);
        std::lock_guard lock(m_mutex);
        const SimCamera* c = find(id);
        if (!c || !c->plugged || !answering())
            return KYT_ERR_DEVICE_NOT_FOUND;
        available = !c->busy;
        return KYT_SUCCESS;
    }

    // The handle records the camera's generation. Every later call compares it in present(), so an
    // unplug invalidates the handle even after the camera is plugged back.
    KytResult open(const std::string& id, bool extended, DeviceHandle& handle) override {
        stallCall(id);
        std::lock_guard lock(m_mutex);
        const SimCamera* c = find(id);
        if (!c || !c->plugged || !answering())
            return KYT_ERR_DEVICE_NOT_FOUND;
        if (extended && !c->hasExtended)
            return KYT_ERR_NOT_SUPPORTED;
        handle.id = id;
        handle.generation = c->generation;
        return KYT_SUCCESS;
    }

    KytResult getValue(const DeviceHandle& h, KytDeviceSetting s, int& value) override {
        return withControl(h, s, [&](SimCamera&, SimControl& ctl) {
            value = ctl.value;
            return KYT_SUCCESS;
        });
    }

    // The write is counted before validation, so rejected writes appear in the counts too.
    KytResult setValue(const DeviceHandle& h, KytDeviceSetting s, int value) override {
        return withControl(h, s, [&](SimCamera& c, SimControl&) {
            ++c.writes[controlName(s)];
            return applyControl(c, s, value, nullptr);
        });
    }

    KytResult getRange(const DeviceHandle& h, KytDeviceSetting s, KytDeviceControlRange& range) override {
        return withControl(h, s, [&](SimCamera&, SimControl& ctl) {
            range.mMin = ctl.min;
            range.mMax = ctl.max;
            range.mStep = ctl.step;
            range.mDflt = ctl.dflt;
            range.mControlFlag =
                (ctl.autoCapable ? CONTROL_FLAG_AUTO : 0) | (ctl.manualCapable ? CONTROL_FLAG_MANUAL : 0);
            return KYT_SUCCESS;
        });
    }

    KytResult getMode(const DeviceHandle& h, KytDeviceSetting s, ControlFlag& flag) override {
        return withControl(h, s, [&](SimCamera&, SimControl& ctl) {
            flag = ctl.mode;
            return KYT_SUCCESS;
        });
    }

    // Counted as "<control>.mode". Asking for auto or manual fails when the control lacks that
    // capability.
    KytResult setMode(const DeviceHandle& h, KytDeviceSetting s, ControlFlag flag) override {
        return withControl(h, s, [&](SimCamera& c, SimControl& ctl) {
            ++c.writes[std::string(controlName(s)) + ".mode"];
            if ((flag == CONTROL_FLAG_AUTO && !ctl.autoCapable) || (flag == CONTROL_FLAG_MANUAL && !ctl.manualCapable))
                return KYT_ERR_NOT_SUPPORTED;
            ctl.mode = flag;
            return KYT_SUCCESS;
        });
    }

    // An unsupported control is reported as supported == false, not as an error.
    KytResult isSupported(const DeviceHandle& h, KytDeviceSetting s, bool& supported) override {
        return withCamera(h, [&](SimCamera& c) {
            supported = c.controls[s].supported;
            return KYT_SUCCESS;
        });
    }

    // On a standard extended model only the mirror features answer. FramingStatus reports whether
    // framing is actually running, not the stored flag alone.
    KytResult getExt(const DeviceHandle& h, ExtFeature f, int& value) override {
        return withExtended(h, [&](SimCamera& c) {
            if (c.standardExtended && !standardModelHas(f))
                return KYT_ERR_NOT_SUPPORTED;
            const SimExtended& e = c.ext;
            switch (f) {
            case ExtFeature::AinrLevel:
                value = e.ainrLevel;
                break;
            case ExtFeature::FramingSensitivity:
                value = e.framingSensitivity;
                break;
            case ExtFeature::FramingStatus:
                value = framingActive(c) ? 1 : 0;
                break;
            default: // a plain on/off field
                if (bool SimExtended::*flag = extFlag(f))
                    value = e.*flag;
                break;
            }
            return KYT_SUCCESS;
        });
    }

    // Counted under the feature's table name, even when the model refuses it.
    KytResult setExt(const DeviceHandle& h, ExtFeature f, int value) override {
        return withExtended(h, [&](SimCamera& c) {
            ++c.writes[extName(f)];
            if (c.standardExtended && !standardModelHas(f))
                return KytResult(KYT_ERR_NOT_SUPPORTED);
            return applyExt(c, f, value);
        });
    }

    KytResult getAwb(const DeviceHandle& h, int& red, int& blue) override {
        return withExtended(h, [&](SimCamera& c) {
            if (c.standardExtended)
                return KYT_ERR_NOT_SUPPORTED;
            red = c.ext.awbRed;
            blue = c.ext.awbBlue;
            return KYT_SUCCESS;
        });
    }

    // Each gain must lie in 0..255; either out of range rejects both, leaving the stored pair
    // unchanged.
    KytResult setAwb(const DeviceHandle& h, int red, int blue) override {
        return withExtended(h, [&](SimCamera& c) {
            ++c.writes["awb"];
            if (c.standardExtended)
                return KYT_ERR_NOT_SUPPORTED;
            if (red < 0 || red > 255 || blue < 0 || blue > 255)
                return KYT_ERR_OUT_OF_RANGE;
            c.ext.awbRed = red;
            c.ext.awbBlue = blue;
            return KYT_SUCCESS;
        });
    }

    KytResult firmwareVersion(const DeviceHandle& h, std::string& version) override {
        return withExtended(h, [&](SimCamera& c) {
            version = c.firmware;
            return KYT_SUCCESS;
        });
    }

    // Controls and extended state return to the rig file's values, and motion restarts from the
    // restored crop. Plug state, busy flag, stalls, firmware and write counts are kept.
    KytResult factoryReset(const DeviceHandle& h) override {
        return withExtended(h, [&](SimCamera& c) {
            ++c.writes["factory_reset"];
            c.controls = c.factoryControls;
            c.ext = c.factoryExt;
            c.motionStart = Clock::now();
            c.motionFrom = c.ext.rect;
            return KYT_SUCCESS;
        });
    }

    // The rectangle must lie wholly inside the frame. placeCrop then moves the crop and restarts
    // tracking from it.
    KytResult setFramingPosition(const DeviceHandle& h, const KytRect& rect) override {
        return withExtended(h, [&](SimCamera& c) {
            ++c.writes["framing_position"];
            if (c.standardExtended)
                return KYT_ERR_NOT_SUPPORTED;
            if (!insideFrame(c, rect))
                return KYT_ERR_OUT_OF_RANGE;
            placeCrop(c, rect);
            return KYT_SUCCESS;
        });
    }

    // mCurrentRect is the moving rectangle at this instant. The preview counts as active while the
    // camera is busy or has any capture.
    KytResult status(const DeviceHandle& h, KytHX402Status& st) override {
        return withExtended(h, [&](SimCamera& c) {
            if (c.standardExtended)
                return KYT_ERR_NOT_SUPPORTED;
            st.mLastPausedRect = c.ext.lastPausedRect;
            st.mCurrentRect = shownRect(c, Clock::now());
            st.mAutoFramingOn = c.ext.framingMode;
            st.mAutoFramingStatus = framingActive(c) ? 1 : 0;
            st.mPreviewActive = c.busy || c.captures > 0;
            st.mFrameWidth = c.frameWidth;
            st.mFrameHeight = c.frameHeight;
            return KYT_SUCCESS;
        });
    }

    // Format and resolution must match exactly. Frame rates are compared as fractions by
    // cross-multiplying in 64 bits: 60/2 matches 30/1 (60·1 == 30·2), but 30000/1001 does not
    // (30000·1 ≠ 30·1001). A requested denominator of zero or less never matches. No stall is
    // applied here.
    KytResult checkSource(const KytVideoSourceProperty& p) override {
        std::lock_guard lock(m_mutex);
        const SimCamera* c = find(p.mDevice.mId);
        if (!c || !c->plugged || !answering())
            return KYT_ERR_DEVICE_NOT_FOUND;
        for (const KytVideoCapability& cap : c->capabilities) {
            if (cap.mFormat != p.mFormat || cap.mWidth != p.mResolution.mWidth || cap.mHeight != p.mResolution.mHeight)
                continue;
            for (const KytFrameRate& fr : cap.mFrameRates)
                if (p.mFrameRate.mDenominator > 0 && int64_t(fr.mNumerator) * p.mFrameRate.mDenominator ==
                                                         int64_t(p.mFrameRate.mNumerator) * fr.mDenominator)
                    return KYT_SUCCESS;
        }
        return KYT_ERR_NOT_SUPPORTED;
    }

    // The token is the current generation. An unplug resets captures and changes the generation,
    // so a release with an older token is ignored.
    KytResult acquireCapture(const std::string& id, uint64_t& token) override {
        std::lock_guard lock(m_mutex);
        SimCamera* c = find(id);
        if (!c || !c->plugged || !answering())
            return KYT_ERR_DEVICE_NOT_FOUND;
        ++c->captures;
        token = c->generation;
        return KYT_SUCCESS;
    }

    void releaseCapture(const std::string& id, uint64_t token) override {
        std::lock_guard lock(m_mutex);
        SimCamera* c = find(id);
        if (c && c->generation == token && c->captures > 0)
            --c->captures;
    }

    // The look is copied under m_mutex, and the preview is built outside it. Only a weak pointer
    // is registered. Ticking is then switched on so refreshPreviews keeps the picture current; the
    // tick stops itself once no preview is left.
    KytResult startStream(const StreamRequest& req, std::unique_ptr<Stream>& stream) override {
        PreviewLook look;
        std::string label;
        uint64_t generation = 0;
        {
            std::lock_guard lock(m_mutex);
            SimCamera* c = find(req.deviceId);
            if (!c || !c->plugged || !answering())
                return KYT_ERR_DEVICE_NOT_FOUND;
            if (c->busy)
                return KYT_ERR_DEVICE_BUSY;
            look = lookOf(*c, Clock::now());
            label = c->name;
            generation = c->generation;
        }
        std::shared_ptr<SimPreview> preview;
        const KytResult r = SimPreview::create(req, label, generation, look, preview);
        if (r != KYT_SUCCESS)
            return r;
        {
            std::lock_guard lock(m_previewMutex);
            m_previews.push_back(preview);
        }
        if (m_loop)
            m_loop->setTicking(true);
        stream = std::make_unique<SimStream>(preview);
        return KYT_SUCCESS;
    }

    bool playsSleep() const override { return true; }

private:
    // Lets the free function simRigCommand reach the private command().
    friend std::string Sim::simRigCommand(Backend& simBackend, const std::string& line);

    // ---- state helpers (m_mutex held) ------------------------------------------------------

    // Between "sleep" and the wake-up time of "resume" no camera answers, as on a suspended USB bus.
    bool answering() const { return !m_asleep && Clock::now() >= m_wakeAt; }

    // What a camera that lost power comes back with: every control at its default value and mode,
    // the extended state as the rig file gave it.
    static void loseSettings(SimCamera& c) {
        // Unsupported controls are left as they are.
        for (SimControl& ctl : c.controls) {
            if (!ctl.supported)
                continue;
            ctl.value = ctl.dflt;
            ctl.mode = ctl.dfltMode;
        }
        c.ext = c.factoryExt;
        c.motionStart = Clock::now();
        c.motionFrom = c.ext.rect;
    }

    // Linear search; returns the first camera with that id.
    SimCamera* find(const std::string& id) {
        for (SimCamera& c : m_cameras)
            if (c.id == id)
                return &c;
        return nullptr;
    }

    // Checks run in a fixed order: an unknown id gives NOT_FOUND; unplugged or a stale generation
    // gives DEVICE_REMOVED; a sleeping rig gives NOT_FOUND. So a stale handle during sleep still
    // reports DEVICE_REMOVED.
    KytResult present(const DeviceHandle& h, SimCamera*& c) {
        c = find(h.id);
        if (!c)
            return KYT_ERR_DEVICE_NOT_FOUND;
        if (!c->plugged || c->generation != h.generation)
            return KYT_ERR_DEVICE_REMOVED;
        if (!answering())
            return KYT_ERR_DEVICE_NOT_FOUND;
        return KYT_SUCCESS;
    }

    KytResult presentExtended(const DeviceHandle& h, SimCamera*& c) {
        const KytResult r = present(h, c);
        if (r == KYT_SUCCESS && !c->hasExtended)
            return KYT_ERR_NOT_SUPPORTED;
        return r;
    }

    // Runs `fn(camera)` under the camera lock once the handle resolves to a present camera
    // (with extended controls when `extended`); otherwise returns why it does not.
    template <typename Fn>
    KytResult withCamera(const DeviceHandle& h, Fn&& fn, bool extended = false) {
        // fn runs with m_mutex held, and std::mutex is not recursive, so fn must not call a member
        // that locks m_mutex again.
        stallCall(h.id);
        std::lock_guard lock(m_mutex);
        SimCamera* c = nullptr;
        if (KytResult r = extended ? presentExtended(h, c) : present(h, c); r != KYT_SUCCESS)
            return r;
        return fn(*c);
    }

    template <typename Fn>
    KytResult withExtended(const DeviceHandle& h, Fn&& fn) {
        return withCamera(h, std::forward<Fn>(fn), true);
    }

    // As withCamera, for a standard control the camera supports: runs `fn(camera, control)`.
    template <typename Fn>
    KytResult withControl(const DeviceHandle& h, KytDeviceSetting s, Fn&& fn) {
        return withCamera(h, [&](SimCamera& c) -> KytResult {
            SimControl& ctl = c.controls[s];
            if (!ctl.supported)
                return KYT_ERR_NOT_SUPPORTED;
            return fn(c, ctl);
        });
    }

    // A camera told to stall ("stall ID MS") answers each call about it MS milliseconds late, as a
    // real camera stuck in a slow transfer does. The wait holds no rig lock, so other cameras, the
    // listing and the rig socket stay responsive; "stall ID 0" releases the waiting calls at once.
    void stallCall(const std::string& id) {
        // The delay is read once on entry, which fixes the deadline. Removing the stall, setting
        // it to 0, or stopping ends the wait early; a new nonzero value does not move a deadline
        // already fixed. For example, "stall cam 2000" makes each call wait 2 s unless released.
        std::unique_lock lock(m_stallMutex);
        const auto it = m_stalls.find(id);
        if (it == m_stalls.end() || it->second <= 0 || m_stopping)
            return;
        const auto until = Clock::now() + std::chrono::milliseconds(it->second);
        m_stallWake.wait_until(lock, until, [&] {
            const auto now = m_stalls.find(id);
            return m_stopping || now == m_stalls.end() || now->second <= 0;
        });
    }

    // Reported by "show"; 0 when no stall is set.
    int stallOf(const std::string& id) {
        std::lock_guard lock(m_stallMutex);
        const auto it = m_stalls.find(id);
        return it == m_stalls.end() ? 0 : it->second;
    }

    static KytVideoSourceDevice describe(const SimCamera& c) {
        KytVideoSourceDevice d;
        d.mId = c.id;
        d.mName = c.name;
        d.mPath = c.path;
        d.mCapabilities = c.capabilities;
        return d;
    }

    // For a 1920-wide frame, x = 1900 with width 100 gives 2000 > 1920 and is rejected.
    static bool insideFrame(const SimCamera& c, const KytRect& r) {
        // In 64 bits: x + width must not wrap round to a small number.
        return r.width >= 1 && r.height >= 1 && r.x >= 0 && r.y >= 0 && int64_t(r.x) + r.width <= c.frameWidth &&
               int64_t(r.y) + r.height <= c.frameHeight;
    }

    static bool framingActive(const SimCamera& c) { return c.hasExtended && c.ext.framingMode && c.ext.framingRunning; }

    // The part of the frame shown now: while AI framing runs it follows a simulated person,
    // drifting smoothly from where it was when tracking (re)started.
    static KytRect shownRect(const SimCamera& c, Clock::time_point now) {
        if (!framingActive(c))
            return c.ext.rect;
        // t is seconds since motionStart. The scale swings between 0.56 and 0.68 of the frame with
        // a 23 s period, and the centre sways with 17 s and 11 s periods.
        const double t = std::chrono::duration<double>(now - c.motionStart).count();
        const double W = c.frameWidth, H = c.frameHeight;
        const double scale = 0.62 + 0.06 * std::sin(2 * kPi * t / 23.0);
        const double w = W * scale, h = H * scale;
        const double cx = W / 2 + (W - w) / 2 * 0.7 * std::sin(2 * kPi * t / 17.0);
        const double cy = H / 2 + (H - h) / 2 * 0.5 * std::sin(2 * kPi * t / 11.0 + 0.8);
        double x = cx - w / 2, y = cy - h / 2, rw = w, rh = h;
        // Smoothstep blend from motionFrom over the first 1.5 s: s runs from 0 to 1 with zero
        // slope at both ends, so t = 0 returns motionFrom exactly, and t = 0.75 gives s = 0.5,
        // halfway between the two.
        if (t < 1.5) {
            const double k = t / 1.5;
            const double s = k * k * (3 - 2 * k);
            const KytRect& f = c.motionFrom;
            x = f.x + (x - f.x) * s;
            y = f.y + (y - f.y) * s;
            rw = f.width + (rw - f.width) * s;
            rh = f.height + (rh - f.height) * s;
        }
        KytRect r;
        // Size is clamped first, so the position clamp always has a non-negative upper bound.
        r.width = std::clamp(static_cast<int>(std::lround(rw)), 1, c.frameWidth);
        r.height = std::clamp(static_cast<int>(std::lround(rh)), 1, c.frameHeight);
        r.x = std::clamp(static_cast<int>(std::lround(x)), 0, c.frameWidth - r.width);
        r.y = std::clamp(static_cast<int>(std::lround(y)), 0, c.frameHeight - r.height);
        return r;
    }

    // Sets the crop; while AI framing runs, tracking continues from there.
    static void placeCrop(SimCamera& c, const KytRect& r) {
        c.ext.rect = r;
        c.motionFrom = r;
        c.motionStart = Clock::now();
    }

    // Pausing freezes the crop where the motion currently is, and records it as lastPausedRect
    // only while framing mode is on. Resuming restarts the motion from that frozen crop.
    static void setRunning(SimCamera& c, bool run) {
        if (c.ext.framingRunning == run)
            return;
        const auto now = Clock::now();
        if (!run) {
            // Taken before framingRunning is cleared, because shownRect stops moving once framing
            // is inactive.
            const KytRect r = shownRect(c, now);
            c.ext.framingRunning = false;
            c.ext.rect = r;
            if (c.ext.framingMode)
                c.ext.lastPausedRect = r;
        } else {
            c.ext.framingRunning = true;
            c.motionFrom = c.ext.rect;
            c.motionStart = now;
        }
    }

    // Switching off freezes the current moving crop without touching lastPausedRect. Switching on
    // restarts the motion from the stored crop.
    static void setFramingMode(SimCamera& c, bool on) {
        if (c.ext.framingMode == on)
            return;
        const auto now = Clock::now();
        if (!on) {
            // Taken before the mode flag is cleared, for the same reason as in setRunning.
            c.ext.rect = shownRect(c, now);
            c.ext.framingMode = false;
        } else {
            c.ext.framingMode = true;
            c.motionFrom = c.ext.rect;
            c.motionStart = now;
        }
    }

    // Digital zoom, pan and tilt crop the frame while AI framing does not.
    static void applyPtz(SimCamera& c) {
        // While framing runs, zoom, pan and tilt keep their values but leave the crop alone.
        if (framingActive(c))
            return;
        const SimControl& zoom = c.controls[DEVICE_SETTING_ZOOM];
        const SimControl& pan = c.controls[DEVICE_SETTING_PAN];
        const SimControl& tilt = c.controls[DEVICE_SETTING_TILT];
        // Zoom is value/100 with a floor of 1.0: 200 gives z = 2, a 960x540 crop of a 1920x1080
        // frame. Values from 1 to 99 act as 100, and 0 or an unsupported zoom shows the full
        // frame.
        const double z = zoom.supported && zoom.value > 0 ? std::max(100, zoom.value) / 100.0 : 1.0;
        const double W = c.frameWidth, H = c.frameHeight;
        const double w = W / z, h = H / z;
        // Maps the control's range onto -1..1 around its midpoint: for range -100..100, a value of
        // 50 gives 0.5.
        auto offset = [](const SimControl& ctl) {
            if (!ctl.supported || ctl.max == ctl.min)
                return 0.0;
            const double mid = (ctl.max + ctl.min) / 2.0;
            return std::clamp((ctl.value - mid) / ((ctl.max - ctl.min) / 2.0), -1.0, 1.0);
        };
        // With z = 2 and pan at 0.5 on 1920 wide: cx = 960 + 0.5·480 = 1200, so x = 720.
        const double cx = W / 2 + offset(pan) * (W - w) / 2;
        const double cy = H / 2 - offset(tilt) * (H - h) / 2; // tilt up moves the view up
        KytRect r;
        r.width = std::max(1, static_cast<int>(std::lround(w)));
        r.height = std::max(1, static_cast<int>(std::lround(h)));
        r.x = std::clamp(static_cast<int>(std::lround(cx - w / 2)), 0, c.frameWidth - r.width);
        r.y = std::clamp(static_cast<int>(std::lround(cy - h / 2)), 0, c.frameHeight - r.height);
        c.ext.rect = r;
    }

    // Writes a standard control value; `why` receives a reason on failure.
    static KytResult applyControl(SimCamera& c, int s, int value, std::string* why) {
        SimControl& ctl = c.controls[s];
        if (!ctl.supported) {
            if (why)
                *why = c.id + " has no control " + controlName(s);
            return KYT_ERR_NOT_SUPPORTED;
        }
        if (value < ctl.min || value > ctl.max || (int64_t(value) - ctl.min) % ctl.step != 0) {
            if (why)
                *why = std::string(controlName(s)) + ": " + std::to_string(value) + " is outside " +
                       std::to_string(ctl.min) + ".." + std::to_string(ctl.max) + " step " + std::to_string(ctl.step);
            return KYT_ERR_OUT_OF_RANGE;
        }
        ctl.value = value;
        if (s == DEVICE_SETTING_ZOOM || s == DEVICE_SETTING_PAN || s == DEVICE_SETTING_TILT)
            applyPtz(c);
        return KYT_SUCCESS;
    }

    // Validation differs by feature: AinrLevel allows 0..10, FramingSensitivity 1..10, and table
    // flags 0 or 1. FramingStatus takes any value, non-zero meaning run. A feature with neither a
    // case nor a flag succeeds without change.
    static KytResult applyExt(SimCamera& c, ExtFeature f, int value, std::string* why = nullptr) {
        auto needBool = [&]() {
            if (value == 0 || value == 1)
                return true;
            if (why)
                *why = std::string(extName(f)) + ": " + std::to_string(value) + " is not 0 or 1";
            return false;
        };
        auto needRange = [&](int lo, int hi) {
            if (value >= lo && value <= hi)
                return true;
            if (why)
                *why = std::string(extName(f)) + ": " + std::to_string(value) + " is outside " + std::to_string(lo) +
                       ".." + std::to_string(hi);
            return false;
        };
        SimExtended& e = c.ext;
        switch (f) {
        case ExtFeature::AinrLevel:
            if (!needRange(0, 10))
                return KYT_ERR_OUT_OF_RANGE;
            e.ainrLevel = value;
            break;
        case ExtFeature::FramingMode:
            if (!needBool())
                return KYT_ERR_OUT_OF_RANGE;
            setFramingMode(c, value != 0);
            break;
        case ExtFeature::FramingSensitivity:
            if (!needRange(1, 10))
                return KYT_ERR_OUT_OF_RANGE;
            e.framingSensitivity = value;
            break;
        case ExtFeature::FramingStatus:
            setRunning(c, value != 0);
            break;
        default: // a plain on/off field
            if (bool SimExtended::*flag = extFlag(f)) {
                if (!needBool())
                    return KYT_ERR_OUT_OF_RANGE;
                e.*flag = value;
            }
            break;
        }
        return KYT_SUCCESS;
    }

    // rel gives the offset from the default as a fraction of the range: with range 0..255, default
    // 128 and value 192, rel = 64/255 ≈ 0.25, so contrast at that setting would be about 1.5.
    static PreviewLook lookOf(const SimCamera& c, Clock::time_point now) {
        PreviewLook l;
        l.present = c.plugged;
        l.crop = shownRect(c, now);
        l.frameWidth = c.frameWidth;
        l.frameHeight = c.frameHeight;
        l.mirror = c.hasExtended && c.ext.horizontalMirror;
        l.flip = c.hasExtended && c.ext.verticalMirror;
        auto rel = [&](int s) { // position relative to the default, -1..1 over the range
            const SimControl& ctl = c.controls[s];
            if (!ctl.supported || ctl.max == ctl.min)
                return 0.0;
            return double(ctl.value - ctl.dflt) / (ctl.max - ctl.min);
        };
        l.brightness = rel(DEVICE_SETTING_BRIGHTNESS);
        l.contrast = 1.0 + 2.0 * rel(DEVICE_SETTING_CONTRAST);
        l.saturation = 1.0 + 2.0 * rel(DEVICE_SETTING_SATURATION);
        l.hue = 2.0 * rel(DEVICE_SETTING_HUE);
        return l;
    }

    // Runs with m_mutex held, so the sink is called under the camera lock. After stop() clears
    // m_sink, nothing is posted.
    void post(KytDeviceEvent event, const std::string& id) {
        if (m_sink)
            m_sink(event, id);
    }

    // Bumping the generation makes existing handles and capture tokens stale; the capture count
    // restarts at 0.
    void unplugLocked(SimCamera& c) {
        c.plugged = false;
        ++c.generation;
        c.captures = 0;
        post(KYT_DEVICE_EVENT_REMOVAL, c.id);
    }

    // The generation is not bumped again here; the bump at unplug already retired the old handles.
    void plugLocked(SimCamera& c) {
        c.plugged = true;
        post(KYT_DEVICE_EVENT_ARRIVAL, c.id);
    }

    // ---- preview refresh (rig loop thread) -------------------------------------------------

    bool refreshPreviews() {
        // The tick callback on the loop thread. Expired previews are pruned; with none left it
        // returns false, and the loop stops ticking. Looks are computed under m_mutex, and refresh
        // runs outside both locks. A preview shows as absent when its camera is missing,
        // unplugged, replaced (generation differs) or asleep.
        std::vector<std::shared_ptr<SimPreview>> previews;
        {
            std::lock_guard lock(m_previewMutex);
            std::erase_if(m_previews, [](const std::weak_ptr<SimPreview>& w) { return w.expired(); });
            for (auto& w : m_previews)
                if (auto p = w.lock())
                    previews.push_back(std::move(p));
        }
        if (previews.empty())
            return false;
        std::vector<PreviewLook> looks;
        {
            std::lock_guard lock(m_mutex);
            const auto now = Clock::now();
            for (const auto& p : previews) {
                const SimCamera* c = find(p->deviceId());
                PreviewLook l;
                if (c)
                    l = lookOf(*c, now);
                l.present = c && c->plugged && c->generation == p->generation() && answering();
                looks.push_back(l);
            }
        }
        bool any = false;
        for (size_t i = 0; i < previews.size(); ++i)
            any = previews[i]->refresh(looks[i]) || any;
        return any;
    }

    // ---- rig commands (rig loop thread) ----------------------------------------------------

    QJsonObject showJson(const SimCamera& c) {
        // Called with m_mutex held. stallOf then takes m_stallMutex, which matches the lock order
        // of m_mutex before m_stallMutex.
        QJsonObject o;
        o["id"] = QString::fromStdString(c.id);
        o["name"] = QString::fromStdString(c.name);
        o["path"] = QString::fromStdString(c.path);
        o["vendorId"] = hex4(c.vendorId);
        o["productId"] = hex4(c.productId);
        o["serialNumber"] = QString::fromStdString(c.serial);
        o["usbSpeed"] = static_cast<int>(c.usbSpeed);
        o["firmware"] = QString::fromStdString(c.firmware);
        o["plugged"] = c.plugged;
        o["busy"] = c.busy;
        o["flashing"] = c.flashing;
        o["stallMs"] = stallOf(c.id);
        o["flashes"] = c.flashes;
        o["streaming"] = c.captures > 0;
        o["frame"] = QJsonArray{c.frameWidth, c.frameHeight};
        QJsonArray caps;
        for (const KytVideoCapability& cap : c.capabilities) {
            QJsonArray fps;
            // A rate with denominator 1 is written as a number, and any other as a string: 30/1
            // becomes 30, 30000/1001 becomes "30000/1001".
            for (const KytFrameRate& f : cap.mFrameRates)
                fps.append(f.mDenominator == 1
                               ? QJsonValue(f.mNumerator)
                               : QJsonValue(QStringLiteral("%1/%2").arg(f.mNumerator).arg(f.mDenominator)));
            caps.append(QJsonObject{{"format", QString::fromLatin1(formatName(cap.mFormat))},
                                    {"width", cap.mWidth},
                                    {"height", cap.mHeight},
                                    {"fps", fps}});
        }
        o["capabilities"] = caps;
        QJsonObject controls;
        for (int s = 0; s < DEVICE_SETTING_COUNT; ++s) {
            const SimControl& ctl = c.controls[s];
            if (!ctl.supported) {
                controls[controlName(s)] = QJsonObject{{"supported", false}};
                continue;
            }
            QJsonArray modes;
            if (ctl.autoCapable)
                modes.append("auto");
            if (ctl.manualCapable)
                modes.append("manual");
            controls[controlName(s)] =
                QJsonObject{{"min", ctl.min},     {"max", ctl.max},
                            {"step", ctl.step},   {"default", ctl.dflt},
                            {"value", ctl.value}, {"mode", ctl.mode == CONTROL_FLAG_AUTO ? "auto" : "manual"},
                            {"modes", modes}};
        }
        o["controls"] = controls;
        if (c.hasExtended) {
            const SimExtended& e = c.ext;
            o["extended"] = QJsonObject{{"hdr", e.hdr},
                                        {"horizontalMirror", e.horizontalMirror},
                                        {"verticalMirror", e.verticalMirror},
                                        {"faceAutoFocus", e.faceAutoFocus},
                                        {"activeNoiseReduction", e.activeNoiseReduction},
                                        {"beamforming", e.beamforming},
                                        {"ainrLevel", e.ainrLevel},
                                        {"awb", QJsonArray{e.awbRed, e.awbBlue}},
                                        {"framing", QJsonObject{{"mode", e.framingMode},
                                                                {"running", framingActive(c)},
                                                                {"osd", e.framingOsd},
                                                                {"sensitivity", e.framingSensitivity},
                                                                {"rect", rectJson(shownRect(c, Clock::now()))},
                                                                {"lastPausedRect", rectJson(e.lastPausedRect)}}},
                                        {"model", c.standardExtended ? "standard" : "hx402"}};
        } else {
            o["extended"] = QJsonValue::Null;
        }
        QJsonObject writes;
        for (const auto& [name, n] : c.writes)
            writes[QString::fromStdString(name)] = static_cast<qint64>(n);
        o["writes"] = writes;
        return o;
    }

    static std::string json(const QJsonObject& o) {
        return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
    }

    // Splits the line on whitespace. help, sleep and resume are handled before m_mutex is taken.
    // Every other command then runs entirely under m_mutex, so it is atomic with respect to SDK
    // calls.
    std::string command(const std::string& line) {
        std::vector<std::string> a;
        {
            std::istringstream in(line);
            std::string w;
            while (in >> w)
                a.push_back(w);
        }
        if (a.empty())
            return "error empty command (try help)";
        const std::string& cmd = a[0];
        const size_t n = a.size();

        if (cmd == "help" && n == 1)
            return "ok commands: list | show ID | plug ID | unplug ID | busy ID on|off | gesture ID run|pause | "
                   "crop ID X Y W H | flash ID VERSION [SECONDS] | set ID CONTROL VALUE | stall ID MS | "
                   "sleep | resume [MS]";
        // Must come before m_mutex is locked, because powerCommand takes m_powerMutex first and
        // calls listeners without the camera lock.
        if (cmd == "sleep" || cmd == "resume")
            return powerCommand(a);

        std::lock_guard lock(m_mutex);
        if (cmd == "list") {
            if (n != 1)
                return "error usage: list";
            QJsonArray arr;
            for (const SimCamera& c : m_cameras)
                arr.append(QJsonObject{{"id", QString::fromStdString(c.id)},
                                       {"name", QString::fromStdString(c.name)},
                                       {"plugged", c.plugged}});
            return "ok " + QJsonDocument(arr).toJson(QJsonDocument::Compact).toStdString();
        }

        struct Usage {
            const char* cmd;
            size_t minArgs, maxArgs;
            const char* text;
        };
        // Argument counts include the command word itself, so "flash" accepts 3 or 4 words.
        static const Usage usages[] = {
            {"show", 2, 2, "show ID"},
            {"plug", 2, 2, "plug ID"},
            {"unplug", 2, 2, "unplug ID"},
            {"busy", 3, 3, "busy ID on|off"},
            {"gesture", 3, 3, "gesture ID run|pause"},
            {"crop", 6, 6, "crop ID X Y W H"},
            {"flash", 3, 4, "flash ID VERSION [SECONDS]"},
            {"set", 4, 4, "set ID CONTROL VALUE"},
            {"stall", 3, 3, "stall ID MS"},
        };
        const Usage* usage = nullptr;
        for (const Usage& u : usages)
            if (cmd == u.cmd)
                usage = &u;
        if (!usage)
            return "error unknown command \"" + cmd + "\" (try help)";
        if (n < usage->minArgs || n > usage->maxArgs)
            return std::string("error usage: ") + usage->text;
        // The lookup ignores plug state, so commands also reach unplugged cameras.
        SimCamera* c = find(a[1]);
        if (!c)
            return "error unknown camera \"" + a[1] + "\"";

        if (cmd == "show")
            return "ok " + json(showJson(*c));

        if (cmd == "plug" || cmd == "unplug") {
            // Refused during a flash, because the scheduled task plugs the camera back by itself.
            if (c->flashing)
                return "error " + c->id + " is being flashed; it returns by itself";
            const bool plug = cmd == "plug";
            // Repeating the current state is a success and posts no event.
            if (c->plugged == plug)
                return "ok " + c->id + " was already " + (plug ? "plugged" : "unplugged");
            plug ? plugLocked(*c) : unplugLocked(*c);
            return "ok " + c->id + (plug ? " plugged" : " unplugged");
        }

        if (cmd == "busy") {
            bool on;
            if (a[2] != "on" && a[2] != "off")
                return std::string("error usage: ") + usage->text;
            on = a[2] == "on";
            c->busy = on;
            return "ok " + c->id + " busy " + a[2];
        }

        if (cmd == "gesture") {
            if (a[2] != "run" && a[2] != "pause")
                return std::string("error usage: ") + usage->text;
            if (!c->hasExtended || c->standardExtended)
                return "error " + c->id + " has no AI framing";
            if (!c->ext.framingMode)
                return "error " + c->id + " ignores gestures: AI framing is off";
            if (c->ext.hdr)
                return "error " + c->id + " ignores gestures: gesture detection is off while HDR is on";
            // The earlier checks mean pause and run only take effect while framing mode is on and
            // HDR is off.
            setRunning(*c, a[2] == "run");
            return "ok " + c->id + " AI framing " + (a[2] == "run" ? "running" : "paused");
        }

        if (cmd == "crop") {
            KytRect r;
            if (!parseInt(a[2], r.x) || !parseInt(a[3], r.y) || !parseInt(a[4], r.width) || !parseInt(a[5], r.height))
                return std::string("error usage: ") + usage->text + " (whole numbers)";
            if (!insideFrame(*c, r))
                return "error crop must lie inside the " + std::to_string(c->frameWidth) + "x" +
                       std::to_string(c->frameHeight) + " frame";
            placeCrop(*c, r);
            return "ok " + c->id + " crop " + a[2] + " " + a[3] + " " + a[4] + " " + a[5];
        }

        if (cmd == "stall") {
            int ms = 0;
            // Zero removes the stall. The notify makes waiting calls re-check, so 0 releases them
            // at once, while a new nonzero value leaves their deadlines as they were.
            if (!parseInt(a[2], ms) || ms < 0 || ms > kMaxStallMs)
                return "error MS must be a whole number from 0 to " + std::to_string(kMaxStallMs);
            {
                std::lock_guard stallLock(m_stallMutex);
                if (ms == 0)
                    m_stalls.erase(c->id);
                else
                    m_stalls[c->id] = ms;
                m_stallWake.notify_all();
            }
            return "ok " + c->id + (ms == 0 ? std::string(" answers at once") : " answers " + a[2] + " ms late");
        }

        // Unplugs now, which bumps the generation and posts a removal, then schedules the replug
        // with the new firmware on the loop after SECONDS (8 by default). "2.5" gives 2500 ms.
        if (cmd == "flash") {
            const std::string& version = a[2];
            if (version.size() > 32 || version.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz"
                                                                 "ABCDEFGHIJKLMNOPQRSTUVWXYZ.-_") != std::string::npos)
                return "error version must be up to 32 letters, digits, dots, dashes or underscores";
            double seconds = 8.0;
            if (n == 4) {
                char* end = nullptr;
                seconds = std::strtod(a[3].c_str(), &end);
                // The negated range test also rejects NaN, since every comparison with NaN is
                // false.
                if (!end || *end != '\0' || !(seconds >= 0.0 && seconds <= 3600.0))
                    return "error SECONDS must be a number from 0 to 3600";
            }
            if (c->flashing)
                return "error " + c->id + " is already being flashed";
            if (!c->plugged)
                return "error " + c->id + " is unplugged";
            c->flashing = true;
            ++c->flashes;
            unplugLocked(*c);
            const std::string id = c->id;
            m_loop->schedule(Clock::now() + std::chrono::milliseconds(static_cast<long long>(seconds * 1000)),
                             [this, id, version] {
                                 // The loop runs tasks without any lock, so the task takes m_mutex
                                 // itself and looks the camera up again by id.
                                 std::lock_guard lock(m_mutex);
                                 if (SimCamera* cam = find(id)) {
                                     cam->firmware = version;
                                     cam->flashing = false;
                                     plugLocked(*cam);
                                 }
                             });
            std::ostringstream msg;
            msg << "ok " << id << " flashing " << version << ", back in " << seconds << " s";
            return msg.str();
        }

        // set ID CONTROL VALUE: another program changes a control (not counted as an SDK write)
        const std::string& name = a[2];
        // Standard control names are tried first, then the extended table. Changes made here
        // bypass the write counters.
        const int s = controlFromName(name);
        if (s >= 0) {
            int v;
            if (!parseInt(a[3], v))
                return "error VALUE must be a whole number";
            std::string why;
            if (applyControl(*c, s, v, &why) != KYT_SUCCESS)
                return "error " + why;
            return "ok " + c->id + " " + controlName(s) + " " + a[3];
        }
        for (const ExtName& e : kExtNames) {
            if (name != e.name)
                continue;
            if (!c->hasExtended || (c->standardExtended && !standardModelHas(e.feature)))
                return "error " + c->id + " has no extended control " + name;
            int v;
            bool b;
            // on/off words map to 1/0 first, so "set cam hdr on" stores 1; other values must be
            // whole numbers.
            if (parseBool(a[3], b))
                v = b;
            else if (!parseInt(a[3], v))
                return "error VALUE must be a whole number or on/off";
            std::string why;
            if (applyExt(*c, e.feature, v, &why) != KYT_SUCCESS)
                return "error " + why;
            return "ok " + c->id + " " + name + " " + std::to_string(v);
        }
        return "error unknown control \"" + name + "\"";
    }

    // "sleep": the listeners hear it first (a program stops its preview), then every camera stops
    // answering and loses its settings. "resume [MS]": the listeners hear it at once, the cameras
    // answer MS milliseconds later (default 0), as cameras that take a while to come back after
    // the USB bus woke up. The listeners are called without the camera lock.
    std::string powerCommand(const std::vector<std::string>& a) {
        // m_powerMutex serialises sleep and resume. The state check under m_mutex is released
        // before deliverRigPower, so listeners can call into the backend. Sleep notifies listeners
        // before the state changes; resume changes the state before notifying them.
        const bool sleep = a[0] == "sleep";
        int ms = 0;
        // sleep takes no argument, and resume takes at most one.
        if (sleep ? a.size() != 1 : a.size() > 2)
            return sleep ? "error usage: sleep" : "error usage: resume [MS]";
        if (!sleep && a.size() == 2 && (!parseInt(a[1], ms) || ms < 0 || ms > kMaxWakeMs))
            return "error MS must be a whole number from 0 to " + std::to_string(kMaxWakeMs);
        std::lock_guard order(m_powerMutex);
        {
            std::lock_guard lock(m_mutex);
            if (m_asleep == sleep)
                return sleep ? "error the rig is asleep already" : "error the rig is not asleep";
        }
        if (sleep) {
            deliverRigPower(true);
            std::lock_guard lock(m_mutex);
            m_asleep = true;
            for (SimCamera& c : m_cameras)
                loseSettings(c);
            return "ok asleep: the cameras lost their settings and answer no call";
        }
        {
            std::lock_guard lock(m_mutex);
            m_asleep = false;
            // answering() stays false until this instant: "resume 500" keeps cameras silent for
            // half a second after the listeners are told.
            m_wakeAt = Clock::now() + std::chrono::milliseconds(ms);
        }
        deliverRigPower(false);
        return "ok awake: the cameras answer " + (ms == 0 ? std::string("at once") : "in " + a[1] + " ms");
    }

    static constexpr int kMaxWakeMs = 60 * 1000;
    std::mutex m_powerMutex; // one sleep or resume at a time; taken before m_mutex
    bool m_asleep = false;   // guarded by m_mutex, as is the one below
    Clock::time_point m_wakeAt{};

    std::mutex m_mutex; // camera state
    std::vector<SimCamera> m_cameras;
    std::vector<KytGraphicsAPI> m_apis;
    std::vector<std::string> m_modules;
    HotplugSink m_sink;

    std::mutex m_previewMutex;
    std::vector<std::weak_ptr<SimPreview>> m_previews;

    // An upper limit of one hour per stalled call.
    static constexpr int kMaxStallMs = 3600 * 1000;
    std::mutex m_stallMutex; // guards the three below; taken after m_mutex, never before it
    std::condition_variable m_stallWake;
    std::map<std::string, int> m_stalls; // camera id -> delay of each of its calls, in ms
    // Set by stop() under m_stallMutex, so stall waits see it inside their wait predicate.
    bool m_stopping = false;

    // Declared last, so it is destroyed first, before the state its callbacks use.
    std::unique_ptr<RigLoop> m_loop;
};

} // namespace

std::unique_ptr<Backend> createSimBackend() { return std::make_unique<SimBackend>(); }

// The cast is unchecked: the argument must be a backend made by createSimBackend.
std::string simRigCommand(Backend& simBackend, const std::string& line) {
    return static_cast<SimBackend&>(simBackend).command(line);
}

} // namespace KYTSDK::Internal::Sim

namespace KYTSDK::Internal {

// Any other name gives a null pointer.
std::unique_ptr<Backend> createBackend(const std::string& name) {
    if (name == "sim")
        return Sim::createSimBackend();
    return nullptr;
}

} // namespace KYTSDK::Internal
