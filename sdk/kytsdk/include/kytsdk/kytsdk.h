// kytsdk — camera SDK for Velmira USB webcams and video bars.
//
// One header holds the whole public interface:
//   KYTSDK::KytCore              bring the SDK up and down
//   KYTSDK::Device::...          listing, hot-plug, USB details, standard and extended controls
//   KYTSDK::Graph::...           capture graph and preview rendering into a native window
//
// Every call returns a KytResult: 0 (KYT_SUCCESS) on success, one of the KytResultCode values
// below otherwise. No call throws, except the KytGraph constructor (KytInitException).
// All calls may be made from any thread; hot-plug callbacks arrive on a thread of the SDK.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(_WIN32)
#if defined(KYTSDK_BUILDING)
#define KYTSDK_API __declspec(dllexport)
#else
#define KYTSDK_API __declspec(dllimport)
#endif
#else
#define KYTSDK_API __attribute__((visibility("default")))
#endif

namespace KYTSDK {

/// Result of every SDK call: 0 on success, a KytResultCode otherwise.
using KytResult = int32_t;

/// Result codes. Each failure has its own number so that a logged result identifies it.
enum KytResultCode : KytResult {
    KYT_SUCCESS = 0,
    KYT_ERR_NOT_INITIALIZED = 1,      ///< KytCore::init has not succeeded (or uninit was called)
    KYT_ERR_ALREADY_INITIALIZED = 2,  ///< KytCore::init called twice without uninit
    KYT_ERR_INVALID_ARGUMENT = 3,     ///< empty id, unknown setting or flag, unknown handle
    KYT_ERR_DEVICE_NOT_FOUND = 4,     ///< no attached device has this id
    KYT_ERR_DEVICE_REMOVED = 5,       ///< the device left after the controller was opened; close and open again
    KYT_ERR_NOT_OPEN = 6,             ///< the controller is not open
    KYT_ERR_NOT_SUPPORTED = 7,        ///< the device lacks this control, mode, feature or video mode
    KYT_ERR_OUT_OF_RANGE = 8,         ///< value outside the control's range or off its step grid
    KYT_ERR_DEVICE_BUSY = 9,          ///< another program holds the device
    KYT_ERR_INVALID_STATE = 10,       ///< call out of order (e.g. runGraph before addSource)
    KYT_ERR_CONFIG_NOT_FOUND = 11,    ///< the backend's configuration (rig file) is missing or unreadable
    KYT_ERR_CONFIG_INVALID = 12,      ///< the backend's configuration (rig file) is malformed
    KYT_ERR_BACKEND_UNAVAILABLE = 13, ///< KYTSDK_BACKEND names a backend this build does not have
    KYT_ERR_PIPELINE = 14,            ///< the media pipeline could not be built or started
    KYT_ERR_INTERNAL = 15,            ///< unexpected internal failure
};

/// Short English name of a result code ("KYT_ERR_OUT_OF_RANGE"), for logs.
KYTSDK_API const char* kytResultName(KytResult result);

/// A rectangle in pixels of the video frame.
struct KytRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// A frame size in pixels.
struct KytResolution {
    int mWidth = 0;
    int mHeight = 0;
};

/// A frame rate as a fraction (30/1, 30000/1001).
struct KytFrameRate {
    int mNumerator = 0;
    int mDenominator = 1;
};

/// SDK lifetime.
class KYTSDK_API KytCore {
public:
    /// Brings the SDK up: selects the backend (environment KYTSDK_BACKEND: "sim" or "v4l2"; when
    /// unset, "v4l2" if a USB video capture device is attached, else "sim"),
    /// loads its configuration and starts the SDK's threads.
    /// @param logLevel  -1 default (warnings and errors), 0 trace, 1 debug, 2 info, 3 warning, 4 error, 5 off
    /// @param logTarget 0 none, 1 standard error, 2 the file logPath
    /// @param logPath   log file for logTarget 2; may be null otherwise
    static KytResult init(int logLevel = -1, int logTarget = 1, const char* logPath = nullptr);
    /// Takes the SDK down: stops previews, drops hot-plug registrations, stops the SDK's threads.
    /// Waits for a hot-plug callback that is running, so do not call it while holding a lock that
    /// the callback takes. Controllers and graphs that still exist fail with
    /// KYT_ERR_NOT_INITIALIZED afterwards.
    static KytResult uninit();
    /// True between a successful init and uninit.
    static bool isInitialized();
    /// The SDK's version, "major.minor.patch".
    static const char* version();
};

namespace Device {

/// Kind of device.
enum KytDeviceType : int {
    KYT_DEVICE_TYPE_UNKNOWN = 0,
    KYT_DEVICE_TYPE_VIDEO = 1,
    KYT_DEVICE_TYPE_AUDIO = 2,
};

/// Hot-plug event: 0 arrival, anything else a removal.
enum KytDeviceEvent : int {
    KYT_DEVICE_EVENT_ARRIVAL = 0,
    KYT_DEVICE_EVENT_REMOVAL = 1,
};

/// Video formats of a capability (the numbers are stable).
enum KytVideoFormat : int {
    KYT_VIDEO_FORMAT_UNKNOWN = 0,
    KYT_VIDEO_FORMAT_I420 = 1,
    KYT_VIDEO_FORMAT_YUY2 = 2,
    KYT_VIDEO_FORMAT_MJPG = 3,
    KYT_VIDEO_FORMAT_NV12 = 4,
    KYT_VIDEO_FORMAT_H264 = 5,
    KYT_VIDEO_FORMAT_UYVY = 6,
    KYT_VIDEO_FORMAT_RGB24 = 7,
    KYT_VIDEO_FORMAT_BGRA = 8,
    KYT_VIDEO_FORMAT_GRAY8 = 9,
    KYT_VIDEO_FORMAT_P010 = 10,
    KYT_VIDEO_FORMAT_HEVC = 11,
    KYT_VIDEO_FORMAT_YVYU = 14,
    KYT_VIDEO_FORMAT_NV21 = 15,
    KYT_VIDEO_FORMAT_YV12 = 16,
};

/// One video mode family: a format and frame size with the frame rates offered for it.
struct KytVideoCapability {
    KytVideoFormat mFormat = KYT_VIDEO_FORMAT_UNKNOWN;
    int mWidth = 0;
    int mHeight = 0;
    std::vector<KytFrameRate> mFrameRates;
};

/// An attached video device.
struct KytVideoSourceDevice {
    std::string mId;   ///< stable id; key of every per-device call and of hot-plug events
    std::string mName; ///< product name
    std::string mPath; ///< system device path (contains "vid_xxxx&pid_xxxx")
    std::vector<KytVideoCapability> mCapabilities;
};

/// USB details of a device.
struct KytUSBDeviceInfo {
    uint32_t mVendorId = 0;
    uint32_t mProductId = 0;
    /// 1 low speed, 2 full speed, 3 high speed (USB 2.0), 4 SuperSpeed 5 Gbps, 5 SuperSpeed+ 10 Gbps
    uint32_t mUsbSpeed = 0;
    std::string mSerialNumber;
};

/// Hot-plug callback. Called on a thread of the SDK, never on the thread that registered it;
/// callbacks are delivered one at a time and in event order. `id` is valid during the call.
using KytHotplugCallback = void (*)(KytDeviceType type, KytDeviceEvent event, const char* id, void* userData);

enum KytDeviceSetting : int;

/// Control-change callback: a standard control of an attached device changed by other means than
/// this process's own writes (another program, or the camera itself). Called on the same SDK
/// thread as the hot-plug callbacks, in order with them; `id` is valid during the call. The new
/// value, mode or range is read through a KytDeviceController as usual.
using KytControlChangeCallback = void (*)(const char* id, KytDeviceSetting setting, void* userData);

/// Device listing, USB details and hot-plug.
class KYTSDK_API KytDeviceManager {
public:
    KytDeviceManager() = delete;
    /// Every attached video device.
    static KytResult getVideoSourceDeviceList(std::vector<KytVideoSourceDevice>& list);
    /// The attached video device with this id (KYT_ERR_DEVICE_NOT_FOUND when absent).
    static KytResult getVideoSourceDevice(const std::string& id, KytVideoSourceDevice& device);
    /// USB vendor and product id, USB speed and serial number of an attached device.
    static KytResult getUSBDeviceInfo(const std::string& id, KytDeviceType type, KytUSBDeviceInfo& info);
    /// `available` = false while another program holds the device; true otherwise.
    static KytResult isDeviceAvailable(const std::string& id, KytDeviceType type, bool& available);
    /// Registers a hot-plug callback; returns a handle (>= 0) for deregistration, or -1 when the
    /// SDK is not initialised or the callback is null.
    static int registerHotplugCallback(KytHotplugCallback callback, void* userData);
    /// Removes a registration. When it returns, the callback is not running and will not run
    /// again (unless called from inside that callback, which is allowed).
    static KytResult deregisterHotplugCallback(int handle);
    /// Registers a control-change callback; returns a handle (>= 0), or -1 when the SDK is not
    /// initialised or the callback is null. Backends that cannot observe changes made elsewhere
    /// (the simulated rig) never call it.
    static int registerControlChangeCallback(KytControlChangeCallback callback, void* userData);
    /// Removes a registration, with the guarantees of deregisterHotplugCallback.
    static KytResult deregisterControlChangeCallback(int handle);
};

/// Standard camera controls.
enum KytDeviceSetting : int {
    DEVICE_SETTING_BRIGHTNESS = 0,
    DEVICE_SETTING_CONTRAST = 1,
    DEVICE_SETTING_SATURATION = 2,
    DEVICE_SETTING_HUE = 3,
    DEVICE_SETTING_GAMMA = 4,
    DEVICE_SETTING_SHARPNESS = 5,
    DEVICE_SETTING_WHITEBALANCE = 6,
    DEVICE_SETTING_GAIN = 7,
    DEVICE_SETTING_POWER_LINE_FREQ = 8, ///< 0 auto/off, 1 50 Hz, 2 60 Hz
    DEVICE_SETTING_BACKLIGHT_COMPENSATION = 9,
    DEVICE_SETTING_EXPOSURE = 10, ///< log2 seconds (-5 = 1/32 s)
    DEVICE_SETTING_FOCUS = 11,
    DEVICE_SETTING_AE_PRIORITY = 12,
    DEVICE_SETTING_ZOOM = 13, ///< percent of the full field of view
    DEVICE_SETTING_PAN = 14,
    DEVICE_SETTING_TILT = 15,
    DEVICE_SETTING_COUNT = 16,
};

/// Control mode: 1 automatic, 2 manual.
enum ControlFlag : int {
    CONTROL_FLAG_AUTO = 1,
    CONTROL_FLAG_MANUAL = 2,
};

/// Range of a standard control.
struct KytDeviceControlRange {
    int mMin = 0;
    int mMax = 0;
    int mStep = 0;
    int mDflt = 0;
    /// The modes the control offers, as a bit set of ControlFlag values (1 auto, 2 manual, 3 both).
    int mControlFlag = 0;
};

/// Reads and writes the standard (UVC-style) controls of one device.
/// A controller is bound to the device's presence: after the device leaves, calls fail with
/// KYT_ERR_DEVICE_REMOVED until close() and open() succeed again.
class KYTSDK_API KytDeviceController {
public:
    explicit KytDeviceController(const KytVideoSourceDevice& device);
    ~KytDeviceController();
    KytDeviceController(const KytDeviceController&) = delete;
    KytDeviceController& operator=(const KytDeviceController&) = delete;

    KytResult open();
    KytResult close();
    KytResult getValue(KytDeviceSetting setting, int& value);
    /// Writes a value; it must lie in [mMin, mMax] on the control's step grid.
    KytResult setValue(KytDeviceSetting setting, int value);
    KytResult getRange(KytDeviceSetting setting, KytDeviceControlRange& range);
    KytResult getControlMode(KytDeviceSetting setting, ControlFlag& flag);
    /// KYT_ERR_NOT_SUPPORTED when the control does not offer that mode.
    KytResult setControlMode(KytDeviceSetting setting, ControlFlag flag);
    /// `supported` = whether the device has this control (the call itself succeeds either way).
    KytResult isSupported(KytDeviceSetting setting, bool& supported);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

/// Status block of the HX402 video bar.
struct KytHX402Status {
    KytRect mLastPausedRect;     ///< framing rectangle when AI framing was last paused
    KytRect mCurrentRect;        ///< framing rectangle shown now
    bool mAutoFramingOn = false; ///< AI framing feature enabled
    int mAutoFramingStatus = 0;  ///< non-zero while AI framing runs (0 = paused)
    bool mPreviewActive = false; ///< some program streams video from the device
    int mFrameWidth = 0;
    int mFrameHeight = 0;
};

/// The maker's extended controls (HDR, mirrors, audio features, AI framing, firmware).
/// open() fails with KYT_ERR_NOT_SUPPORTED on a device without extended features.
class KYTSDK_API KytKYTDeviceController {
public:
    explicit KytKYTDeviceController(const KytVideoSourceDevice& device);
    ~KytKYTDeviceController();
    KytKYTDeviceController(const KytKYTDeviceController&) = delete;
    KytKYTDeviceController& operator=(const KytKYTDeviceController&) = delete;

    KytResult open();
    KytResult close();
    /// Restores every control of the device to its factory default.
    KytResult factoryReset();
    /// Firmware version text, e.g. "1.44.0".
    KytResult getAPVersion(std::string& version);

    KytResult getHDRMode(bool& enable);
    KytResult setHDRMode(bool enable);
    KytResult getHorizontalMirrorMode(bool& enable);
    KytResult setHorizontalMirrorMode(bool enable);
    KytResult getVerticalMirrorMode(bool& enable);
    KytResult setVerticalMirrorMode(bool enable);
    /// Face exposure: exposure follows the faces in view.
    KytResult getFaceAutoFocusMode(bool& enable);
    KytResult setFaceAutoFocusMode(bool enable);
    KytResult getActiveNoiseReductionMode(bool& enable);
    KytResult setActiveNoiseReductionMode(bool enable);
    KytResult getBeamformingMode(bool& enable);
    KytResult setBeamformingMode(bool enable);
    /// AI noise-reduction level, 0..10.
    KytResult getAINRLevel(int& level);
    KytResult setAINRLevel(int level);
    /// White-balance gains, red and blue, 0..255 each.
    KytResult getAWBParameters(int& redGain, int& blueGain);
    KytResult setAWBParameters(int redGain, int blueGain);

    /// Enables (true) or disables AI framing.
    KytResult setAutoFramingMode(bool enable);
    /// On-screen indication of the framing area.
    KytResult setAutoFramingOSDMode(bool enable);
    /// Tracking sensitivity, 1..10.
    KytResult setAutoFramingSensitivity(int sensitivity);
    /// status: non-zero while AI framing runs, 0 while paused.
    KytResult getAutoFramingStatus(int& status);
    KytResult setAutoFramingStatus(int status);
    /// The part of the frame to show; must lie inside the frame. While AI framing runs the
    /// camera keeps tracking from there.
    KytResult setAutoFramingPosition(const KytRect& rect);
    KytResult getHX402Status(KytHX402Status& status);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Device

namespace Graph {

/// Graphics interfaces a preview can render through.
enum KytGraphicsAPI : int {
    GRAPHICS_API_NONE = 0,
    GRAPHICS_API_VULKAN = 1,
    GRAPHICS_API_D3D11 = 2,
};

/// Native window handle (an X11 window id on Linux, an HWND on Windows); 0 = none.
using KytWindowHandle = uint64_t;

/// Orientation applied to a shown preview, on top of the device's own mirror modes.
enum KytFlipMethod : int {
    KYT_FLIP_NONE = 0,
    KYT_FLIP_HORIZONTAL = 1,
    KYT_FLIP_VERTICAL = 2,
    KYT_FLIP_ROTATE_180 = 3,
};

/// One decoded preview frame: 32 bits per pixel, each pixel the native-endian word 0xffRRGGBB
/// (in memory B, G, R, x on little-endian machines), rows `mStride` bytes apart.
struct KytVideoFrame {
    int mWidth = 0;
    int mHeight = 0;
    int mStride = 0;
    const uint8_t* mData = nullptr;
};

/// Receives a preview's frames, so the application paints them itself: no window of the SDK sits
/// over the application's widgets, and every windowing system behaves alike. The SDK scales and
/// converts the picture to the size the sink asks for (keeping the camera's aspect within it) on
/// its own threads.
class KYTSDK_API KytFrameSink {
public:
    virtual ~KytFrameSink();
    /// The size, in device pixels, of the surface the frames are shown in. Read when the preview
    /// starts and again now and then, so that a resized surface soon gets frames of its new size.
    /// Called on a thread of the SDK.
    virtual KytResolution frameSize() const = 0;
    /// A new frame, on a thread of the SDK. The data is valid only during the call; return quickly
    /// (keep the newest frame, drop the older ones).
    virtual void onFrame(const KytVideoFrame& frame) = 0;
};

/// Output size, rate and background of the graph's video mixer.
struct KytVideoMixerProperty {
    KytResolution mResolution{1920, 1080};
    KytFrameRate mFrameRate{30, 1};
    uint32_t mBackgroundColor = 0xFF000000u; ///< ARGB
};

/// Audio mixer format.
struct KytAudioMixerProperty {
    int mSampleRate = 48000;
    int mChannels = 2;
};

/// HDR tone mapping of the preview.
struct KytHDRToneMappingProperty {
    bool mEnable = false;
    float mPeakLuminance = 1000.0f; ///< nits
};

/// What a graph is built for.
struct KytGraphFeature {
    bool mStartPreview = false;    ///< the graph will render a preview
    KytWindowHandle mWindowID = 0; ///< window for startPreview() when no frame sink is given; 0 renders nowhere
    KytFrameSink* mFrameSink = nullptr; ///< receives startPreview()'s frames; must outlive the preview
    KytGraphicsAPI mGraphicsAPI = GRAPHICS_API_NONE;
    KytVideoMixerProperty mVideoMixer;
    KytAudioMixerProperty mAudioMixer;
    KytHDRToneMappingProperty mHDRToneMapping;
    bool mEnableAudio = false;
    bool mEnableRecording = false;
};

/// A device and the video mode to capture from it; the mode must be one of its capabilities.
struct KytVideoSourceProperty {
    Device::KytVideoSourceDevice mDevice;
    Device::KytVideoFormat mFormat = Device::KYT_VIDEO_FORMAT_UNKNOWN;
    KytResolution mResolution;
    KytFrameRate mFrameRate;
    bool mHardwareDecode = false; ///< decode compressed formats on the GPU where possible
};

/// Thrown by the KytGraph constructor when the SDK is not initialised or the feature asks
/// for a graphics interface the SDK does not offer.
class KYTSDK_API KytInitException : public std::runtime_error {
public:
    explicit KytInitException(const std::string& what);
};

/// Controls one source of a running graph: shows its video in an additional window.
class KYTSDK_API KytSourceController {
public:
    virtual ~KytSourceController();
    /// Renders this source into `window` with `flip` applied. Replaces an earlier showPreview.
    virtual KytResult showPreview(KytWindowHandle window, KytFlipMethod flip) = 0;
    /// Hands this source's frames to `sink` (which must outlive the preview) with `flip` applied.
    /// Replaces an earlier showPreview.
    virtual KytResult showPreviewFrames(KytFrameSink* sink, KytFlipMethod flip) = 0;
    /// Stops what showPreview started; succeeds when nothing is shown.
    virtual KytResult stopPreview() = 0;
};

/// A capture graph: sources captured and rendered as a preview.
/// Order: createGraph, addSource (one or more), runGraph, startPreview; destroyGraph at the end
/// (the destructor does it too).
class KYTSDK_API KytGraph {
public:
    /// @throws KytInitException
    explicit KytGraph(const KytGraphFeature& feature);
    ~KytGraph();
    KytGraph(const KytGraph&) = delete;
    KytGraph& operator=(const KytGraph&) = delete;

    KytResult createGraph();
    /// Adds a capture source; `sourceId` receives its id (>= 0).
    KytResult addSource(const KytVideoSourceProperty& property, int& sourceId);
    /// Starts capturing from every source.
    KytResult runGraph();
    /// Renders the first source into the feature's window. KYT_ERR_DEVICE_BUSY when another
    /// program holds the device.
    KytResult startPreview();
    /// Stops rendering and capture and releases the sources.
    KytResult destroyGraph();
    /// The controller of a source, owned by the graph and valid until destroyGraph;
    /// null for an unknown id.
    KytSourceController* getSourceController(int sourceId);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

/// Optional modules available in this SDK build.
class KYTSDK_API KytModuleInfo {
public:
    /// Names of the available modules; empty before KytCore::init.
    static std::vector<std::string> getSupportedModules();
    /// The media engine's version ("GStreamer 1.22.0"); loads the preview library when no preview
    /// has yet. Empty when it cannot be loaded. Works without KytCore::init.
    static std::string getMediaEngineVersion();
};

/// Graphics interfaces the preview can use on this machine.
class KYTSDK_API KytGraphicsAPIInfo {
public:
    /// KytGraphicsAPI values; empty before KytCore::init.
    static std::vector<KytGraphicsAPI> getSupportedGraphicsAPI();
};

} // namespace Graph
} // namespace KYTSDK
