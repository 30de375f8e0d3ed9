/*
 * One notification card. Its text is built from the message by messageText and rebuilt whenever
 * the language changes. An event filter on the container drives a "LinkBtnState" property (normal,
 * hover or pressed) and shows the close button only while the pointer is over the card. A left
 * press followed by a release over the card calls carryOut. carryOut hides the dialog, asks for
 * the message to be carried out, and then removes it through the same path as the close button.
 * Removal deletes the message from MessageManager and announces its id through
 * notificationBtnRemove.
 */
#include "dialog/WidgetNotificationBtn.h"

#include "Manager/MessageManager.h"
#include "Util/Ga4Library.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "Util/Tool.h"
#include "ui_WidgetNotificationBtn.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>

namespace {

// Sends nothing when there is no analytics singleton.
void sendEvent(const char* name) {
    if (Ga4Library* ga = Ga4Library::singleton()) {
        Ga4EventInfo info;
        info.event_Name = QString::fromLatin1(name);
        info.strDescription = QStringLiteral("Click");
        ga->sendEventInfo(info);
    }
}

} // namespace

// Only these three content keys are known. Each is translated in the "Lumio" context and has its
// placeholders filled; for example, the new-version text takes the product name for {0} and the
// version for {1}.
QString WidgetNotificationBtn::messageText(const MESSAGE_INFO& info) {
    if (info.content == QLatin1String("LAB_NOTIFICATION_NEW_VERSION"))
        return QCoreApplication::translate("Lumio", "LAB_NOTIFICATION_NEW_VERSION")
            .replace(QLatin1String("{0}"), info.deviceProductName)
            .replace(QLatin1String("{1}"), info.version);
    if (info.content == QLatin1String("LAB_NOTIFICATION_SW_VERSION_CAN_UP_TO_DATE"))
        return QCoreApplication::translate("Lumio", "LAB_NOTIFICATION_SW_VERSION_CAN_UP_TO_DATE")
            .replace(QLatin1String("{0}"), info.version);
    if (info.content == QLatin1String("LAB_NOTIFICATION_SW_UPDATE_WITH_PACKAGE_MANAGER"))
        return QCoreApplication::translate("Lumio", "LAB_NOTIFICATION_SW_UPDATE_WITH_PACKAGE_MANAGER")
            .replace(QLatin1String("{0}"), info.version);
    // An unknown content key gives an empty string, and updateText then leaves the label's
    // existing text as it is.
    return QString();
}

WidgetNotificationBtn::WidgetNotificationBtn(MESSAGE_INFO_ID info, QWidget* parent)
    : QWidget(parent), m_pUi(new Ui::WidgetNotificationBtn), m_info(std::move(info)) {
    m_pUi->setupUi(this);
    setAttribute(Qt::WA_StyledBackground, true);
    m_pUi->container->setAttribute(Qt::WA_StyledBackground, true);
    m_pUi->container->setAttribute(Qt::WA_Hover, true);
    m_pUi->container->installEventFilter(this);
    // Hidden until the pointer enters the card.
    m_pUi->btnQuit->hide();
    updateText();
}

WidgetNotificationBtn::~WidgetNotificationBtn() { delete m_pUi; }

QString WidgetNotificationBtn::text() const { return m_pUi->labelContent->text(); }

// Empty until the first setState.
QString WidgetNotificationBtn::state() const { return m_pUi->container->property("LinkBtnState").toString(); }

void WidgetNotificationBtn::updateText() {
    const QString text = messageText(m_info);
    if (!text.isEmpty())
        m_pUi->labelContent->setText(text);
    m_pUi->labelTime->setText(m_info.time.toString(QStringLiteral("yyyy/MM/dd")));
}

void WidgetNotificationBtn::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        updateText();
    QWidget::changeEvent(event);
}

// Restyles only on a real change of state.
void WidgetNotificationBtn::setState(const QString& state) {
    if (this->state() == state)
        return;
    m_pUi->container->setProperty("LinkBtnState", state);
    Tool::updateStylesheetState(m_pUi->container);
}

bool WidgetNotificationBtn::eventFilter(QObject* watched, QEvent* event) {
    // Only the container's events are handled, and only while both the card and the container are
    // enabled; everything else passes through unchanged.
    if (watched != m_pUi->container || !isEnabled() || !m_pUi->container->isEnabled())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        m_pUi->btnQuit->show();
        // Hovering does not replace the pressed look while the button is held.
        if (!m_bPressed)
            setState(QStringLiteral("hover"));
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
        m_pUi->btnQuit->hide();
        // Leaving the card drops the press, so a release afterwards does nothing.
        m_bPressed = false;
        setState(QStringLiteral("normal"));
        break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_bPressed = true;
            setState(QStringLiteral("pressed"));
            // The press is consumed so the container does not handle it as well.
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        // Only a release that follows a press started on the card counts.
        if (m_bPressed && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_bPressed = false;
            // Released over the card: the click counts; dragged off it: nothing happens.
            if (m_pUi->container->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
                carryOut();
                return true;
            }
            setState(QStringLiteral("normal"));
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void WidgetNotificationBtn::carryOut() {
    AutoLogger trace(QStringLiteral("WidgetNotificationBtn::carryOut"));
    sendEvent("Bell_Message_Select");
    emit setVisibleToDialog(false);
    emit implementNotification(m_info, false);
    // Set before on_btnQuit_clicked so that the removal records no delete event.
    m_bImplementing = true;
    on_btnQuit_clicked();
}

void WidgetNotificationBtn::on_btnQuit_clicked() {
    if (!m_bImplementing)
        sendEvent("Bell_Message_Delete");
    // The id is taken before the removal and used both for the store and for the signal.
    const int id = m_info.id;
    MessageManager::singleton()->removeMessage(id);
    emit notificationBtnRemove(id);
}
