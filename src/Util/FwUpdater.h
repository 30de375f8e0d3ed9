#pragma once
// Firmware updates of the maker's cameras: whether the vendor service offers a camera newer
// firmware than it runs (the shared instance answers the firmware checker's queries), and the
// update run itself (download, signature check, installer, confirmation), one fresh instance per
// update on a thread of its own.

#include "Util/AuthenticodeVerifier.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <mutex>

class FwUpdater : public QThread {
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
    ~FwUpdater() override;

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

    // ---- the update run ------------------------------------------------------------------
    // Create the instance on the GUI thread, set the device id, connect the signals below (queued)
    // and start() it. run() queries the offer, empties the working folder, downloads and verifies
    // the package, runs its installer elevated and confirms that the camera came back with the
    // offered version; it ends with exactly one updateFinish.

    // Why a run failed (FailureNone after a success or while running).
    enum Failure {
        FailureNone = 0,
        FailureNoConnection,      // the service did not answer, or not one byte of the package came
        FailureDownload,          // network or server error, stall, time limit, cancel
        FailureSignature,         // the package did not verify (its signed manifest, the offer, its files)
                                  // or could not be unpacked safely
        FailureNoInstaller,       // the verified package holds no installer
        FailureElevationDeclined, // the user declined (or could not be asked for) elevation
        FailureInstaller,         // the installer could not start or exited with an error
        FailureNotConfirmed,      // the camera did not come back with the new version
        FailureCancelled,         // stop() was called
    };
    Q_ENUM(Failure)

    // Time limits of a run; tests shorten them.
    struct Timings {
        int downloadCapMs = 300000;  // the download wait ends after this
        int watchdogMs = 3000;       // the stall watchdog's period
        int settleMs = 3000;         // pause after the download, before looking for the installer
        int pollMs = 1000;           // pause between the confirmation attempts
        int returnAttempts = 21;     // attempts to see the camera listed again
        int versionAttempts = 20;    // attempts to read the new version
    };

    void setUpdateDeviceId(const QString& id);
    QString updateDeviceId() const;
    // Deletes the instance (on its owning thread) 100 ms after the run ended, whichever way.
    void setAutoDelete(bool bAutoDelete);
    void setTimings(const Timings& timings);
    // Ends the run early: a running download is cancelled and the run ends with updateFinish(false)
    // unless the installer has already started (then the confirmation runs to its end). Any thread.
    void stop();
    // Waits for the camera to return and to report at least the offered version. Called by run().
    bool verifyUpdatedFwVersion();

    // After updateFinish: the version read from the camera (success) and why the run failed.
    QString updatedVersion() const;
    Failure failure() const { return m_eFailure.load(); }

    // Quitting: every self-deleting run still alive is stopped (a download cancelled, the
    // confirmation cut short) and waited for at most 1.5 s together; a run whose installer is still
    // writing the camera is left to finish. Connected to aboutToQuit; GUI thread.
    static void endRunsForQuit();
    // True when endRunsForQuit() left a run with its installer: the process must end without
    // destroying it (main() then ends with _exit after the log is closed).
    static bool runLeftRunning();

    // Where packages are downloaded and unpacked: <AppDataLocation>/FirmwareUpdate.
    static QString workingFolder();

signals:
    // Ends the download wait of run().
    void downloadFinish();
    // The run's single outcome.
    void updateFinish(bool bSuccess);
    // The installer starts: nInfoType is the dialog mode to switch to (3, busy) with its two texts.
    void startFwUpdate(int nInfoType, QString str01, QString str02);
    // Download progress 0..100 and remaining seconds.
    void downloadProgress(int nProgress, qlonglong nRemainTime);
    // Emitted just before updateFinish(true): the camera reports `version` now.
    void fwVersionConfirmed(QString deviceId, QString version);

protected:
    void run() override;

private:
    Failure runUpdate();
    Failure downloadAndVerifyPackage(const QString& url, const QString& folder,
                                     const AuthenticodeVerifier::PackageExpectation& expected);
    // Runs `fn` on the GUI thread and waits for it; false when the instance is being destroyed.
    bool callOnGuiThread(const std::function<void()>& fn);
    // Sleeps `ms`; false when the wait was cut short by shut-down (or, with `stopEnds`, by stop()).
    bool pause(int ms, bool stopEnds);

    mutable std::mutex m_mutex; // guards the two fields below
    QString m_strServerVersion;
    QString m_strDownloadUrl;

    mutable std::mutex m_runMutex; // guards the three fields below
    QString m_strDeviceId;
    QString m_strUpdatedVersion;
    Timings m_timings;
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bAutoDelete{false};
    std::atomic<bool> m_bStopRequested{false};
    std::atomic<bool> m_bInstallerStarted{false};
    std::atomic<bool> m_bShuttingDown{false}; // the destructor waits: every wait of the run ends
    std::atomic<Failure> m_eFailure{FailureNone};
};
