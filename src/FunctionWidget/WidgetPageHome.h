#pragma once
// The home page: the attached supported cameras, one card at a time with arrows and paging dots,
// warnings for a slow USB link and for a camera that another program holds, a one-time message
// when only unsupported cameras of the maker are attached, and two links: the list of supported
// models (a sub-page) and the application's product page on the maker's web site.

#include "FunctionWidget/NavigationPage.h"
#include "Manager/DeviceManager.h"

#include <kytsdk/kytsdk.h>

class CameraWorker;

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

class DialogMsgInfo;
class DrawinfWidget;
class QButtonGroup;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTimer;

class WidgetPageHome : public NavigationPage {
    Q_OBJECT
public:
    // Pages of stackedWidget and of deviceCardWidget.
    enum { PAGE_HOME_MAIN = 0, PAGE_SUPPORT_DEVICE_LIST = 1 };
    enum { CARD_NO_DEVICE = 0, CARD_DEVICE = 1, CARD_PENDING = 2 };
    static constexpr int kStateCheckIntervalMs = 1000;
    // USB speeds below this one (USB 2.0 and slower) reduce the picture resolution.
    static constexpr quint32 kMinFullSpeedUsb = 4;
    // The product page the "About Lumio" link opens.
    static QString aboutPageUrl();

    explicit WidgetPageHome(QWidget* parent = nullptr);
    ~WidgetPageHome() override;

    void initUi();
    void reFreshDeviceCard();

    // 1-based position of the card shown, and the id of its camera (empty without a card).
    int cardIndex() const { return m_cardIndex; }
    QString cardDeviceId() const { return m_cardDeviceId; }
    // The cameras the page knows, in card order.
    QList<DeviceInfo> devices() const { return m_devices; }
    // The message for unsupported cameras, once it was needed; else null.
    DialogMsgInfo* unsupportedDialog() const;

public slots:
    void onRefreshDeviceList(bool bInsert, KYTSDK::Device::KytDeviceType type, QString id);
    void onBackButtonClicked() override;
    void on_leftBtn_clicked();
    void on_rightBtn_clicked();
    void onItemSelected(QString strId);
    void onCheckDeviceState();
    void onCheckINISupportDeviceList();
    void onPointClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void retranslate() override;

private:
    // Shows or hides the busy warning for the camera on the card, from its last check.
    void showBusyWarning(const QString& id);
    void buildUi();
    QWidget* buildHomeMain();
    QWidget* buildDeviceCard();
    QWidget* buildSupportDeviceList();
    // Makes the supported-device list the first time it is wanted.
    void ensureSupportDeviceList();
    void buildLinkList();
    // The device card from the device list: empty until the first listing, then "no camera" or the
    // current camera's card.
    void showDevices();
    void updatePagingDots();
    void showCard(int index);
    void scheduleUnsupportedMessage();
    void showUnsupportedMessage();
    bool isMainWindowShowing() const;

    // Form
    QStackedWidget* stackedWidget = nullptr;
    QWidget* HomeMain = nullptr;
    QLabel* RtxLabel = nullptr;
    QScrollArea* scrollArea = nullptr;
    QLabel* deviceTitle = nullptr;
    QStackedWidget* deviceCardWidget = nullptr;
    QWidget* noDevicePage = nullptr;
    QLabel* widgetIcon = nullptr;
    QLabel* label = nullptr;
    QWidget* devicePage = nullptr;
    QWidget* topWidget = nullptr;
    QPushButton* leftBtn = nullptr;
    DrawinfWidget* middleWidget = nullptr;
    QLabel* SpotlightIcon = nullptr;
    QLabel* deviceIcon = nullptr;
    QPushButton* rightBtn = nullptr;
    QWidget* pointPageWidget = nullptr;
    QWidget* pointWidget = nullptr;
    QWidget* bottomWidget = nullptr;
    QLabel* productNameLabel = nullptr;
    QLabel* detailInfoLabel = nullptr;
    QWidget* usbSpeedWidget = nullptr;
    QLabel* warningIconA = nullptr;
    QLabel* usbSpeedLabel = nullptr;
    QWidget* occupiedWidget = nullptr;
    QLabel* warningIconB = nullptr;
    QLabel* occupiedLabel = nullptr;
    QLabel* supportTitle = nullptr;
    QListWidget* listWidget = nullptr;
    QWidget* HomeSupportDeviceList = nullptr;
    QLabel* deviceTitle_2 = nullptr;
    QListWidget* listWidgetCamDevice = nullptr;

    QPointer<DialogMsgInfo> m_unsupportedDialog;
    QList<DeviceInfo> m_devices;
    int m_cardIndex = 1;
    QString m_cardDeviceId;
    bool m_cardShown = false;
    QButtonGroup* m_dotGroup = nullptr;
    bool m_keepSubPage = false;
    QTimer* m_stateTimer = nullptr;
    // Whether another program holds each camera, as its last check found: shown at once when its
    // card comes up, while the next check runs on the camera's worker.
    QHash<QString, bool> m_cameraBusy;
    // The worker running a camera's check, so a slow camera is not asked again meanwhile.
    QHash<QString, QPointer<CameraWorker>> m_busyChecks;
    bool m_bUnsupportedPending = false;
};
