/*
 * Keeps the bell's count of notifications, shows it on a badge that is hidden at zero, and mirrors
 * it to the tray through changeAmount. The count starts from the store's list and then follows
 * MessageManager's add, remove and clear signals, which are queued, so each change lands on a
 * later pass of the event loop. The drop-down is a parentless popup created on demand: a second
 * after construction, by the main window, or on the first click. The bell deletes it. Clicking the
 * bell toggles the popup under it, and the press and visibility bookkeeping stops a click that
 * closed the popup from reopening it.
 */
#include "dialog/WidgetNotificationBell.h"

#include "Manager/GlobalSettingManager.h"
#include "Manager/MessageManager.h"
#include "UiController/TrayIconController.h"
#include "Util/Ga4Library.h"
#include "Util/LogManager.h"
#include "dialog/DialogNotification.h"
#include "ui_WidgetNotificationBell.h"

#include <QEvent>
#include <QTimer>

WidgetNotificationBell::WidgetNotificationBell(QWidget* parent) : QWidget(parent), m_pUi(new Ui::WidgetNotificationBell) {
    AutoLogger trace(QStringLiteral("WidgetNotificationBell::WidgetNotificationBell"));
    MessageManager* store = MessageManager::singleton();
    connect(store, &MessageManager::messageAdd, this, &WidgetNotificationBell::receiveMessageAdd, Qt::QueuedConnection);
    connect(store, &MessageManager::messageRemove, this, &WidgetNotificationBell::receiveMessageRemove, Qt::QueuedConnection);
    connect(store, &MessageManager::messageClear, this, &WidgetNotificationBell::receiveMessageClear, Qt::QueuedConnection);
    // The tray is connected only if it already exists when the bell is built; otherwise the count
    // is never forwarded to it.
    if (TrayIconController* tray = TrayIconController::instance())
        connect(this, &WidgetNotificationBell::changeAmount, tray, &TrayIconController::changeAmount);
    m_pUi->setupUi(this);
    initUi();
    QTimer::singleShot(1000, this, &WidgetNotificationBell::createDropDown);
}

// The popup has no parent, so the bell deletes it here. If it was already deleted, the QPointer is
// null and the delete does nothing.
WidgetNotificationBell::~WidgetNotificationBell() {
    delete m_pDialog;
    delete m_pUi;
}

DialogNotification* WidgetNotificationBell::dropDown() const { return m_pDialog; }

void WidgetNotificationBell::initUi() {
    m_pUi->amountLabel->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    m_pUi->amountLabel->setAttribute(Qt::WA_StyledBackground, true);
    m_pUi->notificationBtn->setToolTip(tr("LAB_NAV_NOTIFICATION"));
    // Counts the whole stored list, without the bShow or setting filter that receiveMessageAdd
    // applies.
    m_nAmount = int(MessageManager::singleton()->getMessageList().size());
    showAmount();
    emit changeAmount(m_nAmount);
}

void WidgetNotificationBell::createDropDown() {
    if (m_pDialog)
        return;
    // Its own top-level popup; the bell deletes it.
    m_pDialog = new DialogNotification(nullptr);
    // A parentless popup does not inherit the window's style sheet, so the sheet is copied across.
    m_pDialog->setStyleSheet(window()->styleSheet());
    connect(m_pDialog, &DialogNotification::visiableStatusChange, this, &WidgetNotificationBell::onDialogVisiableStatusChanged);
    connect(m_pDialog, &DialogNotification::implementNotification, this, &WidgetNotificationBell::implementNotification);
    updateSize();
}

void WidgetNotificationBell::showAmount() {
    m_pUi->amountLabel->setText(QString::number(m_nAmount));
    m_pUi->amountLabel->setVisible(m_nAmount > 0);
}

void WidgetNotificationBell::updateSize() {
    if (m_pDialog)
        m_pDialog->setFixedSize(m_pDialog->preferredSize(m_nAmount));
}

void WidgetNotificationBell::receiveMessageAdd(MESSAGE_INFO_ID info, bool bShow) {
    Q_UNUSED(info);
    // Hidden messages, and all messages while getMessageByAP() is off, are not counted.
    if (!bShow || !GlobalSettingManager::singleton()->getMessageByAP())
        return;
    ++m_nAmount;
    showAmount();
    updateSize();
    emit changeAmount(m_nAmount);
}

void WidgetNotificationBell::receiveMessageRemove(int id) {
    Q_UNUSED(id);
    // Never below zero: a message that was never counted (filed while in-app notifications were
    // off) may still be removed.
    m_nAmount = qMax(0, m_nAmount - 1);
    showAmount();
    updateSize();
    emit changeAmount(m_nAmount);
}

void WidgetNotificationBell::receiveMessageClear() {
    m_nAmount = 0;
    showAmount();
    updateSize();
    emit changeAmount(0);
}

// Records whether the popup was open at the moment of the press, before that press can close it.
void WidgetNotificationBell::on_notificationBtn_pressed() { m_bPressedWhileVisible = m_bDialogVisible; }

void WidgetNotificationBell::on_notificationBtn_clicked() {
    if (m_bPressedWhileVisible) {
        // The press itself closed the popup; the click must not open it again.
        m_bPressedWhileVisible = false;
        return;
    }
    // Made ahead a second after the bell, or now for a click that comes first.
    createDropDown();
    if (Ga4Library* ga = Ga4Library::singleton()) {
        Ga4EventInfo event;
        event.event_Name = QStringLiteral("Notify_Bell");
        event.strDescription = QStringLiteral("Click");
        ga->sendEventInfo(event);
    }
    // Mode 0 when there are messages, mode 1 when there are none.
    m_pDialog->setMode(m_nAmount != 0 ? 0 : 1);
    updateSize();
    const QPoint bell = m_pUi->notificationBtn->mapToGlobal(QPoint(0, 0));
    // Places the popup's right edge 40 px right of the bell's left edge and its top 30 px below
    // the bell's top. For example, a bell at (800, 10) with a popup 360 wide gives (480, 40).
    m_pDialog->move(bell.x() - m_pDialog->width() + 40, bell.y() + 30);
    m_pDialog->setVisible(!m_pDialog->isVisible());
}

// Deferred by a timer so that a press that closes the popup still reads it as visible in
// on_notificationBtn_pressed. An immediate update would already read false, and the following
// click would reopen the popup.
void WidgetNotificationBell::onDialogVisiableStatusChanged(bool bVisiable) {
    QTimer::singleShot(1, this, [this, bVisiable] { m_bDialogVisible = bVisiable; });
}

void WidgetNotificationBell::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        m_pUi->notificationBtn->setToolTip(tr("LAB_NAV_NOTIFICATION"));
    QWidget::changeEvent(event);
}
