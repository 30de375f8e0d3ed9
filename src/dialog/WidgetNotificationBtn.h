#pragma once
// One card of the notification centre: the message's text and date, a close button that shows
// while the pointer is over the card. Clicking the card carries the message out and removes it;
// the close button only removes it.

#include "Manager/MessageInfo.h"

#include <QWidget>

namespace Ui {
class WidgetNotificationBtn;
}

class WidgetNotificationBtn : public QWidget {
    Q_OBJECT
public:
    explicit WidgetNotificationBtn(MESSAGE_INFO_ID info, QWidget* parent = nullptr);
    ~WidgetNotificationBtn() override;

    const MESSAGE_INFO_ID& info() const { return m_info; }
    int id() const { return m_info.id; }
    QString text() const;
    QString state() const;
    Ui::WidgetNotificationBtn* ui() const { return m_pUi; }

    // The text of a message as the centre and the pop-ups show it.
    static QString messageText(const MESSAGE_INFO& info);

signals:
    void notificationBtnRemove(int id);
    void implementNotification(MESSAGE_INFO_ID info, bool bForceToCheck);
    void setVisibleToDialog(bool bVisible);

public slots:
    void on_btnQuit_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateText();
    void setState(const QString& state);
    void carryOut();

    Ui::WidgetNotificationBtn* m_pUi = nullptr;
    MESSAGE_INFO_ID m_info;
    bool m_bImplementing = false;
    bool m_bPressed = false;
};
