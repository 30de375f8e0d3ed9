#pragma once
// The stack of pop-up cards at the bottom right of the primary screen, above other windows: message
// reminders and the notices of gesture-driven AI framing. It shows only while it holds cards.

#include "Manager/MessageInfo.h"

#include <QDialog>
#include <QPoint>

class DialogBalloonMsg;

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

    Ui::DialogMessageControl* m_pUi = nullptr;
};
