#pragma once
// The one question the program asks the vendor service about a product: is there a version newer
// than ours, and which is the newest? The application's own update check, the firmware check and
// the settings page all ask it, differing only in the product they name.

#include "network/DownloadInfoRequest.h"

#include <QList>
#include <QString>

class QObject;

struct NewestOffer {
    bool bAnswered = false; // the service answered (false: no network, a failed query)
    QString strVersion;     // the newest offered version newer than the current one; empty: none
    QString strDownloadUrl; // that offer's download_global
    bool isNewer() const { return !strVersion.isEmpty(); }
};

namespace VendorOffers {

// The application's own product (p_id "41", category "160").
DownloadInfoRequest applicationRequest();
// A camera's firmware, by its catalogue upgrade id.
DownloadInfoRequest firmwareRequest(const QString& upgradeId);

// Sends `request` with the service's OS id of this system and the country id of the AppLanguage
// setting filled in. True when the service answered; `records` then holds its ReturnDetialInfo
// offers, owned by the caller. Blocks like queryNewestOffer.
bool queryOffers(DownloadInfoRequest request, QList<QObject*>* records);

// Sends `request` with the service's OS id of this system and the country id of the AppLanguage
// setting filled in, and picks the newest offer newer than `currentVersion`. Initialises the server
// controller first. Blocks the calling thread for the request, so it belongs on a worker thread.
NewestOffer queryNewestOffer(DownloadInfoRequest request, const QString& currentVersion);

// The newest of the offered records (ReturnDetialInfo) that is newer than `currentVersion`; among
// equal versions the first. Versions compare as VelmiraServerController::versionCompare does.
NewestOffer newestOf(const QList<QObject*>& records, const QString& currentVersion);

} // namespace VendorOffers
