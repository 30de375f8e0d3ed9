#include "Util/FwUpdater.h"

#include "Manager/DeviceManager.h"
#include "Util/DeviceInfoController.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "network/NewestOffer.h"

namespace {
const QString kNoCatalogueUpgradeId = QStringLiteral("40");

// The camera's firmware version as its controller reads it; empty without a controller or when the
// read fails. No lock is held during the camera call: the GUI thread's list reads must not wait on
// a slow camera.
QString readCameraFirmware(const QString& deviceId) {
    QString version;
    if (!DeviceManager::singleton()->readCameraFirmwareVersion(deviceId, version))
        version.clear();
    return version;
}
} // namespace

FwUpdater* FwUpdater::singleton() {
    static std::once_flag once;
    static FwUpdater* instance = nullptr;
    std::call_once(once, [] { instance = new FwUpdater(); });
    return instance;
}

FwUpdater::FwUpdater(QObject* parent) : QThread(parent) {}

QString FwUpdater::toFourPartVersion(QString version) {
    while (version.split(QLatin1Char('.'), Qt::KeepEmptyParts).size() < 4)
        version += QStringLiteral(".0");
    return version;
}

QString FwUpdater::upgradeIdFor(const QString& deviceId) {
    const DeviceInfoController* entry = DeviceManager::singleton()->getDeviceInfo(deviceId);
    // An entry that matched no catalogue section is the catalogue's "Unknown" fallback, not the
    // camera's own entry.
    if (!entry || entry->mPnpId.isEmpty())
        return kNoCatalogueUpgradeId;
    return entry->mUpgradeId;
}

FwUpdater::FwOffer FwUpdater::queryFwOffer(const QString& deviceId) const {
    AutoLogger trace(QStringLiteral("FwUpdater::queryFwOffer"));
    FwOffer offer;
    offer.strCurrentVersion = readCameraFirmware(deviceId);
    LOG(INFO) << "strDeviceId = " << deviceId;
    LOG(INFO) << "firmware version = " << offer.strCurrentVersion;
    const QString current = toFourPartVersion(offer.strCurrentVersion);

    const NewestOffer newest =
        VendorOffers::queryNewestOffer(VendorOffers::firmwareRequest(upgradeIdFor(deviceId)), current);
    offer.bAnswered = newest.bAnswered;
    if (!offer.bAnswered) {
        LOG(WARNING) << "firmware query fail, strDeviceId = " << deviceId;
        return offer;
    }
    // The newest offered version wins; among equal versions the first.
    offer.bNewer = newest.isNewer();
    offer.strServerVersion = newest.strVersion;
    offer.strDownloadUrl = newest.strDownloadUrl;

    // A camera whose version cannot be read would compare older than any offer; an update that can
    // never be confirmed is not offered.
    if (offer.bNewer && offer.strCurrentVersion.isEmpty()) {
        LOG(INFO) << "firmware version unknown, no update offered, strDeviceId = " << deviceId;
        offer.bNewer = false;
        offer.strServerVersion.clear();
        offer.strDownloadUrl.clear();
    }
    LOG(INFO) << "server version = " << offer.strServerVersion;
    return offer;
}

bool FwUpdater::hasNewFwVersion(const QString& deviceId) {
    const FwOffer offer = queryFwOffer(deviceId);
    if (offer.bNewer) {
        std::lock_guard lock(m_mutex);
        m_strServerVersion = offer.strServerVersion;
        m_strDownloadUrl = offer.strDownloadUrl;
    }
    return offer.bNewer;
}

QString FwUpdater::serverVersion() const {
    std::lock_guard lock(m_mutex);
    return m_strServerVersion;
}

QString FwUpdater::downloadUrl() const {
    std::lock_guard lock(m_mutex);
    return m_strDownloadUrl;
}
