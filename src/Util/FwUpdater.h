#pragma once
// Firmware updates of the maker's cameras. For now this is the query side: whether the vendor
// service offers a camera newer firmware than it runs. The shared instance answers the firmware
// checker's queries; the update run itself (download, signature check, installer, confirmation)
// is built on this class later.

#include <QObject>
#include <QString>

#include <mutex>

class FwUpdater : public QObject {
    Q_OBJECT
public:
    // What the vendor service offers one camera.
    struct FwOffer {
        bool bNewer = false;      // the service offers a version newer than the camera's
        bool bAnswered = false;   // the service answered the query (false: ask again later)
        QString strCurrentVersion; // as the camera reports it; empty when it could not be read
        QString strServerVersion;  // the newest offered version, when bNewer
        QString strDownloadUrl;    // its download_global, when bNewer
    };

    // The shared instance (created on first call, never deleted).
    static FwUpdater* singleton();

    explicit FwUpdater(QObject* parent = nullptr);

    // Asks the vendor service for the camera's newest firmware. True when a newer version than the
    // camera's is offered; serverVersion() and downloadUrl() then name it. Blocks the calling thread
    // for the request (at most the client's waits), so it belongs on a worker thread.
    bool hasNewFwVersion(const QString& deviceId);
    // The same query, answered as a whole; leaves this instance's stored version and URL alone.
    FwOffer queryFwOffer(const QString& deviceId) const;

    // The offer found by the last hasNewFwVersion() that returned true (empty before).
    QString serverVersion() const;
    QString downloadUrl() const;

    // A firmware version extended to at least four parts ("1.2" -> "1.2.0.0"); the camera and the
    // service do not always write the same number of parts.
    static QString toFourPartVersion(QString version);
    // The p_id the service knows the camera's firmware by: the catalogue's UpgradeId, "40" for a
    // camera without a catalogue entry.
    static QString upgradeIdFor(const QString& deviceId);

private:
    mutable std::mutex m_mutex; // guards the two fields below
    QString m_strServerVersion;
    QString m_strDownloadUrl;
};
