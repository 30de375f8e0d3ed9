// Real cameras on Linux. A camera is a USB device with at least one V4L2 video-capture node; its
// controls are read and written through its first capture node, which the backend keeps open for
// as long as the camera is attached, subscribed to V4L2 control events, so that changes made by
// other programs are reported. udev tells arrivals and removals. Every system call goes through
// the Io seam (v4l2_io.h).
#include "v4l2_backend.h"
#include "v4l2_io.h"

#include <linux/videodev2.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <numeric>
#include <poll.h>
#include <set>
#include <sys/eventfd.h>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace KYTSDK::Internal::V4l2 {

namespace {

// ---- the standard controls and their V4L2 counterparts ---------------------------------------

struct Mapping {
    KytDeviceSetting setting;
    uint32_t cid;      // the value
    uint32_t autoCid;  // its automatic mode, 0 when the setting has none
};

// Indexed by setting: kMappings[s] is used for setting s elsewhere, so the rows must stay in the
// enum's order.
const Mapping kMappings[DEVICE_SETTING_COUNT] = {
    {DEVICE_SETTING_BRIGHTNESS, V4L2_CID_BRIGHTNESS, 0},
    {DEVICE_SETTING_CONTRAST, V4L2_CID_CONTRAST, 0},
    {DEVICE_SETTING_SATURATION, V4L2_CID_SATURATION, 0},
    {DEVICE_SETTING_HUE, V4L2_CID_HUE, V4L2_CID_HUE_AUTO},
    {DEVICE_SETTING_GAMMA, V4L2_CID_GAMMA, 0},
    {DEVICE_SETTING_SHARPNESS, V4L2_CID_SHARPNESS, 0},
    {DEVICE_SETTING_WHITEBALANCE, V4L2_CID_WHITE_BALANCE_TEMPERATURE, V4L2_CID_AUTO_WHITE_BALANCE},
    {DEVICE_SETTING_GAIN, V4L2_CID_GAIN, V4L2_CID_AUTOGAIN},
    {DEVICE_SETTING_POWER_LINE_FREQ, V4L2_CID_POWER_LINE_FREQUENCY, 0},
    {DEVICE_SETTING_BACKLIGHT_COMPENSATION, V4L2_CID_BACKLIGHT_COMPENSATION, 0},
    {DEVICE_SETTING_EXPOSURE, V4L2_CID_EXPOSURE_ABSOLUTE, V4L2_CID_EXPOSURE_AUTO},
    {DEVICE_SETTING_FOCUS, V4L2_CID_FOCUS_ABSOLUTE, V4L2_CID_FOCUS_AUTO},
    {DEVICE_SETTING_AE_PRIORITY, V4L2_CID_EXPOSURE_AUTO_PRIORITY, 0},
    {DEVICE_SETTING_ZOOM, V4L2_CID_ZOOM_ABSOLUTE, 0},
    {DEVICE_SETTING_PAN, V4L2_CID_PAN_ABSOLUTE, 0},
    {DEVICE_SETTING_TILT, V4L2_CID_TILT_ABSOLUTE, 0},
};

// Power-line frequency: V4L2 menu 0 disabled, 1 50 Hz, 2 60 Hz, 3 auto; the SDK has 0 (auto or
// off), 1 and 2, so the camera's "auto" reads as 0.
constexpr int kPowerLineAuto = V4L2_CID_POWER_LINE_FREQUENCY_AUTO;

// Exposure: V4L2 counts 100 µs units, the SDK log2 seconds (-5 = 1/32 s).
int exposureToLog2(int units)
{
    // 100 µs units to whole log2 seconds. For example, 313 units = 0.0313 s gives -5, and 1 unit
    // gives -13. Zero or negative units count as 1.
    return static_cast<int>(std::lround(std::log2(std::max(1, units) / 10000.0)));
}

int exposureFromLog2(int log2Seconds)
{
    // The inverse with rounding: -5 gives 10000/32 = 312.5, rounded to 313 units. The clamp keeps
    // exp2 finite, and the result is capped at INT32_MAX, which 30 already exceeds.
    const double units = 10000.0 * std::exp2(std::clamp(log2Seconds, -30, 30));
    return static_cast<int>(std::min(std::lround(units), long(INT32_MAX)));
}

KytResult fromErrno(int negErrno)
{
    // Takes a negative errno as the Io calls return it; 0 is success and any errno not listed maps
    // to KYT_ERR_INTERNAL.
    switch (-negErrno) {
    case 0: return KYT_SUCCESS;
    case EINVAL:
    case ERANGE: return KYT_ERR_OUT_OF_RANGE;
    case EBUSY: return KYT_ERR_DEVICE_BUSY;
    case EACCES:
    case EPERM: return KYT_ERR_INVALID_STATE;  // e.g. a manual value while the automatic mode rules
    case ENOTTY:
    case ENOSYS: return KYT_ERR_NOT_SUPPORTED;
    case ENODEV:
    case ENXIO:
    case ESHUTDOWN:
    case EPROTO:
    case EIO: return KYT_ERR_DEVICE_REMOVED;
    default: return KYT_ERR_INTERNAL;
    }
}

std::string hexId(uint32_t cid)
{
    // Control ids in log lines, as eight hex digits.
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08x", cid);
    return buf;
}

// ---- untrusted text from the device ----------------------------------------------------------

// At most `max` bytes, no control characters, cut on a UTF-8 character boundary.
std::string cleanText(const std::string& in, size_t max = 127)
{
    // Control bytes and DEL become spaces, the text is cut to `max` bytes, and surrounding spaces
    // are trimmed. All-space text gives "".
    std::string out;
    for (char ch : in) {
        const unsigned char c = static_cast<unsigned char>(ch);
        out.push_back(c < 0x20 || c == 0x7f ? ' ' : ch);
    }
    if (out.size() > max) {
        size_t cut = max;
        // When the cut falls inside a multibyte character, it moves back to that character's lead
        // byte, dropping the whole character. For example, a two-byte character at bytes 126 and
        // 127 with max 127 is cut at 126.
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80)
            --cut;
        out.resize(cut);
    }
    const auto first = out.find_first_not_of(' ');
    const auto last = out.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : out.substr(first, last - first + 1);
}

std::string fixedText(const __u8* bytes, size_t size)
{
    // strnlen bounds the read to `size`, so a fixed-size field without a terminating NUL is still
    // read only within the array.
    return cleanText(std::string(reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), size)));
}

// Accepts 1 to 4 hex digits with no prefix, as in "1a2b" giving 0x1a2b. On failure `out` keeps its
// previous value.
bool parseHex16(const std::string& s, uint32_t& out)
{
    if (s.empty() || s.size() > 4)
        return false;
    uint32_t v = 0;
    for (char c : s) {
        v <<= 4;
        if (c >= '0' && c <= '9')
            v |= uint32_t(c - '0');
        else if (c >= 'a' && c <= 'f')
            v |= uint32_t(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            v |= uint32_t(c - 'A' + 10);
        else
            return false;
    }
    out = v;
    return true;
}

// sysfs "speed" (Mbit/s) to the SDK's numbering.
uint32_t usbSpeed(const std::string& mbps)
{
    // Maps the sysfs speed text, for example "480" to 3. Text not listed gives 0.
    if (mbps == "1.5")
        return 1;
    if (mbps == "12")
        return 2;
    if (mbps == "480")
        return 3;
    if (mbps == "5000")
        return 4;
    if (mbps == "10000" || mbps == "20000")
        return 5;
    return 0;
}

// The bus and port chain ("1-4.2"): the part of the path that tells two identical cameras apart.
std::string portName(const std::string& sysName)
{
    // Keeps the first 64 characters, turning any character other than a digit, '-' or '.' into
    // '_': "1-4.2" stays as it is, "usb1" becomes "___1".
    std::string out;
    for (char c : sysName.substr(0, 64))
        out.push_back((c >= '0' && c <= '9') || c == '-' || c == '.' ? c : '_');
    return out;
}

KytVideoFormat formatOf(uint32_t fourcc)
{
    // Pixel formats without an SDK counterpart give UNKNOWN, and describeModes leaves them out.
    switch (fourcc) {
    case V4L2_PIX_FMT_MJPEG:
    case V4L2_PIX_FMT_JPEG: return KYT_VIDEO_FORMAT_MJPG;
    case V4L2_PIX_FMT_YUYV: return KYT_VIDEO_FORMAT_YUY2;
    case V4L2_PIX_FMT_UYVY: return KYT_VIDEO_FORMAT_UYVY;
    case V4L2_PIX_FMT_YVYU: return KYT_VIDEO_FORMAT_YVYU;
    case V4L2_PIX_FMT_NV12: return KYT_VIDEO_FORMAT_NV12;
    case V4L2_PIX_FMT_NV21: return KYT_VIDEO_FORMAT_NV21;
    case V4L2_PIX_FMT_YUV420: return KYT_VIDEO_FORMAT_I420;
    case V4L2_PIX_FMT_YVU420: return KYT_VIDEO_FORMAT_YV12;
    case V4L2_PIX_FMT_H264: return KYT_VIDEO_FORMAT_H264;
    case V4L2_PIX_FMT_HEVC: return KYT_VIDEO_FORMAT_HEVC;
    case V4L2_PIX_FMT_RGB24: return KYT_VIDEO_FORMAT_RGB24;
    case V4L2_PIX_FMT_BGR32:
    case V4L2_PIX_FMT_ABGR32: return KYT_VIDEO_FORMAT_BGRA;
    case V4L2_PIX_FMT_GREY: return KYT_VIDEO_FORMAT_GRAY8;
    case V4L2_PIX_FMT_P010: return KYT_VIDEO_FORMAT_P010;
    default: return KYT_VIDEO_FORMAT_UNKNOWN;
    }
}

KytFrameRate rateOf(const v4l2_fract& interval)
{
    // A frame interval of n/d seconds is d/n frames per second.
    uint32_t n = interval.denominator, d = interval.numerator;
    // Reduces the fraction. For example, an interval of 2/60 s gives 60/2, which becomes 30/1, and
    // 1001/30000 gives 30000/1001. The denominator is at least 1 and both parts fit in an int.
    const uint32_t g = std::gcd(n, d);
    if (g > 1) {
        n /= g;
        d /= g;
    }
    KytFrameRate r;
    r.mNumerator = static_cast<int>(std::min<uint32_t>(n, INT32_MAX));
    r.mDenominator = static_cast<int>(std::min<uint32_t>(std::max<uint32_t>(d, 1), INT32_MAX));
    return r;
}

bool isCaptureNode(Io& io, int fd, v4l2_capability& cap)
{
    std::memset(&cap, 0, sizeof cap);
    if (io.ioctl(fd, VIDIOC_QUERYCAP, &cap) != 0)
        return false;
    // Uses the node's own capabilities when the driver reports them, since the device-wide field
    // also covers sibling nodes. Streaming I/O is required as well as capture.
    const uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    return (caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING);
}

// ---- one attached camera ---------------------------------------------------------------------

struct Control {
    // Set when VIDIOC_QUERYCTRL found the control enabled with the expected id; every other field
    // is meaningful only then.
    bool present = false;
    v4l2_queryctrl query{};       // as the camera described it at arrival
    bool hasAuto = false;
    // True when the automatic control is the exposure menu; autoOn and autoOff then hold menu
    // values, not 1 and 0.
    bool autoIsExposureMenu = false;
    int autoOn = 1;               // value of the automatic control meaning "automatic"
    int autoOff = 0;              // ... and "manual"
};

struct Camera {
    // Kept so the destructor closes `fd` through the same Io that opened it.
    std::shared_ptr<Io> io;
    std::string id;
    std::string name;
    std::string path;
    std::string node;        // the capture node controls and preview go through
    std::string usbSysPath;  // every node below it belongs to this camera
    KytUSBDeviceInfo usb;
    std::vector<KytVideoCapability> capabilities;
    Control controls[DEVICE_SETTING_COUNT];
    std::map<uint32_t, KytDeviceSetting> byCid;  // V4L2 control -> setting, for events
    // Opened at arrival and held for controls and events; it closes when the last shared_ptr to
    // the Camera goes.
    int fd = -1;
    // Assigned by addCamera from a counter. Handles and capture tokens carry it, so a camera
    // removed and plugged back under the same id rejects old handles.
    uint64_t generation = 0;
    bool eventsBroken = false;  // only touched on the backend's thread

    ~Camera()
    {
        if (fd >= 0)
            io->close(fd);
    }

    KytVideoSourceDevice describe() const
    {
        KytVideoSourceDevice d;
        d.mId = id;
        d.mName = name;
        d.mPath = path;
        d.mCapabilities = capabilities;
        return d;
    }
};

// True when the driver has a menu entry at `index` for the control.
bool queryMenu(Io& io, int fd, uint32_t cid, int index)
{
    v4l2_querymenu m{};
    m.id = cid;
    m.index = static_cast<uint32_t>(index);
    return io.ioctl(fd, VIDIOC_QUERYMENU, &m) == 0;
}

// Queries each mapped control on the camera's open node. A control that is absent, disabled or
// answered under another id stays not present.
void describeControls(Io& io, Camera& cam)
{
    for (const Mapping& m : kMappings) {
        Control& c = cam.controls[m.setting];
        v4l2_queryctrl q{};
        q.id = m.cid;
        if (io.ioctl(cam.fd, VIDIOC_QUERYCTRL, &q) != 0 || (q.flags & V4L2_CTRL_FLAG_DISABLED) || q.id != m.cid)
            continue;
        // A step of 1 at least, so the step checks and rounding in setValue never divide by zero.
        if (q.step <= 0)
            q.step = 1;
        c.present = true;
        c.query = q;
        cam.byCid[m.cid] = m.setting;
        // The automatic mode counts only if its own control exists; for boolean auto controls,
        // autoOn stays 1 and autoOff 0.
        if (m.autoCid == 0)
            continue;
        v4l2_queryctrl a{};
        a.id = m.autoCid;
        if (io.ioctl(cam.fd, VIDIOC_QUERYCTRL, &a) != 0 || (a.flags & V4L2_CTRL_FLAG_DISABLED) || a.id != m.autoCid)
            continue;
        // Prefers aperture priority, then full auto, as the "on" value, and requires manual to
        // exist too. Otherwise the setting gets no automatic mode at all. Example: a menu with
        // manual and aperture priority gives autoOn = V4L2_EXPOSURE_APERTURE_PRIORITY and autoOff
        // = V4L2_EXPOSURE_MANUAL.
        if (m.autoCid == V4L2_CID_EXPOSURE_AUTO) {
            // A menu: the camera offers some of auto, manual, shutter and aperture priority. UVC
            // cameras mostly offer manual and aperture priority (exposure time automatic).
            int on = -1;
            for (int v : {V4L2_EXPOSURE_APERTURE_PRIORITY, V4L2_EXPOSURE_AUTO})
                if (on < 0 && v >= a.minimum && v <= a.maximum && queryMenu(io, cam.fd, m.autoCid, v))
                    on = v;
            const bool manual = V4L2_EXPOSURE_MANUAL >= a.minimum && V4L2_EXPOSURE_MANUAL <= a.maximum
                                && queryMenu(io, cam.fd, m.autoCid, V4L2_EXPOSURE_MANUAL);
            if (on < 0 || !manual)
                continue;
            c.autoIsExposureMenu = true;
            c.autoOn = on;
            c.autoOff = V4L2_EXPOSURE_MANUAL;
        }
        c.hasAuto = true;
        // The automatic control reports as the same setting, so an external mode switch reaches
        // the control sink too.
        cam.byCid[m.autoCid] = m.setting;
    }
}

// Enumerates formats, sizes and frame intervals up to fixed bounds (64, 256, 64), so a driver that
// never ends its lists cannot stall arrival. A size becomes a capability only when it has at least
// one rate.
void describeModes(Io& io, Camera& cam)
{
    for (uint32_t fi = 0; fi < 64; ++fi) {
        v4l2_fmtdesc fmt{};
        fmt.index = fi;
        fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (io.ioctl(cam.fd, VIDIOC_ENUM_FMT, &fmt) != 0)
            break;
        const KytVideoFormat format = formatOf(fmt.pixelformat);
        if (format == KYT_VIDEO_FORMAT_UNKNOWN)
            continue;
        for (uint32_t si = 0; si < 256; ++si) {
            v4l2_frmsizeenum size{};
            size.index = si;
            size.pixel_format = fmt.pixelformat;
            if (io.ioctl(cam.fd, VIDIOC_ENUM_FRAMESIZES, &size) != 0)
                break;
            std::vector<std::pair<uint32_t, uint32_t>> sizes;
            if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
                sizes.emplace_back(size.discrete.width, size.discrete.height);
            } else {
                // Stepwise or continuous: the largest and the smallest size stand for the range.
                sizes.emplace_back(size.stepwise.max_width, size.stepwise.max_height);
                if (size.stepwise.min_width != size.stepwise.max_width)
                    sizes.emplace_back(size.stepwise.min_width, size.stepwise.min_height);
            }
            for (const auto& [w, h] : sizes) {
                // Zero or implausibly large sizes (over 16384) are dropped.
                if (w == 0 || h == 0 || w > 16384 || h > 16384)
                    continue;
                KytVideoCapability cap;
                cap.mFormat = format;
                cap.mWidth = static_cast<int>(w);
                cap.mHeight = static_cast<int>(h);
                for (uint32_t ii = 0; ii < 64; ++ii) {
                    v4l2_frmivalenum iv{};
                    iv.index = ii;
                    iv.pixel_format = fmt.pixelformat;
                    iv.width = w;
                    iv.height = h;
                    if (io.ioctl(cam.fd, VIDIOC_ENUM_FRAMEINTERVALS, &iv) != 0)
                        break;
                    // Discrete intervals are listed one per index; zero fractions are skipped.
                    if (iv.type == V4L2_FRMIVAL_TYPE_DISCRETE) {
                        if (iv.discrete.numerator && iv.discrete.denominator)
                            cap.mFrameRates.push_back(rateOf(iv.discrete));
                    } else {
                        // Stepwise: the fastest and the slowest rate.
                        if (iv.stepwise.min.numerator && iv.stepwise.min.denominator)
                            cap.mFrameRates.push_back(rateOf(iv.stepwise.min));
                        if (iv.stepwise.max.numerator && iv.stepwise.max.denominator)
                            cap.mFrameRates.push_back(rateOf(iv.stepwise.max));
                        // A stepwise answer at index 0 describes the whole range, so enumeration
                        // stops there.
                        break;
                    }
                }
                if (!cap.mFrameRates.empty())
                    cam.capabilities.push_back(std::move(cap));
            }
            // Only discrete sizes have further indexes; a stepwise or continuous answer is the
            // only entry.
            if (size.type != V4L2_FRMSIZE_TYPE_DISCRETE)
                break;
        }
    }
}

// Subscribes to change events for every mapped value and auto control. On the first refusal it
// logs once and stops, leaving earlier subscriptions in place; controls still work, but other
// programs' changes go unreported.
void subscribeEvents(Io& io, Camera& cam)
{
    for (const auto& [cid, setting] : cam.byCid) {
        v4l2_event_subscription sub{};
        sub.type = V4L2_EVENT_CTRL;
        sub.id = cid;
        // No V4L2_EVENT_SUB_FL_ALLOW_FEEDBACK: our own writes through this descriptor are no news.
        if (const int r = io.ioctl(cam.fd, VIDIOC_SUBSCRIBE_EVENT, &sub); r != 0) {
            log(LogLevel::Warning, "v4l2: " + cam.node + " reports no control events (" + std::strerror(-r)
                                       + "); changes by other programs will not show");
            return;
        }
    }
}

// The capture node of the camera that `nodes` belong to: the first by interface and index.
const UdevNode* primaryNode(Io& io, std::vector<const UdevNode*> nodes, int& fd, v4l2_capability& cap)
{
    // Sorts a copy of the caller's list by interface, then index, then node name. For example,
    // interface 0 index 0 comes before interface 0 index 1.
    std::sort(nodes.begin(), nodes.end(), [](const UdevNode* a, const UdevNode* b) {
        return std::tie(a->interfaceNumber, a->index, a->devnode) < std::tie(b->interfaceNumber, b->index, b->devnode);
    });
    for (const UdevNode* n : nodes) {
        // Opened non-blocking; a node that opens but is not a capture node, such as a metadata
        // node, is closed again.
        const int f = io.open(n->devnode, O_RDWR | O_NONBLOCK);
        if (f < 0) {
            log(LogLevel::Warning, "v4l2: cannot open " + n->devnode + ": " + std::strerror(-f)
                                       + (f == -EACCES ? " (is the user in the \"video\" group?)" : ""));
            continue;
        }
        if (isCaptureNode(io, f, cap)) {
            // The caller takes ownership of `fd`, which stays open for the camera's lifetime.
            fd = f;
            return n;
        }
        io.close(f);
    }
    return nullptr;
}

// ---- the backend -----------------------------------------------------------------------------

class V4l2Backend final : public Backend {
public:
    // stop() also tears down previews still held by graphs.
    ~V4l2Backend() override { stop(); }

    void setControlSink(const ControlSink& sink) override
    {
        std::lock_guard lock(m_mutex);
        m_controlSink = sink;
    }

    // Order: wake eventfd, udev monitor, node listing, sink, initial cameras (not announced), then
    // the thread. It succeeds without a monitor, with hotplug then disabled, but fails without the
    // eventfd.
    KytResult start(const HotplugSink& sink) override
    {
        m_io = currentIo();
        m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (m_wakeFd < 0)
            return KYT_ERR_INTERNAL;
        // The monitor starts before the listing, so no camera slips between the two; an arrival
        // that the listing already found is recognised by its USB device and ignored.
        m_monitorFd = m_io->startMonitor();
        if (m_monitorFd < 0)
            log(LogLevel::Warning, "v4l2: no udev monitor; cameras plugged in later will not be seen");
        const std::vector<UdevNode> nodes = m_io->listVideoNodes();
        // A set, so a camera with several nodes is built only once per USB device.
        std::set<std::string> usbDevices;
        for (const UdevNode& n : nodes)
            if (n.usb && !n.usbSysPath.empty())
                usbDevices.insert(n.usbSysPath);
        {
            std::lock_guard lock(m_mutex);
            m_sink = sink;
        }
        for (const std::string& usb : usbDevices)
            if (auto cam = buildCamera(nodes, usb))
                addCamera(cam, false);
        // The thread starts only after the initial cameras are in m_cameras, so its first poll
        // covers them.
        m_thread = std::thread([this] { run(); });
        return KYT_SUCCESS;
    }

    // Wakes the thread through the eventfd and joins it, then stops the monitor and every preview.
    // The cameras are moved out under the lock and destroyed after it, closing their descriptors.
    // A second call skips the join and the eventfd close.
    void stop() override
    {
        if (m_thread.joinable()) {
            // Set before the wake write, so the woken thread sees it and returns.
            m_stopping = true;
            const uint64_t one = 1;
            [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
            m_thread.join();
        }
        if (m_io)
            m_io->stopMonitor();
        m_streams->shutdownAll();
        std::map<std::string, std::shared_ptr<Camera>> cameras;
        {
            std::lock_guard lock(m_mutex);
            m_sink = nullptr;
            m_controlSink = nullptr;
            cameras.swap(m_cameras);
        }
        cameras.clear();  // descriptors close here, outside the lock
        if (m_wakeFd >= 0) {
            ::close(m_wakeFd);
            m_wakeFd = -1;
        }
    }

    std::vector<std::string> modules() override
    {
        return {"VideoCapture", "VideoPreview", "DeviceControl"};
    }

    // The preview renders through GStreamer's own sinks whichever interface the application asks
    // for, so both are offered as the simulated rig does.
    std::vector<KytGraphicsAPI> graphicsApis() override { return {GRAPHICS_API_VULKAN, GRAPHICS_API_D3D11}; }

    KytResult listDevices(std::vector<KytVideoSourceDevice>& list) override
    {
        std::lock_guard lock(m_mutex);
        list.clear();
        // Listed in id order, as the map keeps them.
        for (const auto& [id, cam] : m_cameras)
            list.push_back(cam->describe());
        return KYT_SUCCESS;
    }

    KytResult getDevice(const std::string& id, KytVideoSourceDevice& device) override
    {
        auto cam = find(id);
        if (!cam)
            return KYT_ERR_DEVICE_NOT_FOUND;
        device = cam->describe();
        return KYT_SUCCESS;
    }

    KytResult usbInfo(const std::string& id, KytUSBDeviceInfo& info) override
    {
        auto cam = find(id);
        if (!cam)
            return KYT_ERR_DEVICE_NOT_FOUND;
        info = cam->usb;
        return KYT_SUCCESS;
    }

    // Our own preview of the camera counts as available; otherwise a buffer probe decides.
    KytResult isAvailable(const std::string& id, bool& available) override
    {
        auto cam = find(id);
        if (!cam)
            return KYT_ERR_DEVICE_NOT_FOUND;
        // While our own preview holds it, the camera is ours to show.
        available = m_streams->count(id) > 0 || !busy(*cam);
        return KYT_SUCCESS;
    }

    // The handle records the camera's current generation; extended controllers are always refused
    // here.
    KytResult open(const std::string& id, bool extended, DeviceHandle& handle) override
    {
        auto cam = find(id);
        if (!cam)
            return KYT_ERR_DEVICE_NOT_FOUND;
        // The maker's own features (HDR, framing, audio, firmware) have no V4L2 form; see the
        // README on UVC extension units.
        if (extended)
            return KYT_ERR_NOT_SUPPORTED;
        handle.id = id;
        handle.generation = cam->generation;
        return KYT_SUCCESS;
    }

    // Reads the raw value, then converts it: exposure to log2 seconds, and the camera's power-line
    // auto to 0.
    KytResult getValue(const DeviceHandle& h, KytDeviceSetting s, int& value) override
    {
        std::shared_ptr<Camera> cam;
        if (KytResult r = control(h, s, cam); r != KYT_SUCCESS)
            return r;
        int v = 0;
        if (KytResult r = readCtrl(*cam, kMappings[s].cid, v); r != KYT_SUCCESS)
            return r;
        if (s == DEVICE_SETTING_EXPOSURE)
            v = exposureToLog2(v);
        else if (s == DEVICE_SETTING_POWER_LINE_FREQ && v == kPowerLineAuto)
            v = 0;
        value = v;
        return KYT_SUCCESS;
    }

    KytResult setValue(const DeviceHandle& h, KytDeviceSetting s, int value) override
    {
        std::shared_ptr<Camera> cam;
        if (KytResult r = control(h, s, cam); r != KYT_SUCCESS)
            return r;
        const KytDeviceControlRange range = rangeOf(*cam, s);
        // The range is asked afresh and the check is in SDK units. int64 keeps value-min from
        // overflowing, and rangeOf's step is at least 1.
        if (value < range.mMin || value > range.mMax || (int64_t(value) - range.mMin) % range.mStep != 0)
            return KYT_ERR_OUT_OF_RANGE;
        const v4l2_queryctrl& q = cam->controls[s].query;
        int raw = value;
        if (s == DEVICE_SETTING_EXPOSURE) {
            raw = exposureFromLog2(value);
            // Rounds to the nearest allowed step from the minimum. For example, -5 gives 313
            // units; with a minimum of 1 and step 10, (312+5)/10*10 + 1 = 311. The value is then
            // clamped to the camera's limits.
            raw = q.minimum + int((int64_t(raw) - q.minimum + q.step / 2) / q.step * q.step);
            raw = std::clamp(raw, q.minimum, q.maximum);
        } else if (s == DEVICE_SETTING_POWER_LINE_FREQ && value == 0 && !queryMenu(*m_io, cam->fd, q.id, 0)) {
            raw = kPowerLineAuto;  // no "disabled" on this camera: 0 means its automatic mode
        }
        return writeCtrl(*cam, kMappings[s].cid, raw);
    }

    KytResult getRange(const DeviceHandle& h, KytDeviceSetting s, KytDeviceControlRange& range) override
    {
        std::shared_ptr<Camera> cam;
        if (KytResult r = control(h, s, cam); r != KYT_SUCCESS)
            return r;
        range = rangeOf(*cam, s);
        return KYT_SUCCESS;
    }

    // A setting without an automatic mode always reads manual. Otherwise only autoOff reads as
    // manual; any other value of the auto control, such as shutter priority, reads as automatic.
    KytResult getMode(const DeviceHandle& h, KytDeviceSetting s, ControlFlag& flag) override
    {
        std::shared_ptr<Camera> cam;
        if (KytResult r = control(h, s, cam); r != KYT_SUCCESS)
            return r;
        const Control& c = cam->controls[s];
        if (!c.hasAuto) {
            flag = CONTROL_FLAG_MANUAL;
            return KYT_SUCCESS;
        }
        int v = 0;
        if (KytResult r = readCtrl(*cam, kMappings[s].autoCid, v); r != KYT_SUCCESS)
            return r;
        flag = v == c.autoOff ? CONTROL_FLAG_MANUAL : CONTROL_FLAG_AUTO;
        return KYT_SUCCESS;
    }

    KytResult setMode(const DeviceHandle& h, KytDeviceSetting s, ControlFlag flag) override
    {
        std::shared_ptr<Camera> cam;
        if (KytResult r = control(h, s, cam); r != KYT_SUCCESS)
            return r;
        const Control& c = cam->controls[s];
        // Manual is already in force for a setting with no automatic mode, so asking for it
        // succeeds without a write.
        if (!c.hasAuto)
            return flag == CONTROL_FLAG_MANUAL ? KYT_SUCCESS : KYT_ERR_NOT_SUPPORTED;
        return writeCtrl(*cam, kMappings[s].autoCid, flag == CONTROL_FLAG_AUTO ? c.autoOn : c.autoOff);
    }

    KytResult isSupported(const DeviceHandle& h, KytDeviceSetting s, bool& supported) override
    {
        std::shared_ptr<Camera> cam;
        // present() rather than control(), so an unsupported setting answers false instead of an
        // error.
        if (KytResult r = present(h, cam); r != KYT_SUCCESS)
            return r;
        supported = cam->controls[s].present;
        return KYT_SUCCESS;
    }

    // The extended controller never opens on this backend; these answer a handle that cannot exist.
    KytResult getExt(const DeviceHandle&, ExtFeature, int&) override { return KYT_ERR_NOT_SUPPORTED; }
    KytResult setExt(const DeviceHandle&, ExtFeature, int) override { return KYT_ERR_NOT_SUPPORTED; }
    KytResult getAwb(const DeviceHandle&, int&, int&) override { return KYT_ERR_NOT_SUPPORTED; }
    KytResult setAwb(const DeviceHandle&, int, int) override { return KYT_ERR_NOT_SUPPORTED; }
    KytResult firmwareVersion(const DeviceHandle&, std::string&) override { return KYT_ERR_NOT_SUPPORTED; }
    KytResult factoryReset(const DeviceHandle&) override { return KYT_ERR_NOT_SUPPORTED; }
    KytResult setFramingPosition(const DeviceHandle&, const KytRect&) override { return KYT_ERR_NOT_SUPPORTED; }
    KytResult status(const DeviceHandle&, KytHX402Status&) override { return KYT_ERR_NOT_SUPPORTED; }

    // Needs an exact format and size match. Rates compare by cross-multiplying, so 60/2 matches
    // 30/1; a requested denominator of 0 or less matches nothing.
    KytResult checkSource(const KytVideoSourceProperty& p) override
    {
        auto cam = find(p.mDevice.mId);
        if (!cam)
            return KYT_ERR_DEVICE_NOT_FOUND;
        for (const KytVideoCapability& cap : cam->capabilities) {
            if (cap.mFormat != p.mFormat || cap.mWidth != p.mResolution.mWidth || cap.mHeight != p.mResolution.mHeight)
                continue;
            for (const KytFrameRate& fr : cap.mFrameRates)
                if (p.mFrameRate.mDenominator > 0
                    && int64_t(fr.mNumerator) * p.mFrameRate.mDenominator
                           == int64_t(p.mFrameRate.mNumerator) * fr.mDenominator)
                    return KYT_SUCCESS;
        }
        return KYT_ERR_NOT_SUPPORTED;
    }

    KytResult acquireCapture(const std::string& id, uint64_t& token) override
    {
        auto cam = find(id);
        if (!cam)
            return KYT_ERR_DEVICE_NOT_FOUND;
        // The token is only the generation; releaseCapture has nothing to undo.
        token = cam->generation;
        return KYT_SUCCESS;
    }

    void releaseCapture(const std::string&, uint64_t) override {}

    KytResult startStream(const StreamRequest& req, std::unique_ptr<Stream>& stream) override
    {
        auto cam = find(req.deviceId);
        if (!cam)
            return KYT_ERR_DEVICE_NOT_FOUND;
        // Skips the busy probe while our own preview streams from the camera, since that probe
        // would then see our own buffers.
        if (m_streams->count(req.deviceId) == 0 && busy(*cam))
            return KYT_ERR_DEVICE_BUSY;
        std::unique_ptr<Stream> inner;
        const KytResult r = m_io->startPreview(cam->node, req, inner);
        if (r != KYT_SUCCESS)
            return r;
        // Wrapped, so our streams per camera are counted for as long as the returned stream lives.
        stream = m_streams->add(req.deviceId, std::move(inner));
        return KYT_SUCCESS;
    }

private:
    // Our own previews per camera: our own stream is not another program holding the camera,
    // and stop() ends every preview, also those whose graph outlives the backend.
    struct Streams : std::enable_shared_from_this<Streams> {
        // Holds one stream for both its Handle and shutdownAll. shutdown moves the stream out
        // under the lock and destroys it after unlocking, and a second call finds nothing.
        struct Slot {
            std::mutex mutex;
            std::unique_ptr<Stream> inner;
            void shutdown()
            {
                std::unique_ptr<Stream> s;
                {
                    std::lock_guard lock(mutex);
                    s = std::move(inner);
                }
            }
        };
        // The stream returned to callers. It keeps Streams alive through m_owner, so it may
        // outlive the backend, and destroying it stops the stream and lowers the camera's count.
        class Handle final : public Stream {
        public:
            Handle(std::shared_ptr<Streams> owner, std::string id, std::shared_ptr<Slot> slot)
                : m_owner(std::move(owner)), m_id(std::move(id)), m_slot(std::move(slot))
            {
            }
            ~Handle() override
            {
                m_slot->shutdown();
                std::lock_guard lock(m_owner->mutex);
                // Never goes below zero, and the entry is erased at zero so count() and the map
                // stay small.
                if (m_owner->counts[m_id] > 0 && --m_owner->counts[m_id] == 0)
                    m_owner->counts.erase(m_id);
            }

        private:
            std::shared_ptr<Streams> m_owner;
            std::string m_id;
            std::shared_ptr<Slot> m_slot;
        };

        std::unique_ptr<Stream> add(const std::string& id, std::unique_ptr<Stream> inner)
        {
            auto slot = std::make_shared<Slot>();
            slot->inner = std::move(inner);
            std::lock_guard lock(mutex);
            ++counts[id];
            // Prunes slots whose handles are gone before adding the new one, so `live` does not
            // grow without bound.
            live.erase(std::remove_if(live.begin(), live.end(), [](const auto& w) { return w.expired(); }), live.end());
            live.push_back(slot);
            return std::make_unique<Handle>(shared_from_this(), id, slot);
        }
        int count(const std::string& id)
        {
            std::lock_guard lock(mutex);
            const auto it = counts.find(id);
            return it == counts.end() ? 0 : it->second;
        }
        // Stops every live stream and forgets the slots. Counts are untouched; each Handle lowers
        // its count when destroyed, and its shutdown then finds an empty slot.
        void shutdownAll()
        {
            std::vector<std::shared_ptr<Slot>> slots;
            {
                std::lock_guard lock(mutex);
                for (auto& w : live)
                    if (auto s = w.lock())
                        slots.push_back(s);
                live.clear();
            }
            for (auto& s : slots)
                s->shutdown();  // pipelines stop outside the lock
        }

        std::mutex mutex;
        std::map<std::string, int> counts;
        std::vector<std::weak_ptr<Slot>> live;
    };

    std::shared_ptr<Camera> find(const std::string& id)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_cameras.find(id);
        return it == m_cameras.end() ? nullptr : it->second;
    }

    // An unknown id or another generation, meaning the camera left and maybe came back, both give
    // KYT_ERR_DEVICE_REMOVED.
    KytResult present(const DeviceHandle& h, std::shared_ptr<Camera>& cam)
    {
        cam = find(h.id);
        if (!cam || cam->generation != h.generation)
            return KYT_ERR_DEVICE_REMOVED;
        return KYT_SUCCESS;
    }

    KytResult control(const DeviceHandle& h, KytDeviceSetting s, std::shared_ptr<Camera>& cam)
    {
        if (KytResult r = present(h, cam); r != KYT_SUCCESS)
            return r;
        return cam->controls[s].present ? KYT_SUCCESS : KYT_ERR_NOT_SUPPORTED;
    }

    // Failures log only at debug level and are mapped through fromErrno.
    KytResult readCtrl(Camera& cam, uint32_t cid, int& value)
    {
        v4l2_control c{};
        c.id = cid;
        const int r = m_io->ioctl(cam.fd, VIDIOC_G_CTRL, &c);
        if (r != 0) {
            log(LogLevel::Debug, "v4l2: reading control " + hexId(cid) + " of " + cam.node + ": " + std::strerror(-r));
            return fromErrno(r);
        }
        value = c.value;
        return KYT_SUCCESS;
    }

    KytResult writeCtrl(Camera& cam, uint32_t cid, int value)
    {
        v4l2_control c{};
        c.id = cid;
        c.value = value;
        const int r = m_io->ioctl(cam.fd, VIDIOC_S_CTRL, &c);
        if (r != 0) {
            log(LogLevel::Warning, "v4l2: " + cam.node + " refused control " + hexId(cid) + " = "
                                       + std::to_string(value) + ": " + std::strerror(-r));
            return fromErrno(r);
        }
        return KYT_SUCCESS;
    }

    // Uses a fresh VIDIOC_QUERYCTRL and falls back to the arrival description when that query
    // fails, then converts the range to SDK units.
    KytDeviceControlRange rangeOf(Camera& cam, KytDeviceSetting s)
    {
        const Control& c = cam.controls[s];
        // Asked afresh: a camera may change a range (or its step) while it runs.
        v4l2_queryctrl q = c.query;
        v4l2_queryctrl now{};
        now.id = q.id;
        if (m_io->ioctl(cam.fd, VIDIOC_QUERYCTRL, &now) == 0 && now.id == q.id) {
            q = now;
            if (q.step <= 0)
                q.step = 1;
        }
        KytDeviceControlRange r;
        r.mMin = q.minimum;
        r.mMax = q.maximum;
        r.mStep = q.step;
        r.mDflt = q.default_value;
        if (s == DEVICE_SETTING_EXPOSURE) {
            // Converted like values. For example, 1..5000 units gives -13..-1, and a default of
            // 156 gives -6, clamped into that range.
            r.mMin = exposureToLog2(q.minimum);
            r.mMax = exposureToLog2(q.maximum);
            r.mStep = 1;
            r.mDflt = std::clamp(exposureToLog2(q.default_value), r.mMin, r.mMax);
        } else if (s == DEVICE_SETTING_POWER_LINE_FREQ) {
            // 0 is offered directly, or through the camera's automatic mode.
            r.mMin = (q.minimum <= 0 || q.maximum >= kPowerLineAuto) ? 0 : q.minimum;
            r.mMax = std::min(q.maximum, 2);
            r.mStep = 1;
            if (r.mDflt == kPowerLineAuto)
                r.mDflt = 0;
        }
        r.mControlFlag = CONTROL_FLAG_MANUAL | (c.hasAuto ? CONTROL_FLAG_AUTO : 0);
        return r;
    }

    // Another program streams from the camera when the driver refuses us its buffers.
    bool busy(Camera& cam)
    {
        // Opens a second descriptor and asks for one mmap buffer. EBUSY on open or on the request
        // means another program streams; any other open failure reads as not busy.
        const int fd = m_io->open(cam.node, O_RDWR | O_NONBLOCK);
        if (fd < 0)
            return fd == -EBUSY;
        v4l2_requestbuffers req{};
        req.count = 1;
        req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        req.memory = V4L2_MEMORY_MMAP;
        const int r = m_io->ioctl(fd, VIDIOC_REQBUFS, &req);
        if (r == 0) {
            req.count = 0;  // give them straight back
            m_io->ioctl(fd, VIDIOC_REQBUFS, &req);
        }
        m_io->close(fd);
        return r == -EBUSY;
    }

    // The camera whose USB device is `usbSysPath`, from the nodes listed now; null when it has no
    // capture node that opens.
    std::shared_ptr<Camera> buildCamera(const std::vector<UdevNode>& nodes, const std::string& usbSysPath)
    {
        // Gathers this USB device's nodes, picks the first openable capture node and fills
        // identity and capabilities. The id is "v4l2:" plus the port, such as "v4l2:1-4.2".
        std::vector<const UdevNode*> mine;
        for (const UdevNode& n : nodes)
            if (n.usb && n.usbSysPath == usbSysPath && !n.devnode.empty())
                mine.push_back(&n);
        if (mine.empty())
            return nullptr;
        int fd = -1;
        v4l2_capability cap{};
        const UdevNode* primary = primaryNode(*m_io, mine, fd, cap);
        if (!primary)
            return nullptr;
        auto cam = std::make_shared<Camera>();
        cam->io = m_io;
        cam->fd = fd;
        cam->node = primary->devnode;
        cam->usbSysPath = usbSysPath;
        const std::string port = portName(primary->usbSysName);
        cam->id = "v4l2:" + port;
        uint32_t vid = 0, pid = 0;
        // Unparsable ids stay 0.
        parseHex16(primary->idVendor, vid);
        parseHex16(primary->idProduct, pid);
        cam->usb.mVendorId = vid;
        cam->usb.mProductId = pid;
        cam->usb.mSerialNumber = cleanText(primary->serial, 64);
        cam->usb.mUsbSpeed = usbSpeed(primary->speed);
        // Name sources in order: USB product string, V4L2 card name, then a fixed fallback.
        cam->name = cleanText(primary->product);
        if (cam->name.empty())
            cam->name = fixedText(cap.card, sizeof cap.card);
        if (cam->name.empty())
            cam->name = "USB Camera";
        // The PnP form the application matches vendor and product on, made stable by the port.
        char head[64];
        // Example: vendor 0x1a2b, product 0x3c4d, interface 0 on port 1-4.2 gives
        // "usb#vid_1a2b&pid_3c4d&mi_00#1-4.2". An unknown interface (-1) is written as 00.
        std::snprintf(head, sizeof head, "usb#vid_%04x&pid_%04x&mi_%02x#", vid, pid,
                      std::clamp(primary->interfaceNumber, 0, 255));
        cam->path = head + port;
        // Controls must be described before subscribing, since subscribeEvents walks byCid.
        describeControls(*m_io, *cam);
        describeModes(*m_io, *cam);
        subscribeEvents(*m_io, *cam);
        return cam;
    }

    // Refuses a camera whose id or USB device is already known; the caller's dropped pointer then
    // closes its descriptor. The sink is called outside the lock.
    void addCamera(const std::shared_ptr<Camera>& cam, bool announce)
    {
        HotplugSink sink;
        {
            std::lock_guard lock(m_mutex);
            if (m_cameras.count(cam->id))
                return;
            for (const auto& [id, other] : m_cameras)
                if (other->usbSysPath == cam->usbSysPath)
                    return;
            // Generations count up over the backend's life, so a camera plugged back in never gets
            // its old generation.
            cam->generation = ++m_generation;
            m_cameras[cam->id] = cam;
            sink = m_sink;
        }
        log(LogLevel::Info, "v4l2: " + cam->id + " (" + cam->name + ") on " + cam->node);
        if (announce && sink)
            sink(KYT_DEVICE_EVENT_ARRIVAL, cam->id);
    }

    // A removed node belongs to a camera when its sys path lies under the camera's USB path, or
    // when it is the camera's capture node. The appended "/" keeps port 1-4 from matching 1-4.2.
    // Only the first match is removed.
    void removeCameraOf(const UdevNode& node)
    {
        std::shared_ptr<Camera> gone;
        HotplugSink sink;
        {
            std::lock_guard lock(m_mutex);
            for (auto it = m_cameras.begin(); it != m_cameras.end(); ++it) {
                const Camera& c = *it->second;
                const bool below = !node.sysPath.empty() && node.sysPath.rfind(c.usbSysPath + "/", 0) == 0;
                if (below || node.devnode == c.node) {
                    gone = it->second;
                    m_cameras.erase(it);
                    break;
                }
            }
            sink = m_sink;
        }
        if (!gone)
            return;
        log(LogLevel::Info, "v4l2: " + gone->id + " left");
        if (sink)
            sink(KYT_DEVICE_EVENT_REMOVAL, gone->id);
    }

    // Only "add" and "remove" matter. An add is ignored for non-USB nodes and for cameras already
    // known, and otherwise rebuilds from a fresh listing, since the other nodes of the device may
    // have arrived with it.
    void handle(const UdevEvent& ev)
    {
        if (ev.action == "remove") {
            removeCameraOf(ev.node);
        } else if (ev.action == "add") {
            if (!ev.node.usb || ev.node.usbSysPath.empty())
                return;
            {
                std::lock_guard lock(m_mutex);
                for (const auto& [id, c] : m_cameras)
                    if (c->usbSysPath == ev.node.usbSysPath)
                        return;  // another node of a camera we have
            }
            if (auto cam = buildCamera(m_io->listVideoNodes(), ev.node.usbSysPath))
                addCamera(cam, true);
        }
    }

    // Drains the camera's control events; reports each setting once per batch.
    void readEvents(Camera& cam)
    {
        // Takes up to 256 queued events; ENOENT or EAGAIN means the queue is empty. The set
        // reports each setting once even if it changed many times.
        std::set<KytDeviceSetting> changed;
        for (int i = 0; i < 256; ++i) {
            v4l2_event ev{};
            const int r = m_io->ioctl(cam.fd, VIDIOC_DQEVENT, &ev);
            if (r != 0) {
                if (r != -ENOENT && r != -EAGAIN)
                    cam.eventsBroken = true;  // gone or broken: udev tells the rest
                break;
            }
            if (ev.type != V4L2_EVENT_CTRL)
                continue;
            const auto it = cam.byCid.find(ev.id);
            if (it != cam.byCid.end())
                changed.insert(it->second);
        }
        if (changed.empty())
            return;
        ControlSink sink;
        {
            std::lock_guard lock(m_mutex);
            const auto it = m_cameras.find(cam.id);
            // Compared by object too, so a camera removed and re-added under the same id is not
            // reported through a stale Camera.
            if (it == m_cameras.end() || it->second.get() != &cam)
                return;  // left meanwhile
            sink = m_controlSink;
        }
        if (sink)
            for (KytDeviceSetting s : changed)
                sink(cam.id, s);
    }

    // Each pass rebuilds the poll set from the current cameras and blocks until something happens:
    // index 0 is the wake eventfd, 1 the monitor when present, then one entry per camera. V4L2
    // control events arrive as POLLPRI.
    void run()
    {
        while (!m_stopping) {
            std::vector<std::shared_ptr<Camera>> cams;
            {
                std::lock_guard lock(m_mutex);
                for (const auto& [id, c] : m_cameras)
                    if (!c->eventsBroken)
                        cams.push_back(c);
            }
            std::vector<pollfd> fds;
            fds.push_back({m_wakeFd, POLLIN, 0});
            if (m_monitorFd >= 0)
                fds.push_back({m_monitorFd, POLLIN, 0});
            const size_t firstCam = fds.size();
            for (const auto& c : cams)
                fds.push_back({c->fd, POLLPRI, 0});
            const int n = m_io->poll(fds.data(), fds.size(), -1);
            if (n < 0) {
                if (n == -EINTR)
                    continue;
                // Any poll failure other than EINTR ends the thread; hotplug and control events
                // then stop until the backend is rebuilt.
                log(LogLevel::Error, std::string("v4l2: poll failed: ") + std::strerror(-n));
                return;
            }
            // Reading resets the eventfd counter, so the next poll blocks again.
            if (fds[0].revents & POLLIN) {
                uint64_t count;
                [[maybe_unused]] const ssize_t r = ::read(m_wakeFd, &count, sizeof count);
            }
            if (m_stopping)
                return;
            // `cams` holds shared_ptrs, so a camera removed during this pass stays valid until the
            // pass ends.
            for (size_t i = firstCam; i < fds.size(); ++i) {
                Camera& c = *cams[i - firstCam];
                if (fds[i].revents & POLLPRI)
                    readEvents(c);
                else if (fds[i].revents & (POLLERR | POLLHUP | POLLNVAL))
                    c.eventsBroken = true;
            }
            // fds[1] is the monitor only when it exists, hence the guard.
            if (m_monitorFd >= 0 && (fds[1].revents & POLLIN))
                for (const UdevEvent& ev : m_io->receiveEvents())
                    handle(ev);
        }
    }

    std::shared_ptr<Io> m_io;
    int m_wakeFd = -1;
    int m_monitorFd = -1;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;

    std::mutex m_mutex;  // guards the members below; never held across a camera call
    HotplugSink m_sink;
    ControlSink m_controlSink;
    std::map<std::string, std::shared_ptr<Camera>> m_cameras;
    // Shared so Handles can keep it alive after the backend is gone.
    std::shared_ptr<Streams> m_streams = std::make_shared<Streams>();
    uint64_t m_generation = 0;
};

} // namespace

// Opens each USB video node briefly and returns true at the first capture node; nodes that fail to
// open are skipped.
bool captureDeviceExists()
{
    std::shared_ptr<Io> io = currentIo();
    for (const UdevNode& n : io->listVideoNodes()) {
        if (!n.usb || n.devnode.empty())
            continue;
        const int fd = io->open(n.devnode, O_RDWR | O_NONBLOCK);
        if (fd < 0)
            continue;
        v4l2_capability cap{};
        const bool capture = isCaptureNode(*io, fd, cap);
        io->close(fd);
        if (capture)
            return true;
    }
    return false;
}

std::unique_ptr<Backend> createV4l2Backend()
{
    return std::make_unique<V4l2Backend>();
}

} // namespace KYTSDK::Internal::V4l2
