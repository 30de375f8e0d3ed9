// The v4l2 backend's only way to the system: device nodes (open, close, ioctl, poll) and udev
// (listing video nodes with their USB parent, and the hot-plug monitor). Everything above this
// seam is plain logic, so the tests drive the backend with a camera fixture and a scripted udev
// event sequence instead of real hardware.
#pragma once

#include "../backend.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct pollfd;

namespace KYTSDK::Internal::V4l2 {

/// A video4linux node as udev describes it, with the attributes of the USB device it belongs to.
/// Every text here comes from the device (USB descriptors) or sysfs: untrusted, cleaned by the
/// backend before use.
struct UdevNode {
    std::string devnode;     ///< "/dev/video0"
    std::string sysPath;     ///< the node's sysfs path
    int index = 0;           ///< the node's "index" attribute (0 for the first node of an interface)
    int interfaceNumber = -1;///< bInterfaceNumber of the USB interface the node sits on; -1 unknown
    bool usb = false;        ///< false: not on a USB device (the fields below are empty)
    std::string usbSysPath;  ///< sysfs path of the USB device (the whole camera)
    std::string usbSysName;  ///< its sysfs name, the bus and port chain: "1-4.2"
    std::string idVendor;    ///< four hexadecimal digits, as sysfs shows them
    std::string idProduct;
    std::string serial;      ///< iSerialNumber; empty when the camera has none
    std::string speed;       ///< link speed in Mbit/s as sysfs shows it: "1.5", "12", "480", "5000", ...
    std::string product;     ///< iProduct string
    std::string manufacturer;
};

/// One udev event for the video4linux subsystem.
struct UdevEvent {
    std::string action;  ///< "add", "remove", "change", ...
    UdevNode node;       ///< for "remove" only devnode and sysPath are reliable
};

class KYTSDK_API Io {
public:
    virtual ~Io();

    /// open(2): a descriptor, or -errno.
    virtual int open(const std::string& path, int flags) = 0;
    virtual void close(int fd) = 0;
    /// ioctl(2): 0, or -errno. Retries EINTR itself.
    virtual int ioctl(int fd, unsigned long request, void* arg) = 0;
    /// poll(2): as the system call; -errno on failure.
    virtual int poll(struct pollfd* fds, size_t count, int timeoutMs) = 0;

    /// Every video4linux node present now.
    virtual std::vector<UdevNode> listVideoNodes() = 0;
    /// Starts the hot-plug monitor; returns a descriptor that polls readable when events wait,
    /// or -1 when hot-plug cannot be followed. Called once, before any receiveEvents().
    virtual int startMonitor() = 0;
    /// The events waiting now (may be empty); never blocks.
    virtual std::vector<UdevEvent> receiveEvents() = 0;
    virtual void stopMonitor() = 0;

    /// Starts the live picture of `node` (GStreamer's v4l2src), so that a replay never opens a
    /// real device of the machine the tests run on.
    virtual KytResult startPreview(const std::string& node, const StreamRequest& request,
                                   std::unique_ptr<Stream>& stream) = 0;
};

/// The system itself: libudev and the real system calls.
std::shared_ptr<Io> makeSystemIo();

/// Replaces the system for backends created from now on (null: the system again). For tests,
/// which hand in a replay of a camera fixture.
KYTSDK_API void setIoForTesting(std::shared_ptr<Io> io);

/// The Io the backend uses: the test replacement if one is set, else the system.
std::shared_ptr<Io> currentIo();

/// True when a USB video capture device is attached (decides the default backend).
bool captureDeviceExists();

} // namespace KYTSDK::Internal::V4l2
