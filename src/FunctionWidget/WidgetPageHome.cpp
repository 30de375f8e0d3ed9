/*
 * Builds and runs the home page: a title, a scroll area holding the attached-camera card, and two
 * link cards, one opening the supported-device sub-page and one opening the product page in the
 * browser. The device manager's list signals refresh the card. The card stack switches between the
 * pending, no-camera and camera pages, and with several cameras the arrows and dots page through
 * them by a 1-based index. While the page is visible, a timer asks the shown camera's worker
 * whether another program holds the camera and caches the answer by id. When only unsupported
 * cameras are attached, one hint dialog is scheduled.
 */
#include "FunctionWidget/WidgetPageHome.h"

#include "FunctionWidget/DrawinfWidget.h"
#include "FunctionWidget/StyleIcon.h"
#include "FunctionWidget/WidgetSelectControlBtn.h"
#include "Manager/CameraWorker.h"
#include "Manager/GraphManager.h"
#include "Util/DeviceInfoController.h"
#include "Util/Ga4Library.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "Util/Tool.h"
#include "dialog/ExternalOpen.h"
#include "dialog/DialogMsgInfo.h"

#include <QButtonGroup>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The maker's web site; the application's product page lies below it.
const char* const kMakerSite = "https://www.velmira.com";
const char* const kProductPagePath = "/product-detail/Lumio";

// Link ids are handed to the link buttons, sent back through their itemSelect signal, and compared
// in onItemSelected, so each id must stay unique.
const char* const kLinkSupportedDevices = "0";
const char* const kLinkAbout = "1";
// Size hint of each link item; the list's fixed height is taken from the item height.
constexpr int kLinkItemWidth = 275;
constexpr int kLinkItemHeight = 76;
// Side in pixels of each paging dot.
constexpr int kDotSize = 11;

// The object name is what style-sheet selectors match. A null cssClass leaves the property unset
// instead of setting an empty class.
template <typename Label = QLabel>
Label* makeLabel(QWidget* parent, const char* objectName, const char* cssClass) {
    auto* l = new Label(parent);
    l->setObjectName(QString::fromLatin1(objectName));
    if (cssClass)
        l->setProperty("cssClass", QString::fromLatin1(cssClass));
    return l;
}

// The card's pictures: named by the style sheet, painted from the program's shared icons.
QLabel* makeIconLabel(QWidget* parent, const char* objectName, const char* cssClass) {
    return makeLabel<StyleIconLabel>(parent, objectName, cssClass);
}

// Builds a styled row with a 16x16 icon pinned to the top and a word-wrapped text that takes the
// spare width. The icon and text labels are handed back through the out pointers so the caller can
// keep them as members.
QWidget* makeWarningRow(QWidget* parent, const char* rowName, const char* iconName, const char* labelName,
                        QLabel** icon, QLabel** text) {
    auto* row = new QWidget(parent);
    row->setObjectName(QString::fromLatin1(rowName));
    row->setProperty("cssClass", QStringLiteral("homeWarningRow"));
    row->setAttribute(Qt::WA_StyledBackground, true);
    *icon = makeIconLabel(row, iconName, "homeWarningIcon");
    (*icon)->setFixedSize(16, 16);
    *text = makeLabel(row, labelName, "homeWarningText");
    (*text)->setWordWrap(true);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(8);
    layout->addWidget(*icon, 0, Qt::AlignTop);
    layout->addWidget(*text, 1);
    return row;
}

} // namespace

// Joins the site and the product path into the address that the about link opens.
QString WidgetPageHome::aboutPageUrl() {
    return QString::fromLatin1(kMakerSite) + QString::fromLatin1(kProductPagePath);
}

// The timer and dot group come before buildUi, and retranslate comes last, because it writes to
// labels that buildUi creates.
WidgetPageHome::WidgetPageHome(QWidget* parent) : NavigationPage(parent) {
    AutoLogger trace(QStringLiteral("WidgetPageHome::WidgetPageHome"));
    setObjectName(QStringLiteral("WidgetPageHome"));
    setProperty("cssClass", QStringLiteral("functionPage"));
    setAttribute(Qt::WA_StyledBackground, true);

    m_dotGroup = new QButtonGroup(this);
    m_dotGroup->setExclusive(true);

    // The interval is set here, but showEvent starts the timer and hideEvent stops it, so state
    // checks run only while the page is visible.
    m_stateTimer = new QTimer(this);
    m_stateTimer->setInterval(kStateCheckIntervalMs);
    connect(m_stateTimer, &QTimer::timeout, this, &WidgetPageHome::onCheckDeviceState, Qt::QueuedConnection);

    buildUi();

    DeviceManager* manager = DeviceManager::singleton();
    // Queued: the slot runs from the event loop after the emitting code has returned, and then
    // reads the manager's list afresh.
    connect(manager, &DeviceManager::deviceChange, this, &WidgetPageHome::onRefreshDeviceList, Qt::QueuedConnection);
    connect(manager, &DeviceManager::notSupportVelmiraDeviceChange, this, &WidgetPageHome::onRefreshDeviceList,
            Qt::QueuedConnection);
    // Direct: the card is filled in before the next frame is painted.
    connect(manager, &DeviceManager::devicesListed, this, [this] {
        // A hidden page skips this; showEvent fills the card through initUi when the page appears.
        if (isVisible())
            showDevices();
    });

    retranslate();
}

WidgetPageHome::~WidgetPageHome() = default;

// Null until scheduleUnsupportedMessage first creates the dialog, and null again if the dialog is
// deleted, since the member tracks it as a guarded pointer.
DialogMsgInfo* WidgetPageHome::unsupportedDialog() const { return m_unsupportedDialog.data(); }

// ---------------------------------------------------------------------------------------------
// Form

void WidgetPageHome::buildUi() {
    // The home main view is the stack's first page. The supported-device list is appended after it
    // by ensureSupportDeviceList.
    stackedWidget = new QStackedWidget(this);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    stackedWidget->addWidget(buildHomeMain());
    // The supported-device list (PAGE_SUPPORT_DEVICE_LIST) is made when first opened.

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(stackedWidget);
}

QWidget* WidgetPageHome::buildHomeMain() {
    HomeMain = new QWidget(this);
    HomeMain->setObjectName(QStringLiteral("HomeMain"));

    RtxLabel = makeLabel(HomeMain, "RtxLabel", "pageTitle");

    // Both scroll bars stay off and the content is resized with the area, so the page scrolls only
    // by wheel or touch.
    scrollArea = new QScrollArea(HomeMain);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setProperty("cssClass", QStringLiteral("homeScrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* content = new QWidget(scrollArea);
    content->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    content->setProperty("cssClass", QStringLiteral("homeScrollContent"));
    content->setAttribute(Qt::WA_StyledBackground, true);

    deviceTitle = makeLabel(content, "deviceTitle", "homeSectionTitle");
    deviceCardWidget = new QStackedWidget(content);
    deviceCardWidget->setObjectName(QStringLiteral("deviceCardWidget"));
    deviceCardWidget->setProperty("cssClass", QStringLiteral("homeDeviceCard"));
    deviceCardWidget->setAttribute(Qt::WA_StyledBackground, true);

    // No camera
    noDevicePage = new QWidget(deviceCardWidget);
    noDevicePage->setObjectName(QStringLiteral("noDevicePage"));
    widgetIcon = makeIconLabel(noDevicePage, "widgetIcon", "homeNoDeviceIcon");
    widgetIcon->setFixedSize(64, 64);
    label = makeLabel(noDevicePage, "label", "homeNoDeviceText");
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    auto* noDeviceLayout = new QVBoxLayout(noDevicePage);
    noDeviceLayout->setContentsMargins(16, 24, 16, 24);
    noDeviceLayout->setSpacing(12);
    noDeviceLayout->addStretch(1);
    noDeviceLayout->addWidget(widgetIcon, 0, Qt::AlignHCenter);
    noDeviceLayout->addWidget(label);
    noDeviceLayout->addStretch(1);

    // The order of these three addWidget calls fixes the card indices: no camera, then camera,
    // then pending. CARD_NO_DEVICE, CARD_DEVICE and CARD_PENDING must follow it.
    deviceCardWidget->addWidget(noDevicePage);
    deviceCardWidget->addWidget(buildDeviceCard());
    // Until the cameras are listed the card stays empty: saying "no camera" for the moment before
    // the list arrives would flash a wrong message when the window is up before the camera SDK.
    auto* pendingPage = new QWidget(deviceCardWidget);
    pendingPage->setObjectName(QStringLiteral("pendingPage"));
    deviceCardWidget->addWidget(pendingPage);

    supportTitle = makeLabel(content, "supportTitle", "homeSectionTitle");

    listWidget = new QListWidget(content);
    listWidget->setObjectName(QStringLiteral("listWidget"));
    listWidget->setProperty("cssClass", QStringLiteral("homeLinkList"));
    listWidget->setFrameShape(QFrame::NoFrame);
    listWidget->setSelectionMode(QAbstractItemView::NoSelection);
    listWidget->setFocusPolicy(Qt::NoFocus);
    listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for exactly the two link items plus 4 px: 2 * 76 + 4 = 156.
    listWidget->setFixedHeight(2 * kLinkItemHeight + 4);
    buildLinkList();

    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 12);
    contentLayout->setSpacing(0);
    contentLayout->addWidget(deviceTitle);
    contentLayout->addSpacing(8);
    contentLayout->addWidget(deviceCardWidget);
    contentLayout->addSpacing(20);
    contentLayout->addWidget(supportTitle);
    contentLayout->addSpacing(6);
    contentLayout->addWidget(listWidget);
    contentLayout->addStretch(1);
    scrollArea->setWidget(content);

    auto* layout = new QVBoxLayout(HomeMain);
    layout->setContentsMargins(20, 16, 20, 0);
    layout->setSpacing(14);
    layout->addWidget(RtxLabel);
    layout->addWidget(scrollArea, 1);
    return HomeMain;
}

QWidget* WidgetPageHome::buildDeviceCard() {
    devicePage = new QWidget(deviceCardWidget);
    devicePage->setObjectName(QStringLiteral("devicePage"));

    // Arrows either side of the picture: the coloured floor, a soft light behind, the camera on top.
    topWidget = new QWidget(devicePage);
    topWidget->setObjectName(QStringLiteral("topWidget"));
    leftBtn = new StyleIconButton(topWidget);
    leftBtn->setObjectName(QStringLiteral("leftBtn"));
    leftBtn->setProperty("cssClass", QStringLiteral("homeArrowLeft"));
    leftBtn->setFocusPolicy(Qt::NoFocus);
    leftBtn->setCursor(Qt::PointingHandCursor);
    rightBtn = new StyleIconButton(topWidget);
    rightBtn->setObjectName(QStringLiteral("rightBtn"));
    rightBtn->setProperty("cssClass", QStringLiteral("homeArrowRight"));
    rightBtn->setFocusPolicy(Qt::NoFocus);
    rightBtn->setCursor(Qt::PointingHandCursor);
    connect(leftBtn, &QPushButton::clicked, this, &WidgetPageHome::on_leftBtn_clicked);
    connect(rightBtn, &QPushButton::clicked, this, &WidgetPageHome::on_rightBtn_clicked);

    // The stage is a fixed 160x104 box. The floor ellipse is centred horizontally at its bottom
    // edge, and the 120x68 camera picture is centred, with its bottom 4 px below the ellipse's
    // middle line (y = 104 - h/2 - 68 + 4).
    auto* stage = new QWidget(topWidget);
    stage->setObjectName(QStringLiteral("deviceStage"));
    constexpr int kStageWidth = 160;
    constexpr int kStageHeight = 104;
    stage->setFixedSize(kStageWidth, kStageHeight);
    SpotlightIcon = makeIconLabel(stage, "SpotlightIcon", "homeSpotlight");
    SpotlightIcon->setGeometry(0, 0, kStageWidth, 90);
    middleWidget = new DrawinfWidget(stage);
    middleWidget->setObjectName(QStringLiteral("middleWidget"));
    middleWidget->setGeometry((kStageWidth - DrawinfWidget::kEllipseWidth) / 2, kStageHeight - DrawinfWidget::kEllipseHeight,
                              DrawinfWidget::kEllipseWidth, DrawinfWidget::kEllipseHeight);
    deviceIcon = makeIconLabel(stage, "deviceIcon", "homeDeviceIcon");
    deviceIcon->setGeometry((kStageWidth - 120) / 2, kStageHeight - DrawinfWidget::kEllipseHeight / 2 - 68 + 4, 120, 68);
    // Keeps the camera picture above the spotlight and the floor ellipse whatever order they were
    // created in.
    deviceIcon->raise();

    auto* topLayout = new QHBoxLayout(topWidget);
    topLayout->setContentsMargins(8, 0, 8, 0);
    topLayout->setSpacing(0);
    topLayout->addWidget(leftBtn, 0, Qt::AlignVCenter);
    topLayout->addStretch(1);
    topLayout->addWidget(stage, 0, Qt::AlignCenter);
    topLayout->addStretch(1);
    topLayout->addWidget(rightBtn, 0, Qt::AlignVCenter);

    // The dot row sits between two stretches so it stays centred. updatePagingDots fills
    // pointWidget's layout.
    pointPageWidget = new QWidget(devicePage);
    pointPageWidget->setObjectName(QStringLiteral("pointPageWidget"));
    pointWidget = new QWidget(pointPageWidget);
    pointWidget->setObjectName(QStringLiteral("pointWidget"));
    auto* dotLayout = new QHBoxLayout(pointWidget);
    dotLayout->setContentsMargins(0, 0, 0, 0);
    dotLayout->setSpacing(8);
    auto* pointPageLayout = new QHBoxLayout(pointPageWidget);
    pointPageLayout->setContentsMargins(0, 0, 0, 0);
    pointPageLayout->addStretch(1);
    pointPageLayout->addWidget(pointWidget);
    pointPageLayout->addStretch(1);

    bottomWidget = new QWidget(devicePage);
    bottomWidget->setObjectName(QStringLiteral("bottomWidget"));
    productNameLabel = makeLabel(bottomWidget, "productNameLabel", "homeProductName");
    productNameLabel->setAlignment(Qt::AlignCenter);
    productNameLabel->setWordWrap(true);
    detailInfoLabel = makeLabel(bottomWidget, "detailInfoLabel", "homeDetailInfo");
    detailInfoLabel->setAlignment(Qt::AlignCenter);
    detailInfoLabel->setWordWrap(true);
    usbSpeedWidget = makeWarningRow(bottomWidget, "usbSpeedWidget", "warningIconA", "usbSpeedLabel", &warningIconA,
                                    &usbSpeedLabel);
    occupiedWidget = makeWarningRow(bottomWidget, "occupiedWidget", "warningIconB", "occupiedLabel", &warningIconB,
                                    &occupiedLabel);
    usbSpeedWidget->hide();
    occupiedWidget->hide();
    // A card starts as for one camera without notices; filling it in shows what its camera needs.
    leftBtn->hide();
    rightBtn->hide();
    pointPageWidget->hide();
    detailInfoLabel->hide();
    auto* bottomLayout = new QVBoxLayout(bottomWidget);
    bottomLayout->setContentsMargins(16, 0, 16, 0);
    bottomLayout->setSpacing(4);
    bottomLayout->addWidget(productNameLabel);
    bottomLayout->addWidget(detailInfoLabel);
    bottomLayout->addSpacing(4);
    bottomLayout->addWidget(usbSpeedWidget);
    bottomLayout->addWidget(occupiedWidget);

    auto* layout = new QVBoxLayout(devicePage);
    layout->setContentsMargins(0, 16, 0, 16);
    layout->setSpacing(10);
    layout->addWidget(topWidget);
    layout->addWidget(pointPageWidget);
    layout->addWidget(bottomWidget);
    return devicePage;
}

// Built only on first use. The stack takes the widget as its page when ensureSupportDeviceList
// adds it.
QWidget* WidgetPageHome::buildSupportDeviceList() {
    HomeSupportDeviceList = new QWidget(this);
    HomeSupportDeviceList->setObjectName(QStringLiteral("HomeSupportDeviceList"));
    deviceTitle_2 = makeLabel(HomeSupportDeviceList, "deviceTitle_2", "homeSectionTitle");
    listWidgetCamDevice = new QListWidget(HomeSupportDeviceList);
    listWidgetCamDevice->setObjectName(QStringLiteral("listWidgetCamDevice"));
    listWidgetCamDevice->setProperty("cssClass", QStringLiteral("homeSupportList"));
    listWidgetCamDevice->setFrameShape(QFrame::NoFrame);
    listWidgetCamDevice->setSelectionMode(QAbstractItemView::NoSelection);
    listWidgetCamDevice->setFocusPolicy(Qt::NoFocus);
    listWidgetCamDevice->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* layout = new QVBoxLayout(HomeSupportDeviceList);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(10);
    layout->addWidget(deviceTitle_2);
    layout->addWidget(listWidgetCamDevice, 1);
    return HomeSupportDeviceList;
}

void WidgetPageHome::retranslate() {
    RtxLabel->setText(tr("LAB_HOME"));
    deviceTitle->setText(tr("LAB_MY_DEVICES"));
    label->setText(tr("LAB_NO_DEVICES_CONNECTED"));
    supportTitle->setText(tr("LAB_FEATURED"));
    // deviceTitle_2 exists only once the sub-page is built; ensureSupportDeviceList sets its text
    // when it builds it.
    if (deviceTitle_2)
        deviceTitle_2->setText(tr("LAB_WEBCAM_AND_VIDEO_BAR_SERIES"));
    warningIconA->setToolTip(tr("LAB_NOTICE_DOWNGRADE_RESOLUTION"));
    warningIconB->setToolTip(tr("LAB_NOTICE_VIDEO_BUSY"));
    usbSpeedLabel->setText(tr("LAB_NOTICE_DOWNGRADE_RESOLUTION"));
    occupiedLabel->setText(tr("LAB_NOTICE_VIDEO_BUSY"));
    // The link buttons translate themselves; the header title of the sub-page is the navigation's.
    if (isVisible() && stackedWidget->currentIndex() == PAGE_SUPPORT_DEVICE_LIST)
        emit titleStyleChange(CONTROLLER_TITLE_STYLE_SUB_PAGE, tr("LAB_TAB_SUPPORTED_DEVICES"));
}

// ---------------------------------------------------------------------------------------------
// Content

void WidgetPageHome::initUi() {
    AutoLogger trace(QStringLiteral("WidgetPageHome::initUi"));
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    warningIconA->setToolTip(tr("LAB_NOTICE_DOWNGRADE_RESOLUTION"));
    warningIconB->setToolTip(tr("LAB_NOTICE_VIDEO_BUSY"));
    if (HomeSupportDeviceList)
        onCheckINISupportDeviceList();
    showDevices();
}

// Chooses one of the card's three pages: pending until the manager has listed cameras, no camera
// for an empty list, otherwise the card for m_cardIndex.
void WidgetPageHome::showDevices() {
    if (!DeviceManager::singleton()->isListed()) {
        // The empty card has the height of the likeliest outcome, one camera without notices (the
        // card page's starting state), so that the section below does not move when the list
        // arrives.
        m_cardDeviceId.clear();
        deviceCardWidget->setCurrentIndex(CARD_PENDING);
        return;
    }
    m_devices = DeviceManager::singleton()->getDeviceList();
    if (m_devices.isEmpty()) {
        m_cardDeviceId.clear();
        deviceCardWidget->setCurrentIndex(CARD_NO_DEVICE);
        // The hint is scheduled only when an unsupported camera is attached and no card or hint
        // has been shown since the last insertion, because onRefreshDeviceList clears m_cardShown
        // on each insertion.
        if (DeviceManager::singleton()->isVelmiraVideoDeviceExist() && !m_cardShown)
            scheduleUnsupportedMessage();
        return;
    }
    reFreshDeviceCard();
    m_cardShown = true;
}

// The two link cards are the same on every show and translate themselves, so they are made once,
// with the page: made again at each show they were styled one by one while the window was being
// shown, after the sheet's pass over the rest of the page.
void WidgetPageHome::buildLinkList() {
    struct Link {
        const char* id;
        const char* name;
        int type;
    };
    // Items are enabled but not selectable, so only the embedded buttons react. Their itemSelect
    // is queued and handled after the click's own events.
    for (const Link& link : {Link{kLinkSupportedDevices, "LAB_TAB_SUPPORTED_DEVICES",
                                  WidgetSelectControlBtn::BTN_TYPE_SUPPORTED_DEVICES},
                             Link{kLinkAbout, "LAB_TAB_LUMIO_GUIDE", WidgetSelectControlBtn::BTN_TYPE_ABOUT_APP}}) {
        auto* item = new QListWidgetItem(listWidget);
        item->setSizeHint(QSize(kLinkItemWidth, kLinkItemHeight));
        item->setFlags(Qt::ItemIsEnabled);
        auto* btn = new WidgetSelectControlBtn(QString::fromLatin1(link.id), QString::fromLatin1(link.name), link.type,
                                               listWidget);
        connect(btn, &WidgetSelectControlBtn::itemSelect, this, &WidgetPageHome::onItemSelected, Qt::QueuedConnection);
        listWidget->setItemWidget(item, btn);
    }
}

// With an empty list, initUi runs showDevices, which re-reads the manager's list and shows the
// pending or no-camera page. With a non-empty list, the card for m_cardIndex is filled.
void WidgetPageHome::reFreshDeviceCard() {
    AutoLogger trace(QStringLiteral("WidgetPageHome::reFreshDeviceCard"));
    if (m_devices.isEmpty()) {
        initUi();
        return;
    }
    // Keep the index on a card that exists, whatever happened to the list in between.
    if (m_cardIndex < 1 || m_cardIndex > m_devices.size())
        m_cardIndex = 1;

    const DeviceInfo& device = m_devices.at(m_cardIndex - 1);
    deviceCardWidget->setCurrentIndex(CARD_DEVICE);
    productNameLabel->setText(device.name);
    QString productType;
    if (DeviceInfoController* info = DeviceManager::singleton()->getDeviceInfo(device.id)) {
        detailInfoLabel->setText(info->mProductName);
        productType = info->mProductType;
    } else {
        detailInfoLabel->clear();
    }
    // Most cameras report the catalogue's name themselves: the same line twice says nothing.
    detailInfoLabel->setVisible(!detailInfoLabel->text().isEmpty() && detailInfoLabel->text() != device.name);
    // A product type containing "HX402" selects the "HX402D" picture through the style sheet;
    // every other camera gets the webcam picture.
    Tool::setStyleProperty(deviceIcon, "DeviceStyle",
                           productType.contains(QLatin1String("HX402")) ? QStringLiteral("HX402D")
                                                                        : QStringLiteral("webcam"));
    m_cardDeviceId = device.id;
    LOG(INFO) << "card index = " << m_cardIndex << ", id = " << device.id;

    // A camera reporting a USB speed below kMinFullSpeedUsb shows the reduced-resolution notice.
    if (device.usbSpeed < kMinFullSpeedUsb) {
        LOG(INFO) << "low speed, usb speed = " << device.usbSpeed;
        usbSpeedLabel->setText(tr("LAB_NOTICE_DOWNGRADE_RESOLUTION"));
        usbSpeedWidget->show();
    } else {
        LOG(INFO) << "speed success, usb speed = " << device.usbSpeed;
        usbSpeedWidget->hide();
    }
    // Checks the busy state at once, showing the cached answer, instead of waiting for the next
    // timer tick.
    onCheckDeviceState();

    // Arrows and dots appear only with more than one camera. With one camera they stay hidden and
    // the dots are not rebuilt.
    const bool bSeveral = m_devices.size() > 1;
    leftBtn->setVisible(bSeveral);
    rightBtn->setVisible(bSeveral);
    pointPageWidget->setVisible(bSeveral);
    if (bSeveral)
        updatePagingDots();
    m_cardShown = true;
}

// Rebuilds the dots only when their count differs from the camera count. Each dot's object name
// and group id are its 0-based position, which onPointClicked reads back. The exclusive group
// unchecks the others when the current one is checked.
void WidgetPageHome::updatePagingDots() {
    const QList<QAbstractButton*> dots = m_dotGroup->buttons();
    if (dots.size() != m_devices.size()) {
        for (QAbstractButton* dot : dots) {
            m_dotGroup->removeButton(dot);
            delete dot;
        }
        for (int i = 0; i < m_devices.size(); ++i) {
            auto* dot = new QRadioButton(pointWidget);
            dot->setFixedSize(kDotSize, kDotSize);
            dot->setProperty("cssClass", QStringLiteral("btnPoint"));
            dot->setObjectName(QString::number(i));
            dot->setFocusPolicy(Qt::NoFocus);
            dot->setCursor(Qt::PointingHandCursor);
            m_dotGroup->addButton(dot, i);
            pointWidget->layout()->addWidget(dot);
            // Shown now, not by the layout's queued show: the page is filled in while it is being
            // shown, and the dots must be in its first frame instead of shifting the page after it.
            dot->show();
            connect(dot, SIGNAL(clicked(bool)), this, SLOT(onPointClicked()));
        }
    }
    if (QAbstractButton* current = m_dotGroup->button(m_cardIndex - 1))
        current->setChecked(true);
}

// Wraps in both directions within 1..n. C++ % keeps the sign of a negative dividend, hence + n.
// With n = 3, index 0 gives ((-1) % 3 + 3) % 3 + 1 = 3, and index 4 gives (3 % 3 + 3) % 3 + 1 = 1.
void WidgetPageHome::showCard(int index) {
    if (m_devices.isEmpty())
        return;
    const int n = int(m_devices.size());
    m_cardIndex = ((index - 1) % n + n) % n + 1;
    reFreshDeviceCard();
}

void WidgetPageHome::on_leftBtn_clicked() { showCard(m_cardIndex - 1); }

void WidgetPageHome::on_rightBtn_clicked() { showCard(m_cardIndex + 1); }

// The clicked dot is found through sender(). A name that is not a number, or a position outside
// the current list, is ignored.
void WidgetPageHome::onPointClicked() {
    QObject* dot = sender();
    if (!dot)
        return;
    bool bOk = false;
    const int position = dot->objectName().toInt(&bOk);
    if (!bOk || position < 0 || position >= m_devices.size())
        return;
    m_cardIndex = position + 1;
    reFreshDeviceCard();
}

// With no valid card, the busy row is hidden. Otherwise the cached answer is shown immediately and
// a fresh check is queued.
void WidgetPageHome::onCheckDeviceState() {
    if (m_cardIndex < 1 || m_cardIndex > m_devices.size()) {
        occupiedWidget->hide();
        return;
    }
    const QString id = m_devices.at(m_cardIndex - 1).id;
    showBusyWarning(id);
    // Asking the camera may take long: the check runs on the camera's worker, one at a time.
    CameraWorker* worker = DeviceManager::singleton()->cameraWorker(id);
    // Only one check per camera is outstanding at a time. A different worker for the same id, such
    // as after the camera is reattached, may start a new check. Without a worker, the cached
    // answer stays.
    if (!worker || m_busyChecks.value(id) == worker)
        return;
    m_busyChecks.insert(id, worker);
    worker->call(
        [id](DeviceController&) { return QVariant(DeviceManager::singleton()->isVideoDeviceAvailable(id, false)); },
        this, [this, id](const QVariant& available) {
            m_busyChecks.remove(id);
            m_cameraBusy.insert(id, !available.toBool());
            if (m_cardIndex >= 1 && m_cardIndex <= m_devices.size() && m_devices.at(m_cardIndex - 1).id == id)
                showBusyWarning(id);
        });
}

// A camera never checked counts as not busy. The log line is written only when the row goes from
// hidden to shown, not on every tick.
void WidgetPageHome::showBusyWarning(const QString& id) {
    // Our own preview of this camera holds it as well; only another program's hold is news.
    GraphManager* graph = GraphManager::instance();
    const bool bOurPreview = graph && graph->isRunning() && graph->getGraphDeviceId() == id;
    const bool bBusy = !bOurPreview && m_cameraBusy.value(id, false);
    if (bBusy) {
        occupiedLabel->setText(tr("LAB_NOTICE_VIDEO_BUSY"));
        if (occupiedWidget->isHidden())
            LOG(INFO) << "video occupied, id = " << id;
    }
    occupiedWidget->setVisible(bBusy);
}

// Both the device-change signal and the unsupported-device signal end here. An insertion allows
// the unsupported hint to show again. Removing the camera on the card returns to the first card;
// otherwise the index follows the shown camera to its new position. If that camera is not found,
// the index is kept and reFreshDeviceCard clamps it.
void WidgetPageHome::onRefreshDeviceList(bool bInsert, KYTSDK::Device::KytDeviceType type, QString id) {
    AutoLogger trace(QStringLiteral("WidgetPageHome::onRefreshDeviceList"));
    Q_UNUSED(type);
    LOG(INFO) << "device change, insert = " << bInsert << ", id = " << id;
    if (bInsert)
        m_cardShown = false;
    m_devices = DeviceManager::singleton()->getDeviceList();
    if (!bInsert && id == m_cardDeviceId) {
        m_cardIndex = 1;
    } else if (!m_devices.isEmpty()) {
        for (int i = 0; i < m_devices.size(); ++i) {
            if (m_devices.at(i).id == m_cardDeviceId) {
                m_cardIndex = i + 1;
                break;
            }
        }
    }
    reFreshDeviceCard();
}

// ---------------------------------------------------------------------------------------------
// The message for unsupported cameras

void WidgetPageHome::scheduleUnsupportedMessage() {
    if (!m_unsupportedDialog) {
        m_unsupportedDialog = new DialogMsgInfo(this);
        m_unsupportedDialog->setObjectName(QStringLiteral("unsupportedDialog"));
        m_unsupportedDialog->setMode(DialogMsgInfo::Hint);
        m_unsupportedDialog->setText(QStringLiteral("LAB_ERROR_SOFTWARE_NOT_SUPPORTED"), QString());
        m_unsupportedDialog->setImage(DialogMsgInfo::ImageWarning);
        m_unsupportedDialog->setButtonInfo(true, QStringLiteral("LAB_BTN_OK"), false, QString());
    }
    // One request at a time: show and device events may ask again before it runs.
    if (m_bUnsupportedPending)
        return;
    m_bUnsupportedPending = true;
    QTimer::singleShot(1, this, &WidgetPageHome::showUnsupportedMessage);
}

void WidgetPageHome::showUnsupportedMessage() {
    // Cleared first so that a later request can schedule again even when this one returns early.
    m_bUnsupportedPending = false;
    // The hint is not shown when it is already visible, when a card or hint has been shown since
    // the last insertion, or while the main window is hidden or minimized.
    if (!m_unsupportedDialog || m_unsupportedDialog->isVisible() || m_cardShown || !isMainWindowShowing())
        return;
    // Still true a moment later?
    if (!DeviceManager::singleton()->getDeviceList().isEmpty() || !DeviceManager::singleton()->isVelmiraVideoDeviceExist())
        return;
    LOG(INFO) << "only unsupported devices attached, show message";
    // Set before exec so that device events handled inside the modal loop do not schedule the hint
    // again.
    m_cardShown = true;
    m_unsupportedDialog->exec();
}

// A minimized main window counts as not showing.
bool WidgetPageHome::isMainWindowShowing() const {
    const QWidget* w = window();
    return w && w->isVisible() && !w->isMinimized();
}

// ---------------------------------------------------------------------------------------------
// Supported devices and links

void WidgetPageHome::ensureSupportDeviceList() {
    if (HomeSupportDeviceList)
        return;
    stackedWidget->addWidget(buildSupportDeviceList());
    deviceTitle_2->setText(tr("LAB_WEBCAM_AND_VIDEO_BAR_SERIES"));
}

// Only each entry's second value is listed. Empty types and types containing "Unknown" are
// skipped, and the items are display-only, neither enabled nor selectable.
void WidgetPageHome::onCheckINISupportDeviceList() {
    ensureSupportDeviceList();
    listWidgetCamDevice->clear();
    const QList<QPair<QString, QString>> list = DeviceInfoController::getDeviceSupportList();
    for (const QPair<QString, QString>& entry : list) {
        const QString& productType = entry.second;
        if (productType.isEmpty() || productType.contains(QLatin1String("Unknown")))
            continue;
        auto* item = new QListWidgetItem(productType, listWidgetCamDevice);
        item->setFlags(item->flags() & ~Qt::ItemIsEnabled & ~Qt::ItemIsSelectable);
    }
}

// Each link click sends an analytics event with the link's name and the description "Click", only
// when the analytics singleton exists. Unknown ids do nothing.
void WidgetPageHome::onItemSelected(QString strId) {
    AutoLogger trace(QStringLiteral("WidgetPageHome::onItemSelected"));
    LOG(INFO) << "item = " << strId;
    auto sendEvent = [](const char* name) {
        if (Ga4Library* ga = Ga4Library::singleton()) {
            Ga4EventInfo info;
            info.event_Name = QString::fromLatin1(name);
            info.strDescription = QStringLiteral("Click");
            ga->sendEventInfo(info);
        }
    };
    if (strId == QLatin1String(kLinkSupportedDevices)) {
        sendEvent("Support_Device_List");
        onCheckINISupportDeviceList();
        stackedWidget->setCurrentIndex(PAGE_SUPPORT_DEVICE_LIST);
        emit titleStyleChange(CONTROLLER_TITLE_STYLE_SUB_PAGE, tr("LAB_TAB_SUPPORTED_DEVICES"));
    } else if (strId == QLatin1String(kLinkAbout)) {
        sendEvent("Ap_Guide_Link");
        ExternalOpen::open(QUrl(aboutPageUrl()), this);
    }
}

void WidgetPageHome::onBackButtonClicked() {
    // Only the supported-device list is a sub-page; on the main view the back button means nothing.
    if (!isVisible() || stackedWidget->currentIndex() != PAGE_SUPPORT_DEVICE_LIST)
        return;
    // Narrow the page area first: the link list lays its cards out for the width it has when it
    // shows, and does not shrink them afterwards (they stayed clipped at the sub-page's width).
    emit titleStyleChange(CONTROLLER_TITLE_STYLE_TITLE, QString());
    stackedWidget->setCurrentIndex(PAGE_HOME_MAIN);
}

// ---------------------------------------------------------------------------------------------
// Show, hide, language

void WidgetPageHome::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_stateTimer->start(kStateCheckIntervalMs);
    initUi();
    // A list view never narrows its items after its first layout, which the style sheet's pass
    // runs before the page has its size: the link cards are laid out again at the width they have
    // now that it is being shown.
    listWidget->doItemsLayout();
    if (!m_keepSubPage)
        stackedWidget->setCurrentIndex(PAGE_HOME_MAIN);
    else if (stackedWidget->currentIndex() == PAGE_SUPPORT_DEVICE_LIST)
        emit titleStyleChange(CONTROLLER_TITLE_STYLE_SUB_PAGE, tr("LAB_TAB_SUPPORTED_DEVICES"));
}

// m_keepSubPage is true only when the page hid because the main window is hidden or minimized. A
// hide caused by switching to another page while the window stays up sends the next show back to
// the home main view.
void WidgetPageHome::hideEvent(QHideEvent* event) {
    m_stateTimer->stop();
    m_keepSubPage = !isMainWindowShowing();
    QWidget::hideEvent(event);
}
