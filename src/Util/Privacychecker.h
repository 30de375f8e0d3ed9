#pragma once
// Whether desktop applications may use the camera, and a watcher that runs while the privacy
// dialog is open: it re-reads the consent once a second and reports as soon as access is granted.

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

class Privacychecker : public QThread {
    Q_OBJECT
public:
    explicit Privacychecker(QObject* parent = nullptr);
    ~Privacychecker() override;

    // True when camera use is allowed as far as the consent store tells.
    static bool isCameraPrivacyEnable();
    // Opens the place where the user grants camera access.
    static void showPrivacySetting();

    // Sets the running flag and starts the thread. The flag is set before the thread starts, so a
    // stop() that follows at once is never lost.
    void startPolling();
    // Ends the polling loop; it returns within one second (at once, normally).
    void stop();
    bool isPolling() const { return m_bRunning.load(); }

    // Pause between two checks; tests shorten it.
    void setPollInterval(int msec) { m_nIntervalMs = msec; }

signals:
    void privacyEnabled();

public slots:
    void onShowPrivacySetting();

protected:
    void run() override;

private:
    std::atomic<bool> m_bRunning{false};
    std::atomic<int> m_nIntervalMs{1000};
    // The standard library's pair rather than QMutex/QWaitCondition: QWaitCondition releases and
    // retakes the mutex inside QtCore, where a ThreadSanitizer build cannot follow it.
    std::mutex m_waitMutex;
    std::condition_variable m_wake;
};
