#pragma once
// The navigation inside the main window: a header (logo or back button), a narrow bar of navigation
// buttons on the left and one page at a time beside it. The buttons own their pages; the controller
// shows the checked button's page, widens the bar for the description button, follows camera
// arrivals and removals, and offers the separate preview window while the preview runs.

#include "Manager/GraphManager.h"
#include "Manager/MessageInfo.h"
#include "UiController/ControllerTitleStyle.h"
#include "UiController/WidgetFunctionBtn.h"

#include <kytsdk/kytsdk.h>

#include <QList>
#include <QWidget>

class DialogSeperatePreviewWindow;
class QButtonGroup;
class QGraphicsDropShadowEffect;
class NavigationPage;

namespace Ui {
class FunctionController;
}

class FunctionController : public QWidget {
    Q_OBJECT
public:
    // Navigation bar widths: the icon column, and the widened bar that shows the labels.
    static constexpr int kNarrowBarWidth = 44;
    static constexpr int kWideBarWidth = 360;
    static constexpr int kHeaderWidth = 360;
    static constexpr int kHeaderHeight = 40;

    explicit FunctionController(QWidget* parent = nullptr);
    ~FunctionController() override;

    // Checks the device-management button if it is visible.
    void switchToDeviceManagerPage();

    // Carries out a notification message: type 0 starts the application update (on a worker
    // thread), type 1 opens Device Management and starts that camera's firmware update when the
    // camera is attached, type 2 opens Settings when bForceToCheck is set.
    void implementNotification(MESSAGE_INFO_ID info, bool bForceToCheck);
    // Starts the update tool and waits for it; runs on a worker thread.
    static void updateSoftware();

    // Closes the separate preview window if it is open.
    void closeSeperatePreviewWindow();

    // Builds the pages that have work to do while the window is hidden (the video page follows the
    // cameras' AI framing and announces gestures). The window calls it once its first frame is on
    // the screen; until then, or if it never comes, the page is built when first opened.
    void buildBackgroundPages();

    WidgetFunctionBtn* currentButton() const { return m_pCurrentBtn; }
    WidgetFunctionBtn* button(WidgetFunctionBtn::FuncBtnType eType) const;
    QList<WidgetFunctionBtn*> buttons() const;
    // The page shown in the page area, or null.
    QWidget* currentPage() const;
    CONTROLLER_TITLE_STYLE titleStyle() const { return m_eTitleStyle; }
    // The separate preview window, made when first asked for (it is not part of the first frame).
    DialogSeperatePreviewWindow* seperatePreviewWindow();
    Ui::FunctionController* ui() const { return m_pUi; }

signals:
    void functionControllerSelectTypeChange(WidgetFunctionBtn::FuncBtnType eType);
    void backButtonClick();

public slots:
    void onDeviceChanged(bool bInsert, KYTSDK::Device::KytDeviceType type);
    void onTitleStyleChanged(CONTROLLER_TITLE_STYLE style, QString strName);
    void onGraphStateChanged(GRAPH_STATE state);
    void on_FunctionButtomChecked(bool bIsChecked);
    void on_btnLogo_clicked();
    void on_pushButtonBack_clicked();
    void on_previewBtn_clicked();
    void on_previewBtn2_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    WidgetFunctionBtn* addButton(WidgetFunctionBtn::FuncBtnType eType, QWidget* area, int position,
                                 QList<WidgetFunctionBtn*>& list);
    void updateUi();
    void updateCheckState();
    void setNavigationWidth(int width);
    void layoutChildren();
    void showPageOf(WidgetFunctionBtn* btn);
    // Hooks a freshly built page to the header and hands it what it missed before it existed.
    void onPageCreated(NavigationPage* page);

    Ui::FunctionController* m_pUi = nullptr;
    QButtonGroup* m_pButtonGroup = nullptr;
    QList<WidgetFunctionBtn*> m_listFixItem;
    QList<WidgetFunctionBtn*> m_listDeviceItem;
    QList<WidgetFunctionBtn*> m_listPublicItem;
    WidgetFunctionBtn* m_pCurrentBtn = nullptr;
    WidgetFunctionBtn* m_pDeviceManagerBtn = nullptr;
    WidgetFunctionBtn* m_pSettingBtn = nullptr;
    DialogSeperatePreviewWindow* m_pSeperatePreviewWindow = nullptr;
    QGraphicsDropShadowEffect* m_pShadow = nullptr;
    CONTROLLER_TITLE_STYLE m_eTitleStyle = CONTROLLER_TITLE_STYLE_LOGO;
    int m_nNavigationWidth = kNarrowBarWidth;
    // The newest application-version announcement of this run, for a settings page built later.
    MESSAGE_INFO_ID m_lastVersionMessage;
    bool m_bVersionAnnounced = false;
};
