#pragma once
// The one small, frameless, fixed-size window of Lumio: a 30-pixel title bar and the navigation
// controller with its pages. It fits itself to the screen it sits on and re-fits when the screen,
// its resolution or its scaling changes. Closing it only hides it; the tray keeps the application.

#include <QMainWindow>
#include <QMetaObject>
#include <QMutex>
#include <QRect>
#include <QSize>

#include <functional>

#include "Manager/MessageInfo.h"

class DialogMsgInfo;
class FunctionController;
class QScreen;
class UpdateToolPresenter;
class WidgetNotificationBell;

namespace Ui {
class MainWindow;
}

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kWindowWidth = 361;
    static constexpr int kMaxWindowHeight = 643;
    static constexpr int kScreenMargin = 30;
    static constexpr int kTitleBarHeight = 30;

    // Creates the window on first call (GUI thread only) and returns it.
    static MainWindow* singleton();
    // The window if it exists, else null; never creates it.
    static MainWindow* instance();
    // Builds the window ahead of its first show and keeps it hidden: made, styled, laid out and
    // given its native window, so that opening it later only maps and paints it. Unlike a window
    // made by singleton(), its application-version check waits for its first frame, so a start
    // into the tray asks the vendor service nothing more than before. Does nothing when the window
    // exists. GUI thread only.
    static void prepareAhead();

    // The window size for a screen with this available geometry: 361 wide, 643 high or the
    // available height - 30 when that is smaller.
    static QSize fittedSize(const QRect& availableGeometry);

    // Where the fit reads a screen's available geometry; tests give their own. An empty function
    // restores the screen's own answer.
    using AvailableGeometryProvider = std::function<QRect(QScreen*)>;
    static void setAvailableGeometryProvider(AvailableGeometryProvider provider);

    void initUi();
    void reloadStyle(QString styleName);
    // Brings the window to the foreground when it is not hidden.
    void raiseToTop();
    void switchToDeviceManagerPage();

    // Asks the vendor service whether a newer Lumio exists and, when one does, files a type-0
    // message for the newest in the message store. Blocks for the requests: the window runs it on
    // a detached thread once per run. True when a message was filed.
    static bool detectNewSwVersion();
    // The background check the window starts: detectNewSwVersion() and, when it filed a message
    // while automatic updates are on, the update tool 3 seconds later. Blocks until the tool ends.
    static void checkVersionAndAutoUpdate();
    // The pause before that automatic start (tests shorten it).
    static void setAutoUpdateDelayMs(int ms);

    // Fits the window to its screen (moving it to the screen both ends of its top edge lie on).
    // A non-zero dpi (a scaling or screen change) also announces sizeChange().
    void onLogicalDotsPerInchChangedHandler(double dpi);

    FunctionController* functionController() const { return m_pFunctionController; }
    // The window's information dialog, made on the first call.
    DialogMsgInfo* dialogMsgInfo();
    WidgetNotificationBell* notificationBell() const { return m_pNotificationBell; }
    // Null in a window made ahead until it is first shown or acts on a notification.
    UpdateToolPresenter* updateToolPresenter() const { return m_pUpdateToolPresenter; }

    // True once the window's first frame has been painted.
    bool isFirstFrameShown() const { return m_bFirstFrameShown; }
    // True once the application-version check has been started (once per run).
    bool isVersionCheckStarted() const { return m_bVersionCheckStarted; }

signals:
    void positionMove();
    void sizeChange();
    // The window's first frame has been painted (once per run).
    void firstFrameShown();

public slots:
    void onApplicationStateChanged(Qt::ApplicationState state);
    // Carries out a notification message (the bell, the pop-ups): see FunctionController.
    void onImplementNotification(MESSAGE_INFO_ID info, bool bForceToCheck);
    void onPrimaryScreenChanged(QScreen* screen);
    void on_btnMinWIndow_clicked();
    void on_btnQuit_2_clicked();
    void onLogicalDotsPerInchChanged(qreal dpi);
    void OnGeometryChanged(QRect geometry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // A window made to show starts its update-tool bridge at once and its application-version
    // check after its first frame or a second after it was made; one made ahead of its show
    // (prepareAhead()) starts both only when first shown.
    enum class Made { ToShow, Ahead };
    explicit MainWindow(Made made = Made::ToShow);
    ~MainWindow() override;
    void connectScreen(QScreen* screen);
    // Makes the update-tool bridge's presenter, once.
    void attachUpdateTool();
    // Starts checkVersionAndAutoUpdate() on a detached thread, once per window.
    void startVersionCheck();
    // Pauses or resumes the preview for the application state in force once changes have settled.
    void applyApplicationState();

    Ui::MainWindow* m_pUi = nullptr;
    FunctionController* m_pFunctionController = nullptr;
    DialogMsgInfo* m_pDialogMsgInfo = nullptr;
    WidgetNotificationBell* m_pNotificationBell = nullptr;
    UpdateToolPresenter* m_pUpdateToolPresenter = nullptr;
    QMutex m_mutex;
    // The last application-state change: its time (milliseconds of the day) and a serial number,
    // so that two changes within one millisecond still tell apart.
    int m_nLastStateChangeTime = -1;
    quint64 m_nStateChangeSerial = 0;
    QMetaObject::Connection m_screenChangedConnection;
    bool m_bBackgroundPagesScheduled = false;
    bool m_bFirstFrameShown = false;
    bool m_bVersionCheckStarted = false;
};
