// A replay of UVC cameras described in a fixture behind the v4l2 backend's Io seam: the fixture (JSON) holds
// what each camera's ioctls answer (capabilities, controls with ranges and values, formats, frame
// sizes and intervals) and the udev view of its nodes. Tests then plug and unplug cameras (udev
// events), change a control as another program would (a V4L2 control event), make the driver
// refuse writes, or hold a camera busy.
//
// Descriptors handed out are real eventfds, so the backend's poll() works unchanged: a descriptor
// with events waiting polls readable, and the seam's poll reports that as POLLPRI.
#pragma once

#include "v4l2/v4l2_io.h"

#include <QString>

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class ReplayIo final : public KYTSDK::Internal::V4l2::Io {
public:
    struct Control {
        uint32_t id = 0;
        std::string name;
        uint32_t type = 1;
        int minimum = 0, maximum = 0, step = 1, dflt = 0;
        uint32_t flags = 0;
        int value = 0;
        std::vector<int> menu;  // valid menu indices (menu controls)
    };
    struct Size {
        uint32_t width = 0, height = 0;
        std::vector<std::pair<uint32_t, uint32_t>> intervals;  // numerator/denominator seconds
    };
    struct Format {
        uint32_t fourcc = 0;
        std::string description;
        std::vector<Size> sizes;
    };
    struct Camera {
        std::string driver, card, busInfo;
        uint32_t capabilities = 0, deviceCaps = 0;
        std::vector<Control> controls;
        std::vector<Format> formats;
    };
    struct Node {
        KYTSDK::Internal::V4l2::UdevNode udev;
        Camera camera;  // this node's own copy: identical cameras keep their own values
        bool plugged = true;
        bool busy = false;
        std::map<uint32_t, int> writeErrors;  // control id -> errno its writes fail with
        std::map<uint32_t, int> writes;       // control id -> writes that reached the driver
    };

    /// Loads the fixture; on failure returns null and sets `error`.
    static std::shared_ptr<ReplayIo> load(const QString& path, QString& error);
    ~ReplayIo() override;

    // ---- what the tests do ----
    /// Unplugs every node of the USB device `usbSysName` ("1-3"): udev "remove" events follow.
    void unplug(const std::string& usbSysName);
    /// Plugs them (back) in: udev "add" events, capture node first.
    void plug(const std::string& usbSysName);
    /// Another program sets a control: the value changes and every subscriber gets an event.
    void changeControl(const std::string& devnode, uint32_t id, int value);
    void setWriteError(const std::string& devnode, uint32_t id, int error);
    void setBusy(const std::string& devnode, bool busy);
    int writes(const std::string& devnode, uint32_t id);
    int value(const std::string& devnode, uint32_t id);
    int openDescriptors();

    // ---- the seam ----
    int open(const std::string& path, int flags) override;
    void close(int fd) override;
    int ioctl(int fd, unsigned long request, void* arg) override;
    int poll(struct pollfd* fds, size_t count, int timeoutMs) override;
    std::vector<KYTSDK::Internal::V4l2::UdevNode> listVideoNodes() override;
    int startMonitor() override;
    std::vector<KYTSDK::Internal::V4l2::UdevEvent> receiveEvents() override;
    void stopMonitor() override;
    /// A stand-in picture: succeeds unless the node is busy; counts what runs.
    KYTSDK::KytResult startPreview(const std::string& node, const KYTSDK::Internal::StreamRequest& request,
                                   std::unique_ptr<KYTSDK::Internal::Stream>& stream) override;
    int previews(const std::string& devnode);

private:
    struct Open {
        std::string devnode;
        std::set<uint32_t> subscribed;
        std::vector<std::pair<uint32_t, int>> events;  // control id, new value
    };
    ReplayIo() = default;
    Node* nodeLocked(const std::string& devnode);
    Control* controlLocked(Node& n, uint32_t id);
    void notifyLocked(const std::string& devnode, uint32_t id, int value, int exceptFd);
    void queueUdevLocked(const std::string& action, const Node& n);
    int handleLocked(Open& o, Node& n, int fd, unsigned long request, void* arg);

    std::mutex m_mutex;
    std::vector<Node> m_nodes;
    std::map<int, Open> m_open;
    std::map<std::string, int> m_previews;  // devnode -> pictures running
    int m_monitorFd = -1;
    std::vector<KYTSDK::Internal::V4l2::UdevEvent> m_udevQueue;
};
