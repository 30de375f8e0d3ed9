/*
 * Follows the login manager's sleep announcements on the system bus and holds a delay inhibitor
 * around them. start() connects on a detached thread that posts the connection back through a
 * shared Mailbox. onConnected subscribes to PrepareForSleep and NameOwnerChanged, then asks
 * GetNameOwner. setLoginOwner records which unique name is believed and takes the delay lock;
 * onPrepareForSleep lets the lock go after the pre-sleep receivers and takes a new one on waking.
 */
#include "platform/LoginSleepMonitor.h"

#include "Util/Log.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <mutex>
#include <thread>

namespace platform {

namespace {
const QString kBusService = QStringLiteral("org.freedesktop.DBus");
const QString kBusPath = QStringLiteral("/org/freedesktop/DBus");
} // namespace

// The connecting thread hands its result over through this, and only while the monitor exists: the
// thread may outlive the monitor (a bus that never answers), and then has nobody to tell.
struct LoginSleepMonitor::Mailbox {
    // Held by the thread while it posts and by the destructor while it clears owner, so nothing is
    // posted to a monitor being destroyed.
    std::mutex mutex;
    LoginSleepMonitor* owner = nullptr;
};

LoginSleepMonitor::LoginSleepMonitor(QObject* parent) : QObject(parent) {}

LoginSleepMonitor::~LoginSleepMonitor() {
    // Null when start() was never called. Once owner is cleared, the thread, holding its own
    // shared_ptr, finds nobody; the Mailbox is freed by whichever lets go last.
    if (m_pMailbox) {
        std::lock_guard lock(m_pMailbox->mutex);
        m_pMailbox->owner = nullptr;
    }
}

void LoginSleepMonitor::start() {
    // Only the first call connects: no code here returns the state to Idle, not even from
    // Unavailable.
    if (m_state != Idle)
        return;
    setState(Connecting);
    m_pMailbox = std::make_shared<Mailbox>();
    m_pMailbox->owner = this;
    std::thread([box = m_pMailbox] {
        // Connecting before the lock is taken means a bus that never answers blocks only this
        // thread, never the destructor waiting on the mutex.
        const QDBusConnection bus = QDBusConnection::systemBus();
        std::lock_guard lock(box->mutex);
        // The queued call runs onConnected in the monitor's own thread, through its event loop.
        if (LoginSleepMonitor* owner = box->owner)
            QMetaObject::invokeMethod(
                owner, [owner, bus] { owner->onConnected(bus); }, Qt::QueuedConnection);
    }).detach();
}

void LoginSleepMonitor::onConnected(QDBusConnection bus) {
    // A failed systemBus() still yields a connection object, so its lastError supplies the reason.
    if (!bus.isConnected()) {
        setState(Unavailable, QStringLiteral("no system bus (%1)").arg(bus.lastError().message()));
        return;
    }
    // Kept for takeSleepDelay, which does nothing while this is still null.
    m_pBus = std::make_unique<QDBusConnection>(bus);
    // No sender in the match: every peer's PrepareForSleep reaches the slot, which believes only
    // the login manager's. NameOwnerChanged tells who that is whenever it changes.
    const bool heard =
        bus.connect(QString(), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                    QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool, QDBusMessage)));
    // The argument filter matches only NameOwnerChanged about login1's name; the slot checks the
    // sender again.
    const bool followed = bus.connect(QString(), kBusPath, kBusService, QStringLiteral("NameOwnerChanged"),
                                      {QString::fromLatin1(kService)}, QString(), this,
                                      SLOT(onNameOwnerChanged(QString, QString, QString, QDBusMessage)));
    if (!heard || !followed) {
        setState(Unavailable, QStringLiteral("cannot subscribe on the system bus (%1)").arg(bus.lastError().message()));
        return;
    }

    QDBusMessage ask =
        QDBusMessage::createMethodCall(kBusService, kBusPath, kBusService, QStringLiteral("GetNameOwner"));
    ask << QString::fromLatin1(kService);
    // For example, generation 0 is captured here; a NameOwnerChanged handled before the reply
    // makes it 1, and the late reply is dropped.
    const quint64 generation = m_nOwnerGeneration;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(ask), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, generation](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        // A NameOwnerChanged that arrived meanwhile is newer than this answer.
        if (generation != m_nOwnerGeneration)
            return;
        const QDBusPendingReply<QString> reply = *call;
        // An error, such as the name having no owner, counts as no login manager.
        setLoginOwner(reply.isError() ? QString() : reply.value());
    });
}

void LoginSleepMonitor::setState(State state, const QString& reason) {
    // A repeat of the same state and reason emits and logs nothing.
    if (state == m_state && reason == m_strReason)
        return;
    m_state = state;
    m_strReason = reason;
    if (state == Unavailable)
        LOG(WARNING) << "sleep and resume are not followed: " << reason
                     << "; cameras get their stored values back only when they return";
    emit stateChanged(state);
}

void LoginSleepMonitor::setLoginOwner(const QString& owner) {
    // Comparing before storing keeps a held lock when both the GetNameOwner answer and a signal
    // name the same owner.
    if (owner != m_strLoginOwner)
        releaseSleepDelay(); // a lock taken from an earlier login manager means nothing now
    m_strLoginOwner = owner;
    if (owner.isEmpty()) {
        setState(Unavailable, QStringLiteral("no login manager (%1) on the system bus").arg(QLatin1String(kService)));
        return;
    }
    LOG(INFO) << "listening to the login manager's sleep signal, owner = " << owner;
    setState(Listening);
    takeSleepDelay();
}

void LoginSleepMonitor::onNameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner,
                                           const QDBusMessage& message) {
    Q_UNUSED(oldOwner);
    // A NameOwnerChanged is believed only when the bus daemon itself sent it.
    if (message.service() != kBusService || name != QLatin1String(kService))
        return;
    // Bumped before setLoginOwner, so a GetNameOwner reply still in flight is discarded.
    ++m_nOwnerGeneration;
    setLoginOwner(newOwner);
}

void LoginSleepMonitor::onPrepareForSleep(bool start, const QDBusMessage& message) {
    // message.service() is the sender's unique name, compared with the owner learned from the bus.
    if (m_strLoginOwner.isEmpty() || message.service() != m_strLoginOwner) {
        LOG(WARNING) << "PrepareForSleep from " << message.service() << " ignored: only the login manager ("
                     << (m_strLoginOwner.isEmpty() ? QStringLiteral("none") : m_strLoginOwner) << ") is believed";
        return;
    }
    LOG(INFO) << "PrepareForSleep start = " << start;
    if (start) {
        // The receivers run directly: once emit returns, what must happen before sleep has happened.
        emit prepareForSleep(true);
        // Released after the emit returns, so the sleep waits for everything connected directly.
        releaseSleepDelay();
    } else {
        // Asked for before the wake-up is announced, so the next sleep is delayed too; the grant
        // arrives later.
        takeSleepDelay();
        emit prepareForSleep(false);
    }
}

void LoginSleepMonitor::takeSleepDelay() {
    // No bus yet, a lock already held, or a request in flight each make this a no-op, so two locks
    // are never requested at once.
    if (!m_pBus || m_sleepDelay.isValid() || m_bAskingForDelay)
        return;
    m_bAskingForDelay = true;
    QDBusMessage ask = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                      QString::fromLatin1(kInterface), QStringLiteral("Inhibit"));
    // Inhibit takes what, who, why and mode; "delay" makes the sleep wait until the descriptor
    // closes or the login manager's own timeout ends.
    ask << QStringLiteral("sleep") << QStringLiteral("Lumio")
        << QStringLiteral("Stops the camera preview before the computer sleeps") << QStringLiteral("delay");
    auto* watcher = new QDBusPendingCallWatcher(m_pBus->asyncCall(ask), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        // Cleared before the result is checked, so a failed request can be made again at the next
        // takeSleepDelay.
        m_bAskingForDelay = false;
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *call;
        if (reply.isError() || !reply.value().isValid()) {
            // Sleep is still followed; the preview may only be cut off by the sleep itself.
            LOG(WARNING) << "Inhibit fail, error = " << reply.error().message();
            emit sleepDelayChanged(false);
            return;
        }
        m_sleepDelay = reply.value();
        LOG(INFO) << "sleep delay lock held";
        emit sleepDelayChanged(true);
    });
}

void LoginSleepMonitor::releaseSleepDelay() {
    if (!m_sleepDelay.isValid())
        return;
    // Replacing the descriptor with an empty one closes this process's copy.
    m_sleepDelay = QDBusUnixFileDescriptor(); // closing our descriptor lets the sleep go ahead
    LOG(INFO) << "sleep delay lock released";
    emit sleepDelayChanged(false);
}

} // namespace platform
