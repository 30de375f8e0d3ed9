#pragma once
// Runs the user interface's calls to one camera on a thread of that camera's own, one after another
// in the order they were queued, so that a camera that answers slowly (or not at all) never holds
// up the window or another camera.
//
// - Writes are never reordered. A write carries a key (one per control, e.g. "value/0"); a write
//   still waiting in the queue is dropped when a newer one with the same key is queued, and the
//   newer one takes its turn at the end. While a slow write is in flight, a dragged slider thus
//   costs the camera one more write, not twenty, and the camera ends at the user's last value.
// - Every answer comes back to the GUI thread by a queued call; it is handed to the caller's
//   callback only while the caller's context object still exists.
// - "Responding" turns false once a call has been outstanding for notRespondingAfter() ms and
//   true again with the next answer.
// - Destruction never waits for a call in flight: the thread is told to stop and let go, finishes
//   that call on its own, and delivers nothing. It keeps the controller alive until then.
//
// Create and use on the GUI thread; DeviceManager keeps one per attached camera.

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>

class DeviceController;

class CameraWorker : public QObject {
    Q_OBJECT
public:
    // Runs on the worker thread; its result is the answer.
    using Call = std::function<QVariant(DeviceController&)>;
    // Runs on the GUI thread with the call's result.
    using Answer = std::function<void(const QVariant&)>;

    static constexpr int kNotRespondingMs = 3000;

    explicit CameraWorker(std::shared_ptr<DeviceController> controller, QObject* parent = nullptr);
    // Never waits for a call in flight (see above).
    ~CameraWorker() override;

    QString deviceId() const { return m_deviceId; }
    const DeviceController* controller() const { return m_controller; }

    // Queues a call (a read, or a write that must not be merged with others). `answer` runs when
    // the call returns, unless `context` (when given) is gone by then.
    void call(Call call, QObject* context = nullptr, Answer answer = {});
    // Queues a write of `key`; a write of the same key that has not started yet is dropped, with
    // its answer.
    void write(const QString& key, Call call, QObject* context = nullptr, Answer answer = {});

    bool isResponding() const { return m_responding; }
    // Calls queued or in flight whose answer has not been delivered yet.
    int pendingCount() const { return m_pending.size(); }
    void setNotRespondingAfter(int ms) { m_notRespondingMs = ms; }
    int notRespondingAfter() const { return m_notRespondingMs; }

    // Worker threads, of workers already destroyed, still inside a camera call. The camera SDK
    // must not be taken down under them.
    static int abandonedCalls();

signals:
    void respondingChanged(bool responding);
    // Every queued call has been answered.
    void idle();

private:
    struct Shared;
    void enqueue(const QString& key, Call call, QObject* context, Answer answer);
    void deliver(quint64 ticket, const QVariant& result);
    void checkResponding();
    static void run(std::shared_ptr<Shared> shared);

    struct Waiting {
        QPointer<QObject> context;
        bool hasContext = false;
        Answer answer;
    };

    std::shared_ptr<Shared> m_shared;
    const DeviceController* m_controller = nullptr; // identity only; never called from here
    QString m_deviceId;
    QHash<quint64, Waiting> m_pending;
    quint64 m_nextTicket = 1;
    bool m_responding = true;
    int m_notRespondingMs = kNotRespondingMs;
    QTimer m_watch;
};
