#include "Util/FirmwareUpdateChecker.h"

#include "Manager/DeviceManager.h"
#include "Util/FwUpdater.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "network/VelmiraServerController.h"

FirmwareUpdateChecker::FirmwareUpdateChecker(QObject* parent) : QThread(parent) {}

FirmwareUpdateChecker::~FirmwareUpdateChecker() { stop(); }

void FirmwareUpdateChecker::startCheck() { request(Pending::Full); }

void FirmwareUpdateChecker::onTimeout() {
    bool retry = !VelmiraServerController::singleton()->isInitialized();
    {
        std::lock_guard lock(m_mutex);
        retry = retry || m_bLastCheckIncomplete;
    }
    if (retry)
        request(Pending::Retry);
}

void FirmwareUpdateChecker::request(Pending what) {
    {
        std::lock_guard lock(m_mutex);
        if (m_bStopping)
            return;
        if (m_bActive) {
            // A camera that arrives during a check is checked once more when it ends; a tick is
            // dropped, since the running check already loads the lists or has them.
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

void FirmwareUpdateChecker::stop() {
    {
        std::lock_guard lock(m_mutex);
        m_bStopping = true;
        m_pending = Pending::None;
    }
    requestInterruption();
    wait();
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
                return;
            }
        }

        bool bCheck = true;
        if (what == Pending::Full) {
            // A full check reloads the reference lists, so a changed service is seen.
            server->setInitialized(false);
            server->init();
        } else if (!server->isInitialized()) {
            server->init();
        } else {
            std::lock_guard lock(m_mutex);
            bCheck = m_bLastCheckIncomplete;
        }
        // Without the reference lists the query could not name the system or the country; the
        // tick retries until they load, then checks.
        if (!server->isInitialized()) {
            LOG(INFO) << "firmware check waits for the vendor service";
            bCheck = false;
        }
        if (!bCheck)
            continue;

        const bool complete = checkFirmwareVersion();
        {
            std::lock_guard lock(m_mutex);
            m_bLastCheckIncomplete = !complete;
        }
        m_nCompletedChecks.fetch_add(1);
    }
}

bool FirmwareUpdateChecker::checkFirmwareVersion() {
    AutoLogger trace(QStringLiteral("FirmwareUpdateChecker::checkFirmwareVersion"));
    DeviceManager* manager = DeviceManager::singleton();
    bool complete = true;
    QList<DeviceInfo> devices = manager->getDeviceList();
    qsizetype count = devices.size();
    forever {
        for (const DeviceInfo& device : std::as_const(devices)) {
            if (isInterruptionRequested())
                return false;
            if (device.bNewFirmwareAvailable)
                continue;
            const FwUpdater::FwOffer offer = FwUpdater::singleton()->queryFwOffer(device.id);
            if (!offer.bAnswered)
                complete = false;

            DeviceInfo stored;
            if (!manager->updateFirmwareInfo(device.id, offer.bNewer, offer.strServerVersion,
                                             offer.strCurrentVersion, &stored))
                continue; // the camera left while it was being checked
            LOG(INFO) << "device name = " << stored.name;
            LOG(INFO) << "device id = " << stored.id;
            LOG(INFO) << "Serial number = " << stored.serialNumber;
            LOG(INFO) << "device path = " << stored.path;
            LOG(INFO) << "device usbSpeed = " << stored.usbSpeed;
            LOG(INFO) << "device strFirmwareVersion = " << stored.strFirmwareVersion;
            if (offer.bNewer)
                emit manager->firmwareVersionChange(device.id);
        }
        devices = manager->getDeviceList();
        if (devices.size() == count)
            return complete;
        // A camera came or went during the check: go over the new list.
        count = devices.size();
    }
}
