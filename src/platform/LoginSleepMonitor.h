#pragma once
// Hears the login manager announce that the computer is about to sleep and that it woke up again:
// the PrepareForSleep(bool) signal of org.freedesktop.login1.Manager on the system bus (the bus
// named by DBUS_SYSTEM_BUS_ADDRESS, when set). While listening it holds a "delay" sleep inhibitor,
// so the login manager waits until the receivers of prepareForSleep(true) have done what must
// happen before sleep (they run connected directly; the lock is let go right after they return)
// and takes a new one after the wake-up.
//
// Only the login manager itself is believed: a PrepareForSleep from any other peer on the bus is
// dropped, whatever it claims. The owner of the login manager's name is followed through the bus's
// NameOwnerChanged, so a restarted login manager is believed again.
//
// Connecting to the bus may block (a stalled bus daemon), so it happens on a short-lived thread of
// its own; every other D-Bus call is asynchronous. Without a system bus or a login manager nothing
// changes and one log line says so.

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>

#include <memory>

class QDBusMessage;
class QDBusPendingCallWatcher;

namespace platform {

class LoginSleepMonitor : public QObject {
    Q_OBJECT
public:
    enum State {
        Idle,        // start() not called yet
        Connecting,  // the bus connection is being made
        Listening,   // the login manager's signal is heard (and a delay lock held when granted)
        Unavailable, // no system bus, or no login manager on it (yet: one that appears later is heard)
    };
    Q_ENUM(State)

    static constexpr const char* kService = "org.freedesktop.login1";
    static constexpr const char* kPath = "/org/freedesktop/login1";
    static constexpr const char* kInterface = "org.freedesktop.login1.Manager";

    explicit LoginSleepMonitor(QObject* parent = nullptr);
    ~LoginSleepMonitor() override;

    // Starts connecting in the background and returns at once; the outcome is announced by
    // stateChanged.
    void start();
    State state() const { return m_state; }
    // Why the monitor is Unavailable, for the log and the diagnostic report.
    QString unavailableReason() const { return m_strReason; }
    // Whether a delay lock is held now.
    bool holdsSleepDelay() const { return m_sleepDelay.isValid(); }

signals:
    // true: the computer is about to sleep; false: it woke up.
    void prepareForSleep(bool start);
    void stateChanged(platform::LoginSleepMonitor::State state);
    // A delay lock was granted (or none could be had: `held` false).
    void sleepDelayChanged(bool held);

private slots:
    void onPrepareForSleep(bool start, const QDBusMessage& message);
    void onNameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner,
                            const QDBusMessage& message);

private:
    struct Mailbox;
    void onConnected(QDBusConnection bus);
    void setState(State state, const QString& reason = QString());
    void setLoginOwner(const QString& owner);
    void takeSleepDelay();
    void releaseSleepDelay();

    State m_state = Idle;
    QString m_strReason;
    std::unique_ptr<QDBusConnection> m_pBus;
    QString m_strLoginOwner;        // unique bus name of the login manager; empty when it has none
    quint64 m_nOwnerGeneration = 0; // a later NameOwnerChanged wins over an older GetNameOwner answer
    QDBusUnixFileDescriptor m_sleepDelay;
    bool m_bAskingForDelay = false;
    std::shared_ptr<Mailbox> m_pMailbox;
};

} // namespace platform
