#include "mainwindow.h"

#include "Manager/DeviceManager.h"
#include "Manager/GlobalSettingManager.h"
#include "Manager/GraphManager.h"
#include "Manager/MessageManager.h"
#include "UiController/FunctionController.h"
#include "Util/InstalledVersions.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "Util/ShareMemoryComunication.h"
#include "Util/StartupTimes.h"
#include "Util/Tool.h"
#include "UiController/TrayIconController.h"
#include "dialog/DialogMsgInfo.h"
#include "network/NewestOffer.h"
#include "dialog/UpdateToolPresenter.h"
#include "dialog/WidgetNotificationBell.h"
#include "ui_mainwindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QScreen>
#include <QTime>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

MainWindow* g_pMainWindow = nullptr;

MainWindow::AvailableGeometryProvider& geometryProvider() {
    static MainWindow::AvailableGeometryProvider provider;
    return provider;
}

QRect availableGeometryOf(QScreen* screen) {
    if (const auto& provider = geometryProvider())
        return provider(screen);
    return screen->availableGeometry();
}

QString screenName(QScreen* screen) { return screen ? screen->name() : QStringLiteral("(none)"); }

std::atomic<int> g_nAutoUpdateDelayMs{3000};

} // namespace

MainWindow* MainWindow::singleton() {
    if (!g_pMainWindow)
        new MainWindow(); // the constructor stores the instance before it builds the children
    return g_pMainWindow;
}

MainWindow* MainWindow::instance() { return g_pMainWindow; }

void MainWindow::prepareAhead() {
    if (g_pMainWindow)
        return;
    AutoLogger trace(QStringLiteral("MainWindow::prepareAhead"));
    auto* window = new MainWindow(Made::Ahead);
    // What a first show costs besides painting: every child resolving the style sheet, the size
    // hints (font metrics and text layout) and the native window.
    window->ensurePolished();
    if (QLayout* layout = window->layout())
        layout->activate();
    window->create();
}

DialogMsgInfo* MainWindow::dialogMsgInfo() {
    if (!m_pDialogMsgInfo)
        m_pDialogMsgInfo = new DialogMsgInfo(this);
    return m_pDialogMsgInfo;
}

QSize MainWindow::fittedSize(const QRect& availableGeometry) {
    return QSize(kWindowWidth, qMin(kMaxWindowHeight, availableGeometry.height() - kScreenMargin));
}

void MainWindow::setAvailableGeometryProvider(AvailableGeometryProvider provider) {
    geometryProvider() = std::move(provider);
}

MainWindow::MainWindow(Made made) : QMainWindow(nullptr), m_pUi(new Ui::MainWindow) {
    AutoLogger trace(QStringLiteral("MainWindow::MainWindow"), true);
    g_pMainWindow = this;

    // 1. The window, its form and its flags.
    m_pUi->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_StyledBackground, true);

    // 2. The navigation controller (the information dialog is made when first asked for).
    m_pFunctionController = new FunctionController(m_pUi->wMain);
    m_pUi->vlWidget->addWidget(m_pFunctionController);

    // 3. Moving by the title bar.
    m_pUi->wTitleContainer->installEventFilter(this);
    installEventFilter(this);

    // The notification bell in the title bar, before the window buttons.
    m_pNotificationBell = new WidgetNotificationBell(m_pUi->wTitleContainer);
    m_pUi->titleLayout->insertWidget(m_pUi->titleLayout->indexOf(m_pUi->btnMinWIndow), m_pNotificationBell);
    connect(m_pNotificationBell, &WidgetNotificationBell::implementNotification, this,
            &MainWindow::onImplementNotification, Qt::QueuedConnection);
    // The update-tool bridge and its presenter; a window made ahead gets them when first shown or
    // asked to act on a notification, so that the bridge's poll does not wake a start into the tray
    // that never opens the window.
    if (made == Made::ToShow)
        attachUpdateTool();

    // 4. The style sheet, once the children exist: Qt then resolves the tree's style in one pass,
    // where children added under an already styled window would each resolve it again. The tree
    // is polished (with the plain style, which costs next to nothing) before the sheet comes, so
    // that the sheet's pass polishes each widget once and for good: an unpolished widget works
    // out its rules while the sheet spreads and again, from scratch, at its first polish (and the
    // window's own parsed sheet is dropped and parsed again then).
    ensurePolished();
    initUi();

    // 5. The application-version check, off the GUI thread. Its network start-up would compete
    // with the first frame for the processor: it starts right after that frame, or a second after
    // the window was made if no frame comes (the window made and kept hidden). A window made ahead
    // of its show waits for the frame.
    if (made == Made::ToShow)
        QTimer::singleShot(1000, this, &MainWindow::startVersionCheck);

    // 6. Scaling and geometry changes of every screen, and of screens that arrive later.
    for (QScreen* screen : QGuiApplication::screens())
        connectScreen(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, &MainWindow::connectScreen);

    const QScreen* primary = QGuiApplication::primaryScreen();
    setFixedSize(primary ? fittedSize(availableGeometryOf(const_cast<QScreen*>(primary)))
                         : QSize(kWindowWidth, kMaxWindowHeight));
}

MainWindow::~MainWindow() {
    if (g_pMainWindow == this)
        g_pMainWindow = nullptr;
    delete m_pUi;
}

void MainWindow::attachUpdateTool() {
    if (m_pUpdateToolPresenter)
        return;
    // The bridge lives on this thread, so its poll runs; what the tool reports is shown over this
    // window.
    m_pUpdateToolPresenter = new UpdateToolPresenter(ShareMemoryComunication::singleton(), this);
}

void MainWindow::connectScreen(QScreen* screen) {
    if (!screen)
        return;
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, &MainWindow::onLogicalDotsPerInchChanged,
            Qt::UniqueConnection);
    connect(screen, &QScreen::geometryChanged, this, &MainWindow::OnGeometryChanged, Qt::UniqueConnection);
}

void MainWindow::initUi() { reloadStyle(QStringLiteral("Skin01")); }

void MainWindow::reloadStyle(QString styleName) {
    AutoLogger trace(QStringLiteral("MainWindow::reloadStyle"));
    Tool::applyStyleSheet(this, styleName);
}

void MainWindow::raiseToTop() {
    AutoLogger trace(QStringLiteral("MainWindow::raiseToTop"));
    if (isHidden())
        return;
    // X11 window managers decide about focus themselves; raising and asking for activation is the
    // sanctioned way to come forward.
    raise();
    activateWindow();
}

void MainWindow::switchToDeviceManagerPage() { m_pFunctionController->switchToDeviceManagerPage(); }

bool MainWindow::detectNewSwVersion() {
    AutoLogger trace(QStringLiteral("MainWindow::detectNewSwVersion"));
    QString current = QCoreApplication::applicationVersion();
    current.remove(QLatin1Char('v'), Qt::CaseInsensitive);
    // A newer version already installed for this user (it starts next time) is not announced again.
    current = InstalledVersions::effectiveCurrent(current);
    LOG(INFO) << "current version = " << current;

    const NewestOffer offer = VendorOffers::queryNewestOffer(VendorOffers::applicationRequest(), current);
    if (!offer.bAnswered) {
        LOG(INFO) << "application version query fail";
        return false;
    }
    const QString best = offer.strVersion;
    LOG(INFO) << "newest version = " << best;
    if (best.isEmpty())
        return false;

    MESSAGE_INFO message;
    message.type = 0;
    message.time = QDateTime::currentDateTime();
    // Installed where the user cannot write, the package manager updates Lumio.
    message.content = InstalledVersions::canUpdateItself() ? QStringLiteral("LAB_NOTIFICATION_SW_VERSION_CAN_UP_TO_DATE")
                                                           : QStringLiteral("LAB_NOTIFICATION_SW_UPDATE_WITH_PACKAGE_MANAGER");
    message.version = best;
    message.showPopupsMessageToday = true;
    MessageManager::singleton()->addMessage(message);
    return true;
}

void MainWindow::startVersionCheck() {
    if (m_bVersionCheckStarted)
        return;
    m_bVersionCheckStarted = true;
    std::thread(&MainWindow::checkVersionAndAutoUpdate).detach();
}

void MainWindow::setAutoUpdateDelayMs(int ms) { g_nAutoUpdateDelayMs.store(ms); }

void MainWindow::checkVersionAndAutoUpdate() {
    if (!detectNewSwVersion() || !GlobalSettingManager::singleton()->getAutoUpdate())
        return;
    if (!InstalledVersions::canUpdateItself()) {
        LOG(INFO) << "installed where the user cannot write: the package manager updates Lumio";
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(g_nAutoUpdateDelayMs.load()));
    // The setting may have been switched off meanwhile.
    if (GlobalSettingManager::singleton()->getAutoUpdate())
        ShareMemoryComunication::singleton()->startUpdateToolAndWait();
}

void MainWindow::onImplementNotification(MESSAGE_INFO_ID info, bool bForceToCheck) {
    AutoLogger trace(QStringLiteral("MainWindow::onImplementNotification"));
    LOG(INFO) << "type = " << info.type << ", id = " << info.id;
    attachUpdateTool(); // an application update reports through it, also with the window hidden
    // A message that opens a page needs the window: a pop-up may be answered while it is hidden.
    // A window opened for it shows the message's own page, not whatever page it was left on.
    const bool bOpenedForIt = info.type != 0 && isHidden();
    if (bOpenedForIt) {
        if (TrayIconController* tray = TrayIconController::instance())
            tray->showMainWindow();
        else
            show();
    }
    m_pFunctionController->implementNotification(info, bForceToCheck || bOpenedForIt);
}

void MainWindow::onLogicalDotsPerInchChangedHandler(double dpi) {
    AutoLogger trace(QStringLiteral("MainWindow::onLogicalDotsPerInchChangedHandler"));
    QWindow* handle = windowHandle();
    if (!handle || !handle->screen())
        return;

    const QPoint topLeft = geometry().topLeft();
    const int w = width();
    QScreen* middle = QGuiApplication::screenAt(topLeft + QPoint(qRound(w / 2.0), 0));
    QScreen* left = QGuiApplication::screenAt(topLeft);
    QScreen* right = QGuiApplication::screenAt(topLeft + QPoint(w, 0));
    LOG(INFO) << "middle screen = " << screenName(middle);
    LOG(INFO) << "left screen = " << screenName(left);
    LOG(INFO) << "right screen = " << screenName(right);
    LOG(INFO) << "current window id = " << quint64(handle->winId());
    LOG(INFO) << "current screen = " << screenName(handle->screen());

    bool bMoved = false;
    if (left && right && left->name() == right->name() && left->name() != handle->screen()->name()) {
        handle->setScreen(left);
        bMoved = true;
        LOG(INFO) << "setScreen = " << left->name();
    }

    QScreen* screen = handle->screen();
    const QRect available = availableGeometryOf(screen);
    LOG(INFO) << "dpi = " << screen->logicalDotsPerInch();
    LOG(INFO) << "rect left = " << available.left();
    LOG(INFO) << "rect right = " << available.right();
    LOG(INFO) << "rect width = " << available.width();
    LOG(INFO) << "rect height = " << available.height();

    setFixedSize(fittedSize(available));
    if (dpi != 0)
        emit sizeChange();

    if (bMoved && isVisible()) {
        // Recreated at the new screen's scale.
        hide();
        show();
    }
    update();
}

void MainWindow::onLogicalDotsPerInchChanged(qreal dpi) {
    onLogicalDotsPerInchChangedHandler(dpi);
    // Some desktops report the new scale before the new geometry; fit once more when both settled.
    QTimer::singleShot(1000, this, [this, dpi] { onLogicalDotsPerInchChangedHandler(dpi); });
}

void MainWindow::OnGeometryChanged(QRect geometry) {
    Q_UNUSED(geometry);
    onLogicalDotsPerInchChangedHandler(0);
}

void MainWindow::onPrimaryScreenChanged(QScreen* screen) {
    LOG(INFO) << "screen = " << screenName(screen);
    onLogicalDotsPerInchChangedHandler(-1);
}

void MainWindow::on_btnMinWIndow_clicked() { showMinimized(); }

void MainWindow::on_btnQuit_2_clicked() { close(); }

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    attachUpdateTool();
    onLogicalDotsPerInchChangedHandler(0);
    if (QWindow* handle = windowHandle()) {
        StartupTimes::watchNextExpose(handle);
        // Pages with work to do while hidden are built once the first frame is out.
        if (!m_bBackgroundPagesScheduled) {
            m_bBackgroundPagesScheduled = true;
            handle->installEventFilter(this);
        }
        disconnect(m_screenChangedConnection);
        m_screenChangedConnection = connect(handle, &QWindow::screenChanged, this, &MainWindow::onPrimaryScreenChanged);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    AutoLogger trace(QStringLiteral("MainWindow::closeEvent"));
    event->ignore();
    m_pFunctionController->closeSeperatePreviewWindow();
    if (!TrayIconController::hasTrayHost()) {
        // Hidden without a tray icon, Lumio could be found again only by starting it once more:
        // with no tray host the window's close ends it, as the tray's Close does (minimising
        // keeps it in the task bar).
        // Hidden first: the quit asks every visible window to close, and this one refuses.
        LOG(INFO) << "no tray host: closing the window quits";
        hide();
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return;
    }
    hide();
    disconnect(m_screenChangedConnection);
    m_screenChangedConnection = {};
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    emit positionMove();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        // Queued: the exposure paints the first frame first. Then what start-up left for after it,
        // then the pages, each in an event-loop turn of its own so that input is not held up.
        QTimer::singleShot(0, this, [this] {
            m_bFirstFrameShown = true;
            emit firstFrameShown();
            m_pNotificationBell->createDropDown();
            startVersionCheck();
        });
        QTimer::singleShot(0, m_pFunctionController, &FunctionController::buildBackgroundPages);
        return QMainWindow::eventFilter(watched, event);
    }
    // A press on the title bar travels on to the window (nothing below accepts it), so the window
    // alone starts the move; the title bar's own filter refits after a release.
    if (watched == this && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->position().y() <= kTitleBarHeight) {
            if (QWindow* handle = windowHandle())
                handle->startSystemMove();
            event->ignore();
        }
    } else if (watched == m_pUi->wTitleContainer && event->type() == QEvent::MouseButtonRelease) {
        onLogicalDotsPerInchChangedHandler(0);
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::onApplicationStateChanged(Qt::ApplicationState state) {
    if (DeviceManager::singleton()->getDeviceList().isEmpty())
        return;
    LOG(INFO) << "state = " << int(state);
    quint64 serial = 0;
    {
        QMutexLocker lock(&m_mutex);
        m_nLastStateChangeTime = QTime::currentTime().msecsSinceStartOfDay();
        serial = ++m_nStateChangeSerial;
    }
    QTimer::singleShot(300, this, [this, serial] {
        {
            QMutexLocker lock(&m_mutex);
            if (serial != m_nStateChangeSerial)
                return; // a newer change is pending; it decides
        }
        applyApplicationState();
    });
}

void MainWindow::applyApplicationState() {
    switch (QGuiApplication::applicationState()) {
    case Qt::ApplicationActive:
        LOG(INFO) << "resume preview";
        GraphManager::singleton()->pauseGraph(false);
        break;
    case Qt::ApplicationInactive:
        LOG(INFO) << "pause preview";
        GraphManager::singleton()->pauseGraph(true);
        break;
    default:
        break;
    }
}
