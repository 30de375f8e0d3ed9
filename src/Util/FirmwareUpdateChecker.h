#pragma once
// Asks the vendor service, for every connected camera, whether newer firmware exists, and marks
// the camera's device record (new-firmware flag, latest and current version). A camera found
// outdated is announced with DeviceManager::firmwareVersionChange.
//
// Checks run on the checker's own thread, never on the GUI thread: the device manager starts one
// at its initialisation and whenever a camera arrives. A start while a check runs makes the check
// run once more when it ends, so a camera that arrives at any moment is checked.
//
// A query that fails is asked again later, per camera, after a back-off that starts at 5 s and
// doubles up to 5 minutes; an answer, or the camera arriving again, resets it. The reference lists
// are retried on the same rule while they cannot be loaded. A failing service therefore sees a few
// requests an hour, not one per camera every tick. The retries are timed by the checker itself;
// the device manager's 5-second tick (onTimeout) only starts a retry that is due, never waits for a
// check, and is dropped while one runs, so a tick delivered from a nested event loop can neither
// block the GUI thread nor start a second check.
//
// Whatever the service does, each camera's own firmware version is written into its record.
// stop() ends a running request at once (it is aborted), so quitting never waits for the service.

#include <QHash>
#include <QSet>
#include <QString>
#include <QThread>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>

class QTimer;

// When to ask again after failures: per key, the first retry waits `first`, each further failure
// doubles the wait up to `longest`. Not thread-safe; the checker guards it.
class FirmwareRetrySchedule {
public:
    using Clock = std::chrono::steady_clock;
    using Duration = std::chrono::milliseconds;

    static constexpr Duration kFirstRetry{5000};
    static constexpr Duration kLongestRetry{300000};

    void setIntervals(Duration first, Duration longest);
    // A failure at `now`: the key waits for its current interval, which then doubles.
    void failed(const QString& key, Clock::time_point now);
    // An answer, or a fresh start for the key: it no longer waits.
    void reset(const QString& key);
    // Forgets every key not in `keep` (cameras that left).
    void retainOnly(const QSet<QString>& keep);

    bool isWaiting(const QString& key) const { return m_entries.contains(key); }
    // Not waiting, or its wait is over.
    bool isDue(const QString& key, Clock::time_point now) const;
    // The wait set by the key's last failure (zero when it does not wait).
    Duration lastDelay(const QString& key) const;
    // The earliest moment a waiting key becomes due.
    std::optional<Clock::time_point> nextDue() const;
    bool isEmpty() const { return m_entries.isEmpty(); }

private:
    struct Entry {
        Clock::time_point due;
        Duration delay{0};
    };
    Duration m_first = kFirstRetry;
    Duration m_longest = kLongestRetry;
    QHash<QString, Entry> m_entries;
};

class FirmwareUpdateChecker : public QThread {
    Q_OBJECT
public:
    explicit FirmwareUpdateChecker(QObject* parent = nullptr);
    ~FirmwareUpdateChecker() override;

    // A full check: reload the reference lists, then ask about every camera not yet flagged and
    // not waiting out a back-off. Returns at once; while a check runs, it runs again once it ends.
    void startCheck();
    // A camera arrived: its back-off (and the lists') starts afresh. The arrival's check follows.
    void noteArrival(const QString& deviceId);
    // Ends checking for good: a request in flight is aborted; waits for the thread, at most
    // `waitMs` when given (a camera call cannot be aborted). False when it was still running then.
    bool stop(int waitMs = -1);

    // The first wait of the back-off and its upper bound (5 s and 5 minutes unless changed).
    void setRetryIntervals(FirmwareRetrySchedule::Duration first, FirmwareRetrySchedule::Duration longest);
    // The wait the camera's last failure set (zero when it does not wait).
    FirmwareRetrySchedule::Duration retryDelay(const QString& deviceId) const;

    // A check is queued or running.
    bool isChecking() const;
    // Checks completed so far (each pass over the device list counts once).
    int completedChecks() const { return m_nCompletedChecks.load(); }

public slots:
    // The device manager's 5000 ms tick: starts a retry when one is due.
    void onTimeout();

protected:
    void run() override;

private:
    enum class Pending { None, Retry, Full };
    void request(Pending what);
    bool isRetryDue(FirmwareRetrySchedule::Clock::time_point now) const; // m_mutex held
    // Sets the retry timer for the next due retry (GUI thread).
    void armRetryTimer();
    // Asks about the cameras that are due (all unflagged ones in a full pass, only those waiting
    // out a back-off otherwise) and writes the answers into the device records; repeats while the
    // device list's length changes under it.
    void checkFirmwareVersion(bool bFullPass);
    // Without the service: writes each camera's own firmware version into its record.
    void recordCameraVersions();

    mutable std::mutex m_mutex; // guards the fields below; shared by the tick and the thread
    Pending m_pending = Pending::None;
    bool m_bActive = false; // the thread has been started and has not yet finished its loop
    bool m_bStopping = false;
    FirmwareRetrySchedule m_cameraRetry; // keyed by device id
    FirmwareRetrySchedule m_listRetry;   // one key: the reference lists
    std::atomic<int> m_nCompletedChecks{0};
    QTimer* m_pRetryTimer = nullptr; // GUI thread
};
