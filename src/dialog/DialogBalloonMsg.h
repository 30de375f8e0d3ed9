#pragma once
// One pop-up card of the stack at the bottom right of the screen: a message reminder with
// "Install", "Ignore" and "Don't show again today" (mode 0), or the short notice that a hand gesture
// switched AI framing on or off (mode 1). It closes itself ten seconds after it is shown.

#include "Manager/MessageInfo.h"

#include <QPoint>
#include <QTimer>
#include <QWidget>

namespace Ui {
class DialogBalloonMsg;
}

class DialogBalloonMsg : public QWidget {
    Q_OBJECT
public:
    enum { ModeMessage = 0, ModeAutoFraming = 1 };
    static constexpr int kCloseAfterMs = 10000;

    explicit DialogBalloonMsg(MESSAGE_INFO_ID info, QWidget* parent = nullptr);
    ~DialogBalloonMsg() override;

    // Prepares the card and shows it. False when it was not shown: pop-ups are held back until the
    // allow time, or the pointer rests on it.
    bool showMsg(int mode, QString text, QString timeText);
    int mode() const { return m_nMode; }
    const MESSAGE_INFO_ID& info() const { return m_info; }
    QString framingKey() const { return m_strAutoFramingText; }
    bool isCloseTimerActive() const { return m_closeTimer.isActive(); }
    Ui::DialogBalloonMsg* ui() const { return m_pUi; }

    static const char* const kRestartKey;
    static const char* const kPauseKey;

signals:
    void implementNotification(MESSAGE_INFO_ID info, bool bForceToCheck);
    void closeNotificationEvent(DialogBalloonMsg* card, QPoint point);

public slots:
    void on_btnQuit_clicked();
    void on_btnPreset_clicked();
    void on_btnCancel_clicked();
    void on_checkBox_toggled(bool checked);
    void timeOutToClose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateMessageText();
    void updateFramingText();
    void retranslate();

    Ui::DialogBalloonMsg* m_pUi = nullptr;
    MESSAGE_INFO_ID m_info;
    int m_nMode = ModeMessage;
    QString m_strAutoFramingText;
    bool m_bMouseInside = false;
    QTimer m_closeTimer;
};
