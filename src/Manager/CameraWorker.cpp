#include "Manager/CameraWorker.h"

#include "Manager/DeviceController.h"
#include "Util/Log.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {
std::atomic<int> g_abandonedCalls{0};

qint64 nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

// What the worker thread and the worker object share. The thread holds its own reference, so this
// outlives the object when a call is still in flight at the object's destruction.
struct CameraWorker::Shared {
    struct Job {
        quint64 ticket = 0;
        QString key; // empty: never merged
        Call call;
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queue;         // guarded by mutex
    bool stopping = false;         // guarded by mutex
    bool inCall = false;           // guarded by mutex
    CameraWorker* receiver = nullptr; // guarded by mutex; cleared when the object goes
    std::atomic<qint64> callStartedMs{-1};
    std::shared_ptr<DeviceController> controller;
    std::thread thread;
};

CameraWorker::CameraWorker(std::shared_ptr<DeviceController> controller, QObject* parent)
    : QObject(parent), m_shared(std::make_shared<Shared>()), m_controller(controller.get()) {
    if (controller)
        m_deviceId = controller->deviceId();
    m_shared->controller = std::move(controller);
    m_shared->receiver = this;
    m_shared->thread = std::thread(&CameraWorker::run, m_shared);
    m_watch.setInterval(250);
    connect(&m_watch, &QTimer::timeout, this, &CameraWorker::checkResponding);
}

CameraWorker::~CameraWorker() {
    bool abandoned = false;
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->stopping = true;
        m_shared->receiver = nullptr;
        m_shared->queue.clear();
        abandoned = m_shared->inCall;
        if (abandoned)
            g_abandonedCalls.fetch_add(1);
    }
    m_shared->wake.notify_all();
    if (abandoned) {
        // The call returns when the camera answers (or the process ends first); nothing waits for it.
        LOG(WARNING) << "camera " << m_deviceId << " still inside a call, its worker thread is left to finish it";
        m_shared->thread.detach();
    } else {
        m_shared->thread.join(); // idle: it ends at once
    }
}

int CameraWorker::abandonedCalls() { return g_abandonedCalls.load(); }

void CameraWorker::call(Call call, QObject* context, Answer answer) {
    enqueue(QString(), std::move(call), context, std::move(answer));
}

void CameraWorker::write(const QString& key, Call call, QObject* context, Answer answer) {
    enqueue(key, std::move(call), context, std::move(answer));
}

void CameraWorker::enqueue(const QString& key, Call call, QObject* context, Answer answer) {
    const quint64 ticket = m_nextTicket++;
    m_pending.insert(ticket, Waiting{context, context != nullptr, std::move(answer)});
    {
        std::lock_guard lock(m_shared->mutex);
        if (!key.isEmpty()) {
            for (auto it = m_shared->queue.begin(); it != m_shared->queue.end();) {
                if (it->key == key) {
                    m_pending.remove(it->ticket);
                    it = m_shared->queue.erase(it);
                } else {
                    ++it;
                }
            }
        }
        m_shared->queue.push_back(Shared::Job{ticket, key, std::move(call)});
    }
    m_shared->wake.notify_one();
    if (!m_watch.isActive())
        m_watch.start();
}

void CameraWorker::run(std::shared_ptr<Shared> shared) {
    for (;;) {
        Shared::Job job;
        {
            std::unique_lock lock(shared->mutex);
            shared->wake.wait(lock, [&] { return shared->stopping || !shared->queue.empty(); });
            if (shared->stopping)
                break;
            job = std::move(shared->queue.front());
            shared->queue.pop_front();
            shared->inCall = true;
            shared->callStartedMs.store(nowMs());
        }
        QVariant result;
        if (shared->controller)
            result = job.call(*shared->controller);
        std::lock_guard lock(shared->mutex);
        shared->inCall = false;
        shared->callStartedMs.store(-1);
        if (shared->stopping) {
            // The object went while this call ran, and counted it as left running.
            g_abandonedCalls.fetch_sub(1);
            break;
        }
        // Posted under the lock: the object cannot be destroyed in between (its destructor takes
        // the lock first), and its destruction removes what is still queued for it.
        CameraWorker* receiver = shared->receiver;
        const quint64 ticket = job.ticket;
        QMetaObject::invokeMethod(
            receiver, [receiver, ticket, result] { receiver->deliver(ticket, result); }, Qt::QueuedConnection);
    }
}

void CameraWorker::deliver(quint64 ticket, const QVariant& result) {
    const auto it = m_pending.find(ticket);
    if (it == m_pending.end())
        return;
    const Waiting waiting = it.value();
    m_pending.erase(it);
    if (!m_responding) {
        m_responding = true;
        LOG(INFO) << "camera " << m_deviceId << " answers again";
        emit respondingChanged(true);
    }
    if (waiting.answer && (!waiting.hasContext || waiting.context)) {
        // An answer may end this worker (its camera was taken away meanwhile).
        const QPointer<CameraWorker> self(this);
        waiting.answer(result);
        if (!self)
            return;
    }
    if (m_pending.isEmpty()) {
        m_watch.stop();
        emit idle();
    }
}

void CameraWorker::checkResponding() {
    const qint64 started = m_shared->callStartedMs.load();
    if (!m_responding || started < 0 || nowMs() - started < m_notRespondingMs)
        return;
    m_responding = false;
    LOG(WARNING) << "camera " << m_deviceId << " has not answered for " << (nowMs() - started) << " ms";
    emit respondingChanged(false);
}
