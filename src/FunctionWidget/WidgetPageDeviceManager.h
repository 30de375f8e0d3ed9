#pragma once
// The device management page: one card per attached supported camera (name, firmware state, an
// "Update" button while newer firmware is offered, a "Details" link), the detail view of one camera
// with its factory reset, and the firmware update started from a card or from a notification and
// watched in the page's message dialog. It also turns the firmware check's announcements into
// notification messages.

#include "FunctionWidget/NavigationPage.h"

#include "Manager/DeviceManager.h"

#include <kytsdk/kytsdk.h>

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

class CameraWorker;
class DialogMsgInfo;
class FwUpdater;
class QSpacerItem;
class WidgetDeviceStatusBtn;

namespace Ui {
class WidgetPageDeviceManager;
}

class WidgetPageDeviceManager : public NavigationPage {
    Q_OBJECT
public:
    enum { PAGE_LIST = 0, PAGE_DETAIL = 1 };

    explicit WidgetPageDeviceManager(QWidget* parent = nullptr);
    ~WidgetPageDeviceManager() override;

    // Starts the firmware update of camera `id`, as its card's Update button does (the navigation
    // calls it when the user acts on a firmware notification).
    void startFwUpdate(QString id);
    // Rebuilds the cards from the device manager's supported cameras, flagged ones first.
    void refreshDeviceList();
    // Rebuilds the cards once the events queued now are handled (a visible page only; a hidden one
    // is rebuilt when shown).
    void scheduleListRefresh();

    QString currentDeviceId() const { return m_strCurrentDeviceId; }
    bool isUpdating() const { return m_bUpdating; }
    DialogMsgInfo* messageDialog() const { return m_pDialog; }
    // The cards in list order.
    QList<WidgetDeviceStatusBtn*> cards() const;
    Ui::WidgetPageDeviceManager* ui() const { return m_pUi; }

public slots:
    void onBackButtonClicked() override;

private slots:
    void onUpdateClicked(QString strId);
    void onDetailClicked(QString strId);
    void on_pushButtonReset_clicked();
    void onDeviceChanged(bool bInsert, KYTSDK::Device::KytDeviceType type, QString id);
    void onFirmwareVersionChanged(QString deviceId);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void retranslate() override;

private:
    void showListPage();
    void fillDetail(const DeviceInfo& device);
    // Runs the page's dialog as a message with one OK button.
    void showMessage(int image, const QString& title, const QString& text);
    // Resets camera `id` to its factory state and forgets its stored values; false when the camera
    // could not be reset.
    bool factoryReset(const QString& id);
    static void sendEvent(const char* name, const QString& description, const QString& deviceId);
    // Asks camera `id` for its firmware version on the camera's worker (one question at a time);
    // the answer updates its card and, while they show that camera, the details.
    void readFirmwareVersionLater(const QString& id);

    Ui::WidgetPageDeviceManager* m_pUi = nullptr;
    DialogMsgInfo* m_pDialog = nullptr;
    QSpacerItem* m_pListSpacer = nullptr;
    QString m_strCurrentDeviceId;
    QHash<QString, QPointer<CameraWorker>> m_firmwareReads;
    QString m_strConfirmedVersion; // the version the running update saw on the returned camera
    bool m_bUpdating = false;
    bool m_bListRefreshPending = false;
};
