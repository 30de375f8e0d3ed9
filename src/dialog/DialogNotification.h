#pragma once
// The drop-down of the notification bell: one card per stored message, newest on top, with
// "Clear All" and a link to the notification settings. Newer versions of a message supersede older
// ones, and it keeps at most seven.

#include "Manager/MessageInfo.h"

#include <QDialog>

class WidgetNotificationBtn;

namespace Ui {
class DialogNotification;
}

class DialogNotification : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 270;
    static constexpr int kMaxCards = 7;

    explicit DialogNotification(QWidget* parent = nullptr);
    ~DialogNotification() override;

    // 0: the message page with "Clear All" enabled; 1: the empty page with it disabled.
    void setMode(int mode);
    int mode() const { return m_nMode; }
    // The drop-down's size for `count` unread messages.
    static QSize sizeFor(int count);
    // sizeFor(count) with room for a footer link that wraps onto more lines in this language.
    QSize preferredSize(int count) const;
    // Whether `newer` replaces `older`: the same kind of message (and, for firmware, the same
    // camera) of a later version. Versions compare as text, as they always have ("1.10" sorts
    // before "1.9").
    static bool supersedes(const MESSAGE_INFO_ID& newer, const MESSAGE_INFO_ID& older);
    // The cards from top to bottom.
    QList<WidgetNotificationBtn*> cards() const;
    Ui::DialogNotification* ui() const { return m_pUi; }

signals:
    void implementNotification(MESSAGE_INFO_ID info, bool bForceToCheck);
    void visiableStatusChange(bool bVisiable);

public slots:
    void receiveMessageAdd(MESSAGE_INFO_ID info, bool bShow);
    void receiveNotificationBtnRemove(int id);
    void receiveVisible(bool bVisible);
    void on_btnChangeSetting_clicked();
    void on_cleanAllBtn_clicked();
    void removeAllCards();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void addCard(const MESSAGE_INFO_ID& info);
    // Removes a message from the store, its card and its balloon entry.
    void arrangeFooter() const;
    void dropMessage(const MESSAGE_INFO_ID& info);
    void retranslate();

    Ui::DialogNotification* m_pUi = nullptr;
    int m_nMode = 1;
};
