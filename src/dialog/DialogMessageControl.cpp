#include "dialog/DialogMessageControl.h"

#include "Manager/GlobalSettingManager.h"
#include "Manager/MessageManager.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "dialog/DialogBalloonMsg.h"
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
