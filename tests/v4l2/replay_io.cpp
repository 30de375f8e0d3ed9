/*
 * Replays recorded UVC cameras for the v4l2 backend's Io seam. load() parses the fixture into
 * nodes, each with its own copy of a recorded camera. open() hands out eventfds tracked in m_open,
 * and ioctl() answers from the node's camera through handleLocked(). Control changes queue per
 * descriptor and ring its eventfd, and udev changes queue on the monitor eventfd. All state sits
 * behind m_mutex, and each *Locked helper expects its caller to hold it.
 */
#include "replay_io.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <linux/videodev2.h>

#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

using KYTSDK::Internal::V4l2::UdevEvent;
using KYTSDK::Internal::V4l2::UdevNode;

namespace {

// Strings go through toUInt with base 0, so "0x10" and "16" both give 16 and an unparseable string
// gives 0; a number or an absent key goes through toInteger, so absent gives 0.
uint32_t number(const QJsonValue& v)
{
    // Ids and capability masks are written in hexadecimal text, as V4L2 documents them.
    if (v.isString()) {
        bool ok = false;
        const uint32_t n = v.toString().toUInt(&ok, 0);
        return ok ? n : 0;
    }
    return static_cast<uint32_t>(v.toInteger());
}

// Latin-1 bytes, space-padded and cut to exactly four: "Y10" packs as "Y10 ", "MJPGX" as "MJPG".
uint32_t fourcc(const QString& s)
{
    const QByteArray b = s.toLatin1().leftJustified(4, ' ', true);
    return v4l2_fourcc(b[0], b[1], b[2], b[3]);
}

// At most size - 1 bytes are copied after zero-filling, so the field always ends in NUL: a 16-byte
// field keeps 15 characters of a longer text. size must be at least 1.
void copyText(__u8* out, size_t size, const std::string& text)
{
    std::memset(out, 0, size);
    std::memcpy(out, text.data(), std::min(size - 1, text.size()));
}

// Reading an eventfd resets its counter to zero, so it stops polling readable however many rings
// came before.
void drain(int fd)
{
    uint64_t count;
    [[maybe_unused]] const ssize_t r = ::read(fd, &count, sizeof count);
}

// Adds 1 to the eventfd counter and makes it readable; rings add up until one drain clears them
// all.
void ring(int fd)
{
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t r = ::write(fd, &one, sizeof one);
}

} // namespace

// Reads every camera into a map by its key first, then the nodes, which refer to cameras by that
// key. Any failure returns null with error set and no partly built object.
std::shared_ptr<ReplayIo> ReplayIo::load(const QString& path, QString& error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = path + ": " + f.errorString();
        return nullptr;
    }
    QJsonParseError pe;
    const QJsonObject root = QJsonDocument::fromJson(f.readAll(), &pe).object();
    if (pe.error != QJsonParseError::NoError) {
        error = path + ": " + pe.errorString();
        return nullptr;
    }
    std::map<QString, Camera> cameras;
    const QJsonObject cams = root.value("cameras").toObject();
    for (auto it = cams.begin(); it != cams.end(); ++it) {
        const QJsonObject c = it.value().toObject();
        Camera cam;
        const QJsonObject cap = c.value("querycap").toObject();
        cam.driver = cap.value("driver").toString().toStdString();
        cam.card = cap.value("card").toString().toStdString();
        cam.busInfo = cap.value("bus_info").toString().toStdString();
        cam.capabilities = number(cap.value("capabilities"));
        cam.deviceCaps = number(cap.value("device_caps"));
        for (const QJsonValue& cv : c.value("controls").toArray()) {
            const QJsonObject o = cv.toObject();
            Control ctl;
            ctl.id = number(o.value("id"));
            ctl.name = o.value("name").toString().toStdString();
            ctl.type = number(o.value("type"));
            ctl.minimum = o.value("minimum").toInt();
            ctl.maximum = o.value("maximum").toInt();
            // An absent step falls back to 1 and an absent value to the default: {"default":128}
            // alone reads back 128.
            ctl.step = o.value("step").toInt(1);
            ctl.dflt = o.value("default").toInt();
            ctl.flags = number(o.value("flags"));
            ctl.value = o.value("value").toInt(ctl.dflt);
            // These indices are the only ones QUERYMENU answers and S_CTRL accepts for menu
            // controls.
            for (const QJsonValue& m : o.value("menu").toArray())
                ctl.menu.push_back(m.toInt());
            cam.controls.push_back(ctl);
        }
        for (const QJsonValue& fv : c.value("formats").toArray()) {
            const QJsonObject o = fv.toObject();
            Format fmt;
            fmt.fourcc = fourcc(o.value("fourcc").toString());
            fmt.description = o.value("description").toString().toStdString();
            for (const QJsonValue& sv : o.value("sizes").toArray()) {
                const QJsonObject so = sv.toObject();
                Size size;
                size.width = number(so.value("width"));
                size.height = number(so.value("height"));
                // Each interval is a "numerator/denominator" string: "1001/30000" becomes (1001,
                // 30000). Entries without exactly one slash are skipped.
                for (const QJsonValue& iv : so.value("intervals").toArray()) {
                    const QStringList parts = iv.toString().split('/');
                    if (parts.size() == 2)
                        size.intervals.emplace_back(parts[0].toUInt(), parts[1].toUInt());
                }
                fmt.sizes.push_back(size);
            }
            cam.formats.push_back(fmt);
        }
        cameras[it.key()] = cam;
    }
    // The constructor is private, so make_shared cannot reach it.
    auto io = std::shared_ptr<ReplayIo>(new ReplayIo());
    for (const QJsonValue& nv : root.value("nodes").toArray()) {
        const QJsonObject o = nv.toObject();
        Node n;
        n.udev.devnode = o.value("devnode").toString().toStdString();
        n.udev.sysPath = o.value("sysPath").toString().toStdString();
        n.udev.index = o.value("index").toInt();
        // An absent interface number reads as -1.
        n.udev.interfaceNumber = o.value("interface").toInt(-1);
        const QJsonObject usb = o.value("usb").toObject();
        // The usb flag is set only by a non-empty "usb" object; otherwise the USB strings stay
        // empty.
        n.udev.usb = !usb.isEmpty();
        n.udev.usbSysPath = usb.value("sysPath").toString().toStdString();
        n.udev.usbSysName = usb.value("sysName").toString().toStdString();
        n.udev.idVendor = usb.value("idVendor").toString().toStdString();
        n.udev.idProduct = usb.value("idProduct").toString().toStdString();
        n.udev.serial = usb.value("serial").toString().toStdString();
        n.udev.speed = usb.value("speed").toString().toStdString();
        n.udev.product = usb.value("product").toString().toStdString();
        n.udev.manufacturer = usb.value("manufacturer").toString().toStdString();
        const QString camera = o.value("camera").toString();
        // An unknown or missing "camera" key fails the whole load. The count check keeps the
        // operator[] below from inserting.
        if (!cameras.count(camera)) {
            error = path + ": node " + o.value("devnode").toString() + " names no recorded camera \"" + camera + "\"";
            return nullptr;
        }
        // Copied by value, so a write on one node never shows on another node built from the same
        // camera.
        n.camera = cameras[camera];
        n.plugged = o.value("plugged").toBool(true);
        io->m_nodes.push_back(n);
    }
    return io;
}

// Closes each eventfd still handed out, plus the monitor's, without taking the lock.
ReplayIo::~ReplayIo()
{
    for (const auto& [fd, o] : m_open)
        ::close(fd);
    if (m_monitorFd >= 0)
        ::close(m_monitorFd);
}

// Linear search, first match wins. m_nodes only grows in load(), so the pointer stays valid for
// the object's life.
ReplayIo::Node* ReplayIo::nodeLocked(const std::string& devnode)
{
    for (Node& n : m_nodes)
        if (n.udev.devnode == devnode)
            return &n;
    return nullptr;
}

// Exact id match in the node's own copy of the camera; nullptr when absent.
ReplayIo::Control* ReplayIo::controlLocked(Node& n, uint32_t id)
{
    for (Control& c : n.camera.controls)
        if (c.id == id)
            return &c;
    return nullptr;
}

// Queues (id, value) on every open descriptor of that node that subscribed to id and rings it.
// exceptFd -1 excludes nobody. Changes are not merged: two changes give two events.
void ReplayIo::notifyLocked(const std::string& devnode, uint32_t id, int value, int exceptFd)
{
    for (auto& [fd, o] : m_open) {
        if (fd == exceptFd || o.devnode != devnode || !o.subscribed.count(id))
            continue;
        o.events.emplace_back(id, value);
        ring(fd);
    }
}

// Events queue even before startMonitor(), but the monitor eventfd is rung only once it exists.
void ReplayIo::queueUdevLocked(const std::string& action, const Node& n)
{
    UdevEvent ev;
    ev.action = action;
    ev.node = n.udev;
    if (action == "remove") {
        // What udev still knows of a node that is gone.
        ev.node = UdevNode();
        ev.node.devnode = n.udev.devnode;
        ev.node.sysPath = n.udev.sysPath;
    }
    m_udevQueue.push_back(ev);
    if (m_monitorFd >= 0)
        ring(m_monitorFd);
}

// Only plugged nodes change, so a second unplug queues nothing. Open descriptors stay in m_open,
// but their ioctls fail with ENODEV.
void ReplayIo::unplug(const std::string& usbSysName)
{
    std::lock_guard lock(m_mutex);
    for (Node& n : m_nodes)
        if (n.udev.usbSysName == usbSysName && n.plugged) {
            n.plugged = false;
            queueUdevLocked("remove", n);
        }
}

// Events follow the order of the fixture's "nodes" array, one per node that was unplugged.
void ReplayIo::plug(const std::string& usbSysName)
{
    std::lock_guard lock(m_mutex);
    for (Node& n : m_nodes)
        if (n.udev.usbSysName == usbSysName && !n.plugged) {
            n.plugged = true;
            queueUdevLocked("add", n);
        }
}

// An unknown node or control is ignored. The value is stored without range checks and reaches
// every subscriber, writers included.
void ReplayIo::changeControl(const std::string& devnode, uint32_t id, int value)
{
    std::lock_guard lock(m_mutex);
    Node* n = nodeLocked(devnode);
    Control* c = n ? controlLocked(*n, id) : nullptr;
    if (!c)
        return;
    c->value = value;
    notifyLocked(devnode, id, value, -1);
}

// An error of 0 switches the failure off again, because S_CTRL only fails on a non-zero entry.
void ReplayIo::setWriteError(const std::string& devnode, uint32_t id, int error)
{
    std::lock_guard lock(m_mutex);
    if (Node* n = nodeLocked(devnode))
        n->writeErrors[id] = error;
}

void ReplayIo::setBusy(const std::string& devnode, bool busy)
{
    std::lock_guard lock(m_mutex);
    if (Node* n = nodeLocked(devnode))
        n->busy = busy;
}

// operator[] creates a zero entry for an id never written; an unknown node gives -1.
int ReplayIo::writes(const std::string& devnode, uint32_t id)
{
    std::lock_guard lock(m_mutex);
    Node* n = nodeLocked(devnode);
    return n ? n->writes[id] : -1;
}

// INT32_MIN marks an unknown node or control.
int ReplayIo::value(const std::string& devnode, uint32_t id)
{
    std::lock_guard lock(m_mutex);
    Node* n = nodeLocked(devnode);
    Control* c = n ? controlLocked(*n, id) : nullptr;
    return c ? c->value : INT32_MIN;
}

int ReplayIo::openDescriptors()
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_open.size());
}

// flags are ignored. Errors come back as negative errno, not -1. Each open gets a fresh eventfd,
// so two opens of one node keep separate subscriptions and event queues.
int ReplayIo::open(const std::string& path, int)
{
    std::lock_guard lock(m_mutex);
    Node* n = nodeLocked(path);
    if (!n || !n->plugged)
        return -ENOENT;
    const int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd < 0)
        return -errno;
    m_open[fd].devnode = path;
    return fd;
}

// Only descriptors handed out here are closed, so closing the same number twice does nothing the
// second time.
void ReplayIo::close(int fd)
{
    std::lock_guard lock(m_mutex);
    if (m_open.erase(fd))
        ::close(fd);
}

// A descriptor kept across an unplug stays known but gets ENODEV until the node is plugged again.
int ReplayIo::ioctl(int fd, unsigned long request, void* arg)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_open.find(fd);
    if (it == m_open.end())
        return -EBADF;
    Node* n = nodeLocked(it->second.devnode);
    if (!n || !n->plugged)
        return -ENODEV;
    return handleLocked(it->second, *n, fd, request, arg);
}

// Returns 0 or a negative errno; any request not handled below gives ENOTTY.
int ReplayIo::handleLocked(Open& o, Node& n, int fd, unsigned long request, void* arg)
{
    Camera& cam = n.camera;
    switch (request) {
    case VIDIOC_QUERYCAP: {
        auto* cap = static_cast<v4l2_capability*>(arg);
        std::memset(cap, 0, sizeof *cap);
        copyText(cap->driver, sizeof cap->driver, cam.driver);
        copyText(cap->card, sizeof cap->card, cam.card);
        copyText(cap->bus_info, sizeof cap->bus_info, cam.busInfo);
        cap->capabilities = cam.capabilities;
        cap->device_caps = cam.deviceCaps;
        return 0;
    }
    case VIDIOC_QUERYCTRL: {
        auto* q = static_cast<v4l2_queryctrl*>(arg);
        const Control* c = controlLocked(n, q->id);
        if (!c)
            return -EINVAL;
        std::memset(q, 0, sizeof *q);
        q->id = c->id;
        q->type = c->type;
        copyText(q->name, sizeof q->name, c->name);
        q->minimum = c->minimum;
        q->maximum = c->maximum;
        q->step = c->step;
        q->default_value = c->dflt;
        q->flags = c->flags;
        return 0;
    }
    case VIDIOC_QUERYMENU: {
        auto* m = static_cast<v4l2_querymenu*>(arg);
        const Control* c = controlLocked(n, m->id);
        // Controls with an empty menu list reject every index. Names are made up from the index:
        // index 2 reads "item 2".
        if (!c || std::find(c->menu.begin(), c->menu.end(), int(m->index)) == c->menu.end())
            return -EINVAL;
        copyText(m->name, sizeof m->name, "item " + std::to_string(m->index));
        return 0;
    }
    case VIDIOC_G_CTRL: {
        auto* v = static_cast<v4l2_control*>(arg);
        const Control* c = controlLocked(n, v->id);
        if (!c)
            return -EINVAL;
        v->value = c->value;
        return 0;
    }
    case VIDIOC_S_CTRL: {
        auto* v = static_cast<v4l2_control*>(arg);
        Control* c = controlLocked(n, v->id);
        if (!c)
            return -EINVAL;
        // Counted before any check, so refused and off-range requests count too. With an injected
        // EBUSY, one setValue gives writes 1 and returns -EBUSY, and the value is kept.
        ++n.writes[v->id];
        if (const auto e = n.writeErrors.find(v->id); e != n.writeErrors.end() && e->second)
            return -e->second;
        // Only the bounds are checked, not the step: with 0..255, 256 gives ERANGE.
        if (v->value < c->minimum || v->value > c->maximum)
            return -ERANGE;
        if (c->type == V4L2_CTRL_TYPE_MENU && std::find(c->menu.begin(), c->menu.end(), v->value) == c->menu.end())
            return -EINVAL;
        c->value = v->value;
        // The writer gets no event of its own write (it did not ask for feedback).
        notifyLocked(o.devnode, v->id, v->value, fd);
        return 0;
    }
    case VIDIOC_ENUM_FMT: {
        auto* f = static_cast<v4l2_fmtdesc*>(arg);
        // Only the capture buffer type is answered. Indices follow the fixture's format order.
        if (f->type != V4L2_BUF_TYPE_VIDEO_CAPTURE || f->index >= cam.formats.size())
            return -EINVAL;
        const Format& fmt = cam.formats[f->index];
        f->pixelformat = fmt.fourcc;
        copyText(f->description, sizeof f->description, fmt.description);
        return 0;
    }
    case VIDIOC_ENUM_FRAMESIZES: {
        auto* s = static_cast<v4l2_frmsizeenum*>(arg);
        // The first format with a matching fourcc decides. Every size is reported as discrete, and
        // an index past the end gives EINVAL.
        for (const Format& fmt : cam.formats) {
            if (fmt.fourcc != s->pixel_format)
                continue;
            if (s->index >= fmt.sizes.size())
                return -EINVAL;
            s->type = V4L2_FRMSIZE_TYPE_DISCRETE;
            s->discrete.width = fmt.sizes[s->index].width;
            s->discrete.height = fmt.sizes[s->index].height;
            return 0;
        }
        return -EINVAL;
    }
    case VIDIOC_ENUM_FRAMEINTERVALS: {
        auto* iv = static_cast<v4l2_frmivalenum*>(arg);
        for (const Format& fmt : cam.formats) {
            if (fmt.fourcc != iv->pixel_format)
                continue;
            for (const Size& size : fmt.sizes) {
                // Width and height must match exactly. Intervals are seconds per frame, so (1001,
                // 30000) reports 1001/30000.
                if (size.width != iv->width || size.height != iv->height)
                    continue;
                if (iv->index >= size.intervals.size())
                    return -EINVAL;
                iv->type = V4L2_FRMIVAL_TYPE_DISCRETE;
                iv->discrete.numerator = size.intervals[iv->index].first;
                iv->discrete.denominator = size.intervals[iv->index].second;
                return 0;
            }
        }
        return -EINVAL;
    }
    case VIDIOC_SUBSCRIBE_EVENT: {
        auto* sub = static_cast<v4l2_event_subscription*>(arg);
        // Only control events for recorded controls are accepted; subscribing twice changes
        // nothing, since ids sit in a set.
        if (sub->type != V4L2_EVENT_CTRL || !controlLocked(n, sub->id))
            return -EINVAL;
        o.subscribed.insert(sub->id);
        return 0;
    }
    case VIDIOC_DQEVENT: {
        auto* ev = static_cast<v4l2_event*>(arg);
        if (o.events.empty())
            return -ENOENT;
        const auto [id, value] = o.events.front();
        // Events are handed out first in, first out. The eventfd is drained only once the queue
        // empties, so with two queued events the first dequeue reports pending 1 and the
        // descriptor stays readable.
        o.events.erase(o.events.begin());
        if (o.events.empty())
            drain(fd);
        std::memset(ev, 0, sizeof *ev);
        ev->type = V4L2_EVENT_CTRL;
        ev->id = id;
        ev->u.ctrl.changes = V4L2_EVENT_CTRL_CH_VALUE;
        ev->u.ctrl.value = value;
        ev->pending = static_cast<uint32_t>(o.events.size());
        return 0;
    }
    case VIDIOC_REQBUFS:
        // No buffers are allocated; the call only reports whether the node is held busy.
        return n.busy ? -EBUSY : 0;
    default:
        return -ENOTTY;
    }
}

int ReplayIo::poll(struct pollfd* fds, size_t count, int timeoutMs)
{
    // Works on a copy so the caller's requested events are untouched. For our descriptors asking
    // POLLPRI, only POLLIN is polled.
    std::vector<struct pollfd> real(fds, fds + count);
    {
        std::lock_guard lock(m_mutex);
        for (auto& p : real)
            if (m_open.count(p.fd) && (p.events & POLLPRI))
                p.events = POLLIN;  // an eventfd stands in for the device's event queue
    }
    // Polls without the lock, so test calls can ring descriptors meanwhile.
    const int r = ::poll(real.data(), real.size(), timeoutMs);
    if (r < 0)
        return -errno;
    std::lock_guard lock(m_mutex);
    for (size_t i = 0; i < count; ++i) {
        fds[i].revents = real[i].revents;
        // Readiness on our descriptors is reported back as POLLPRI in place of POLLIN. Other
        // descriptors pass through as polled, and the returned count is unchanged.
        if (m_open.count(fds[i].fd) && (fds[i].events & POLLPRI) && (real[i].revents & POLLIN))
            fds[i].revents = static_cast<short>((real[i].revents & ~POLLIN) | POLLPRI);
    }
    return r;
}

// Only plugged nodes, in fixture order.
std::vector<UdevNode> ReplayIo::listVideoNodes()
{
    std::lock_guard lock(m_mutex);
    std::vector<UdevNode> out;
    for (const Node& n : m_nodes)
        if (n.plugged)
            out.push_back(n.udev);
    return out;
}

// The eventfd is created once and reused; a failed creation leaves -1 for the next call to retry.
// Clearing the queue drops events from before this start.
int ReplayIo::startMonitor()
{
    std::lock_guard lock(m_mutex);
    if (m_monitorFd < 0)
        m_monitorFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_udevQueue.clear();
    return m_monitorFd;
}

// Hands over everything queued at once and resets the readiness of the monitor eventfd.
std::vector<UdevEvent> ReplayIo::receiveEvents()
{
    std::lock_guard lock(m_mutex);
    std::vector<UdevEvent> out;
    out.swap(m_udevQueue);
    if (m_monitorFd >= 0)
        drain(m_monitorFd);
    return out;
}

// Nothing stops: the monitor eventfd stays open and events keep queuing until destruction.
void ReplayIo::stopMonitor() {}

namespace {
// Decrements the per-node preview count under the same mutex when destroyed. It refers to m_mutex
// and an m_previews entry, which is never erased, so it must not outlive its ReplayIo.
class ReplayStream final : public KYTSDK::Internal::Stream {
public:
    ReplayStream(std::mutex& mutex, int& count) : m_mutex(mutex), m_count(count) {}
    ~ReplayStream() override
    {
        std::lock_guard lock(m_mutex);
        --m_count;
    }

private:
    std::mutex& m_mutex;
    int& m_count;
};
} // namespace

// The request is ignored. Busy is checked only here, so marking a node busy after a preview
// started leaves that preview counted.
KYTSDK::KytResult ReplayIo::startPreview(const std::string& node, const KYTSDK::Internal::StreamRequest&,
                                         std::unique_ptr<KYTSDK::Internal::Stream>& stream)
{
    std::lock_guard lock(m_mutex);
    Node* n = nodeLocked(node);
    if (!n || !n->plugged)
        return KYTSDK::KYT_ERR_PIPELINE;
    if (n->busy)
        return KYTSDK::KYT_ERR_DEVICE_BUSY;
    ++m_previews[node];
    stream = std::make_unique<ReplayStream>(m_mutex, m_previews[node]);
    return KYTSDK::KYT_SUCCESS;
}

int ReplayIo::previews(const std::string& devnode)
{
    std::lock_guard lock(m_mutex);
    // operator[] creates a zero entry for a node never previewed.
    return m_previews[devnode];
}
