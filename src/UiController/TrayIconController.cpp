/*
 * Keeps one process-wide tray controller that owns the tray menu, the tray icon, the pop-up card
 * stack and the camera-privacy prompt, and routes every request to show the main window. The
 * constructor builds the menu and subscribes to the message store through queued connections. The
 * icon and the pop-up stack are made either then or later by showTrayIcon; store messages that
 * arrive before the stack exists wait in m_pendingPopups and are replayed in order once it is
 * made. showMainWindow checks camera consent before a hidden window is shown, running a modal
 * prompt that the privacy checker polls; otherwise it only restores and raises the window.
 */
#include "UiController/TrayIconController.h"

#include "Manager/DeviceManager.h"
#include "Manager/MessageManager.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "Util/Tool.h"
#include "dialog/DialogMessageControl.h"
#include "dialog/MessageDialog.h"
#include "mainwindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMutex>
#include <QMutexLocker>
#include <QScreen>

#include <atomic>
#include <utility>

// Resource paths chosen by changeAmount; setTrayIcon remembers the one asked for last even while
// no icon exists yet.
const char* const TrayIconController::kIconNormal = ":/commonImage/img_lumio_tray.svg";
const char* const TrayIconController::kIconNewInfo = ":/commonImage/lumio_ap_new_info_tray.svg";

namespace {

// The atomic lets singleton() and instance() read the pointer without locking; the mutex below
// only guards the creation.
std::atomic<TrayIconController*> g_pTrayIconController{nullptr};
QMutex g_trayMutex;
// Read once, in the constructor, so setTrayIconLater only has an effect when it is called before
// the first singleton().
bool g_bTrayIconLater = false; // GUI thread, before the controller exists

} // namespace

// Double-checked creation: an existing controller is returned without the lock, and under the lock
// the pointer is read again, so two threads racing on the first call still make only one
// controller.
TrayIconController* TrayIconController::singleton() {
    if (TrayIconController* existing = g_pTrayIconController.load())
        return existing;
    QMutexLocker lock(&g_trayMutex);
    if (!g_pTrayIconController.load())
        g_pTrayIconController.store(new TrayIconController());
    return g_pTrayIconController.load();
}

TrayIconController* TrayIconController::instance() { return g_pTrayIconController.load(); }

TrayIconController::TrayIconController() : QMainWindow(nullptr) {
    AutoLogger trace(QStringLiteral("TrayIconController::TrayIconController"), true);
    createTrayMenu();
    // The pop-up stack hears the message store through this controller: whatever is filed before
    // the stack exists waits here and reaches it, in order, once it is made.
    MessageManager* store = MessageManager::singleton();
    // Queued delivery runs the slots on this controller's thread in posting order, so pop-ups keep
    // the order in which the store filed them, whichever thread filed them.
    connect(store, &MessageManager::messageAdd, this, &TrayIconController::onMessageAdd, Qt::QueuedConnection);
    connect(store, &MessageManager::autoframingMessageAdd, this, &TrayIconController::onAutoFramingMessageAdd,
            Qt::QueuedConnection);
    // With the icon deferred, m_pTrayIcon and m_pMessageControl stay null here and messages
    // collect in m_pendingPopups until showTrayIcon runs.
    if (!g_bTrayIconLater)
        showTrayIcon();
}

void TrayIconController::setTrayIconLater(bool bLater) { g_bTrayIconLater = bLater; }

void TrayIconController::showTrayIcon() {
    // A second call returns at once, so the pending pop-ups are replayed only once.
    if (m_pTrayIcon)
        return;
    AutoLogger trace(QStringLiteral("TrayIconController::showTrayIcon"));
    // The sheet must be set before the menu first shows and before the pop-up stack copies it a
    // few steps below.
    applyStyleSheet();
    m_pTrayIcon = new QSystemTrayIcon(this);
    m_pTrayIcon->setToolTip(QStringLiteral("Lumio"));
    m_pTrayIcon->setContextMenu(m_pTrayMenu);
    // The picture asked for before the icon existed (unread messages) is the one it starts with.
    if (m_strIconPath.isEmpty())
        m_strIconPath = QString::fromLatin1(kIconNormal);
    m_pTrayIcon->setIcon(QIcon(m_strIconPath));
    connect(m_pTrayIcon, &QSystemTrayIcon::messageClicked, this, &TrayIconController::trayIconClicked);
    connect(m_pTrayIcon, &QSystemTrayIcon::activated, this, &TrayIconController::trayIconActivated);
    m_pTrayIcon->show();
    // The icon is shown even when no tray host reports itself, so it appears if one starts later.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        LOG(INFO) << "no system tray yet; the icon appears when a tray host starts";

    // The pop-up card stack; what its cards carry out goes to the main window.
    m_pMessageControl = new DialogMessageControl(this, DialogMessageControl::Source::Owner);
    m_pMessageControl->setStyleSheet(styleSheet());
    // Queued, so the main window acts only after the emitting card's own handler has returned.
    connect(m_pMessageControl, &DialogMessageControl::implementNotification, this,
            [](MESSAGE_INFO_ID info, bool bForceToCheck) { MainWindow::singleton()->onImplementNotification(info, bForceToCheck); },
            Qt::QueuedConnection);
    // The list is taken out and cleared in one step, then replayed in arrival order; bAutoFraming
    // tells the two kinds of entry apart.
    const QList<PendingPopup> pending = std::exchange(m_pendingPopups, {});
    for (const PendingPopup& popup : pending) {
        if (popup.bAutoFraming)
            m_pMessageControl->receiveAutoFramingMessageAdd(popup.bRunning);
        else
            m_pMessageControl->receiveMessageAdd(popup.info, popup.bShow);
    }
}

void TrayIconController::applyStyleSheet() {
    // The menu, the pop-up stack and the privacy prompt take their style from this window. It is
    // set when the first of them is made: Qt parses a sheet when its window is first polished, and
    // when the main window opens at start that parse must not come before the main window's frame.
    if (styleSheet().isEmpty())
        setStyleSheet(Tool::getStyleSheet(QStringLiteral("Skin01")));
}

// Entry layout {bAutoFraming, info, bShow, bRunning}: an ordinary message keeps info and bShow.
void TrayIconController::onMessageAdd(MESSAGE_INFO_ID info, bool bShow) {
    if (m_pMessageControl)
        m_pMessageControl->receiveMessageAdd(info, bShow);
    else
        m_pendingPopups.append({false, info, bShow, false});
}

void TrayIconController::onAutoFramingMessageAdd(bool bIsRunning) {
    if (m_pMessageControl)
        m_pMessageControl->receiveAutoFramingMessageAdd(bIsRunning);
    else
        m_pendingPopups.append({true, MESSAGE_INFO_ID(), false, bIsRunning});
}

void TrayIconController::createActions() {
    m_pOpenAction = new QAction(this);
    m_pCloseAction = new QAction(this);
    connect(m_pOpenAction, &QAction::triggered, this, &TrayIconController::onOpenClick);
    connect(m_pCloseAction, &QAction::triggered, this, &TrayIconController::onCloseClick);
}

void TrayIconController::createTrayMenu() {
    // The actions must exist before retranslate below, which sets the text on both of them.
    createActions();
    m_pTrayMenu = new QMenu(this);
    QFont menuFont = m_pTrayMenu->font();
    menuFont.setPointSize(9);
    m_pTrayMenu->setFont(menuFont);
    m_pTrayMenu->addAction(m_pOpenAction);
    m_pTrayMenu->addAction(m_pCloseAction);
    retranslate();
}

void TrayIconController::setTrayIcon(const QString& path) {
    // Skipping an unchanged path keeps repeated changeAmount calls with the same count from
    // rebuilding the QIcon.
    if (m_strIconPath == path)
        return;
    m_strIconPath = path;
    if (m_pTrayIcon)
        m_pTrayIcon->setIcon(QIcon(path));
}

void TrayIconController::retranslate() {
    m_pOpenAction->setText(tr("LAB_ENABLE"));
    m_pCloseAction->setText(tr("LAB_BTN_CLOSE"));
}

void TrayIconController::changeEvent(QEvent* event) {
    // retranslate dereferences the actions, so a language change is acted on only once they exist.
    if (event->type() == QEvent::LanguageChange && m_pOpenAction)
        retranslate();
    QMainWindow::changeEvent(event);
}

void TrayIconController::hide() {
    if (m_pTrayIcon)
        m_pTrayIcon->hide();
}

void TrayIconController::onOpenClick() {
    LOG(INFO) << "+";
    showMainWindow();
    LOG(INFO) << "-";
}

// Only the exact values "yes" and "no" override; any other value, or none, falls back to Qt's own
// report.
bool TrayIconController::hasTrayHost() {
    const QByteArray forced = qgetenv("LUMIO_TRAY_HOST");
    if (forced == "yes")
        return true;
    if (forced == "no")
        return false;
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIconController::onCloseClick() {
    LOG(INFO) << "+";
    QCoreApplication::quit();
}

void TrayIconController::trayIconActivated(QSystemTrayIcon::ActivationReason reason) {
    AutoLogger trace(QStringLiteral("TrayIconController::trayIconActivated"));
    switch (reason) {
    // Right-click pops the menu at the cursor and a double-click opens the window; a single or
    // middle click does nothing here.
    case QSystemTrayIcon::Context:
        m_pTrayMenu->popup(QCursor::pos());
        break;
    case QSystemTrayIcon::DoubleClick:
        onOpenClick();
        break;
    default:
        break;
    }
}

void TrayIconController::trayIconClicked() { AutoLogger trace(QStringLiteral("TrayIconController::trayIconClicked")); }

void TrayIconController::onApplicationStateChanged(Qt::ApplicationState state) {
    // instance() never creates the main window, so the state change is dropped while no window
    // exists.
    if (MainWindow* window = MainWindow::instance())
        window->onApplicationStateChanged(state);
}

void TrayIconController::changeAmount(int nAmount) {
    // For example 0 (or a negative count) gives the normal picture and 3 gives the new-info
    // picture.
    setTrayIcon(QString::fromLatin1(nAmount < 1 ? kIconNormal : kIconNewInfo));
}

// Runs the prompt modally: its left button asks the checker to open the privacy settings, and the
// checker's polling closes the dialog by itself once privacyEnabled is emitted. The result is read
// afresh from the system after the dialog closes, so granting access and then pressing Cancel
// still counts as granted.
bool TrayIconController::runPrivacyDialog() {
    applyStyleSheet();
    auto* dialog = new MessageDialog(this);
    m_pPrivacyDialog = dialog;
    connect(dialog, &MessageDialog::leftButtonClicked, &m_privacyChecker, &Privacychecker::onShowPrivacySetting);
    connect(&m_privacyChecker, &Privacychecker::privacyEnabled, dialog, &MessageDialog::onCloseDialog);
    m_privacyChecker.startPolling();

    dialog->setTitle(QString());
    dialog->setText(QStringLiteral("LAB_SETTING_SECURITY_PRIVACY"),
                    QStringLiteral("LAB_SETTING_ENABLED_SECURITY_PRIVACY_TO_USE_SW"), QString());
    dialog->setButtonInfo(true, QStringLiteral("LAB_BTN_SETTING"), true, QStringLiteral("LAB_BTN_CANCEL"));
    dialog->setMode(3);
    // The hidden controller window is no place to centre on: centre where the main window shows.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        dialog->adjustSize();
        dialog->move(screen->availableGeometry().center() - dialog->rect().center());
    }
    // Emitted before exec so a connected slot can drive the dialog while the modal loop runs.
    emit privacyDialogShown(dialog);
    dialog->exec();

    // Cleared before the delete so showMainWindow, reached from the nested loop, never raises a
    // deleted dialog.
    m_pPrivacyDialog = nullptr;
    delete dialog;
    // Stopped and waited for, so the polling has ended before the consent is read below.
    m_privacyChecker.stop();
    m_privacyChecker.wait();

    const bool bEnabled = Privacychecker::isCameraPrivacyEnable();
    LOG(INFO) << "bIsCameraPrivacyEnable = " << bEnabled;
    return bEnabled;
}

void TrayIconController::showMainWindow() {
    LOG(INFO) << "+";
    // A second launch or the tray while the privacy prompt is open brings the prompt forward.
    if (m_pPrivacyDialog) {
        m_pPrivacyDialog->raise();
        m_pPrivacyDialog->activateWindow();
        LOG(INFO) << "-, privacy prompt open";
        return;
    }
    MainWindow* window = MainWindow::singleton();
    if (window->isHidden()) {
        const bool bEnabled = Privacychecker::isCameraPrivacyEnable();
        LOG(INFO) << "bIsCameraPrivacyEnable = " << bEnabled;
        if (!bEnabled) {
            if (!runPrivacyDialog()) {
                // The window stays hidden; the next attempt asks again.
                window->show();
                window->hide();
                LOG(INFO) << "-, camera blocked";
                return;
            }
            // Access was granted while Lumio ran: list the cameras afresh.
            DeviceManager::singleton()->init();
        }
        window->show();
        LOG(INFO) << "-";
        return;
    }

    LOG(INFO) << "-, bIsIniting";
    // A minimized window is first restored through showMinimized then showNormal, and then raised
    // in every case.
    if (window->isMinimized()) {
        window->showMinimized();
        window->showNormal();
    }
    window->raiseToTop();
}
