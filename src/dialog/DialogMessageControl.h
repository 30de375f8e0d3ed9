#pragma once
// The stack of pop-up cards at the bottom right of the primary screen, above other windows: message
// reminders and the notices of gesture-driven AI framing. It shows only while it holds cards.
// Where Lumio cannot place a window (Wayland), the same reminders and notices go to the desktop's
// notification service instead, with the cards' buttons as its actions; a card is the fallback
// when no such service answers.

#include "Manager/MessageInfo.h"

#include <QDialog>
#include <QHash>
#include <QPoint>

#include <optional>

class DialogBalloonMsg;
class DesktopNotifications;

namespace Ui {
class DialogMessageControl;
}

class DialogMessageControl : public QDialog {
    Q_OBJECT
public:
    // Where a window of `size` sits in the bottom right corner of the screen area `available`.
    static QPoint bottomRight(const QRect& available, const QSize& size);
    static constexpr int kStackWidth = 452;
    static constexpr int kRowHeight = 202;

    // How the stack hears of new messages: from the message store itself, or only through its
    // receive slots, called by an owner that may have heard of messages before the stack existed.
    enum class Source { MessageStore, Owner };

    explicit DialogMessageControl(QWidget* parent = nullptr, Source source = Source::MessageStore);
    ~DialogMessageControl() override;

    // Recomputes the stack's size and moves it to the bottom right of the primary screen.
    void reSize();
    // The cards from top to bottom.
    QList<DialogBalloonMsg*> cards() const;
    Ui::DialogMessageControl* ui() const { return m_pUi; }

signals:
    // A card asks for its message to be carried out (the main window listens).
    void implementNotification(MESSAGE_INFO_ID info, bool bForceToCheck);

public slots:
    void receiveMessageAdd(MESSAGE_INFO_ID info, bool bShow);
    void receiveAutoFramingMessageAdd(bool bIsRunning);
    void receiveNotificationEvent(DialogBalloonMsg* card, QPoint point);

private:
    DialogBalloonMsg* newCard(const MESSAGE_INFO_ID& info);
    void insertCard(DialogBalloonMsg* card);
    // Shows the card now (it was held for the desktop, which did not answer).
    void showCard(const MESSAGE_INFO_ID& info, bool gesture, bool running);
    void showGestureCard(bool running);
    // Sends a reminder (gesture: a framing notice) to the desktop's notification service.
    void notifyDesktop(const MESSAGE_INFO_ID& info, bool gesture, bool running);
    void onDesktopAction(quint32 id, const QString& actionKey);
    static bool popupsHeldBack();

    struct Pending {
        MESSAGE_INFO_ID info;
        bool gesture = false;
        bool running = false;
    };

    Ui::DialogMessageControl* m_pUi = nullptr;
    DesktopNotifications* m_pDesktop = nullptr;
    quint64 m_nextTag = 1;
    QHash<quint64, Pending> m_pending;          // sent, no id yet
    QHash<quint32, MESSAGE_INFO_ID> m_reminders; // shown reminders by their desktop id
    quint32 m_gestureId = 0;                     // the shown gesture notice, replaced by the next
    bool m_gestureInFlight = false;              // a gesture notice sent, its id not yet known
    std::optional<bool> m_queuedGesture;         // the newest notice waiting for that id
};
