/*
 * Drop-down list of message cards fed by the message store's signals, with the newest card at row
 * 0. The constructor drops superseded messages already in the store and builds a card for each one
 * left. Later arrivals go through receiveMessageAdd, which drops superseded messages again and
 * caps the list at kMaxCards by dropping the oldest stored message. dropMessage keeps the store,
 * the cards and the balloon entries in step, and each removal path switches to the empty page
 * (mode 1) once no card is left. The footer's direction is recomputed on each retranslation and
 * size query so the settings link can wrap.
 */
#include "dialog/DialogNotification.h"

#include "Manager/GlobalSettingManager.h"
#include "Manager/MessageManager.h"
#include "Util/Ga4Library.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "dialog/WidgetNotificationBtn.h"
#include "ui_DialogNotification.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QListWidgetItem>

namespace {
// Row height of each card, and the amount sizeFor adds per message below kMaxCards.
constexpr int kCardHeight = 90;
}

DialogNotification::DialogNotification(QWidget* parent) : QDialog(parent), m_pUi(new Ui::DialogNotification) {
    AutoLogger trace(QStringLiteral("DialogNotification::DialogNotification"));
    // Qt::Popup closes the dialog when the user clicks outside it, and the translucent background
    // lets the stylesheet shape its edges.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, true);
    m_pUi->setupUi(this);
    // Plain QWidgets paint a stylesheet background only with WA_StyledBackground set.
    for (QWidget* w : {m_pUi->widgetTop, m_pUi->widgetFoot, static_cast<QWidget*>(m_pUi->stackedWidget)})
        w->setAttribute(Qt::WA_StyledBackground, true);
    retranslate();

    // All three store signals are queued, so a signal emitted from another thread or inside a
    // store call reaches this list only after the emitting code has returned.
    connect(MessageManager::singleton(), &MessageManager::messageAdd, this, &DialogNotification::receiveMessageAdd,
            Qt::QueuedConnection);
    // A message removed elsewhere (another thread, another window) leaves the list too.
    connect(MessageManager::singleton(), &MessageManager::messageRemove, this,
            &DialogNotification::receiveNotificationBtnRemove, Qt::QueuedConnection);
    connect(MessageManager::singleton(), &MessageManager::messageClear, this, &DialogNotification::removeAllCards,
            Qt::QueuedConnection);
    // Messages filed before the list existed were not compared with each other yet: older versions
    // go now, as they would have on arrival.
    const QList<MESSAGE_INFO_ID> filed = MessageManager::singleton()->getMessageList();
    // Pruning runs only with this setting on, as in receiveMessageAdd. The break stops at the
    // first newer match because one drop is enough, and `filed` is a copy, so the drops do not
    // disturb the loops.
    if (GlobalSettingManager::singleton()->getMessageByAP())
        for (const MESSAGE_INFO_ID& older : filed)
            for (const MESSAGE_INFO_ID& newer : filed)
                if (supersedes(newer, older)) {
                    LOG(INFO) << "superseded, id = " << older.id << ", version = " << older.version;
                    dropMessage(older);
                    break;
                }
    // Oldest first, each on top of the previous: the newest ends up first.
    for (const MESSAGE_INFO_ID& info : MessageManager::singleton()->getMessageList())
        addCard(info);
    // The list page if any card was built, otherwise the empty page.
    setMode(m_pUi->listWidget->count() > 0 ? 0 : 1);
}

DialogNotification::~DialogNotification() { delete m_pUi; }

// Example: 0 messages give 270x158, 2 give 270x303 (123 + 2 × 90), and any count of kMaxCards or
// more gives the fixed 270x543.
QSize DialogNotification::sizeFor(int count) {
    if (count <= 0)
        return QSize(kWidth, 158);
    if (count >= kMaxCards)
        return QSize(kWidth, 543);
    return QSize(kWidth, 123 + kCardHeight * count);
}

QSize DialogNotification::preferredSize(int count) const {
    // The link is as long as its translation: it wraps rather than being cut, and the list grows
    // by the lines it needs beyond the footer's one.
    arrangeFooter();
    // arrangeFooter has just set the row or column direction, so the height below is measured for
    // the current language.
    QLayout* foot = m_pUi->widgetFoot->layout();
    const int needed = foot->totalHeightForWidth(kWidth);
    // Example: a footer that needs 58 pixels at kWidth with a minimum height of 40 adds 18 to
    // sizeFor(count), and a footer that fits adds nothing.
    return sizeFor(count) + QSize(0, qMax(0, needed - m_pUi->widgetFoot->minimumHeight()));
}

void DialogNotification::setMode(int mode) {
    m_nMode = mode;
    // Any mode other than 0 selects page 1, so the stack never gets an out-of-range index.
    m_pUi->stackedWidget->setCurrentIndex(mode == 0 ? 0 : 1);
    m_pUi->cleanAllBtn->setEnabled(mode == 0);
}

QList<WidgetNotificationBtn*> DialogNotification::cards() const {
    QList<WidgetNotificationBtn*> list;
    // Rows whose widget is not a WidgetNotificationBtn are skipped.
    for (int row = 0; row < m_pUi->listWidget->count(); ++row)
        if (auto* card = qobject_cast<WidgetNotificationBtn*>(m_pUi->listWidget->itemWidget(m_pUi->listWidget->item(row))))
            list << card;
    return list;
}

void DialogNotification::addCard(const MESSAGE_INFO_ID& info) {
    auto* card = new WidgetNotificationBtn(info);
    // As wide as the list, whatever its text would like: the text wraps instead.
    card->setFixedWidth(kWidth - 20);
    auto* item = new QListWidgetItem;
    item->setSizeHint(QSize(kWidth - 20, kCardHeight));
    // Each new card is inserted at row 0, above the others, so the rows run from newest to oldest.
    m_pUi->listWidget->insertItem(0, item);
    m_pUi->listWidget->setItemWidget(item, card);
    // A card can ask to be removed, to show or hide this dialog, or to act on its message. The
    // last request is passed on unchanged as this dialog's own implementNotification signal.
    connect(card, &WidgetNotificationBtn::notificationBtnRemove, this, &DialogNotification::receiveNotificationBtnRemove);
    connect(card, &WidgetNotificationBtn::setVisibleToDialog, this, &DialogNotification::receiveVisible);
    connect(card, &WidgetNotificationBtn::implementNotification, this, &DialogNotification::implementNotification);
}

bool DialogNotification::supersedes(const MESSAGE_INFO_ID& newer, const MESSAGE_INFO_ID& older) {
    // Returns false for the same id, a different type, or a version that is not lower, so a
    // message never supersedes itself.
    if (older.id == newer.id || older.type != newer.type || !(older.version < newer.version))
        return false;
    // Type 1 also needs matching device ids. Other types need only the same type and a later
    // version.
    return newer.type != 1 || older.deviceId == newer.deviceId;
}

void DialogNotification::dropMessage(const MESSAGE_INFO_ID& info) {
    // Removes the message from the store, then its card, then its balloon entry.
    // receiveNotificationBtnRemove switches to the empty page if this was the last card.
    MessageManager::singleton()->removeMessage(info.id);
    receiveNotificationBtnRemove(info.id);
    GlobalSettingManager::singleton()->removeMessageForBalloon(info);
}

void DialogNotification::receiveMessageAdd(MESSAGE_INFO_ID info, bool bShow) {
    // Arrivals not meant to be shown, or arriving with the setting off, get no card and drop
    // nothing.
    if (!bShow || !GlobalSettingManager::singleton()->getMessageByAP())
        return;
    AutoLogger trace(QStringLiteral("DialogNotification::receiveMessageAdd"));
    // Snapshot of the store taken before any drop. The cap check below uses its size, so messages
    // dropped in the loop still count toward kMaxCards.
    QList<MESSAGE_INFO_ID> list = MessageManager::singleton()->getMessageList();
    // An older version of the same message is superseded.
    for (const MESSAGE_INFO_ID& listed : std::as_const(list)) {
        if (!supersedes(info, listed))
            continue;
        LOG(INFO) << "superseded, id = " << listed.id << ", version = " << listed.version;
        dropMessage(listed);
    }
    // Example: with seven stored messages and none superseded, the first (oldest) is dropped, and
    // the new card brings the count back to seven.
    if (list.size() >= kMaxCards) {
        // The oldest goes (unless the step above already took it).
        const MESSAGE_INFO_ID oldest = list.first();
        // Checked against the live store because the supersede loop may already have dropped it.
        // Dropping it again would repeat the store and balloon removals.
        bool stillListed = false;
        for (const MESSAGE_INFO_ID& m : MessageManager::singleton()->getMessageList())
            stillListed = stillListed || m.id == oldest.id;
        // The new message itself is never dropped here, even when it is first in the store.
        if (stillListed && oldest.id != info.id)
            dropMessage(oldest);
    }
    addCard(info);
    setMode(0);
}

void DialogNotification::receiveNotificationBtnRemove(int id) {
    // Walks backwards so takeItem does not shift rows not yet visited. Every card with this id is
    // removed, duplicates included.
    for (int row = m_pUi->listWidget->count() - 1; row >= 0; --row) {
        QListWidgetItem* item = m_pUi->listWidget->item(row);
        auto* card = qobject_cast<WidgetNotificationBtn*>(m_pUi->listWidget->itemWidget(item));
        if (card && card->id() == id) {
            // The card may be the sender, still inside its own handler: it goes later.
            m_pUi->listWidget->removeItemWidget(item);
            card->hide();
            card->deleteLater();
            // The list item is deleted at once; only the card widget waits for deleteLater.
            delete m_pUi->listWidget->takeItem(row);
        }
    }
    if (m_pUi->listWidget->count() == 0)
        setMode(1);
}

void DialogNotification::receiveVisible(bool bVisible) { setVisible(bVisible); }

void DialogNotification::on_btnChangeSetting_clicked() {
    // A default MESSAGE_INFO_ID with only type set to 2, sent with bForceToCheck true to whoever
    // handles implementNotification. The drop-down then closes.
    MESSAGE_INFO_ID command;
    command.type = 2;
    emit implementNotification(command, true);
    hide();
}

void DialogNotification::on_cleanAllBtn_clicked() {
    AutoLogger trace(QStringLiteral("DialogNotification::on_cleanAllBtn_clicked"));
    // The analytics event is skipped when no Ga4Library singleton exists.
    if (Ga4Library* ga = Ga4Library::singleton()) {
        Ga4EventInfo event;
        event.event_Name = QStringLiteral("Clean_Bell_Message");
        event.strDescription = QStringLiteral("Click");
        ga->sendEventInfo(event);
    }
    // The cards are removed first, then the store is cleared.
    removeAllCards();
    MessageManager::singleton()->clearMessage();
}

void DialogNotification::removeAllCards() {
    // Walks backwards like receiveNotificationBtnRemove. Rows without a widget are still taken and
    // deleted.
    for (int row = m_pUi->listWidget->count() - 1; row >= 0; --row) {
        QListWidgetItem* item = m_pUi->listWidget->item(row);
        if (QWidget* card = m_pUi->listWidget->itemWidget(item)) {
            m_pUi->listWidget->removeItemWidget(item);
            card->deleteLater();
        }
        delete m_pUi->listWidget->takeItem(row);
    }
    // Ends on the empty page even when the list was already empty.
    setMode(1);
}

void DialogNotification::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Listeners hear of the opening after the base class has handled the event, and hideEvent
    // reports the closing the same way.
    emit visiableStatusChange(true);
}

void DialogNotification::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    emit visiableStatusChange(false);
}

void DialogNotification::arrangeFooter() const {
    // The link and "Clear all" share a row while the link's longest word fits beside it; a word
    // is never broken, so in a language with long words (German) they go one above the other.
    auto* foot = static_cast<QBoxLayout*>(m_pUi->widgetFoot->layout());
    const QFontMetrics metrics(m_pUi->btnChangeSetting->font());
    int longestWord = 0;
    // Only spaces split words, and empty pieces are skipped. A text with no space counts as one
    // word.
    for (const QString& word : m_pUi->btnChangeSetting->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        longestWord = qMax(longestWord, metrics.horizontalAdvance(word));
    const QMargins margins = foot->contentsMargins();
    const int room = kWidth - margins.left() - margins.right();
    // Example: with footer margins of 12 each, room is 246. A longest word of 120 plus spacing 6
    // plus a 100-pixel button makes 226, so both share one row; a 141-pixel word would make 247
    // and force a column.
    const bool oneRow = longestWord + foot->spacing() + m_pUi->cleanAllBtn->sizeHint().width() <= room;
    // Assumes the footer's layout is a QBoxLayout. Although the method is const, it changes that
    // layout through m_pUi.
    foot->setDirection(oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Right-aligned in both directions, so in the column layout "Clear all" stays at the right
    // edge.
    foot->setAlignment(m_pUi->cleanAllBtn, Qt::AlignRight);
}

void DialogNotification::retranslate() {
    // The texts are set before arrangeFooter, which measures the new link text.
    m_pUi->labelTitle->setText(tr("LAB_NOTIFICATION"));
    m_pUi->labelNoMessage->setText(tr("LAB_NO_NOTIFICATION"));
    m_pUi->btnChangeSetting->setText(tr("LAB_NOTIFICATION_SETTING"));
    m_pUi->cleanAllBtn->setText(tr("LAB_CLEAR_ALL_MESSAGE"));
    arrangeFooter();
}

void DialogNotification::changeEvent(QEvent* event) {
    // On a language change, the texts refresh and the footer re-arranges before the base class
    // handles the event.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}
