// Lumio's entry point: brings the application up in a fixed order, hands a second launch over to
// the running instance, and runs the event loop until the tray's Close quits it.

#include "AppStartup.h"
#include "FunctionWidget/SleepResumeRestorer.h"
#include "FunctionWidget/VideoSettingRestorer.h"
#include "Manager/GlobalSettingManager.h"
#include "Manager/GraphManager.h"
#include "Manager/FirmwareMessageFiler.h"
#include "Manager/MessageManager.h"
#include "Manager/SleepWatcher.h"
#include "Util/CustomProxyStyle.h"
#include "Util/FwUpdater.h"
#include "Util/InstalledVersions.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "Util/NameSocketServer.h"
#include "Util/ServiceText.h"
#include "Util/StartupPrefetch.h"
#include "Util/StartupTimes.h"
#include "Util/Privacychecker.h"
#include "Util/Tool.h"
#include "UiController/TrayIconController.h"
#include "dialog/MessageDialog.h"
#include "mainwindow.h"
#include "platform/LaunchLock.h"
#include "platform/LocalPeer.h"
#include "platform/QuitOnSignal.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QScopeGuard>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include <unistd.h>

namespace {
// How long after a start into the tray the hidden window is built.
constexpr int kPrepareWindowAfterMs = 2000;

// Organisation and application names (they place the settings and the log) and the menu entry
// that ties the windows to their icon and name in docks and task switchers.
void setApplicationIdentity() {
    QApplication::setOrganizationDomain(QString::fromLatin1(startup::kOrganizationDomain));
    QApplication::setApplicationName(QString::fromLatin1(startup::kApplicationName));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.velmira.Lumio"));
}

// The widget style, and the tracing switch read without its write-back, which waits for the
// deferred start-up work.
void setStyleAndTracing() {
    // Qt 6 always scales for high DPI; there are no attributes left to set here.
    QApplication::setStyle(new CustomProxyStyle(QApplication::style()->name()));
    AutoLogger::setEnabled(
        GlobalSettingManager::singleton()->value(GlobalSettingManager::Key::EnableAutoLogger).toBool());
}

// The single-instance check: the launch lock, then the probe of a running instance's server.
class SingleInstance {
public:
    // The server lives in the user's private runtime folder: another user's launch never reaches it.
    // Launches are serialised by a lock beside the socket (in place of a system semaphore, whose key
    // file would land in the shared temporary folder). One that cannot be taken must not stop Lumio
    // starting.
    SingleInstance()
        : m_serverPath(platform::userSocketPath(QString::fromLatin1(startup::kApplicationKey))),
          m_lock(m_serverPath.isEmpty() ? QString() : m_serverPath + QStringLiteral(".lock")) {
        if (m_serverPath.isEmpty())
            LOG(WARNING) << "no private folder for the single-instance socket, running without it";
        if (!m_lock.isHeld())
            LOG(WARNING) << "semaphore acquire fail, error = " << m_lock.errorString();
    }

    QString serverPath() const { return m_serverPath; }

    // Hands "CommandToOpenAp" to a running Lumio of this user; true when one took it (this launch
    // then ends). Only a running Lumio of this user gets the hand-over: anything else listening
    // there is not us.
    bool handOverToRunningInstance() {
        m_probe = new QLocalSocket();
        if (!m_serverPath.isEmpty()) {
            m_probe->connectToServer(m_serverPath, QIODevice::ReadWrite);
            m_probe->waitForConnected(1000);
        }
        if (m_probe->isOpen() && !platform::isPeerSameUser(m_probe)) {
            LOG(WARNING) << "the single-instance socket is served by another user, not handing over";
            m_probe->abort();
        }
        if (!m_probe->isOpen())
            return false;
        LOG(INFO) << "isOpen";
        m_probe->write(QByteArrayLiteral("CommandToOpenAp"));
        m_probe->waitForBytesWritten(1000);
        m_probe->close();
        release();
        return true;
    }

    // Until the server listens the lock stays taken, so a second launch waits for the server
    // instead of missing it.
    void release() {
        if (m_lock.isHeld())
            m_lock.release();
        if (m_probe)
            m_probe->deleteLater();
        m_probe = nullptr;
    }

private:
    QString m_serverPath;
    platform::LaunchLock m_lock;
    QLocalSocket* m_probe = nullptr;
};

// The version file beside the executable becomes the application's version.
QString readApplicationVersion(const QString& appDir) {
    LOG(INFO) << "filePath = " << appDir;
    const QString version = startup::readVersionFile(appDir);
    LOG(INFO) << "read version = " << version;
    QApplication::setApplicationVersion(version);
    return version;
}

// The graph manager brings the camera SDK up and lists the cameras; the sleep watcher hears the SDK.
void startCameras() {
    GraphManager::singleton()->start();
    // After the computer slept: preview stopped before, values and preview back after.
    SleepResumeRestorer::install(SleepWatcher::install());
    StartupTimes::mark("graph");
}

// The server that hears later launches. Without a private folder there is none: a plain name
// would land in the shared /tmp. Owned by main so that a clean quit closes the clients and removes
// the socket file; the next launch then finds no stale socket to probe.
std::unique_ptr<NameSocketServer> startSingleInstanceServer(const QString& serverPath) {
    LOG(INFO) << "NameSocketServer +";
    std::unique_ptr<NameSocketServer> server;
    if (!serverPath.isEmpty()) {
        server = std::make_unique<NameSocketServer>(serverPath);
        QObject::connect(server.get(), &NameSocketServer::CommandToOpenAp, server.get(), [](QLocalSocket* client) {
            LOG(INFO) << "CommandToOpenAp +";
            // Showing may run the privacy prompt's event loop, during which the client may go away.
            const QPointer<QLocalSocket> guard(client);
            TrayIconController::singleton()->showMainWindow();
            if (guard && guard->state() == QLocalSocket::ConnectedState)
                guard->write(QByteArrayLiteral("OK"));
            LOG(INFO) << "CommandToOpenAp -";
        }, Qt::DirectConnection);
    }
    LOG(INFO) << "NameSocketServer -";
    StartupTimes::mark("server");
    return server;
}

// What the window's first frame does not need. Starting into the tray it runs before the event
// loop, in the documented order; opening the window it runs right after the first frame (or before
// the privacy prompt, or after a second at the latest), once.
class DeferredStartup {
public:
    DeferredStartup(bool camerasDeferred, QString version, SingleInstance& instance)
        : m_bCamerasDeferred(camerasDeferred), m_strVersion(std::move(version)), m_instance(instance) {}

    void run() {
        if (m_bDone)
            return;
        m_bDone = true;
        AutoLogger trace(QStringLiteral("finishStartup"));
        if (m_bCamerasDeferred)
            startCameras();
        GlobalSettingManager::singleton()->writeBackEnableAutoLogger();
        // System information for analytics: its first-start user id is written to disk under the
        // settings lock that the GUI thread takes too, so it starts once the window is up. It is
        // joined at shutdown: a detached thread still reading the settings while exit() destroyed
        // them crashed a Lumio told to quit within its first second.
        QString resolution;
        if (QScreen* screen = QGuiApplication::primaryScreen())
            resolution = QStringLiteral("%1x%2").arg(screen->geometry().width()).arg(screen->geometry().height());
        m_systemInfo = std::thread(startup::initGaAndSystemInfo, m_strVersion, resolution, std::cref(m_stopSystemInfo));
        // Cameras get their stored values back at start and on every return; the device manager
        // only announces them, the restorer (a widget-layer piece) writes the values.
        VideoSettingRestorer::install();
        TrayIconController::singleton()->showTrayIcon();
        StartupTimes::mark("restoredAndIcon");
        m_server = startSingleInstanceServer(m_instance.serverPath());
        m_instance.release();
        LOG(INFO) << "deleteLater socket";
        StartupTimes::writeOut();
    }

    // Closes the server before the rest of the shutdown.
    void stopServer() { m_server.reset(); }
    // Ends the system-information thread (it only reads local facts; at most a moment).
    void stopSystemInfo() {
        m_stopSystemInfo.store(true);
        if (m_systemInfo.joinable())
            m_systemInfo.join();
    }
    ~DeferredStartup() { stopSystemInfo(); }

private:
    bool m_bCamerasDeferred;
    QString m_strVersion;
    SingleInstance& m_instance;
    bool m_bDone = false;
    std::unique_ptr<NameSocketServer> m_server;
    std::atomic<bool> m_stopSystemInfo{false};
    std::thread m_systemInfo;
};

// Opens the window at start. The window does not wait for the cameras; the deferred work runs
// after its first frame.
void openWindowAtStart(TrayIconController* tray, DeferredStartup& deferred) {
    LOG(INFO) << "OpenMainWindow requested";
    if (!Privacychecker::isCameraPrivacyEnable())
        MainWindow::singleton()->initUi();
    StartupTimes::mark("window");
    // The prompt may stay open for long and a second launch must be able to bring it forward.
    QObject::connect(tray, &TrayIconController::privacyDialogShown, tray, [&deferred] { deferred.run(); },
                     Qt::SingleShotConnection);
    QTimer::singleShot(1, tray, [tray, &deferred] {
        StartupTimes::mark("showCalled");
        tray->showMainWindow();
        MainWindow* window = MainWindow::instance();
        if (window && window->isVisible() && !window->isFirstFrameShown())
            QObject::connect(window, &MainWindow::firstFrameShown, tray, [&deferred] { deferred.run(); },
                             Qt::SingleShotConnection);
        else
            deferred.run();
    });
    QTimer::singleShot(1000, tray, [&deferred] { deferred.run(); });
}

// Started into the tray: the window is built ahead, hidden, once the start has settled (the device
// list is in, the deferred work done), so that opening it later only has to map it.
void startIntoTray(TrayIconController* tray, DeferredStartup& deferred) {
    deferred.run();
    QTimer::singleShot(kPrepareWindowAfterMs, tray, [] { MainWindow::prepareAhead(); });
}

int runEventLoop() {
    AutoLogger::writeLog(true, QStringLiteral("a.exec()"));
    StartupTimes::mark("exec");
    const int exitCode = QApplication::exec();
    AutoLogger::writeLog(false, QStringLiteral("a.exec()"));
    return exitCode;
}

void shutDown(DeferredStartup& deferred, TrayIconController* tray) {
    deferred.stopServer();
    deferred.stopSystemInfo();
    // The sleep watcher hears the camera SDK's rig: it goes before the SDK does.
    SleepResumeRestorer::uninstall();
    SleepWatcher::uninstall();
    // Stops the preview, the device manager's threads and the camera SDK.
    GraphManager::destroy();
    tray->hide();
}
} // namespace

namespace {
// Lumio started from its installed place runs the newest version the update tool installed for this
// user instead, when that version's package still verifies (its signed manifest, for Lumio, newer
// than this one, exactly its files); otherwise, or when it cannot be started, this one runs. The
// version started so is never sent on again (LUMIO_STARTED_FROM).
void startNewerInstalledVersion(const QString& appDir, char** argv) {
    if (qEnvironmentVariableIsSet("LUMIO_STARTED_FROM"))
        return;
    QString own = startup::readVersionFile(appDir);
    own.remove(QLatin1Char('v'), Qt::CaseInsensitive);
    if (!ServiceText::isVersion(own))
        return;
    QString launcher;
    if (InstalledVersions::newestVerified(own, &launcher).isEmpty() || !QFileInfo(launcher).isExecutable())
        return;
    const QByteArray program = QFile::encodeName(launcher);
    qputenv("LUMIO_STARTED_FROM", QFile::encodeName(appDir));
    ::execv(program.constData(), argv);
    std::fprintf(stderr, "Lumio: cannot start %s: %s; this version runs\n", program.constData(), std::strerror(errno));
    qunsetenv("LUMIO_STARTED_FROM");
}
} // namespace

int main(int argc, char* argv[]) {
    StartupTimes::mark("main");
    // The camera SDK's media plug-ins read their environment when the SDK comes up; it is set here,
    // while this is the only thread: the prefetch below and Qt's own threads read the environment.
    const QString appDir = startup::executableDir();
    startNewerInstalledVersion(appDir, argv);
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        QString version = startup::readVersionFile(appDir);
        version.remove(QLatin1Char('v'), Qt::CaseInsensitive);
        std::printf("Lumio %s\n", qPrintable(version));
        return 0;
    }
    startup::prepareMediaPluginEnvironment(appDir);
    const QString ipcKeyNote = platform::keepIpcKeyFilesPrivate();
    // Fonts, the device catalogue and the camera consent are loaded ahead on a second core while
    // this thread brings the application up; whoever asks first on this thread waits for the step
    // under way instead of doing it again. The command is read again below, once Qt has taken its
    // own options out of argv (they come first, so here it is the last argument); this early
    // reading only decides whether the window's privacy check is worth preparing.
    const bool windowAtStartHint = argc > 1 && std::strcmp(argv[argc - 1], "OpenMainWindow") == 0;
    auto prefetch = std::make_unique<StartupPrefetch>(StartupPrefetch::lumioSteps(windowAtStartHint));
    QApplication a(argc, argv);
    // The prefetch thread may be inside Qt's font database: it ends before the application does.
    const auto endPrefetch = qScopeGuard([&prefetch] { prefetch.reset(); });
    prefetch->applicationReady();
    StartupTimes::mark("qapp");
    setApplicationIdentity();

    // Held so that an end that cannot wait for a stalled camera can still close the log first.
    auto logManager = std::make_unique<LogManager>();
    LOG(INFO) << "+";
    StartupTimes::mark("log");
    if (!ipcKeyNote.isEmpty())
        LOG(WARNING) << ipcKeyNote;
    setStyleAndTracing();
    AutoLogger mainTrace(QStringLiteral("main"));

    SingleInstance instance;
    if (instance.handOverToRunningInstance()) {
        LOG(INFO) << "-";
        return 0;
    }
    // Only now is it certain that this instance goes on running: a second launch that pruned would
    // remove the day folders of the instance it hands over to.
    StartupTimes::mark("instanceChecked");
    // A termination signal from here on ends the event loop and shuts down cleanly; installed
    // before anything makes this instance reachable (the socket server), since a peer that finds
    // the server may signal it at once.
    platform::quitEventLoopOnTerminationSignals();
    prefetch->instanceConfirmed();
    logManager->pruneOldLogFolders();

    // The Windows accessibility filter (WM_GETOBJECT) has no meaning on Linux and is not installed.
    startup::initLanguage();
    StartupTimes::mark("language");
    const QString version = readApplicationVersion(appDir);

    // The tool object makes the effect-resource folders in the user's data folder; they are in
    // place before the camera SDK comes up. Only the instance that goes on running does this.
    Tool::singleton();
    StartupTimes::mark("tool");

    const bool openMainWindow = argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("OpenMainWindow");
    // When the window opens at start the cameras come up right after its first frame, with the
    // rest of the deferred work: its home page fills in when the list arrives. The graph manager
    // itself exists before the window, whose pages connect to it. The message store and the tray
    // icon controller follow.
    GraphManager::setStartDeferred(openMainWindow);
    GraphManager::singleton();
    // New firmware becomes a message on every kind of start, the tray's too: the filer hears the
    // first check, which runs as soon as the cameras are listed.
    FirmwareMessageFiler::install();
    if (!openMainWindow)
        startCameras();
    MessageManager::singleton();
    StartupTimes::mark("messages");
    // When the window opens at start, the tray icon waits for its first frame.
    TrayIconController::setTrayIconLater(openMainWindow);
    TrayIconController* trayIconController = TrayIconController::singleton();
    StartupTimes::mark("tray");

    DeferredStartup deferred(openMainWindow, version, instance);
    if (openMainWindow)
        openWindowAtStart(trayIconController, deferred);
    else
        startIntoTray(trayIconController, deferred);
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, trayIconController,
                     &TrayIconController::onApplicationStateChanged);

    const int exitCode = runEventLoop();
    shutDown(deferred, trayIconController);
    LOG(INFO) << "-";
    if (GraphManager::sdkLeftRunning() || FwUpdater::runLeftRunning()) {
        // A thread is still inside a stalled camera call (or an installer still writes a camera):
        // the static destructors would take the SDK down under it. The settings were written on
        // aboutToQuit; our own finished threads are joined and the log is closed, then the
        // process ends here.
        prefetch.reset();
        logManager.reset();
        std::fflush(nullptr);
        ::_exit(exitCode);
    }
    return exitCode;
}
