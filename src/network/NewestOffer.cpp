/*
 * Builds download queries for the application and for camera firmware, sends them through the
 * server controller and picks the newest offer. queryNewestOffer runs queryOffers, then newestOf,
 * then deletes the records. queryOffers fills in the OS and country ids and, on failure, deletes
 * any partial records so the caller ends up with an empty list.
 */
#include "network/NewestOffer.h"

#include "Manager/GlobalSettingManager.h"
#include "Util/Log.h"
#include "Util/ServiceText.h"
#include "network/VelmiraRecords.h"
#include "network/VelmiraServerController.h"

#include <QSysInfo>

namespace VendorOffers {
namespace {
const QString kDownloadAction = QStringLiteral("quorvel");
}

DownloadInfoRequest applicationRequest() {
    DownloadInfoRequest request;
    request.p_id = QStringLiteral("41");
    request.p_category_s = QStringLiteral("160");
    request.velmira_api = kDownloadAction;
    return request;
}

DownloadInfoRequest firmwareRequest(const QString& upgradeId) {
    DownloadInfoRequest request;
    request.p_id = upgradeId;
    request.velmira_api = kDownloadAction;
    return request;
}

NewestOffer newestOf(const QList<QObject*>& records, const QString& currentVersion) {
    NewestOffer offer;
    // A successful query counts as answered even with no records; isNewer() is then false.
    offer.bAnswered = true;
    // best starts at the current version, so only strictly newer offers pass. With current "1.2"
    // and offers "1.3", "1.5", "1.4": 1.3 replaces 1.2, 1.5 replaces 1.3, and 1.4 is not above
    // 1.5, so the result is 1.5.
    QString best = currentVersion;
    for (const QObject* object : records) {
        const auto* record = qobject_cast<const ReturnDetialInfo*>(object);
        // A version names folders and is shown to the user: anything but a version number is no offer.
        if (!record || !ServiceText::isVersion(record->version()) ||
            VelmiraServerController::versionCompare(record->version(), best) != 1)
            continue;
        best = record->version();
        offer.strVersion = record->version();
        offer.strDownloadUrl = record->download_global();
    }
    return offer;
}

bool queryOffers(DownloadInfoRequest request, QList<QObject*>* records) {
    VelmiraServerController* server = VelmiraServerController::singleton();
    server->init();
    request.os = server->exchangeX64OsId(QSysInfo::productVersion());
    request.country = server->exchangeLanguageToCountryId(
        GlobalSettingManager::singleton()->getAppLanguage().replace(QLatin1Char('_'), QLatin1Char('-')));
    if (!server->sendRequestForDownloadInfo(request, records)) {
        qDeleteAll(*records);
        records->clear();
        return false;
    }
    return true;
}

NewestOffer queryNewestOffer(DownloadInfoRequest request, const QString& currentVersion) {
    QList<QObject*> records;
    // A default NewestOffer has bAnswered false, which tells the caller the service gave no
    // answer.
    if (!queryOffers(std::move(request), &records))
        return {};
    const NewestOffer offer = newestOf(records, currentVersion);
    qDeleteAll(records);
    return offer;
}

} // namespace VendorOffers
