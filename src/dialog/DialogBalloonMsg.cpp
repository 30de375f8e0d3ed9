/*
 * One notification card holding a two-page tab widget: page 0 is a message reminder and page 1 is
 * a gesture notice for AI framing. The tab bar is hidden, so only showMsg chooses the page.
 * showMsg fills in the page's texts and then declines to show the card while pop-ups are held back
 * or the pointer is over a page. Once the card is shown, showEvent starts a single-shot timer.
 * That timer and every button emit closeNotificationEvent, so the owner removes the card. The
 * check box and Install update the per-message and global pop-up settings.
 */
#include "dialog/DialogBalloonMsg.h"

#include "dialog/DialogMessageControl.h"

#include "Manager/GlobalSettingManager.h"
#include "Util/LogManager.h"
#include "Util/MessageClock.h"
#include "dialog/WidgetNotificationBtn.h"
#include "ui_DialogBalloonMsg.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>

const char* const DialogBalloonMsg::kRestartKey = "LAB_GESTURED_DETECT__RESTART_AUTO_FRAMING";
const char* const DialogBalloonMsg::kPauseKey = "LAB_GESTURED_DETECT__PAUSE_AUTO_FRAMING";

namespace {
const char* const kFramingStyle =
    "background-color: rgba(29, 32, 136, 240);border-radius: 5px;image: url(:/Skin01/UIKit/%1);";
}

DialogBalloonMsg::DialogBalloonMsg(MESSAGE_INFO_ID info, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Popup | Qt::NoDropShadowWindowHint),
      m_pUi(new Ui::DialogBalloonMsg), m_info(std::move(info)) {
    m_pUi->setupUi(this);
    setAttribute(Qt::WA_StyledBackground, true);
    m_pUi->containerWidget->setAttribute(Qt::WA_StyledBackground, true);
    m_pUi->tabWidget->tabBar()->hide();
    // WA_Hover makes the pages send HoverEnter, HoverMove and HoverLeave events, which the event
    // filter turns into m_bMouseInside.
    for (QWidget* page : {m_pUi->reminder, m_pUi->AutoFraming}) {
        page->setAttribute(Qt::WA_Hover, true);
        page->installEventFilter(this);
    }
    m_closeTimer.setParent(this); // found by findChild, like the card's other parts
    m_closeTimer.setObjectName(QStringLiteral("closeTimer"));
    m_closeTimer.setSingleShot(true);
    connect(&m_closeTimer, &QTimer::timeout, this, &DialogBalloonMsg::timeOutToClose);
    retranslate();
}

DialogBalloonMsg::~DialogBalloonMsg() { delete m_pUi; }

bool DialogBalloonMsg::showMsg(int mode, QString text, QString timeText) {
    Q_UNUSED(timeText); // the date label shows the message's time in the card's own format
    m_nMode = mode;
    if (mode == ModeAutoFraming) {
        m_pUi->tabWidget->setCurrentIndex(1);
        m_strAutoFramingText = text;
        // The text is a key, not display text; updateFramingText compares it with kRestartKey to
        // choose the wording and icon.
        updateFramingText();
    } else {
        m_pUi->tabWidget->setCurrentIndex(0);
        updateMessageText();
    }
    // "Don't show again today" followed by "Install" holds every pop-up back until tomorrow.
    if (GlobalSettingManager::singleton()->getResourceMsgAllowTime() > MessageClock::now().toMSecsSinceEpoch())
        return false;
    // A card under the pointer is not shown again. The false result lets the caller discard it.
    if (m_bMouseInside)
        return false;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // The card moves to the bottom right only when the free screen area is larger than the
        // card in both directions; otherwise it keeps its position.
        if (available.width() > width() && available.height() > height())
            move(DialogMessageControl::bottomRight(available, size()));
    }
    // Unchecking emits toggled only if the box was checked. Through on_checkBox_toggled, that
    // turns reminders for this message back on.
    m_pUi->checkBox->setChecked(false);
    m_closeTimer.stop();
    // showEvent then starts the close timer from zero.
    show();
    return true;
}

void DialogBalloonMsg::updateMessageText() {
    const QString text = WidgetNotificationBtn::messageText(m_info);
    if (!text.isEmpty())
        m_pUi->labelText->setText(text);
    m_pUi->labelDate->setText(m_info.time.toString(QStringLiteral("yyyy/MM/dd")));
}

void DialogBalloonMsg::updateFramingText() {
    // Any key other than kRestartKey is shown as the pause notice.
    const bool restart = m_strAutoFramingText == QLatin1String(kRestartKey);
    m_pUi->labelFramingText->setText(tr(restart ? kRestartKey : kPauseKey));
    m_pUi->labelFramingIcon->setStyleSheet(QString::fromLatin1(kFramingStyle)
                                               .arg(restart ? QStringLiteral("ic_ai_autoframing.svg")
                                                            : QStringLiteral("ic_ai_autoframing_pause.svg")));
}

void DialogBalloonMsg::retranslate() {
    m_pUi->checkBox->setText(tr("LAB_DONT_REMINDER"));
    m_pUi->btnPreset->setText(tr("LAB_INSTALL"));
    m_pUi->btnCancel->setText(tr("LAB_IGNORE"));
    // At construction m_nMode is still ModeMessage, so the reminder texts are filled first.
    if (m_nMode == ModeAutoFraming)
        updateFramingText();
    else
        updateMessageText();
}

void DialogBalloonMsg::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

bool DialogBalloonMsg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pUi->reminder || watched == m_pUi->AutoFraming) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
            m_bMouseInside = true;
            break;
        case QEvent::Leave:
        case QEvent::HoverLeave:
            m_bMouseInside = false;
            break;
        default:
            break;
        }
    }
    // The base result is returned, so the pages still receive every event they filter.
    return QWidget::eventFilter(watched, event);
}

void DialogBalloonMsg::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_closeTimer.start(kCloseAfterMs);
}

void DialogBalloonMsg::timeOutToClose() {
    m_closeTimer.stop();
    emit closeNotificationEvent(this, pos());
}

void DialogBalloonMsg::on_btnPreset_clicked() {
    AutoLogger trace(QStringLiteral("DialogBalloonMsg::on_btnPreset_clicked"));
    // While the notification is carried out the card counts as hovered, so any showMsg reached
    // from that call returns false.
    m_bMouseInside = true;
    if (m_pUi->checkBox->isChecked())
        GlobalSettingManager::singleton()->setResourceMsgAllowTime(MessageClock::startOfNextDayMs(MessageClock::now()));
    emit implementNotification(m_info, false);
    m_bMouseInside = false;
    // Closing is deferred by a 1 ms timer so the card is not removed while its own click handler
    // runs; with this card as receiver, the call is dropped if the card is already gone.
    QTimer::singleShot(1, this, &DialogBalloonMsg::on_btnCancel_clicked);
}

void DialogBalloonMsg::on_btnCancel_clicked() { emit closeNotificationEvent(this, pos()); }

void DialogBalloonMsg::on_btnQuit_clicked() { emit closeNotificationEvent(this, pos()); }

void DialogBalloonMsg::on_checkBox_toggled(bool checked) {
    // Checked stores false, meaning no more reminders for this message today; unchecked stores
    // true.
    GlobalSettingManager::singleton()->addMessageForBalloon(m_info, !checked);
}
