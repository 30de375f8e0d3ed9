// The firmware update run of FwUpdater (the query side is in FwUpdater.cpp): one instance per
// update, on its own thread. The downloader lives on that thread too, so its network objects never
// cross threads; the camera is reached only through calls queued to the GUI thread.
#include "Util/FwUpdater.h"

#include "Manager/DeviceController.h"
#include "Manager/DeviceManager.h"
#include "Util/AuthenticodeVerifier.h"
#include "Util/FirmwareInstaller.h"
#include "Util/UnzipController.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "network/VelmiraServerController.h"
#include "network/downloadFunction.h"
#include "platform/PrivateDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>

#include <condition_variable>
#include <utility>

namespace {
constexpr int kDialogModeBusy = 3; // DialogMsgInfo's busy mode
constexpr int kAutoDeleteDelayMs = 100;
constexpr int kMaxReopens = 3;

// Empties the working folder: a link in its place is removed, never followed; it is made again
// user-only, like every folder above it up to the application's data folder.
bool resetFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (info.isSymLink() || (info.exists() && !info.isDir())) {
        if (!QFile::remove(folder))
            return false;
    } else if (info.exists() && !QDir(folder).removeRecursively()) {
        return false;
    }
    QString error;
    if (platform::privateAppDataPath({info.fileName()}, &error) != QDir::cleanPath(folder)) {
        LOG(WARNING) << "cannot make the working folder: " << folder << " " << error;
        return false;
    }
    return true;
}

// Updaters that delete themselves, still alive. One that has not reached its delayed deletion when
// the application object goes away (a quit right after an update ended) is stopped and deleted
// then, instead of being left behind with its thread. GUI thread only.
QSet<FwUpdater*>& autoDeleting() {
    static QSet<FwUpdater*> live;
    return live;
}
void deleteRemainingUpdaters() {
    const QSet<FwUpdater*> remaining = std::exchange(autoDeleting(), {});
    for (FwUpdater* updater : remaining)
        delete updater;
}

// How long quitting waits for a run to end: a download, a pause or the confirmation end at once;
// only an installer already writing the camera's firmware keeps a run going.
constexpr int kQuitWaitMs = 1500;
std::atomic<bool> g_runLeftRunning{false};
} // namespace

void FwUpdater::endRunsForQuit() {
    const QSet<FwUpdater*> live = std::exchange(autoDeleting(), {});
    if (live.isEmpty())
        return;
    // Every run is told first, then waited for together: one deadline for all.
    for (FwUpdater* updater : live) {
        updater->m_bShuttingDown = true;
        updater->m_bStopRequested = true;
        emit updater->downloadFinish();
    }
    const QDeadlineTimer deadline(kQuitWaitMs);
    for (FwUpdater* updater : live) {
        if (updater->wait(deadline)) {
            LOG(INFO) << "firmware update run ended for quitting, outcome = " << updater->failure();
            delete updater;
        } else {
            // An installer is writing the camera: it is never cut off (under pkexec it is not ours
            // to stop anyway). The run is left to the process's end; main() ends the process
            // without the static destructors, as for a stalled camera.
            LOG(WARNING) << "firmware installer still running at quit: it is left to finish on its own";
            g_runLeftRunning = true;
        }
    }
}

bool FwUpdater::runLeftRunning() { return g_runLeftRunning.load(); }

FwUpdater::~FwUpdater() {
    autoDeleting().remove(this);
    m_bShuttingDown = true;
    m_bStopRequested = true;
    emit downloadFinish();
    wait();
}

void FwUpdater::setUpdateDeviceId(const QString& id) {
    std::lock_guard lock(m_runMutex);
    m_strDeviceId = id;
}

QString FwUpdater::updateDeviceId() const {
    std::lock_guard lock(m_runMutex);
    return m_strDeviceId;
}

void FwUpdater::setAutoDelete(bool bAutoDelete) {
    if (bAutoDelete && !m_bAutoDelete.exchange(true)) {
        static const bool cleanupAtExit = (qAddPostRoutine(deleteRemainingUpdaters), true);
        Q_UNUSED(cleanupAtExit);
        autoDeleting().insert(this);
        // A quit (a termination signal ends every event loop, dialogs' included) ends the run first.
        static const bool endAtQuit = (QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                                                        QCoreApplication::instance(), &FwUpdater::endRunsForQuit),
                                       true);
        Q_UNUSED(endAtQuit);
        // finished() reaches the owning thread once run() has returned, whichever way it ended.
        connect(this, &QThread::finished, this, [this] {
            QTimer::singleShot(kAutoDeleteDelayMs, this, &QObject::deleteLater);
        }, Qt::QueuedConnection);
    }
}

void FwUpdater::setTimings(const Timings& timings) {
    std::lock_guard lock(m_runMutex);
    m_timings = timings;
}

void FwUpdater::stop() {
    m_bStopRequested = true;
    emit downloadFinish();
}

QString FwUpdater::updatedVersion() const {
    std::lock_guard lock(m_runMutex);
    return m_strUpdatedVersion;
}

QString FwUpdater::workingFolder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/FirmwareUpdate");
}

bool FwUpdater::pause(int ms, bool stopEnds) {
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (m_bShuttingDown || (stopEnds && m_bStopRequested))
            return false;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(50, std::max<qint64>(1, deadline.remainingTime()))));
    }
    return !(m_bShuttingDown || (stopEnds && m_bStopRequested));
}

bool FwUpdater::callOnGuiThread(const std::function<void()>& fn) {
    QObject* context = DeviceManager::singleton();
    if (context->thread() == QThread::currentThread()) {
        fn();
        return true;
    }
    // A blocking queued call that gives up when the instance is being destroyed, so a destructor
    // waiting on the GUI thread never deadlocks with a call waiting for that thread.
    struct State {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
    };
    auto state = std::make_shared<State>();
    QMetaObject::invokeMethod(context, [state, fn] {
        fn();
        std::lock_guard lock(state->mutex);
        state->finished = true;
        state->done.notify_all();
    }, Qt::QueuedConnection);
    std::unique_lock lock(state->mutex);
    while (!state->finished) {
        if (m_bShuttingDown)
            return false;
        state->done.wait_for(lock, std::chrono::milliseconds(50));
    }
    return true;
}

bool FwUpdater::verifyUpdatedFwVersion() {
    AutoLogger trace(QStringLiteral("FwUpdater::verifyUpdatedFwVersion"));
    const QString id = updateDeviceId();
    const QString serverVersion = toFourPartVersion(this->serverVersion());
    Timings timings;
    {
        std::lock_guard lock(m_runMutex);
        timings = m_timings;
    }

    // Phase 1: the camera re-enumerates while its firmware is replaced; wait until it is listed.
    bool exists = false;
    for (int attempt = 0; attempt < timings.returnAttempts && !exists; ++attempt) {
        if (!pause(timings.pollMs, false))
            return false;
        LOG(INFO) << "updateFinish m_strDeviceId = " << id;
        const QList<DeviceInfo> devices = DeviceManager::singleton()->getDeviceList();
        for (const DeviceInfo& device : devices) {
            if (device.id == id) {
                exists = true;
                break;
            }
            LOG(INFO) << "updateFinish device.id = " << device.id;
        }
    }
    LOG(INFO) << "updateFinish bExist = " << exists;
    if (!exists)
        return false;

    auto reopen = [&] {
        return callOnGuiThread([id] { DeviceManager::singleton()->reopenDeviceController(id); });
    };
    if (!reopen())
        return false;
    int reopens = 1;

    // Phase 2: read the version until the camera reports at least the offered one.
    for (int attempt = 0; attempt < timings.versionAttempts; ++attempt) {
        if (!pause(timings.pollMs, false))
            return false;
        QString version;
        bool read = false;
        if (!callOnGuiThread([&] {
                DeviceController* controller = DeviceManager::singleton()->getDeviceController(id);
                read = controller && controller->getFwVersion(version, false);
            }))
            return false;
        if (read) {
            const QString current = toFourPartVersion(version);
            LOG(INFO) << "updateFinish server version = " << serverVersion;
            LOG(INFO) << "updateFinish current version = " << current;
            if (VelmiraServerController::versionCompare(serverVersion, current) < 1) {
                std::lock_guard lock(m_runMutex);
                m_strUpdatedVersion = version;
                return true;
            }
        } else {
            LOG(INFO) << "updateFinish getFwVersion fail, retry = " << attempt;
        }
        if (reopens < kMaxReopens) {
            if (!reopen())
                return false;
            ++reopens;
        }
    }
    return false;
}

FwUpdater::Failure FwUpdater::downloadAndVerifyPackage(const QString& url, const QString& folder,
                                                       const AuthenticodeVerifier::PackageExpectation& expected) {
    Timings timings;
    {
        std::lock_guard lock(m_runMutex);
        timings = m_timings;
    }
    // Created on this thread: its replies, timers and the watchdog all run here.
    downloadFunction downloader;
    DownloadItem item;
    item.url = QUrl::fromEncoded(url.toLocal8Bit());
    item.savePath = folder;
    item.remainingMs = 999;
    item.lastUpdateMs = 9999999999LL;
    item.expected = expected;
    downloader.setDownloadList({item});
    downloader.setProbeUrl(url);
    if (!item.url.isValid() || item.url.scheme().isEmpty()) {
        LOG(ERR) << "invalid download URL: " << url;
        return FailureDownload;
    }
    // No separate connectivity check first: a slow link that still delivers is no failure, and a
    // dead one ends the download itself (an error at once, or the stall watchdog's limit).

    QEventLoop loop;
    int code = 1; // no outcome yet
    connect(&downloader, &downloadFunction::downloadPersent, &loop,
            [this](qlonglong persent, qlonglong remainTime, qlonglong) {
                if (persent >= 0)
                    emit downloadProgress(static_cast<int>(persent), remainTime);
            });
    connect(&downloader, &downloadFunction::allDownloadFinished, &loop, [&](int nErrorCode) {
        code = nErrorCode;
        loop.quit();
    });
    bool unreachable = false;
    connect(&downloader, &downloadFunction::checkInternetFail, &loop, [&] {
        code = -1;
        // Not one byte came: there was no connection to the server at all.
        unreachable = downloader.receivedBytes() == 0;
        loop.quit();
    });
    connect(&downloader, &downloadFunction::checkServerFail, &loop, [&](const QString& message) {
        LOG(WARNING) << "download server failure: " << message;
        code = -2;
        loop.quit();
    });
    // stop() may come from any thread; the loop lives here.
    connect(this, &FwUpdater::downloadFinish, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer cap;
    cap.setSingleShot(true);
    connect(&cap, &QTimer::timeout, &loop, [&] {
        LOG(WARNING) << "firmware download time limit reached";
        loop.quit();
    });
    QTimer watchdog;
    connect(&watchdog, &QTimer::timeout, &downloader, &downloadFunction::onCheckNetworkConnect);

    if (m_bStopRequested)
        return FailureCancelled;
    cap.start(timings.downloadCapMs);
    watchdog.start(timings.watchdogMs);
    downloader.startDownload();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    watchdog.stop();
    cap.stop();
    const bool signatureFailed = !downloader.downloadList().isEmpty() &&
                                 (downloader.downloadList().first().status == downloadFunction::kStatusSignatureFailed ||
                                  downloader.downloadList().first().status == downloadFunction::kStatusStoreFailed);
    downloader.cancelDownload();
    LOG(INFO) << "download outcome = " << code;

    if (m_bStopRequested)
        return FailureCancelled;
    if (code == 0)
        return FailureNone;
    if (unreachable)
        return FailureNoConnection;
    return signatureFailed ? FailureSignature : FailureDownload;
}

FwUpdater::Failure FwUpdater::runUpdate() {
    AutoLogger trace(QStringLiteral("FwUpdater::run"));
    const QString id = updateDeviceId();
    Timings timings;
    {
        std::lock_guard lock(m_runMutex);
        timings = m_timings;
    }

    const FwOffer offer = queryFwOffer(id);
    if (!offer.bAnswered)
        return FailureNoConnection;
    if (!offer.bNewer) {
        // Nothing newer: the camera is up to date, which is what the user asked for.
        std::lock_guard lock(m_runMutex);
        m_strUpdatedVersion = offer.strCurrentVersion;
        return FailureNone;
    }
    {
        std::lock_guard lock(m_mutex);
        m_strServerVersion = offer.strServerVersion;
        m_strDownloadUrl = offer.strDownloadUrl;
    }

    // A package from an earlier attempt is never run: the folder starts empty every time.
    const QString folder = workingFolder();
    if (folder.isEmpty() || !resetFolder(folder)) {
        LOG(ERR) << "cannot prepare the working folder " << folder;
        return FailureDownload;
    }

    // The package must be the one offered for this camera's model, and newer than what it runs.
    AuthenticodeVerifier::PackageExpectation expected;
    expected.kind = QString::fromLatin1(AuthenticodeVerifier::kKindFirmware);
    expected.product = upgradeIdFor(id);
    expected.version = offer.strServerVersion;
    expected.runningVersion = offer.strCurrentVersion;
    // The folder starts empty, so this is where the downloader unpacks the package.
    const QUrl url = QUrl::fromEncoded(offer.strDownloadUrl.toLocal8Bit());
    const QString unpacked = UnzipController::extractionFolder(
        QDir(folder).filePath(downloadFunction::getFileName(url, folder)), folder, true);

    const Failure downloaded = downloadAndVerifyPackage(offer.strDownloadUrl, folder, expected);
    // A moment for the extracted files to settle before looking at the folder; stop() cuts it short.
    pause(timings.settleMs, true);
    if (downloaded != FailureNone)
        return downloaded;
    if (m_bStopRequested)
        return FailureCancelled;

    // Checked again right before it runs: the installer is the one the verified manifest names.
    AuthenticodeVerifier::Manifest manifest;
    QString reason;
    if (!AuthenticodeVerifier::verifyPackage(unpacked, expected, &reason, &manifest)) {
        LOG(ERR) << "the package failed its check before the installer ran: " << reason;
        return FailureSignature;
    }
    const QString installer = QDir(unpacked).filePath(manifest.installer);
    if (!QFileInfo(installer).isFile()) {
        LOG(ERR) << "the package holds no installer";
        return FailureNoInstaller;
    }
    // A quit or cancel that came during the check still stops the run: the camera is not touched.
    if (m_bStopRequested)
        return FailureCancelled;
    m_bInstallerStarted = true;
    emit startFwUpdate(kDialogModeBusy, tr("LAB_FW_UPDATING_DONT_REMOVE_USB"), QString());
    // The helper checks the package again on the root side, in a copy of its own, before it runs
    // the installer.
    FirmwareInstaller::Request request;
    request.package = unpacked;
    request.product = expected.product;
    request.version = expected.version;
    for (const DeviceInfo& device : DeviceManager::singleton()->getDeviceList())
        if (device.id == id)
            request.camera = device.name;
    if (request.camera.isEmpty())
        request.camera = QStringLiteral("camera");
    const FirmwareInstaller::Result result = FirmwareInstaller::run(request);
    LOG(INFO) << "installer result = " << FirmwareInstaller::resultName(result);
    switch (result) {
    case FirmwareInstaller::Result::ElevationDeclined: return FailureElevationDeclined;
    case FirmwareInstaller::Result::Refused: return FailureSignature;
    case FirmwareInstaller::Result::NotStarted:
    case FirmwareInstaller::Result::Failed: return FailureInstaller;
    case FirmwareInstaller::Result::Succeeded: break;
    }
    return verifyUpdatedFwVersion() ? FailureNone : FailureNotConfirmed;
}

void FwUpdater::run() {
    m_bRunning = true;
    m_bInstallerStarted = false;
    m_eFailure = FailureNone;
    const Failure failure = runUpdate();
    m_eFailure = failure;
    // Nothing of the package stays behind, whatever the outcome.
    const QString folder = workingFolder();
    if (!folder.isEmpty() && QFileInfo::exists(folder))
        resetFolder(folder);
    LOG(INFO) << "firmware update outcome = " << failure;
    const bool success = failure == FailureNone;
    if (success)
        emit fwVersionConfirmed(updateDeviceId(), updatedVersion());
    emit updateFinish(success);
    m_bRunning = false;
}
