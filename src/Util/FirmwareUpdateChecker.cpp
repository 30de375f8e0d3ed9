#include "Util/FirmwareUpdateChecker.h"

#include "Manager/DeviceManager.h"
#include "Util/FwUpdater.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "network/VelmiraServerController.h"

#include <QDeadlineTimer>
#include <QTimer>

#include <algorithm>

namespace {
const QString kListsKey = QStringLiteral("lists");
using Clock = FirmwareRetrySchedule::Clock;
} // namespace

// --- FirmwareRetrySchedule -----------------------------------------------------------------------

void FirmwareRetrySchedule::setIntervals(Duration first, Duration longest) {
    m_first = std::max(first, Duration(1));
    m_longest = std::max(longest, m_first);
}

void FirmwareRetrySchedule::failed(const QString& key, Clock::time_point now) {
    Entry& entry = m_entries[key];
    entry.delay = entry.delay.count() == 0 ? m_first : std::min(entry.delay * 2, m_longest);
    entry.due = now + entry.delay;
}

void FirmwareRetrySchedule::reset(const QString& key) { m_entries.remove(key); }

void FirmwareRetrySchedule::retainOnly(const QSet<QString>& keep) {
    for (auto it = m_entries.begin(); it != m_entries.end();)
        it = keep.contains(it.key()) ? std::next(it) : m_entries.erase(it);
}

bool FirmwareRetrySchedule::isDue(const QString& key, Clock::time_point now) const {
    const auto it = m_entries.constFind(key);
    return it == m_entries.constEnd() || it->due <= now;
}

FirmwareRetrySchedule::Duration FirmwareRetrySchedule::lastDelay(const QString& key) const {
    return m_entries.value(key).delay;
}

std::optional<Clock::time_point> FirmwareRetrySchedule::nextDue() const {
    std::optional<Clock::time_point> next;
    for (const Entry& entry : m_entries)
        if (!next || entry.due < *next)
            next = entry.due;
    return next;
}

// --- FirmwareUpdateChecker -----------------------------------------------------------------------

FirmwareUpdateChecker::FirmwareUpdateChecker(QObject* parent) : QThread(parent), m_pRetryTimer(new QTimer(this)) {
    m_pRetryTimer->setSingleShot(true);
    // Never early: a retry that fires before it is due would only be put off again.
    m_pRetryTimer->setTimerType(Qt::PreciseTimer);
    connect(m_pRetryTimer, &QTimer::timeout, this, &FirmwareUpdateChecker::onTimeout);
}

FirmwareUpdateChecker::~FirmwareUpdateChecker() { stop(); }

void FirmwareUpdateChecker::startCheck() { request(Pending::Full); }

void FirmwareUpdateChecker::noteArrival(const QString& deviceId) {
    std::lock_guard lock(m_mutex);
    m_cameraRetry.reset(deviceId);
    m_listRetry.reset(kListsKey);
}

void FirmwareUpdateChecker::setRetryIntervals(FirmwareRetrySchedule::Duration first,
                                              FirmwareRetrySchedule::Duration longest) {
    std::lock_guard lock(m_mutex);
    m_cameraRetry.setIntervals(first, longest);
    m_listRetry.setIntervals(first, longest);
}

FirmwareRetrySchedule::Duration FirmwareUpdateChecker::retryDelay(const QString& deviceId) const {
    std::lock_guard lock(m_mutex);
    return m_cameraRetry.lastDelay(deviceId);
}

bool FirmwareUpdateChecker::isRetryDue(Clock::time_point now) const {
    // Without the lists no camera can be asked: only their own retry counts then.
    if (!VelmiraServerController::singleton()->isInitialized())
        return m_listRetry.isDue(kListsKey, now);
    const std::optional<Clock::time_point> next = m_cameraRetry.nextDue();
    return next && *next <= now;
}

void FirmwareUpdateChecker::onTimeout() {
    bool due = false;
    {
        std::lock_guard lock(m_mutex);
        due = isRetryDue(Clock::now());
    }
    if (due)
        request(Pending::Retry);
    else
        armRetryTimer();
}

void FirmwareUpdateChecker::armRetryTimer() {
    std::optional<Clock::time_point> next;
    {
        std::lock_guard lock(m_mutex);
        if (m_bStopping || m_bActive)
            return; // the running check arms the timer when it ends
        next = VelmiraServerController::singleton()->isInitialized() ? m_cameraRetry.nextDue()
                                                                      : m_listRetry.nextDue();
    }
    if (!next) {
        m_pRetryTimer->stop();
        return;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now());
    m_pRetryTimer->start(static_cast<int>(std::clamp<qint64>(wait.count(), 0, 24 * 3600 * 1000)));
}

void FirmwareUpdateChecker::request(Pending what) {
    {
        std::lock_guard lock(m_mutex);
        if (m_bStopping)
            return;
        if (m_bActive) {
            // A camera that arrives during a check is checked once more when it ends; a retry is
            // dropped, since the running check asks whatever is due anyway.
            if (what == Pending::Full)
                m_pending = Pending::Full;
            return;
        }
        m_pending = what;
        m_bActive = true;
    }
    // A loop that has just run out may still be leaving its thread; it does so at once.
    wait();
    start();
}

bool FirmwareUpdateChecker::stop(int waitMs) {
    {
        std::lock_guard lock(m_mutex);
        m_bStopping = true;
        m_pending = Pending::None;
    }
    if (m_pRetryTimer)
        m_pRetryTimer->stop();
    // The request in flight waits on a local event loop of the checker's thread: ending that
    // thread's event loops aborts it (and no later request starts one), so the wait below is short
    // whatever the service does. A camera call (the firmware version) is another matter: quitting
    // may choose not to wait for one.
    requestInterruption();
    quit();
    return waitMs < 0 ? wait() : wait(QDeadlineTimer(waitMs));
}

bool FirmwareUpdateChecker::isChecking() const {
    std::lock_guard lock(m_mutex);
    return m_bActive;
}

void FirmwareUpdateChecker::run() {
    AutoLogger trace(QStringLiteral("FirmwareUpdateChecker::run"));
    VelmiraServerController* server = VelmiraServerController::singleton();
    forever {
        Pending what = Pending::None;
        {
            std::lock_guard lock(m_mutex);
            what = m_bStopping ? Pending::None : m_pending;
            m_pending = Pending::None;
            if (what == Pending::None) {
                m_bActive = false;
                break;
            }
        }

        bool bFullPass = what == Pending::Full;
        bool bLoadLists = false;
        if (bFullPass) {
            // A full check reloads the reference lists, so a changed service is seen.
            server->setInitialized(false);
            bLoadLists = true;
        } else if (!server->isInitialized()) {
            std::lock_guard lock(m_mutex);
            bLoadLists = m_listRetry.isDue(kListsKey, Clock::now());
        }
        if (bLoadLists) {
            server->init();
            std::lock_guard lock(m_mutex);
            if (server->isInitialized()) {
                m_listRetry.reset(kListsKey);
                // Cameras that could not be asked without the lists are asked now.
                bFullPass = true;
            } else {
                m_listRetry.failed(kListsKey, Clock::now());
            }
        }
        if (isInterruptionRequested()) {
            std::lock_guard lock(m_mutex);
            m_bActive = false;
            break;
        }

        if (!server->isInitialized()) {
            // Without the reference lists the query could not name the system or the country; the
            // lists are retried on their back-off. The camera's own version is known regardless.
            LOG(INFO) << "firmware check waits for the vendor service";
            recordCameraVersions();
            continue;
        }
        checkFirmwareVersion(bFullPass);
        m_nCompletedChecks.fetch_add(1);
    }
    // Timers belong to the GUI thread.
    QMetaObject::invokeMethod(this, &FirmwareUpdateChecker::armRetryTimer, Qt::QueuedConnection);
}

void FirmwareUpdateChecker::recordCameraVersions() {
    DeviceManager* manager = DeviceManager::singleton();
    const QList<DeviceInfo> devices = manager->getDeviceList();
    for (const DeviceInfo& device : devices) {
        if (isInterruptionRequested())
            return;
        QString version;
        if (!manager->readCameraFirmwareVersion(device.id, version))
            version.clear();
        DeviceInfo stored;
        if (manager->updateCameraFirmwareVersion(device.id, version, &stored))
            LOG(INFO) << "device strFirmwareVersion = " << stored.strFirmwareVersion << ", device id = " << stored.id;
    }
}

void FirmwareUpdateChecker::checkFirmwareVersion(bool bFullPass) {
    AutoLogger trace(QStringLiteral("FirmwareUpdateChecker::checkFirmwareVersion"));
    DeviceManager* manager = DeviceManager::singleton();
    QList<DeviceInfo> devices = manager->getDeviceList();
    qsizetype count = devices.size();
    forever {
        {
            // Back-offs of cameras that left are dropped; a returning camera starts afresh anyway.
            QSet<QString> present;
            for (const DeviceInfo& device : std::as_const(devices))
                present.insert(device.id);
            std::lock_guard lock(m_mutex);
            m_cameraRetry.retainOnly(present);
        }
        for (const DeviceInfo& device : std::as_const(devices)) {
            if (isInterruptionRequested())
                return;
            if (device.bNewFirmwareAvailable)
                continue;
            {
                // A full pass asks every camera that is not waiting out a back-off; a retry asks
                // only the waiting ones whose wait is over.
                std::lock_guard lock(m_mutex);
                const bool waiting = m_cameraRetry.isWaiting(device.id);
                if ((!bFullPass && !waiting) || !m_cameraRetry.isDue(device.id, Clock::now()))
                    continue;
            }
            const FwUpdater::FwOffer offer = FwUpdater::singleton()->queryFwOffer(device.id);
            if (isInterruptionRequested())
                return;
            {
                std::lock_guard lock(m_mutex);
                if (offer.bAnswered)
                    m_cameraRetry.reset(device.id);
                else
                    m_cameraRetry.failed(device.id, Clock::now());
            }

            DeviceInfo stored;
            // Without an answer only what the camera itself says is new; the service's last word
            // stays.
            const bool listed = offer.bAnswered
                                    ? manager->updateFirmwareInfo(device.id, offer.bNewer, offer.strServerVersion,
                                                                  offer.strCurrentVersion, &stored)
                                    : manager->updateCameraFirmwareVersion(device.id, offer.strCurrentVersion, &stored);
            if (!listed)
                continue; // the camera left while it was being checked
            if (!offer.bAnswered)
                LOG(INFO) << "firmware query fail, next try in " << retryDelay(device.id).count()
                          << " ms, device id = " << device.id;
            LOG(INFO) << "device name = " << stored.name;
            LOG(INFO) << "device id = " << stored.id;
            LOG(INFO) << "Serial number = " << stored.serialNumber;
            LOG(INFO) << "device path = " << stored.path;
            LOG(INFO) << "device usbSpeed = " << stored.usbSpeed;
            LOG(INFO) << "device strFirmwareVersion = " << stored.strFirmwareVersion;
            if (offer.bNewer)
                emit manager->firmwareVersionChange(device.id);
            else if (offer.bAnswered && !device.bFirmwareChecked)
                emit manager->firmwareCheckedChange(device.id);
        }
        devices = manager->getDeviceList();
        if (devices.size() == count)
            return;
        // A camera came or went during the check: go over the new list.
        count = devices.size();
    }
}
