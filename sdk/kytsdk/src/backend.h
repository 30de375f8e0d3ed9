// Internal seam between the public API and a device backend (simulated rig today, V4L2 later).
#pragma once

#include "kytsdk/kytsdk.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KYTSDK::Internal {

using namespace KYTSDK::Device;
using namespace KYTSDK::Graph;

/// Extended features that are a single int (bools are 0/1).
enum class ExtFeature {
    Hdr,
    HorizontalMirror,
    VerticalMirror,
    FaceAutoFocus,
    ActiveNoiseReduction,
    Beamforming,
    AinrLevel,
    FramingMode,
    FramingOsd,
    FramingSensitivity,
    FramingStatus,
};

/// A device opened by a controller: the id and the presence generation at open time.
struct DeviceHandle {
    std::string id;
    uint64_t generation = 0;
};

/// Where a backend reports hot-plug events; the core delivers them on its own thread.
using HotplugSink = std::function<void(KytDeviceEvent event, const std::string& id)>;

/// Where a backend reports that a standard control changed outside the SDK's own writes (another
/// program, the camera itself); the core delivers it on its hot-plug thread, in order with hot-plug.
using ControlSink = std::function<void(const std::string& id, KytDeviceSetting setting)>;

/// What a preview needs to know about its source.
struct StreamRequest {
    std::string deviceId;
    KytVideoFormat format = KYT_VIDEO_FORMAT_UNKNOWN;
    KytResolution resolution;
    KytFrameRate frameRate;
    KytWindowHandle window = 0;
    KytFrameSink* sink = nullptr; // when set, frames go here instead of into `window`
    KytFlipMethod flip = KYT_FLIP_NONE;
};

/// A rendering preview; destroying it stops the rendering.
class Stream {
public:
    virtual ~Stream() = default;
};

class Backend {
public:
    virtual ~Backend() = default;

    /// Loads configuration and starts the backend's threads. Failure leaves nothing running.
    virtual KytResult start(const HotplugSink& sink) = 0;
    /// Stops threads and previews. Afterwards calls may still arrive and must not crash.
    virtual void stop() = 0;
    /// Called once before start() by backends that can tell of control changes made elsewhere;
    /// the others ignore it. Posting stops with stop().
    virtual void setControlSink(const ControlSink& sink) { (void)sink; }

    virtual std::vector<std::string> modules() = 0;
    virtual std::vector<KytGraphicsAPI> graphicsApis() = 0;

    virtual KytResult listDevices(std::vector<KytVideoSourceDevice>& list) = 0;
    virtual KytResult getDevice(const std::string& id, KytVideoSourceDevice& device) = 0;
    virtual KytResult usbInfo(const std::string& id, KytUSBDeviceInfo& info) = 0;
    virtual KytResult isAvailable(const std::string& id, bool& available) = 0;

    /// Opens the device for a controller; `extended` asks for the maker's extended features.
    virtual KytResult open(const std::string& id, bool extended, DeviceHandle& handle) = 0;

    virtual KytResult getValue(const DeviceHandle& h, KytDeviceSetting s, int& value) = 0;
    virtual KytResult setValue(const DeviceHandle& h, KytDeviceSetting s, int value) = 0;
    virtual KytResult getRange(const DeviceHandle& h, KytDeviceSetting s, KytDeviceControlRange& range) = 0;
    virtual KytResult getMode(const DeviceHandle& h, KytDeviceSetting s, ControlFlag& flag) = 0;
    virtual KytResult setMode(const DeviceHandle& h, KytDeviceSetting s, ControlFlag flag) = 0;
    virtual KytResult isSupported(const DeviceHandle& h, KytDeviceSetting s, bool& supported) = 0;

    virtual KytResult getExt(const DeviceHandle& h, ExtFeature f, int& value) = 0;
    virtual KytResult setExt(const DeviceHandle& h, ExtFeature f, int value) = 0;
    virtual KytResult getAwb(const DeviceHandle& h, int& red, int& blue) = 0;
    virtual KytResult setAwb(const DeviceHandle& h, int red, int blue) = 0;
    virtual KytResult firmwareVersion(const DeviceHandle& h, std::string& version) = 0;
    virtual KytResult factoryReset(const DeviceHandle& h) = 0;
    virtual KytResult setFramingPosition(const DeviceHandle& h, const KytRect& rect) = 0;
    virtual KytResult status(const DeviceHandle& h, KytHX402Status& status) = 0;

    /// Checks that a source can be captured in this mode (device present, mode offered).
    virtual KytResult checkSource(const KytVideoSourceProperty& property) = 0;
    /// Starts/stops capturing from a device (counts as "streamed" for the status block). The
    /// token ties a release to the device's presence at acquire time.
    virtual KytResult acquireCapture(const std::string& id, uint64_t& token) = 0;
    virtual void releaseCapture(const std::string& id, uint64_t token) = 0;
    /// Starts rendering a captured device.
    virtual KytResult startStream(const StreamRequest& request, std::unique_ptr<Stream>& stream) = 0;

    /// Whether this backend can play a system sleep and resume (the simulated rig), reported
    /// through deliverRigPower (rig_power.h).
    virtual bool playsSleep() const { return false; }
};

/// Creates the backend named by KYTSDK_BACKEND; null for an unknown name.
std::unique_ptr<Backend> createBackend(const std::string& name);

/// The SDK's log sink (set up by KytCore::init).
enum class LogLevel { Trace = 0, Debug, Info, Warning, Error, Off };
void log(LogLevel level, const std::string& message);

} // namespace KYTSDK::Internal
