// Public entry points: SDK lifetime, logging, hot-plug delivery and the device manager.
#include "core.h"
#include "rig_power.h"
#include "v4l2/v4l2_backend.h"
#include "v4l2/v4l2_io.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace KYTSDK {
namespace Internal {

namespace {

// ---- logging -------------------------------------------------------------------------------

std::mutex gLogMutex;
// The default level is Warning; init maps logLevel -1 to the same value.
LogLevel gLogLevel = LogLevel::Warning;
// Per log(): 0 means silent, 2 means the log file when one is open, and any other value writes to
// stderr.
int gLogTarget = 1;
// Opened in append mode by init for target 2 and closed by the next init. It is read and written
// only under gLogMutex.
FILE* gLogFile = nullptr;

// Off and any unlisted value give an empty name; log() returns before it would ask for Off.
const char* levelName(LogLevel l)
{
    switch (l) {
    case LogLevel::Trace: return "trace";
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Off: break;
    }
    return "";
}

// ---- hot-plug delivery ---------------------------------------------------------------------

// Delivers hot-plug and control-change events on a thread of its own, one at a time and in order
// (a control change of a device never overtakes its removal). Deregistration
// waits until the callback being removed is not running (unless it is called from inside it).
// The thread shares its state through a shared pointer, so that a dispatcher destroyed from
// inside a callback (uninit called there) leaves the thread valid data to finish with.
class HotplugDispatcher {
public:
    // The State exists before the thread starts. The thread captures its own shared_ptr copy, so
    // State outlives this object if it is destroyed from inside a callback.
    HotplugDispatcher() : m_state(std::make_shared<State>())
    {
        m_thread = std::thread([st = m_state] { run(*st); });
        m_state->threadId = m_thread.get_id();
    }

    // Once stopping is set, both push() and run() stop. Queued events are dropped, not delivered.
    ~HotplugDispatcher()
    {
        {
            std::lock_guard lock(m_state->mutex);
            m_state->stopping = true;
        }
        m_state->cv.notify_all();
        // A thread cannot join itself, which happens when uninit is called from a callback. In
        // that case the thread is detached and returns after its current callback, using the State
        // it still holds.
        if (std::this_thread::get_id() == m_thread.get_id())
            m_thread.detach();
        else
            m_thread.join();
    }

    // A hot-plug event leaves setting value-initialised; run() ignores it for non-control events.
    void post(KytDeviceEvent event, const std::string& id) { push({false, event, id, {}}); }
    void postControl(const std::string& id, KytDeviceSetting setting)
    {
        // Control events carry ARRIVAL only to fill the field; run() dispatches on the control
        // flag, not on the event value.
        push({true, KYT_DEVICE_EVENT_ARRIVAL, id, setting});
    }

    // Handles count up from 0 and are not reused within one dispatcher. Each init creates a new
    // dispatcher, so numbering restarts at 0 after a reinit.
    int add(KytHotplugCallback cb, void* userData)
    {
        std::lock_guard lock(m_state->mutex);
        const int handle = m_state->nextHandle++;
        m_state->callbacks[handle] = {cb, nullptr, userData};
        return handle;
    }

    int addControl(KytControlChangeCallback cb, void* userData)
    {
        std::lock_guard lock(m_state->mutex);
        const int handle = m_state->nextHandle++;
        m_state->callbacks[handle] = {nullptr, cb, userData};
        return handle;
    }

    // `control` says which kind the handle must be: a hot-plug handle does not remove a
    // control-change registration, nor the other way round.
    KytResult remove(int handle, bool control = false)
    {
        State& st = *m_state;
        std::unique_lock lock(st.mutex);
        const auto it = st.callbacks.find(handle);
        // If handle 3 came from addControl, deregisterHotplugCallback(3) fails here and the
        // registration stays in place.
        if (it == st.callbacks.end() || (it->second.controlCb != nullptr) != control)
            return KYT_ERR_INVALID_ARGUMENT;
        // Erasing first means run() will not pick this handle for any later event, because it
        // looks each handle up again before calling it.
        st.callbacks.erase(it);
        // On the dispatcher thread the wait is skipped: a callback that removes itself would
        // otherwise wait for itself forever.
        if (std::this_thread::get_id() != st.threadId)
            st.idle.wait(lock, [&] { return st.delivering != handle; });
        return KYT_SUCCESS;
    }

private:
    // Exactly one of cb and controlCb is non-null, and which one it is decides the registration's
    // kind.
    struct Registration {
        KytHotplugCallback cb;
        KytControlChangeCallback controlCb;
        void* userData;
    };
    struct Event {
        bool control;
        KytDeviceEvent event;
        std::string id;
        KytDeviceSetting setting;
    };

    void push(Event e)
    {
        {
            std::lock_guard lock(m_state->mutex);
            if (m_state->stopping)
                return;
            m_state->queue.push_back(std::move(e));
        }
        m_state->cv.notify_all();
    }

    // Every field is guarded by mutex except threadId, which is written once by the constructor.
    struct State {
        std::mutex mutex;
        std::condition_variable cv;
        std::condition_variable idle;
        std::deque<Event> queue;
        std::map<int, Registration> callbacks;
        int nextHandle = 0;
        // Holds the handle whose callback is running, or -1 when none is. Handles start at 0, so
        // -1 never matches a real registration.
        int delivering = -1;
        bool stopping = false;
        std::thread::id threadId;
    };

    static void run(State& st)
    {
        std::unique_lock lock(st.mutex);
        for (;;) {
            // stopping is tested before the queue, so events still pending at stop are abandoned.
            st.cv.wait(lock, [&] { return st.stopping || !st.queue.empty(); });
            if (st.stopping)
                return;
            // The event is copied and popped before any callback runs, so push() can change the
            // queue while the lock is released.
            const Event ev = st.queue.front();
            st.queue.pop_front();
            // A snapshot of the handles is taken because callbacks may add or erase registrations
            // while the lock is dropped. A registration added during delivery does not receive the
            // current event.
            std::vector<int> handles;
            for (const auto& entry : st.callbacks)
                handles.push_back(entry.first);
            for (int h : handles) {
                auto it = st.callbacks.find(h);
                // Handles removed mid-delivery are skipped, and a stop in the middle of the list
                // ends delivery of this event.
                if (it == st.callbacks.end() || st.stopping)
                    continue;
                // A copy is taken so that erasing the map entry during the call cannot affect the
                // pointers being used.
                const Registration reg = it->second;
                if ((reg.controlCb != nullptr) != ev.control)
                    continue;
                // delivering is set before unlocking, so a remove() on another thread sees the
                // handle as busy and waits.
                st.delivering = h;
                // Callbacks run unlocked so they can post, register or deregister without
                // deadlocking on st.mutex.
                lock.unlock();
                if (ev.control)
                    reg.controlCb(ev.id.c_str(), ev.setting, reg.userData);
                else
                    reg.cb(KYT_DEVICE_TYPE_VIDEO, ev.event, ev.id.c_str(), reg.userData);
                lock.lock();
                st.delivering = -1;
                // After each callback, any remover waiting on that handle is woken and rechecks
                // delivering.
                st.idle.notify_all();
            }
        }
    }

    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

// Guards gBackend and gDispatcher. init holds it while it takes gLogMutex, so the lock order is
// core first, then log.
std::mutex gCoreMutex;
std::shared_ptr<Backend> gBackend;
// Held by shared_ptr so that deregistration can keep the dispatcher alive while it waits outside
// gCoreMutex.
std::shared_ptr<HotplugDispatcher> gDispatcher;

} // namespace

void log(LogLevel level, const std::string& message)
{
    std::lock_guard lock(gLogMutex);
    // A message is printed only when its level is not below gLogLevel in enum order; Off itself is
    // never printed.
    if (level < gLogLevel || level == LogLevel::Off || gLogTarget == 0)
        return;
    // Target 2 falls back to stderr whenever no file is open.
    FILE* out = (gLogTarget == 2 && gLogFile) ? gLogFile : stderr;
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    // Only the time of day is stamped, with no date.
    std::strftime(stamp, sizeof stamp, "%H:%M:%S", &tm);
    std::fprintf(out, "kytsdk %s %s: %s\n", stamp, levelName(level), message.c_str());
    std::fflush(out);
}

// The copy is taken under the lock, so the caller keeps the backend alive even if uninit clears
// gBackend right after.
std::shared_ptr<Backend> currentBackend()
{
    std::lock_guard lock(gCoreMutex);
    return gBackend;
}

} // namespace Internal

using namespace Internal;

// Any value not listed maps to KYT_ERR_UNKNOWN.
const char* kytResultName(KytResult result)
{
    switch (result) {
    case KYT_SUCCESS: return "KYT_SUCCESS";
    case KYT_ERR_NOT_INITIALIZED: return "KYT_ERR_NOT_INITIALIZED";
    case KYT_ERR_ALREADY_INITIALIZED: return "KYT_ERR_ALREADY_INITIALIZED";
    case KYT_ERR_INVALID_ARGUMENT: return "KYT_ERR_INVALID_ARGUMENT";
    case KYT_ERR_DEVICE_NOT_FOUND: return "KYT_ERR_DEVICE_NOT_FOUND";
    case KYT_ERR_DEVICE_REMOVED: return "KYT_ERR_DEVICE_REMOVED";
    case KYT_ERR_NOT_OPEN: return "KYT_ERR_NOT_OPEN";
    case KYT_ERR_NOT_SUPPORTED: return "KYT_ERR_NOT_SUPPORTED";
    case KYT_ERR_OUT_OF_RANGE: return "KYT_ERR_OUT_OF_RANGE";
    case KYT_ERR_DEVICE_BUSY: return "KYT_ERR_DEVICE_BUSY";
    case KYT_ERR_INVALID_STATE: return "KYT_ERR_INVALID_STATE";
    case KYT_ERR_CONFIG_NOT_FOUND: return "KYT_ERR_CONFIG_NOT_FOUND";
    case KYT_ERR_CONFIG_INVALID: return "KYT_ERR_CONFIG_INVALID";
    case KYT_ERR_BACKEND_UNAVAILABLE: return "KYT_ERR_BACKEND_UNAVAILABLE";
    case KYT_ERR_PIPELINE: return "KYT_ERR_PIPELINE";
    case KYT_ERR_INTERNAL: return "KYT_ERR_INTERNAL";
    }
    return "KYT_ERR_UNKNOWN";
}

KytResult KytCore::init(int logLevel, int logTarget, const char* logPath)
{
    // The core lock is held for the whole of init, including backend start. A concurrent init
    // blocks, then sees the backend and returns ALREADY_INITIALIZED.
    std::lock_guard lock(gCoreMutex);
    if (gBackend)
        return KYT_ERR_ALREADY_INITIALIZED;

    {
        std::lock_guard logLock(gLogMutex);
        // An invalid argument returns before anything changes. A later backend failure, however,
        // leaves these new log settings in effect.
        if (logLevel < -1 || logLevel > 5 || logTarget < 0 || logTarget > 2 || (logTarget == 2 && !logPath))
            return KYT_ERR_INVALID_ARGUMENT;
        // -1 selects Warning; values 0 to 5 are cast straight to LogLevel.
        gLogLevel = logLevel == -1 ? LogLevel::Warning : static_cast<LogLevel>(logLevel);
        gLogTarget = logTarget;
        if (gLogFile) {
            std::fclose(gLogFile);
            gLogFile = nullptr;
        }
        if (logTarget == 2) {
            gLogFile = std::fopen(logPath, "a");
            // If the file cannot be opened, logging falls back to stderr and init still goes on.
            if (!gLogFile)
                gLogTarget = 1;
        }
    }

    // Unset: real cameras when one is attached, the simulated rig otherwise.
    const char* env = std::getenv("KYTSDK_BACKEND");
    // A non-empty KYTSDK_BACKEND always wins. For example, with it unset and no capture device
    // present, the name is "sim".
    const std::string name = (env && *env) ? env : (V4l2::captureDeviceExists() ? "v4l2" : "sim");
    // "v4l2" has its own factory; any other name goes to createBackend, and a null result means
    // the name is unknown.
    std::unique_ptr<Backend> backend = name == "v4l2" ? V4l2::createV4l2Backend() : createBackend(name);
    if (!backend) {
        // This is written to stderr directly, whatever the log settings are.
        std::fprintf(stderr, "kytsdk: unknown backend \"%s\" in KYTSDK_BACKEND (this build has: sim, v4l2)\n",
                     name.c_str());
        return KYT_ERR_BACKEND_UNAVAILABLE;
    }

    // The dispatcher thread runs before start(), so events posted during start are queued and
    // delivered.
    auto dispatcher = std::make_shared<HotplugDispatcher>();
    // The sinks hold a raw pointer and do not own the dispatcher. They stay valid only while
    // uninit stops the backend before releasing the dispatcher.
    HotplugDispatcher* raw = dispatcher.get();
    backend->setControlSink([raw](const std::string& id, KytDeviceSetting s) { raw->postControl(id, s); });
    const KytResult r = backend->start([raw](KytDeviceEvent event, const std::string& id) { raw->post(event, id); });
    // On failure the local dispatcher is destroyed on return and gBackend stays null, so the SDK
    // remains uninitialised.
    if (r != KYT_SUCCESS)
        return r;
    // Both are published only after a successful start, so isInitialized stays false until this
    // point.
    gDispatcher = std::move(dispatcher);
    gBackend = std::move(backend);
    log(LogLevel::Info, "initialised, backend " + name);
    return KYT_SUCCESS;
}

KytResult KytCore::uninit()
{
    std::shared_ptr<Backend> backend;
    std::shared_ptr<HotplugDispatcher> dispatcher;
    {
        std::lock_guard lock(gCoreMutex);
        if (!gBackend)
            return KYT_ERR_NOT_INITIALIZED;
        // Once moved out, currentBackend returns null, so new calls get NOT_INITIALIZED while
        // holders of earlier copies keep the object alive.
        backend = std::move(gBackend);
        dispatcher = std::move(gDispatcher);
    }
    // The backend stops posting before the dispatcher goes away.
    backend->stop();
    clearRigPowerCallbacks();
    // This drops only this reference. A concurrent deregistration holding its own copy delays the
    // destructor, and with it the thread's join, until that copy is released.
    dispatcher.reset();
    log(LogLevel::Info, "uninitialised");
    return KYT_SUCCESS;
}

// True only between a successful init and the matching uninit.
bool KytCore::isInitialized()
{
    return currentBackend() != nullptr;
}

const char* KytCore::version()
{
    return KYTSDK_VERSION_STRING;
}

namespace Device {

KytResult KytDeviceManager::getVideoSourceDeviceList(std::vector<KytVideoSourceDevice>& list)
{
    auto b = currentBackend();
    if (!b)
        return KYT_ERR_NOT_INITIALIZED;
    return b->listDevices(list);
}

KytResult KytDeviceManager::getVideoSourceDevice(const std::string& id, KytVideoSourceDevice& device)
{
    auto b = currentBackend();
    if (!b)
        return KYT_ERR_NOT_INITIALIZED;
    if (id.empty())
        return KYT_ERR_INVALID_ARGUMENT;
    return b->getDevice(id, device);
}

KytResult KytDeviceManager::getUSBDeviceInfo(const std::string& id, KytDeviceType type, KytUSBDeviceInfo& info)
{
    auto b = currentBackend();
    if (!b)
        return KYT_ERR_NOT_INITIALIZED;
    // Only video devices are accepted, matching the single type that hot-plug events report.
    if (id.empty() || type != KYT_DEVICE_TYPE_VIDEO)
        return KYT_ERR_INVALID_ARGUMENT;
    return b->usbInfo(id, info);
}

KytResult KytDeviceManager::isDeviceAvailable(const std::string& id, KytDeviceType type, bool& available)
{
    auto b = currentBackend();
    if (!b)
        return KYT_ERR_NOT_INITIALIZED;
    if (id.empty() || type != KYT_DEVICE_TYPE_VIDEO)
        return KYT_ERR_INVALID_ARGUMENT;
    return b->isAvailable(id, available);
}

// -1 means a null callback or no SDK; valid handles are 0 or greater.
int KytDeviceManager::registerHotplugCallback(KytHotplugCallback callback, void* userData)
{
    if (!callback)
        return -1;
    // Registering under the core lock prevents uninit from swapping the dispatcher out between the
    // check and the add.
    std::lock_guard lock(gCoreMutex);
    if (!gDispatcher)
        return -1;
    return gDispatcher->add(callback, userData);
}

// The copied pointer keeps the dispatcher alive even if uninit runs while this call is waiting.
KytResult KytDeviceManager::deregisterHotplugCallback(int handle)
{
    std::shared_ptr<HotplugDispatcher> dispatcher;
    {
        std::lock_guard lock(gCoreMutex);
        if (!gDispatcher)
            return KYT_ERR_NOT_INITIALIZED;
        dispatcher = gDispatcher;
    }
    // Waiting for a running callback must not hold the core lock: the callback may call the SDK.
    return dispatcher->remove(handle);
}

int KytDeviceManager::registerControlChangeCallback(KytControlChangeCallback callback, void* userData)
{
    if (!callback)
        return -1;
    std::lock_guard lock(gCoreMutex);
    if (!gDispatcher)
        return -1;
    return gDispatcher->addControl(callback, userData);
}

KytResult KytDeviceManager::deregisterControlChangeCallback(int handle)
{
    std::shared_ptr<HotplugDispatcher> dispatcher;
    {
        std::lock_guard lock(gCoreMutex);
        if (!gDispatcher)
            return KYT_ERR_NOT_INITIALIZED;
        dispatcher = gDispatcher;
    }
    // true limits removal to control-change registrations.
    return dispatcher->remove(handle, true);
}

} // namespace Device
} // namespace KYTSDK
