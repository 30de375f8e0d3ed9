/*
 * Runs the main window's frame: the header, the navigation bar of function buttons, and the page
 * area, all placed by hand in layoutChildren. Buttons are made in three areas (fixed, device,
 * public), and checking one shows its page alone in widgetContainerLayout and sets the bar's
 * width. Each page, whenever it is built, is connected so it can ask for a header layout;
 * onTitleStyleChanged switches the header and the bar width and re-lays out. Device arrivals and
 * removals show or hide the device buttons, the preview state shows the preview buttons, and
 * notifications route to the settings or device-management pages.
 */
#include "UiController/FunctionController.h"

#include "FunctionWidget/NavigationPage.h"
#include "FunctionWidget/WidgetPageDeviceManager.h"
#include "FunctionWidget/WidgetPageSetting.h"
#include "Manager/FirmwareMessageFiler.h"
#include "Manager/MessageManager.h"
#include "Manager/DeviceManager.h"
#include "Util/ShareMemoryComunication.h"
#include "Util/Ga4Library.h"
#include "Util/InstalledVersions.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "Util/Tool.h"
#include "dialog/ExternalOpen.h"
#include "dialog/DialogSeperatePreviewWindow.h"
#include "ui_FunctionController.h"

#include <QButtonGroup>
#include <QCursor>
#include <QDesktopServices>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHelpEvent>
#include <QLayoutItem>
#include <QResizeEvent>
#include <QToolTip>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <thread>

namespace {

// The maker's home page, opened by the logo.
const char* const kMakerHomePage = "https://www.velmira.com";

// Width of the page area (wControl) and of the drawer shadow panel, both placed right of the
// narrow bar.
constexpr int kPageAreaWidth = 316;

} // namespace

FunctionController::FunctionController(QWidget* parent) : QWidget(parent), m_pUi(new Ui::FunctionController) {
    AutoLogger trace(QStringLiteral("FunctionController::FunctionController"));
    // Registered before the queued connections below, since queued signals carry their arguments
    // across the event loop and need these types known to the meta-object system.
    qRegisterMetaType<CONTROLLER_TITLE_STYLE>("CONTROLLER_TITLE_STYLE");
    qRegisterMetaType<GRAPH_STATE>("GRAPH_STATE");
    qRegisterMetaType<KYTSDK::Device::KytDeviceType>("KYTSDK::Device::KytDeviceType");

    // 1. The button group and the form. The separate preview window is made when first opened.
    m_pButtonGroup = new QButtonGroup(this);
    m_pButtonGroup->setExclusive(true);
    // Done before addButton, which inserts into the form's tool areas and joins the group made
    // above.
    m_pUi->setupUi(this);
    setAttribute(Qt::WA_StyledBackground, true);
    m_pUi->widgetDesContainer->setAttribute(Qt::WA_StyledBackground, true);
    m_pUi->wControl->setAttribute(Qt::WA_StyledBackground, true);
    // Keeps the header's one-pixel line above the widgets the form stacks over it.
    m_pUi->labelLine->raise();

    // 2. The navigation buttons, in their areas.
    addButton(WidgetFunctionBtn::FUNC_BTN_DESCRIPTION, m_pUi->toolArea_fixItem, 0, m_listFixItem);
    addButton(WidgetFunctionBtn::FUNC_BTN_HOME, m_pUi->toolArea_fixItem, 1, m_listFixItem);
    addButton(WidgetFunctionBtn::FUNC_BTN_VIDEO, m_pUi->toolArea_device, 0, m_listDeviceItem);
    m_pDeviceManagerBtn = addButton(WidgetFunctionBtn::FUNC_BTN_DEVICE_MANAGEMENT, m_pUi->toolArea_public, 0, m_listPublicItem);
    addButton(WidgetFunctionBtn::FUNC_BTN_SUPPORT, m_pUi->toolArea_public, 1, m_listPublicItem);
    m_pSettingBtn = addButton(WidgetFunctionBtn::FUNC_BTN_SETTING, m_pUi->toolArea_public, 2, m_listPublicItem);
    // Device buttons start hidden; updateUi at the end of the constructor shows them once any
    // camera is listed.
    for (WidgetFunctionBtn* btn : std::as_const(m_listDeviceItem))
        btn->hide();

    // 3. Home first.
    if (WidgetFunctionBtn* home = button(WidgetFunctionBtn::FUNC_BTN_HOME))
        home->forceToCheck(true);

    // 4. Camera arrivals and removals, and the preview state.
    connect(DeviceManager::singleton(), &DeviceManager::deviceChange, this,
            [this](bool bInsert, KYTSDK::Device::KytDeviceType type, const QString&) { onDeviceChanged(bInsert, type); },
            Qt::QueuedConnection);
    // The first listing may come after the window is up; the device pages' buttons follow it.
    connect(DeviceManager::singleton(), &DeviceManager::devicesListed, this, &FunctionController::updateUi);
    connect(GraphManager::singleton(), &GraphManager::graphStateChange, this, &FunctionController::onGraphStateChanged,
            Qt::QueuedConnection);
    // New firmware becomes a notification message even while the device-management page is unbuilt.
    FirmwareMessageFiler::install();
    // The settings page shows a waiting application update; it may be built after the check ran.
    connect(MessageManager::singleton(), &MessageManager::messageAdd, this,
            [this](MESSAGE_INFO_ID info, bool) {
                // Only a type-0 message with a version is remembered, so a settings page built
                // later can still be handed it in onPageCreated.
                if (info.type == 0 && !info.version.isEmpty()) {
                    m_lastVersionMessage = info;
                    m_bVersionAnnounced = true;
                }
            },
            Qt::QueuedConnection);

    // 5. The drawer panel behind the widened bar, and the preview buttons.
    m_pShadow = new QGraphicsDropShadowEffect(m_pUi->widgetShadow);
    m_pShadow->setBlurRadius(9);
    m_pShadow->setColor(QColor(128, 128, 128, 255));
    m_pShadow->setOffset(0, 0);
    m_pUi->widgetShadow->setGraphicsEffect(m_pShadow);
    // Both flags let clicks pass through the decorative shadow panel to the widgets under it.
    m_pUi->widgetShadow->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pUi->widgetShadow->setWindowFlag(Qt::WindowTransparentForInput);
    m_pUi->widgetShadow->setAttribute(Qt::WA_StyledBackground, true);
    // Preview buttons stay hidden until onGraphStateChanged reports a running graph.
    m_pUi->previewBtn->hide();
    m_pUi->previewBtn2->hide();
    m_pUi->previewBtn->installEventFilter(this);
    m_pUi->previewBtn2->installEventFilter(this);

    // Device buttons are set before the first layout, which then places every child from the
    // current height.
    updateUi();
    layoutChildren();
}

// Only the form object is deleted here; the buttons, the shadow effect and the preview window have
// this widget or its children as parent and are freed with it.
FunctionController::~FunctionController() { delete m_pUi; }

// `position` is clamped for the list, so inserting at 2 into a list of 1 appends at index 1. The
// layout insert happens only when the area has a box layout.
WidgetFunctionBtn* FunctionController::addButton(WidgetFunctionBtn::FuncBtnType eType, QWidget* area, int position,
                                                 QList<WidgetFunctionBtn*>& list) {
    auto* btn = new WidgetFunctionBtn(area);
    btn->Init(eType);
    if (auto* layout = qobject_cast<QBoxLayout*>(area->layout()))
        layout->insertWidget(position, btn);
    list.insert(qMin(position, int(list.size())), btn);
    connect(btn, &WidgetFunctionBtn::on_functionBtn_toggled, this, &FunctionController::on_FunctionButtomChecked);
    // The filter lets eventFilter show the icon tooltips while the bar is narrow.
    btn->installEventFilter(this);
    btn->setGroupButton(m_pButtonGroup);

    // Every page asks for its header layout here, whenever it is built.
    connect(btn, &WidgetFunctionBtn::pageCreated, this, &FunctionController::onPageCreated);
    // A page built before the connection above would otherwise never be hooked to the header or
    // handed the remembered version message.
    if (NavigationPage* page = btn->builtPage())
        onPageCreated(page);
    return btn;
}

void FunctionController::onPageCreated(NavigationPage* page) {
    connect(page, &NavigationPage::titleStyleChange, this, &FunctionController::onTitleStyleChanged);
    // The settings page hears later announcements itself; the one before it existed is handed over.
    if (auto* settings = qobject_cast<WidgetPageSetting*>(page); settings && m_bVersionAnnounced)
        settings->onReceiveNewMessage(m_lastVersionMessage, false);
}

// Builds the video page through getPage without showing it or checking its button.
void FunctionController::buildBackgroundPages() {
    AutoLogger trace(QStringLiteral("FunctionController::buildBackgroundPages"));
    if (WidgetFunctionBtn* video = button(WidgetFunctionBtn::FUNC_BTN_VIDEO))
        video->getPage();
}

WidgetFunctionBtn* FunctionController::button(WidgetFunctionBtn::FuncBtnType eType) const {
    // Searches the fixed, device and public lists in that order and returns the first button of
    // the type, or null.
    for (WidgetFunctionBtn* btn : buttons())
        if (btn->getType() == eType)
            return btn;
    return nullptr;
}

QList<WidgetFunctionBtn*> FunctionController::buttons() const {
    return m_listFixItem + m_listDeviceItem + m_listPublicItem;
}

QWidget* FunctionController::currentPage() const {
    // showPageOf leaves at most one widget in this layout, so the first widget item found is the
    // shown page.
    QLayout* layout = m_pUi->widgetContainerLayout;
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget* w = layout->itemAt(i)->widget())
            return w;
    return nullptr;
}

void FunctionController::switchToDeviceManagerPage() {
    AutoLogger trace(QStringLiteral("FunctionController::switchToDeviceManagerPage"));
    // A hidden management button is not checked, so no page opens through it.
    if (m_pDeviceManagerBtn && m_pDeviceManagerBtn->isVisible())
        m_pDeviceManagerBtn->forceToCheck(true);
}

void FunctionController::implementNotification(MESSAGE_INFO_ID info, bool bForceToCheck) {
    AutoLogger trace(QStringLiteral("FunctionController::implementNotification"));
    switch (info.type) {
    case 0:
        // Installed where the user cannot write, the settings page says to use the package manager.
        if (!InstalledVersions::canUpdateItself()) {
            if (m_pSettingBtn)
                m_pSettingBtn->forceToCheck(true);
            break;
        }
        // The update runs on its own detached thread, so the caller returns at once and the thread
        // is never joined.
        std::thread(&FunctionController::updateSoftware).detach();
        break;
    case 1: {
        bool bAttached = false;
        // Only a camera in the current device list can be updated; otherwise only a log line
        // results.
        for (const DeviceInfo& device : DeviceManager::singleton()->getDeviceList())
            bAttached = bAttached || device.id == info.deviceId;
        if (!bAttached || !m_pDeviceManagerBtn) {
            LOG(INFO) << "camera not attached, id = " << info.deviceId;
            break;
        }
        m_pDeviceManagerBtn->forceToCheck(true);
        // The update runs its dialog modally: start it once the click that asked has returned.
        QPointer<QWidget> page = m_pDeviceManagerBtn->getPage();
        const QString id = info.deviceId;
        QTimer::singleShot(0, this, [page, id] {
            if (auto* deviceManager = qobject_cast<WidgetPageDeviceManager*>(page.data()))
                deviceManager->startFwUpdate(id);
        });
        break;
    }
    case 2:
        // Type 2 opens the settings page only when the caller asks for it; other types are
        // ignored.
        if (bForceToCheck && m_pSettingBtn)
            m_pSettingBtn->forceToCheck(true);
        break;
    default:
        break;
    }
}

void FunctionController::updateSoftware() {
    AutoLogger trace(QStringLiteral("FunctionController::updateSoftware"));
    ShareMemoryComunication::singleton()->startUpdateToolAndWait();
}

void FunctionController::on_FunctionButtomChecked(bool bIsChecked) {
    auto* btn = qobject_cast<WidgetFunctionBtn*>(sender());
    // Every button of the group toggles; only the one turning on is handled, so the one turning
    // off does not re-run this.
    if (!btn || !bIsChecked)
        return;
    AutoLogger trace(QStringLiteral("FunctionController::on_FunctionButtomChecked"));
    const WidgetFunctionBtn::FuncBtnType eType = btn->getType();
    LOG(INFO) << "type = " << int(eType);

    // The signal goes out only when the type changes, not when the same page is checked again.
    if (!m_pCurrentBtn || m_pCurrentBtn->getType() != eType)
        emit functionControllerSelectTypeChange(eType);
    m_pCurrentBtn = btn;

    if (eType == WidgetFunctionBtn::FUNC_BTN_DESCRIPTION) {
        // The description button opens the wide bar as a drawer over the page area; the page
        // itself stays shown, but wControl is hidden and the shadow panel is shown instead.
        setNavigationWidth(kWideBarWidth);
    } else {
        // A page of its own starts under the logo header; it asks for another one when it needs it.
        if (m_eTitleStyle != CONTROLLER_TITLE_STYLE_LOGO && m_eTitleStyle != CONTROLLER_TITLE_STYLE_TITLE)
            onTitleStyleChanged(CONTROLLER_TITLE_STYLE_LOGO, QString());
        // m_pCurrentBtn is already the new button here, so onTitleStyleChanged above computed the
        // narrow width, and setNavigationWidth confirms it.
        showPageOf(btn);
        setNavigationWidth(kNarrowBarWidth);
    }
    m_pUi->wControl->setVisible(eType != WidgetFunctionBtn::FUNC_BTN_DESCRIPTION);
    m_pUi->widgetShadow->setVisible(eType == WidgetFunctionBtn::FUNC_BTN_DESCRIPTION);
    updateCheckState();
}

void FunctionController::showPageOf(WidgetFunctionBtn* btn) {
    QLayout* layout = m_pUi->widgetContainerLayout;
    // Every layout item is taken and deleted, but its widget is only hidden, so pages keep their
    // state until shown again.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->hide();
        delete item;
    }
    // getPage may build the page now; a null page leaves the area empty.
    if (QWidget* page = btn->getPage()) {
        layout->addWidget(page);
        page->show();
    }
}

void FunctionController::updateCheckState() {
    // Marks exactly the current button as checked; with no current button, all are unchecked.
    for (WidgetFunctionBtn* btn : buttons())
        btn->setCheckState(btn == m_pCurrentBtn);
}

void FunctionController::setNavigationWidth(int width) {
    m_nNavigationWidth = width;
    layoutChildren();
}

void FunctionController::onTitleStyleChanged(CONTROLLER_TITLE_STYLE style, QString strName) {
    AutoLogger trace(QStringLiteral("FunctionController::onTitleStyleChanged"));
    LOG(INFO) << "style = " << int(style) << ", name = " << strName;
    m_pUi->labelBackButtonName->setText(strName);
    m_eTitleStyle = style;
    switch (style) {
    case CONTROLLER_TITLE_STYLE_LOGO:
    case CONTROLLER_TITLE_STYLE_TITLE:
        // Index 0 is the logo header and index 1 the back-button header; the cssClass property
        // picks the back button's style sheet.
        m_pUi->stackedWidget->setCurrentIndex(0);
        break;
    case CONTROLLER_TITLE_STYLE_DEVICE:
        m_pUi->stackedWidget->setCurrentIndex(1);
        Tool::setStyleProperty(m_pUi->pushButtonBack, "cssClass", QStringLiteral("backBtnType1"));
        break;
    case CONTROLLER_TITLE_STYLE_SUB_PAGE:
        m_pUi->stackedWidget->setCurrentIndex(1);
        Tool::setStyleProperty(m_pUi->pushButtonBack, "cssClass", QStringLiteral("backBtnType2"));
        break;
    }
    // Before any button is checked, or while the description drawer is open, the bar is wide; a
    // sub-page hides the bar entirely with width 0.
    const bool bWide = !m_pCurrentBtn || m_pCurrentBtn->getType() == WidgetFunctionBtn::FUNC_BTN_DESCRIPTION;
    m_nNavigationWidth = style == CONTROLLER_TITLE_STYLE_SUB_PAGE ? 0 : (bWide ? kWideBarWidth : kNarrowBarWidth);
    layoutChildren();
}

void FunctionController::layoutChildren() {
    const int h = height();
    // Clamped so a window shorter than the header gives zero-height body widgets, not negative
    // geometry.
    const int bodyHeight = qMax(0, h - kHeaderHeight);
    m_pUi->stackedWidget->setGeometry(0, 0, kHeaderWidth, kHeaderHeight);
    m_pUi->labelLine->setGeometry(0, kHeaderHeight - 1, kHeaderWidth, 1);
    // The shadow panel is 4 pixels shorter than the body and sits over the page area, right of the
    // narrow bar.
    m_pUi->widgetShadow->setGeometry(kNarrowBarWidth, kHeaderHeight, kPageAreaWidth, qMax(0, h - kHeaderHeight - 4));

    if (m_eTitleStyle == CONTROLLER_TITLE_STYLE_SUB_PAGE)
        m_pUi->wControl->setGeometry(0, kHeaderHeight, kHeaderWidth, bodyHeight);
    else
        m_pUi->wControl->setGeometry(kNarrowBarWidth, kHeaderHeight, kPageAreaWidth, bodyHeight);

    m_pUi->widgetDesContainer->setGeometry(0, kHeaderHeight, m_nNavigationWidth, bodyHeight);
    // Width 0 from a sub-page hides the bar rather than leaving a zero-width widget.
    m_pUi->widgetDesContainer->setVisible(m_nNavigationWidth > 0);
    // The bar's own buttons follow its width; the description button keeps its fixed 44.
    Tool::setStyleProperty(m_pUi->widgetDesContainer, "NavState",
                           m_nNavigationWidth > kNarrowBarWidth ? QStringLiteral("wide") : QStringLiteral("narrow"));
    // Raised in this order so the bar lies over the page area and the header line over both.
    m_pUi->widgetDesContainer->raise();
    m_pUi->labelLine->raise();
}

void FunctionController::onDeviceChanged(bool bInsert, KYTSDK::Device::KytDeviceType type) {
    AutoLogger trace(QStringLiteral("FunctionController::onDeviceChanged"));
    LOG(INFO) << "bInsert = " << bInsert << ", type = " << int(type);
    updateUi();
}

void FunctionController::updateUi() {
    const bool bHasCamera = !DeviceManager::singleton()->getDeviceList().isEmpty();
    // When the last camera leaves while the video page is shown, home is checked so no device page
    // stays open without a camera.
    if (!bHasCamera && m_pCurrentBtn && m_pCurrentBtn->getType() == WidgetFunctionBtn::FUNC_BTN_VIDEO) {
        if (WidgetFunctionBtn* home = button(WidgetFunctionBtn::FUNC_BTN_HOME))
            home->forceToCheck(true);
    }
    // Device buttons are visible exactly while at least one camera is listed.
    for (WidgetFunctionBtn* btn : std::as_const(m_listDeviceItem))
        btn->setVisible(bHasCamera);
}

void FunctionController::onGraphStateChanged(GRAPH_STATE state) {
    AutoLogger trace(QStringLiteral("FunctionController::onGraphStateChanged"));
    LOG(INFO) << "state = " << int(state);
    const bool bRunning = state == GRAPH_STATE_RUNNING;
    m_pUi->previewBtn->setVisible(bRunning);
    m_pUi->previewBtn2->setVisible(bRunning);
    // When the graph stops, the separate preview window is closed too, since there is nothing to
    // show.
    if (!bRunning)
        closeSeperatePreviewWindow();
}

void FunctionController::closeSeperatePreviewWindow() {
    // A window never created or already hidden is left as is.
    if (m_pSeperatePreviewWindow && m_pSeperatePreviewWindow->isVisible())
        m_pSeperatePreviewWindow->close();
}

void FunctionController::on_btnLogo_clicked() {
    AutoLogger trace(QStringLiteral("FunctionController::on_btnLogo_clicked"));
    // The logo opens the maker's home page through ExternalOpen, with this widget as parent.
    ExternalOpen::open(QUrl(QString::fromLatin1(kMakerHomePage)), this);
}

void FunctionController::on_pushButtonBack_clicked() {
    AutoLogger trace(QStringLiteral("FunctionController::on_pushButtonBack_clicked"));
    // Listeners of backButtonClick hear first, then the shown page handles the click.
    emit backButtonClick();
    // The page that set the back header is the one shown; it alone decides what "back" means.
    if (auto* page = qobject_cast<NavigationPage*>(currentPage()))
        page->onBackButtonClicked();
}

DialogSeperatePreviewWindow* FunctionController::seperatePreviewWindow() {
    // Created on first use with this widget as parent, and reused afterwards.
    if (!m_pSeperatePreviewWindow)
        m_pSeperatePreviewWindow = new DialogSeperatePreviewWindow(this);
    return m_pSeperatePreviewWindow;
}

void FunctionController::on_previewBtn_clicked() {
    AutoLogger trace(QStringLiteral("FunctionController::on_previewBtn_clicked"));
    DialogSeperatePreviewWindow* separate = seperatePreviewWindow();
    // The button toggles: a shown window is closed, and the main window is repainted where it
    // covered it.
    if (separate->isVisible()) {
        separate->close();
        if (QWidget* top = window())
            top->repaint();
        return;
    }
    // Each opening starts at 854 x 480 in normal state, whatever size it last had.
    separate->resize(854, 480);
    separate->showNormal();

    if (Ga4Library* ga = Ga4Library::singleton()) {
        QString deviceId;
        if (GraphManager* graph = GraphManager::instance()) {
            deviceId = graph->getGraphDeviceId();
            // The graph's device is preferred; the control device is the fallback, and with
            // neither the event goes out without device name and firmware.
            if (deviceId.isEmpty())
                deviceId = graph->getControlDeviceId();
        }
        Ga4EventInfo info;
        info.event_Name = QStringLiteral("Preview_Window");
        info.strDescription = QStringLiteral("Click");
        if (!deviceId.isEmpty()) {
            const QString name = DeviceManager::singleton()->getProductName(deviceId);
            const QString firmware = DeviceManager::singleton()->getFirmwareVersion(deviceId);
            // Empty lookups leave the event's fields unset rather than sending empty strings.
            if (!name.isEmpty())
                info.strDeviceName = name;
            if (!firmware.isEmpty())
                info.strFirmwareVersion = firmware;
        }
        ga->sendEventInfo(info);
    }
}

// Both preview buttons share one toggle.
void FunctionController::on_previewBtn2_clicked() { on_previewBtn_clicked(); }

bool FunctionController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pUi->previewBtn || watched == m_pUi->previewBtn2) {
        // The preview tooltip follows Enter and Leave and is not consumed, so the buttons still
        // get these events.
        if (event->type() == QEvent::Enter)
            QToolTip::showText(QCursor::pos(), tr("LAB_OPEN_IN_NEW"), static_cast<QWidget*>(watched));
        else if (event->type() == QEvent::Leave)
            QToolTip::hideText();
    } else if (event->type() == QEvent::ToolTip) {
        // While the bar is narrow its labels are hidden: the hovered icon names its page.
        auto* btn = qobject_cast<WidgetFunctionBtn*>(watched);
        // Width 0 from a sub-page also counts as narrow. Returning true consumes the event so the
        // button's own tooltip is not shown as well.
        if (btn && m_nNavigationWidth <= kNarrowBarWidth && !btn->getDesText().isEmpty()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), btn->getDesText(), btn);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FunctionController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Children have fixed geometry, so every resize re-places them.
    layoutChildren();
}

void FunctionController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Rechecks the device list on show, in case cameras changed before the window was up.
    updateUi();
}

void FunctionController::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        m_pUi->retranslateUi(this);
    QWidget::changeEvent(event);
}
