#include "dialog/DialogMessageControl.h"

#include "Manager/GlobalSettingManager.h"
#include "Manager/MessageManager.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "Util/MessageClock.h"
#include "dialog/DialogBalloonMsg.h"
#include "dialog/WidgetNotificationBtn.h"
#include "platform/DesktopNotifications.h"
#include "ui_DialogMessageControl.h"

#include <QGuiApplication>
#include <QListWidgetItem>
#include <QScreen>

namespace {
const QSize kRowSize(450, 200);
}

DialogMessageControl::DialogMessageControl(QWidget* parent, Source source)
    : QDialog(parent), m_pUi(new Ui::DialogMessageControl) {
    AutoLogger trace(QStringLiteral("DialogMessageControl::DialogMessageControl"));
    if (source == Source::MessageStore) {
        MessageManager* store = MessageManager::singleton();
        connect(store, &MessageManager::messageAdd, this, &DialogMessageControl::receiveMessageAdd, Qt::QueuedConnection);
        connect(store, &MessageManager::autoframingMessageAdd, this, &DialogMessageControl::receiveAutoFramingMessageAdd,
                Qt::QueuedConnection);
    }
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground, true);
    // The stack itself lets clicks through; only its cards take them.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    m_pUi->setupUi(this);
    show();
    m_pUi->verticalSpacerTop->changeSize(0, 0);
    m_pUi->verticalSpacerBottom->changeSize(0, 0);
    reSize();
    hide();
}

DialogMessageControl::~DialogMessageControl() { delete m_pUi; }

void DialogMessageControl::reSize() {
    const int rows = m_pUi->listWidget->count();
    int height = rows == 0 ? 0 : kRowHeight * rows;
    QRect available;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        available = screen->availableGeometry();
    if (available.isValid())
        height = qMin(height, available.height());
    m_pUi->listWidget->setFixedHeight(height);
    setFixedSize(kStackWidth, height);
    if (available.isValid())
        move(bottomRight(available, size()));
}

QPoint DialogMessageControl::bottomRight(const QRect& available, const QSize& size) {
    // The area's own origin counts: a panel on the left or a primary screen right of another one
    // puts it elsewhere than (0, 0).
    return {available.x() + available.width() - size.width(), available.y() + available.height() - size.height()};
}

QList<DialogBalloonMsg*> DialogMessageControl::cards() const {
    QList<DialogBalloonMsg*> list;
    for (int row = 0; row < m_pUi->listWidget->count(); ++row)
        if (auto* card = qobject_cast<DialogBalloonMsg*>(m_pUi->listWidget->itemWidget(m_pUi->listWidget->item(row))))
            list << card;
    return list;
}

DialogBalloonMsg* DialogMessageControl::newCard(const MESSAGE_INFO_ID& info) {
    auto* card = new DialogBalloonMsg(info);
    card->setStyleSheet(styleSheet());
    connect(card, &DialogBalloonMsg::closeNotificationEvent, this, &DialogMessageControl::receiveNotificationEvent);
    connect(card, &DialogBalloonMsg::implementNotification, this, &DialogMessageControl::implementNotification);
    return card;
}

void DialogMessageControl::insertCard(DialogBalloonMsg* card) {
    auto* item = new QListWidgetItem;
    item->setSizeHint(kRowSize);
    m_pUi->listWidget->insertItem(0, item);
    m_pUi->listWidget->setItemWidget(item, card);
    reSize();
    if (isHidden())
        show();
    raise();
}

void DialogMessageControl::receiveMessageAdd(MESSAGE_INFO_ID info, bool bShow) {
    Q_UNUSED(bShow); // a message announced again still reminds, unless dismissed for today
    GlobalSettingManager* settings = GlobalSettingManager::singleton();
    if (!settings->getMessageByPopup())
        return;
    // With automatic updates the update tool starts by itself; no need to ask.
    if (info.type == 0 && settings->getAutoUpdate())
        return;
    if (!info.showPopupsMessageToday)
        return;
    AutoLogger trace(QStringLiteral("DialogMessageControl::receiveMessageAdd"));
    if (DesktopNotifications::preferred()) {
        if (!popupsHeldBack())
            notifyDesktop(info, false, false);
        return;
    }
    showCard(info, false, false);
}

bool DialogMessageControl::popupsHeldBack() {
    // "Don't show again today" followed by "Install" holds every pop-up back until tomorrow.
    return GlobalSettingManager::singleton()->getResourceMsgAllowTime() > MessageClock::now().toMSecsSinceEpoch();
}

void DialogMessageControl::showCard(const MESSAGE_INFO_ID& info, bool gesture, bool running) {
    if (gesture) {
        showGestureCard(running);
        return;
    }
    DialogBalloonMsg* card = newCard(info);
    if (!card->showMsg(DialogBalloonMsg::ModeMessage, info.content, info.time.toString(Qt::TextDate))) {
        // Held back: an unshown card would sit in the stack without its closing timer.
        delete card;
        return;
    }
    insertCard(card);
}

void DialogMessageControl::receiveAutoFramingMessageAdd(bool bIsRunning) {
    AutoLogger trace(QStringLiteral("DialogMessageControl::receiveAutoFramingMessageAdd"));
    if (DesktopNotifications::preferred()) {
        if (!popupsHeldBack())
            notifyDesktop(MESSAGE_INFO_ID(), true, bIsRunning);
        return;
    }
    showGestureCard(bIsRunning);
}

void DialogMessageControl::notifyDesktop(const MESSAGE_INFO_ID& info, bool gesture, bool running) {
    if (!m_pDesktop) {
        m_pDesktop = new DesktopNotifications(QDBusConnection::sessionBus(), this);
        connect(m_pDesktop, &DesktopNotifications::sent, this, [this](quint64 tag, quint32 id) {
            const Pending pending = m_pending.take(tag);
            if (!pending.gesture) {
                m_reminders.insert(id, pending.info);
                return;
            }
            m_gestureId = id;
            m_gestureInFlight = false;
            if (m_queuedGesture) {
                const bool running = *m_queuedGesture;
                m_queuedGesture.reset();
                notifyDesktop(MESSAGE_INFO_ID(), true, running);
            }
        });
        connect(m_pDesktop, &DesktopNotifications::failed, this, [this](quint64 tag, const QString& reason) {
            // No notification service (or a broken one): the card still tells the user, placed
            // wherever the session puts new windows.
            static bool logged = false;
            if (!logged) {
                logged = true;
                LOG(WARNING) << "desktop notifications unavailable (" << reason << "); showing Lumio's own cards";
            }
            const Pending pending = m_pending.take(tag);
            showCard(pending.info, pending.gesture, pending.running);
            if (pending.gesture) {
                m_gestureInFlight = false;
                if (m_queuedGesture) {
                    showCard(MESSAGE_INFO_ID(), true, *m_queuedGesture);
                    m_queuedGesture.reset();
                }
            }
        });
        connect(m_pDesktop, &DesktopNotifications::actionInvoked, this, &DialogMessageControl::onDesktopAction);
        connect(m_pDesktop, &DesktopNotifications::closed, this, [this](quint32 id, quint32) {
            m_reminders.remove(id);
            if (id == m_gestureId)
                m_gestureId = 0;
        });
    }
    if (gesture && m_gestureInFlight) {
        // The notice before has no id yet, so this one could not take its place: it waits for
        // that answer, and only the newest waiting notice is sent.
        m_queuedGesture = running;
        return;
    }
    const quint64 tag = m_nextTag++;
    m_pending.insert(tag, {info, gesture, running});
    const QString title = QStringLiteral("Lumio");
    if (gesture) {
        m_gestureInFlight = true;
        // One notice at a time: the newer takes the place of the one still shown.
        m_pDesktop->notify(tag, title,
                           tr(running ? DialogBalloonMsg::kRestartKey : DialogBalloonMsg::kPauseKey), {},
                           m_gestureId, DialogBalloonMsg::kCloseAfterMs);
        return;
    }
    const QStringList actions{QStringLiteral("install"), tr("LAB_INSTALL"), QStringLiteral("ignore"), tr("LAB_IGNORE"),
                              QStringLiteral("not-today"), tr("LAB_DONT_REMINDER")};
    m_pDesktop->notify(tag, title, WidgetNotificationBtn::messageText(info), actions, 0,
                       DialogBalloonMsg::kCloseAfterMs);
}

void DialogMessageControl::onDesktopAction(quint32 id, const QString& actionKey) {
    if (!m_reminders.contains(id))
        return; // a notification of another program, or a gesture notice (no actions)
    const MESSAGE_INFO_ID info = m_reminders.take(id);
    AutoLogger trace(QStringLiteral("DialogMessageControl::onDesktopAction ") + actionKey);
    if (actionKey == QLatin1String("install")) {
        emit implementNotification(info, false);
    } else if (actionKey == QLatin1String("not-today")) {
        // As the card's check box: this message reminds no more today.
        GlobalSettingManager::singleton()->addMessageForBalloon(info, false);
    }
    m_pDesktop->close(id);
}

void DialogMessageControl::showGestureCard(bool bIsRunning) {
    DialogBalloonMsg* card = newCard(MESSAGE_INFO_ID());
    const bool shown = card->showMsg(DialogBalloonMsg::ModeAutoFraming,
                                     QString::fromLatin1(bIsRunning ? DialogBalloonMsg::kRestartKey : DialogBalloonMsg::kPauseKey),
                                     QString());
    // One gesture card at a time: the newer replaces the earlier.
    for (int row = m_pUi->listWidget->count() - 1; row >= 0; --row) {
        QListWidgetItem* item = m_pUi->listWidget->item(row);
        auto* earlier = qobject_cast<DialogBalloonMsg*>(m_pUi->listWidget->itemWidget(item));
        if (earlier && earlier->mode() == DialogBalloonMsg::ModeAutoFraming) {
            m_pUi->listWidget->removeItemWidget(item);
            earlier->deleteLater();
            delete m_pUi->listWidget->takeItem(row);
            reSize();
            break;
        }
    }
    if (!shown) {
        delete card;
        if (m_pUi->listWidget->count() == 0 && isVisible())
            hide();
        return;
    }
    insertCard(card);
}

void DialogMessageControl::receiveNotificationEvent(DialogBalloonMsg* card, QPoint point) {
    Q_UNUSED(point);
    for (int row = m_pUi->listWidget->count() - 1; row >= 0; --row) {
        QListWidgetItem* item = m_pUi->listWidget->item(row);
        if (m_pUi->listWidget->itemWidget(item) == card) {
            // The card may be inside its own handler: it goes once that has returned.
            m_pUi->listWidget->removeItemWidget(item);
            card->hide();
            card->deleteLater();
            delete m_pUi->listWidget->takeItem(row);
            reSize();
            break;
        }
    }
    update();
    if (isVisible() && m_pUi->listWidget->count() == 0)
        hide();
}
