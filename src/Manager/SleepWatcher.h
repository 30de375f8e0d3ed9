#pragma once
// Follows the computer's sleep and resume for the cameras. Two sources tell it: the login manager
// on the system bus (platform::LoginSleepMonitor) and, when the camera SDK runs the simulated rig,
// the rig's played sleep ("lumio-rigctl sleep" / "resume", through KYTSDK::Rig::KytRigPower), so a
// test or a demo plays a sleep without suspending the machine. Both end in onPrepareForSleep(),
// which is also the seam the tests drive directly.
//
// Before sleep it announces goingToSleep(); its receivers (connected directly) stop what must stop
// before the computer sleeps, such as the preview. After the wake-up every camera that has a
// controller is asked, on a thread of its own, whether it answers again (a camera on a USB bus that
// has just woken may take a while); each one that does is announced by cameraAnswering() on the GUI
// thread, so its stored values can be written back. A camera that leaves and returns meanwhile is
// the hot-plug road's; one that stays silent for kProbeLimitMs is given up (cameraSilent()).
//
// Threads: everything here runs on the GUI thread except the probes, which only call the SDK and
// post their answer back; a probe outlived by a newer sleep or wake-up, or by the watcher itself,
// posts nothing.

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace platform {
class LoginSleepMonitor;
}

class SleepWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int kProbeIntervalMs = 25;
    static constexpr int kProbeLimitMs = 20000;

    // Creates the process-wide watcher on the GUI thread once the camera SDK is up (after the graph
    // manager) and starts its sources. Returns the existing one on later calls.
    static SleepWatcher* install();
    // The watcher, or null before install().
    static SleepWatcher* instance();
    // Stops hearing the rig and deletes the watcher; before the camera SDK goes down.
    static void uninstall();

    // A watcher with no source of its own: onPrepareForSleep() drives it.
    explicit SleepWatcher(QObject* parent = nullptr);
    ~SleepWatcher() override;

    bool isSleeping() const { return m_bSleeping; }
    // The login manager's monitor of the installed watcher; null otherwise.
    platform::LoginSleepMonitor* loginMonitor() const { return m_pLoginMonitor; }
    // Whether the simulated rig's sleep is heard.
    bool hearsRig() const { return m_nRigHandle >= 0; }

public slots:
    // What every source reports: true before the computer sleeps, false once it woke up. A repeat
    // of the current state changes nothing (both sources may tell of one sleep).
    void onPrepareForSleep(bool start);

signals:
    void goingToSleep();
    void wokeUp();
    // After a wake-up: camera `id` answers again.
    void cameraAnswering(QString id);
    // After a wake-up: camera `id` did not answer within kProbeLimitMs (or left meanwhile).
    void cameraSilent(QString id);

private:
    struct Probes;
    static void onRigPower(bool sleeping, void* userData);
    void probe(const QString& id, quint64 epoch);
    void listenToSources();

    bool m_bSleeping = false;
    quint64 m_nEpoch = 0; // bumped on every sleep and wake-up; a probe of an older one is stale
    std::shared_ptr<Probes> m_pProbes;
    platform::LoginSleepMonitor* m_pLoginMonitor = nullptr;
    int m_nRigHandle = -1;
};
