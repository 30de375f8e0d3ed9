#pragma once
// Asks the vendor service, for every connected camera, whether newer firmware exists, and marks
// the camera's device record (new-firmware flag, latest and current version). A camera found
// outdated is announced with DeviceManager::firmwareVersionChange.
//
// Checks run on the checker's own thread, never on the GUI thread: the device manager starts one
// at its initialisation and whenever a camera arrives, and its 5-second tick (onTimeout) starts a
// retry while the service's reference lists are not loaded or the last check could not ask about
// every camera. A start while a check runs makes the check run once more when it ends, so a camera
// that arrives at any moment is checked. The tick itself only starts the thread and is dropped
// while a check runs: it never waits for a check, so a tick delivered during one (even from a
// nested event loop) cannot block the GUI thread or start a second check.

#include <QThread>

#include <atomic>
#include <mutex>

class FirmwareUpdateChecker : public QThread {
    Q_OBJECT
public:
    explicit FirmwareUpdateChecker(QObject* parent = nullptr);
    ~FirmwareUpdateChecker() override;

    // A full check: reload the reference lists, then ask about every camera not yet flagged.
    // Returns at once; while a check runs, it runs again once it ends.
    void startCheck();
    // Ends checking for good: a running check stops after its current request; waits for it.
    void stop();

    // A check is queued or running.
    bool isChecking() const;
    // Checks completed so far (each pass over the device list counts once).
    int completedChecks() const { return m_nCompletedChecks.load(); }

public slots:
    // The device manager's 5000 ms tick.
    void onTimeout();

protected:
    void run() override;

private:
    enum class Pending { None, Retry, Full };
    void request(Pending what);
    // Asks about every unflagged camera and writes the answers into the device records; repeats
    // while the device list's length changes under it. False when some camera could not be asked.
    bool checkFirmwareVersion();

    mutable std::mutex m_mutex; // guards the four fields below; shared by the tick and the thread
    Pending m_pending = Pending::None;
    bool m_bActive = false;      // the thread has been started and has not yet finished its loop
    bool m_bStopping = false;
    bool m_bLastCheckIncomplete = false;
    std::atomic<int> m_nCompletedChecks{0};
};
