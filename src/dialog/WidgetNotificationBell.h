#pragma once
// The bell in the main window's title bar: the number of unread notifications on it, and the
// drop-down list of them under it.

#include "Manager/MessageInfo.h"

#include <QPointer>
#include <QWidget>

class DialogNotification;

namespace Ui {
class WidgetNotificationBell;
}

class WidgetNotificationBell : public QWidget {
    Q_OBJECT
public:
    explicit WidgetNotificationBell(QWidget* parent = nullptr);
    ~WidgetNotificationBell() override;

    int amount() const { return m_nAmount; }
    // The drop-down, or null before it is made.
    DialogNotification* dropDown() const;
    // Makes the drop-down if it does not exist yet. The main window asks for it once its first
    // frame is out; a bell left alone makes it a second after it was made.
    void createDropDown();
    Ui::WidgetNotificationBell* ui() const { return m_pUi; }

signals:
    void changeAmount(int nAmount);
    // The drop-down asks for a message to be carried out (the main window listens).
    void implementNotification(MESSAGE_INFO_ID info, bool bForceToCheck);

public slots:
    void receiveMessageAdd(MESSAGE_INFO_ID info, bool bShow);
    void receiveMessageRemove(int id);
    void receiveMessageClear();
    void on_notificationBtn_clicked();
    void on_notificationBtn_pressed();
    void onDialogVisiableStatusChanged(bool bVisiable);

protected:
    void changeEvent(QEvent* event) override;

private:
    void initUi();
    void showAmount();
    void updateSize();

    Ui::WidgetNotificationBell* m_pUi = nullptr;
    QPointer<DialogNotification> m_pDialog;
    int m_nAmount = 0;
    bool m_bDialogVisible = false;
    bool m_bPressedWhileVisible = false;
};
