// The real side of the seam: system calls and libudev.
#include "v4l2_io.h"
#include "../preview_engine.h"

#include <libudev.h>
#include <linux/videodev2.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace KYTSDK::Internal::V4l2 {

// Out-of-line so the Io interface's destructor is emitted once, here.
Io::~Io() = default;

namespace {

// An empty string both when `dev` is null and when the attribute is absent.
std::string attr(udev_device* dev, const char* name) {
    const char* v = dev ? udev_device_get_sysattr_value(dev, name) : nullptr;
    return v ? std::string(v) : std::string();
}

// Parses with strtol and returns the fallback for empty text, no digits, errno, a negative value
// or one above 0xffff. Trailing characters are ignored: "12x" gives 12. For example, base 16 "0a"
// gives 10, while base 10 "70000" gives the fallback.
int toInt(const std::string& s, int base, int fallback) {
    if (s.empty())
        return fallback;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, base);
    if (errno != 0 || end == s.c_str() || v < 0 || v > 0xffff)
        return fallback;
    return static_cast<int>(v);
}

// Fills a UdevNode from the device and its USB interface and device ancestors. A node without a
// USB device ancestor returns with only devnode, sysPath, index and, if found, the interface
// number set.
UdevNode describe(udev_device* dev) {
    UdevNode n;
    if (const char* node = udev_device_get_devnode(dev))
        n.devnode = node;
    if (const char* sys = udev_device_get_syspath(dev))
        n.sysPath = sys;
    n.index = toInt(attr(dev, "index"), 10, 0);
    // The parents belong to `dev`; they are not unreferenced here.
    udev_device* intf = udev_device_get_parent_with_subsystem_devtype(dev, "usb", "usb_interface");
    if (intf)
        n.interfaceNumber = toInt(attr(intf, "bInterfaceNumber"), 16, -1);
    udev_device* usb = udev_device_get_parent_with_subsystem_devtype(dev, "usb", "usb_device");
    if (!usb)
        return n;
    n.usb = true;
    if (const char* sys = udev_device_get_syspath(usb))
        n.usbSysPath = sys;
    if (const char* name = udev_device_get_sysname(usb))
        n.usbSysName = name;
    n.idVendor = attr(usb, "idVendor");
    n.idProduct = attr(usb, "idProduct");
    n.serial = attr(usb, "serial");
    n.speed = attr(usb, "speed");
    n.product = attr(usb, "product");
    n.manufacturer = attr(usb, "manufacturer");
    return n;
}

// The production Io: system calls with negative errno results, and one udev context and monitor
// guarded by m_mutex.
class SystemIo final : public Io {
public:
    ~SystemIo() override {
        stopMonitor();
        if (m_udev)
            udev_unref(m_udev);
    }

    // Returns the descriptor or -errno. O_CLOEXEC keeps camera descriptors out of child processes.
    int open(const std::string& path, int flags) override {
        const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
        return fd < 0 ? -errno : fd;
    }

    void close(int fd) override {
        if (fd >= 0)
            ::close(fd);
    }

    // Retries when interrupted by a signal and returns 0 or -errno, never ioctl's positive result.
    int ioctl(int fd, unsigned long request, void* arg) override {
        int r;
        do {
            r = ::ioctl(fd, request, arg);
        } while (r < 0 && errno == EINTR);
        return r < 0 ? -errno : 0;
    }

    // Returns the number of ready descriptors or -errno. EINTR is not retried here; the backend's
    // run loop retries on -EINTR.
    int poll(struct pollfd* fds, size_t count, int timeoutMs) override {
        const int r = ::poll(fds, static_cast<nfds_t>(count), timeoutMs);
        return r < 0 ? -errno : r;
    }

    // Lists every video4linux device that has a device node; entries without one are skipped.
    std::vector<UdevNode> listVideoNodes() override {
        std::vector<UdevNode> out;
        std::lock_guard lock(m_mutex); // a udev context is not shared between threads unguarded
        if (!context())
            return out;
        udev_enumerate* en = udev_enumerate_new(m_udev);
        if (!en)
            return out;
        udev_enumerate_add_match_subsystem(en, "video4linux");
        udev_enumerate_scan_devices(en);
        udev_list_entry* entry = nullptr;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(en)) {
            udev_device* dev = udev_device_new_from_syspath(m_udev, udev_list_entry_get_name(entry));
            if (!dev)
                continue;
            UdevNode n = describe(dev);
            if (!n.devnode.empty())
                out.push_back(std::move(n));
            udev_device_unref(dev);
        }
        udev_enumerate_unref(en);
        return out;
    }

    // Idempotent: a second call returns the existing monitor's descriptor. It returns -1 when udev
    // or the monitor cannot be set up.
    int startMonitor() override {
        std::lock_guard lock(m_mutex);
        if (m_monitor)
            return udev_monitor_get_fd(m_monitor);
        if (!context())
            return -1;
        // "udev": events after the rules ran, so the node exists with its final permissions.
        m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
        if (!m_monitor)
            return -1;
        if (udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "video4linux", nullptr) < 0 ||
            udev_monitor_enable_receiving(m_monitor) < 0) {
            // The half-made monitor is dropped, so a later call starts over instead of returning a
            // monitor that filters nothing.
            udev_monitor_unref(m_monitor);
            m_monitor = nullptr;
            return -1;
        }
        const int fd = udev_monitor_get_fd(m_monitor);
        // Receiving must never block the backend's thread.
        const int fl = fcntl(fd, F_GETFL);
        if (fl >= 0)
            fcntl(fd, F_SETFL, fl | O_NONBLOCK);
        return fd;
    }

    // Takes at most 64 devices per call; anything left stays queued and wakes the next poll.
    std::vector<UdevEvent> receiveEvents() override {
        std::vector<UdevEvent> out;
        std::lock_guard lock(m_mutex);
        if (!m_monitor)
            return out;
        // A burst (a camera with several nodes) is taken in one go, but bounded.
        for (int i = 0; i < 64; ++i) {
            udev_device* dev = udev_monitor_receive_device(m_monitor);
            if (!dev)
                break;
            UdevEvent ev;
            if (const char* action = udev_device_get_action(dev))
                ev.action = action;
            ev.node = describe(dev);
            udev_device_unref(dev);
            out.push_back(std::move(ev));
        }
        return out;
    }

    KytResult startPreview(const std::string& node, const StreamRequest& request,
                           std::unique_ptr<Stream>& stream) override {
        const PreviewEngine* engine = previewEngine();
        // KYT_ERR_PIPELINE when no preview engine is available.
        return engine ? engine->startV4l2(node, request, stream) : KYT_ERR_PIPELINE;
    }

    void stopMonitor() override {
        std::lock_guard lock(m_mutex);
        if (m_monitor) {
            udev_monitor_unref(m_monitor);
            m_monitor = nullptr;
        }
    }

private:
    // Creates the udev context on first use; callers hold m_mutex and treat null as "no udev".
    udev* context() {
        if (!m_udev)
            m_udev = udev_new();
        return m_udev;
    }

    std::mutex m_mutex;
    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
};

std::mutex gIoMutex;
// When set, currentIo returns this object instead of a new SystemIo.
std::shared_ptr<Io> gTestIo;

} // namespace

std::shared_ptr<Io> makeSystemIo() { return std::make_shared<SystemIo>(); }

// Passing null returns currentIo to real system I/O.
void setIoForTesting(std::shared_ptr<Io> io) {
    std::lock_guard lock(gIoMutex);
    gTestIo = std::move(io);
}

// Without a test Io, each call builds a fresh SystemIo with its own udev context.
std::shared_ptr<Io> currentIo() {
    {
        std::lock_guard lock(gIoMutex);
        if (gTestIo)
            return gTestIo;
    }
    return makeSystemIo();
}

} // namespace KYTSDK::Internal::V4l2
