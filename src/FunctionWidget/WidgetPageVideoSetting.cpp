// The video page itself: building the form and its dialogs, the controlled device, the silent
// setters, and the page's geometry, events and language. Its other concerns each have a file of
// their own: Refresh (form and camera brought into line), Zoom, Framing (AI framing), Controls
// (exposure, audio, flips, filters, reset) and Preview (showing, device list, preview graph).

#include "FunctionWidget/WidgetPageVideoSetting.h"

#include "FunctionWidget/PropertyCellTypeA.h"
#include "FunctionWidget/WidgetSelectControlBtn.h"
#include "FunctionWidget/WidgetVideoControlFilterItem.h"
#include "Manager/SleepWatcher.h"
#include "Manager/DeviceController.h"
#include "Manager/DeviceManager.h"
#include "Manager/DeviceSettingManager.h"
#include "Manager/MessageManager.h"
#include "Manager/VideoFilterPresets.h"
#include "Util/CommonEventProcessor.h"
#include "Util/Ga4Library.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "dialog/DialogParts.h"
#include "dialog/DialogAutoFramingDes.h"
#include "dialog/DialogAutoFramingIcon.h"
#include "dialog/DialogAutoFramingRealTimePreview.h"
#include "dialog/DialogExposureDes.h"
#include "dialog/DialogVideoMoveDescription.h"
#include "dialog/dialogmsgforpreview.h"
#include "mainwindow.h"
#include "network/VelmiraServerController.h"
#include "ui_WidgetPageVideoSetting.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCursor>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardItemModel>
#include <QToolTip>

#include <algorithm>
#include <tuple>
#include <cmath>
#include <cstdlib>

using namespace KYTSDK;
using namespace KYTSDK::Device;

namespace {

// Widths of the controls' area, and the preview heights, for the narrow and the full-width header.
constexpr int kNarrowWidth = 317;
constexpr int kNarrowPreviewHeight = 178;
constexpr int kWideWidth = 361;
constexpr int kWidePreviewHeight = 203;

// Height of the controls' scroll content: the basic rows, with the manual-exposure block, and what
// the beamforming and noise-reduction level rows add.
constexpr int kContentWidth = 315;

} // namespace

// When `interactive` is false, only the form and the cells' refresh wiring are built. The timers,
// poller, overlays, event filters and screen connections are skipped, and the overlay pointers
// stay null, which refreshDialogsPosition and showHint check for.
WidgetPageVideoSetting::WidgetPageVideoSetting(QWidget* parent, bool interactive)
    : NavigationPage(parent), m_pUi(new Ui::WidgetPageVideoSetting), m_interactive(interactive) {
    AutoLogger trace(QStringLiteral("WidgetPageVideoSetting::WidgetPageVideoSetting"));
    // Registering these types lets them be carried by the queued connections made below.
    qRegisterMetaType<CONTROLLER_TITLE_STYLE>("CONTROLLER_TITLE_STYLE");
    qRegisterMetaType<GRAPH_STATE>("GRAPH_STATE");
    qRegisterMetaType<KYTSDK::Device::KytDeviceType>("KYTSDK::Device::KytDeviceType");
    qRegisterMetaType<KYTSDK::Device::KytDeviceSetting>("KYTSDK::Device::KytDeviceSetting");

    m_pUi->setupUi(this);
    setAttribute(Qt::WA_StyledBackground, true);

    m_pUi->widgetBrightness->setPropertyType(DEVICE_SETTING_BRIGHTNESS);
    m_pUi->widgetContrast->setPropertyType(DEVICE_SETTING_CONTRAST);
    m_pUi->widgetSaturation->setPropertyType(DEVICE_SETTING_SATURATION);
    m_pUi->widgetHue->setPropertyType(DEVICE_SETTING_HUE);
    m_pUi->widgetSharpness->setPropertyType(DEVICE_SETTING_SHARPNESS);
    m_pUi->widgetWhiteBanance->setPropertyType(DEVICE_SETTING_WHITEBALANCE);
    m_pUi->widgetWhiteBalanceGain->setPropertyType(1);
    m_pUi->widgetExposure->setPropertyType(DEVICE_SETTING_EXPOSURE);
    m_pUi->widgetGain->setPropertyType(DEVICE_SETTING_GAIN);
    // White balance refreshes before its gain cell, so the gain cell's visibility follows the
    // automatic switch before the gain is read.
    const QList<PropertyCellTypeA*> cells{m_pUi->widgetWhiteBanance, m_pUi->widgetWhiteBalanceGain,
                                          m_pUi->widgetBrightness,   m_pUi->widgetContrast,
                                          m_pUi->widgetHue,          m_pUi->widgetSaturation,
                                          m_pUi->widgetSharpness,    m_pUi->widgetExposure,
                                          m_pUi->widgetGain};
    // refreshPropertyUi is wired in both modes; restoring defaults and camera-control changes
    // reach the cells only on an interactive page.
    for (PropertyCellTypeA* cell : cells)
        connect(this, &WidgetPageVideoSetting::refreshPropertyUi, cell, &PropertyCellTypeA::onRefreshUi);

    if (m_interactive) {
        // The description widget lets mouse events pass through to whatever lies beneath it.
        m_pUi->desAdjustment->setAttribute(Qt::WA_TransparentForMouseEvents);
        for (PropertyCellTypeA* cell : cells) {
            connect(this, &WidgetPageVideoSetting::restoreProperty, cell, &PropertyCellTypeA::onRestoreDefault);
            connect(this, &WidgetPageVideoSetting::cameraControlChanged, cell,
                    &PropertyCellTypeA::onCameraControlChanged);
        }
        connect(&m_zoomOutTimer, &QTimer::timeout, this, &WidgetPageVideoSetting::onZoomMinus);
        connect(&m_zoomInTimer, &QTimer::timeout, this, &WidgetPageVideoSetting::onZoomAdd);
        // The AI-framing status poll: gestures, and the crop following the people. The cameras are
        // read on the poller's thread; the answers come back queued.
        m_pFramingPoller = new AutoFramingStatusPoller(this);
        connect(m_pFramingPoller, &AutoFramingStatusPoller::sampled, this,
                &WidgetPageVideoSetting::onAutoFramingSampled, Qt::QueuedConnection);
        connect(&m_autoFramingPollTimer, &QTimer::timeout, this, &WidgetPageVideoSetting::onQueryAutoFramingStatus);
        // The AI-framing poll starts here and keeps running for the life of the page, whether or
        // not the page is visible.
        m_autoFramingPollTimer.start(kAutoFramingPollMs);
        // Gesture cards: the pop-up stack (DialogMessageControl) listens to
        // MessageManager::autoframingMessageAdd and shows one card, replacing an earlier one.
        connect(this, &WidgetPageVideoSetting::autoFramingGestureDetected, MessageManager::singleton(),
                &MessageManager::autoframingMessageAdd);
        // The graph-state and device-change signals are queued, so the page reacts from its own
        // event loop after the emitting call has returned.
        connect(GraphManager::singleton(), &GraphManager::graphStateChange, this,
                &WidgetPageVideoSetting::onGraphStateChanged, Qt::QueuedConnection);
        connect(DeviceManager::singleton(), &DeviceManager::deviceChange, this,
                &WidgetPageVideoSetting::onDeviceChanged, Qt::QueuedConnection);
        connect(&m_previewCheckTimer, &QTimer::timeout, this, &WidgetPageVideoSetting::onCheckVideoPreviewState);
        // Queued, so the geometry is redone from the event loop after the emitting code has
        // finished, including when the page emits titleStyleChange itself, as retranslate does.
        connect(this, &WidgetPageVideoSetting::titleStyleChange, this, &WidgetPageVideoSetting::onTitleStyleChange,
                Qt::QueuedConnection);
        buildFilterList();
        for (QObject* watched : std::initializer_list<QObject*>{
                 m_pUi->zoomHorizontalWidget, m_pUi->zoomAddPushButton, m_pUi->zoomMinusPushButton,
                 m_pUi->zoomSlider, m_pUi->widgetPreviewScreen, m_pUi->widgetPreviewScreenBackground})
            watched->installEventFilter(this);
        // The overlays are children of the page and are placed in page coordinates by
        // refreshDialogsPosition; each one starts hidden.
        m_pHintBubble = new dialogmsgforpreview(this);
        m_pHintBubble->hide();
        m_pAutoFramingIcon = new DialogAutoFramingIcon(this);
        m_pAutoFramingIcon->setObjectName(QStringLiteral("autoFramingStatusIcon"));
        m_pAutoFramingIcon->hide();
        m_pGestureOffIcon = new DialogAutoFramingIcon(this);
        m_pGestureOffIcon->setObjectName(QStringLiteral("gestureOffIcon"));
        m_pGestureOffIcon->hide();
        m_pRealTimePreview = new DialogAutoFramingRealTimePreview(this);
        m_pRealTimePreview->hide();
        m_pAutoFramingDes = new DialogAutoFramingDes(this);
        m_pAutoFramingDes->hide();
        m_pExposureDes = new DialogExposureDes(this);
        m_pExposureDes->hide();
        connect(m_pUi->widgetPreviewScreen, &PreviewScreen::zoomCurrentPreview, m_pRealTimePreview,
                &DialogAutoFramingRealTimePreview::refreshCurrentPosition, Qt::QueuedConnection);
        connect(m_pUi->widgetPreviewScreen, &PreviewScreen::pictureDragged, this, [this] { noteFramingWrite(); });
        connect(&m_autoFramingIconTimer, &QTimer::timeout, this, &WidgetPageVideoSetting::onRefreshAutoFramingStatus);
        // WA_Hover is needed for HoverEnter and HoverLeave to reach the event filter, which drives
        // the description delay timers.
        for (QWidget* button : {m_pUi->autoFramingInfoPushButton, m_pUi->exposureInfoPushButton})
            button->setAttribute(Qt::WA_Hover);
        for (QObject* watched : std::initializer_list<QObject*>{m_pAutoFramingIcon, m_pUi->autoFramingInfoPushButton,
                                                                m_pUi->exposureInfoPushButton, m_pRealTimePreview})
            watched->installEventFilter(this);
        // Only the screens present now are connected. A geometry change is handled the same way as
        // a DPI change.
        for (QScreen* screen : QGuiApplication::screens()) {
            connect(screen, &QScreen::logicalDotsPerInchChanged, this,
                    &WidgetPageVideoSetting::onLogicalDotsPerInchChanged);
            connect(screen, &QScreen::geometryChanged, this, &WidgetPageVideoSetting::OnGeometryChanged);
        }
    }

    // Single-shot: the move description is hidden once when the timer runs out.
    m_moveHintTimer.setSingleShot(true);
    connect(&m_moveHintTimer, &QTimer::timeout, this, [this] { hideMoveDescription(); }, Qt::QueuedConnection);
    m_autoFramingTipTimer.setSingleShot(true);
    m_exposureTipTimer.setSingleShot(true);
    connect(&m_autoFramingTipTimer, &QTimer::timeout, this, &WidgetPageVideoSetting::onShowAutoFramingTooltip);
    connect(&m_exposureTipTimer, &QTimer::timeout, this, &WidgetPageVideoSetting::onShowExposureTooltip);
    m_pUi->widgetWhiteBalanceGain->hide();
    connect(m_pUi->widgetWhiteBanance, &PropertyCellTypeA::enableAutoSwitch, this,
            &WidgetPageVideoSetting::onEnableAutoSwitch);
    // The wheel guard: scrolling the page never changes a control that does not have the focus.
    // The cells' sliders are children of the page too, so they are found here as well.
    for (QComboBox* combo : findChildren<QComboBox*>())
        CommonEventProcessor::installEventProcessor(combo);
    for (QSlider* slider : findChildren<QSlider*>())
        CommonEventProcessor::installEventProcessor(slider);
    m_pUi->stackedWidgetPreviewScreen->setCurrentIndex(1);
    m_pUi->zoomResetPushButton->installEventFilter(this);
    m_pUi->pushButtonResetExposureGain->installEventFilter(this);

    // The flag is raised while the combos are filled, the same flag retranslate raises while it
    // rewrites their texts.
    m_refreshingControls = true;
    fillExposureCombo();
    fillNoiseReductionCombo();
    m_refreshingControls = false;
    m_pUi->verticalWidgetResetAndGain->hide();
    m_pUi->audioNoiseReductionComboboxHorizontalWidget->hide();
    m_pUi->horizontalWidgetBeanforming->hide();
    m_pUi->tabWidget->setCurrentIndex(0);
    m_pUi->stackedWidgetVideoProperty->setCurrentIndex(PAGE_PROPERTY_CONTROL);
    // Measured after the rows above have been hidden, so those rows take no height.
    updatePropertyPageHeight();
    // Called last, after the combos are filled, so their item texts are set in the current
    // language.
    retranslate();
}

WidgetPageVideoSetting::~WidgetPageVideoSetting() {
    // A hidden page made for one call must not leave the graph's control device pointing elsewhere;
    // refreshVideoControlPage() already put it back.
    delete m_pUi;
}

// ---------------------------------------------------------------------------------------------
// The controlled device

QString WidgetPageVideoSetting::controlDeviceId() const {
    // A missing GraphManager and a graph with no control device both yield an empty id.
    GraphManager* graph = GraphManager::instance();
    return graph ? graph->getControlDeviceId() : QString();
}

DeviceController* WidgetPageVideoSetting::controlController() const {
    const QString id = controlDeviceId();
    // An empty id gives null without asking DeviceManager.
    return id.isEmpty() ? nullptr : DeviceManager::singleton()->getDeviceController(id);
}

DeviceSettingManager* WidgetPageVideoSetting::controlSettings() const {
    const QString id = controlDeviceId();
    // A store only for a camera that is attached: the store of a departed camera is not brought
    // back to life by a page that still points at it.
    if (id.isEmpty() || !DeviceManager::singleton()->getDeviceController(id))
        return nullptr;
    return DeviceManager::singleton()->getDeviceSetting(id);
}

// Sends an event tagged with the currently controlled device.
void WidgetPageVideoSetting::sendEvent(const QString& name, const QString& description, double value) {
    sendEventFor(controlDeviceId(), name, description, value);
}

void WidgetPageVideoSetting::sendEventFor(const QString& id, const QString& name, const QString& description,
                                          double value) {
    Ga4Library* ga = Ga4Library::singleton();
    if (!ga)
        return;
    Ga4EventInfo info;
    info.event_Name = name;
    info.strDescription = description;
    info.dValue = value;
    // Product name and firmware are added only for a non-empty id, and each only when
    // DeviceManager returns a non-empty value; otherwise the event info keeps its defaults.
    if (!id.isEmpty()) {
        const QString product = DeviceManager::singleton()->getProductName(id);
        const QString firmware = DeviceManager::singleton()->getFirmwareVersion(id);
        if (!product.isEmpty())
            info.strDeviceName = product;
        if (!firmware.isEmpty())
            info.strFirmwareVersion = firmware;
    }
    ga->sendEventInfo(info);
}

// ---------------------------------------------------------------------------------------------
// Silent setters

void WidgetPageVideoSetting::setAutoFramingCheckBoxChecked(bool checked) {
    // m_silentUpdate is up only for the duration of the setChecked call. Qt emits toggled
    // synchronously, so any slot reached from this call runs while the flag is set.
    m_silentUpdate = true;
    m_pUi->autoFramingCheckBox->setChecked(checked);
    m_silentUpdate = false;
}

void WidgetPageVideoSetting::setAudioNoiseReductionCheckBoxChecked(bool checked) {
    m_silentUpdate = true;
    m_pUi->audioNoiseReductionCheckBox->setChecked(checked);
    m_silentUpdate = false;
}

void WidgetPageVideoSetting::setBeamformingCheckBoxChecked(bool checked) {
    m_silentUpdate = true;
    m_pUi->checkBoxBeanforming->setChecked(checked);
    m_silentUpdate = false;
}

void WidgetPageVideoSetting::setComboBoxExposureIndex(int index) {
    m_silentUpdate = true;
    m_pUi->comboBoxExposure->setCurrentIndex(index);
    m_silentUpdate = false;
}

void WidgetPageVideoSetting::setComboBoxAntiFlickerIndex(int index) {
    // An index the combo does not hold would leave it empty and write nonsense to the camera.
    if (index < 0 || index >= m_pUi->comboBoxAntiFlicker->count())
        return;
    m_silentUpdate = true;
    m_pUi->comboBoxAntiFlicker->setCurrentIndex(index);
    m_silentUpdate = false;
}

void WidgetPageVideoSetting::setAudioNoiseReductionLevel(int level) {
    m_silentUpdate = true;
    m_pUi->comboBoxAudioNoiseReduction->setCurrentIndex(anrLevelToIndex(level));
    m_silentUpdate = false;
}

// ---------------------------------------------------------------------------------------------
// Geometry, dialogs and events

void WidgetPageVideoSetting::onTitleStyleChange(CONTROLLER_TITLE_STYLE style, QString strName) {
    // Logo, title and device headers use the narrow size, 317 by 178; the sub-page header uses the
    // wide size, 361 by 203. Any other value leaves width at 0 and skips the resizing, but the
    // repaint and repositioning still run.
    Q_UNUSED(strName);
    int width = 0;
    int previewHeight = 0;
    switch (style) {
    case CONTROLLER_TITLE_STYLE_LOGO:
    case CONTROLLER_TITLE_STYLE_TITLE:
    case CONTROLLER_TITLE_STYLE_DEVICE:
        width = kNarrowWidth;
        previewHeight = kNarrowPreviewHeight;
        break;
    case CONTROLLER_TITLE_STYLE_SUB_PAGE:
        width = kWideWidth;
        previewHeight = kWidePreviewHeight;
        break;
    }
    if (width > 0) {
        const int pageHeight = height();
        m_pUi->verticalStackedWidget->setFixedSize(width, pageHeight);
        for (QWidget* w : {static_cast<QWidget*>(m_pUi->stackedWidgetPreviewScreen),
                           static_cast<QWidget*>(m_pUi->widgetPreviewScreen), m_pUi->widgetPreviewScreenBackground,
                           m_pUi->widgetMessageContainer})
            w->setFixedSize(width, previewHeight);
        m_pUi->verticalWidgetVideoControl->move(0, previewHeight);
        // Example: on a 600-pixel page with the narrow header, the controls start at y = 178 and
        // are 422 tall; qMax keeps the height at 0 when the page is shorter than the preview.
        m_pUi->verticalWidgetVideoControl->resize(width, qMax(0, pageHeight - previewHeight));
        m_pUi->stackedWidgetVideoProperty->resize(width, qMax(0, pageHeight - previewHeight));
    }
    m_pUi->verticalStackedWidget->repaint();
    refreshDialogsPosition();
}

void WidgetPageVideoSetting::updatePropertyPageHeight() {
    // As tall as the rows the camera shows (a hidden row takes no room), and at least the visible
    // area, so that "Reset to Default" sits at its bottom when the rows are few.
    QWidget* content = m_pUi->scrollAreaWidgetContents;
    QLayout* layout = content->layout();
    dialogparts::remeasure(content);
    const int rows = layout->sizeHint().height();
    const int visible = m_pUi->scrollAreaVideoProperty->viewport()->height();
    // Example: rows needing 500 with a 400-pixel viewport give 500, while rows needing 300 give
    // 400.
    content->resize(kContentWidth, qMax(rows, visible));
}

void WidgetPageVideoSetting::refreshDialogsPosition() {
    // A null bubble means a non-interactive page, where none of the overlays exist.
    if (!m_pHintBubble)
        return;
    // The overlays are children of the page: page coordinates.
    const QPoint origin(0, 0);
    m_pHintBubble->updateSize();
    const int previewHeight = m_pUi->stackedWidgetPreviewScreen->height();
    const int bubbleWidth = m_pHintBubble->width();
    // Example: page width 317 and bubble width 200 give x = 58; with preview height 178 and bubble
    // height 40, y = 128, so the bubble's bottom sits 10 pixels above the preview's bottom edge.
    m_pHintBubble->move(origin.x() + int((width() - bubbleWidth) * 0.5),
                        origin.y() - m_pHintBubble->height() + previewHeight - 10);
    // On the colour-adjustment sub-page the page spans the whole window.
    const bool bSubPage = m_pUi->stackedWidgetVideoProperty->currentIndex() == PAGE_IMAGE_ADJUSTMENT;
    const int left = bSubPage ? qMax(0, mapFrom(window(), QPoint(0, 0)).x()) : origin.x();
    // Both framing icons share a spot at the top, 40 pixels left of the page's right edge, shifted
    // by `left`.
    const QPoint iconPos(left + width() - 40, origin.y());
    m_pAutoFramingIcon->move(iconPos);
    m_pGestureOffIcon->move(iconPos);
    if (m_pMoveDescription && m_pMoveDescription->isVisible()) {
        m_pMoveDescription->resize(m_pUi->stackedWidgetPreviewScreen->size());
        m_pMoveDescription->move(left, origin.y());
    }
    refreshRealTimePreviewPosition();
}

void WidgetPageVideoSetting::refreshRealTimePreviewPosition() {
    if (!m_pRealTimePreview)
        return;
    const QPoint origin(0, 0); // a child of the page
    // Anchored so the map's bottom lines up with the preview's bottom: y = preview height minus
    // kMapHeight.
    m_pRealTimePreview->move(origin.x(),
                             origin.y() + m_pUi->stackedWidgetPreviewScreen->height() -
                                 DialogAutoFramingRealTimePreview::kMapHeight);
}

// The bubble is hidden first and then re-placed for the new text's size. It is shown only while
// the page is visible and not m_showing. Only the pointer is kept in m_hintKey, so retranslate can
// translate it again; callers pass string literals.
void WidgetPageVideoSetting::showHint(const char* key) {
    if (!m_pHintBubble)
        return;
    m_pHintBubble->hide();
    m_hintKey = key;
    m_pHintBubble->setText(tr(key));
    refreshDialogsPosition();
    if (isVisible() && !m_showing)
        m_pHintBubble->show();
}

// Hides the bubble only when its current hint is one of `keys`. qstrcmp compares by content, so
// equal keys stored at different addresses still match.
void WidgetPageVideoSetting::dropHint(std::initializer_list<const char*> keys) {
    if (!m_pHintBubble || !m_pHintBubble->isVisible() || !m_hintKey)
        return;
    for (const char* key : keys)
        if (qstrcmp(key, m_hintKey) == 0) {
            m_pHintBubble->hide();
            return;
        }
}

void WidgetPageVideoSetting::onPositionMove() { refreshDialogsPosition(); }

void WidgetPageVideoSetting::onLogicalDotsPerInchChanged(qreal dpi) {
    Q_UNUSED(dpi);
    if (m_pUi->widgetPreviewScreen->isVisible())
        m_pUi->widgetPreviewScreen->repaint();
    refreshDialogsPosition();
    // Switching the sub-page away and back forces a fresh layout at the new scale.
    QStackedWidget* stack = m_pUi->stackedWidgetVideoProperty;
    const QSignalBlocker blocker(stack);
    const int index = stack->currentIndex();
    // 1 - index flips between sub-pages 0 and 1 and back, for example 0, then 1, then 0. The
    // blocker keeps the stack's change signals silent meanwhile.
    stack->setCurrentIndex(1 - index);
    stack->setCurrentIndex(index);
}

// A screen geometry change is treated exactly like a DPI change.
void WidgetPageVideoSetting::OnGeometryChanged(QRect geometry) {
    Q_UNUSED(geometry);
    onLogicalDotsPerInchChanged(0);
}

bool WidgetPageVideoSetting::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool bZoomWidget = watched == m_pUi->zoomHorizontalWidget || watched == m_pUi->zoomAddPushButton ||
                             watched == m_pUi->zoomMinusPushButton || watched == m_pUi->zoomSlider;
    // A press on the disabled zoom controls explains why zoom is off: HDR if the camera reports
    // HDR, otherwise AI framing. With no controller, hdr stays false.
    if (type == QEvent::MouseButtonPress && bZoomWidget && !m_pUi->zoomHorizontalWidget->isEnabled()) {
        bool hdr = false;
        if (DeviceController* controller = controlController())
            controller->getHdrMode(hdr);
        showHint(hdr ? "LAB_TURN_OFF_HDR" : "LAB_TURN_OFF__AUTO_FRAMING");
    }
    // Leaving a zoom button stops both repeat timers, so zooming does not continue after the
    // pointer has left a held button.
    if (type == QEvent::Leave && (watched == m_pUi->zoomAddPushButton || watched == m_pUi->zoomMinusPushButton)) {
        m_zoomInTimer.stop();
        m_zoomOutTimer.stop();
    }
    const bool bPreview = watched == m_pUi->widgetPreviewScreen || watched == m_pUi->widgetPreviewScreenBackground;
    // The overlays are hidden only when the whole preview stack is hidden, not when only one of
    // the two preview widgets is; the bubble check also means the page is interactive.
    if (type == QEvent::Hide && bPreview && m_pHintBubble && !m_pUi->stackedWidgetPreviewScreen->isVisible()) {
        m_pHintBubble->hide();
        m_pAutoFramingIcon->hide();
        m_pGestureOffIcon->hide();
        m_pRealTimePreview->hide();
    }
    if (type == QEvent::MouseButtonPress && bPreview)
        hideMoveDescription();
    if (m_pRealTimePreview && m_pRealTimePreview->isVisible() &&
        (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show))
        refreshRealTimePreviewPosition();
    if (watched == m_pAutoFramingIcon) {
        // The icon follows the camera (running or paused) while it is shown.
        if (type == QEvent::Show)
            m_autoFramingIconTimer.start(kAutoFramingIconMs);
        else if (type == QEvent::Hide)
            m_autoFramingIconTimer.stop();
    }
    // Both info buttons are handled alike: hovering starts the delay timer whose timeout shows the
    // description, and leaving stops the timer and hides the description. A null description skips
    // the button.
    for (const auto& [button, timer, description] :
         {std::tuple<QObject*, QTimer*, QWidget*>{m_pUi->autoFramingInfoPushButton, &m_autoFramingTipTimer, m_pAutoFramingDes},
          std::tuple<QObject*, QTimer*, QWidget*>{m_pUi->exposureInfoPushButton, &m_exposureTipTimer, m_pExposureDes}}) {
        if (watched != button || !description)
            continue;
        if (type == QEvent::HoverEnter) {
            timer->start(kDescriptionDelayMs);
        } else if (type == QEvent::HoverLeave) {
            timer->stop();
            description->hide();
        }
    }
    // For the zoom and reset controls, the filter shows its own translated tooltip and returns
    // true, so the default tooltip is not shown. Every other event goes on unfiltered.
    if (type == QEvent::ToolTip) {
        const char* key = nullptr;
        if (watched == m_pUi->zoomSlider || watched == m_pUi->zoomAddPushButton || watched == m_pUi->zoomMinusPushButton)
            key = "LAB_ZOOM_SLIDER";
        else if (watched == m_pUi->zoomResetPushButton || watched == m_pUi->pushButtonResetExposureGain)
            key = "LAB_RESET";
        if (key) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tr(key), static_cast<QWidget*>(watched));
            return true;
        }
    }
    return NavigationPage::eventFilter(watched, event);
}

void WidgetPageVideoSetting::retranslate() {
    m_pUi->retranslateUi(this);
    // The combos keep their selection; only their texts change.
    const bool previous = m_refreshingControls;
    m_refreshingControls = true;
    const QList<QPair<QComboBox*, QStringList>> combos{
        {m_pUi->comboBoxExposure,
         {tr("LAB_AUTO_EXPOSURE"), tr("LAB_MANUAL_EXPOSURE"), tr("LAB_FACE_EXPOSURE"), tr("LAB_WDR")}},
        {m_pUi->comboBoxAudioNoiseReduction, {tr("LAB_ANR_MEDIUM"), tr("LAB_ANR_LOW"), tr("LAB_ANR_HIGH")}}};
    // Texts are matched to items by position, and the loop stops at the shorter of the combo and
    // the list, so a combo holding fewer items simply gets fewer texts.
    for (const auto& [combo, texts] : combos)
        for (int i = 0; i < combo->count() && i < texts.size(); ++i)
            combo->setItemText(i, texts.at(i));
    m_refreshingControls = previous;
    updateNoPreviewMessage();
    if (m_pHintBubble && m_hintKey)
        m_pHintBubble->setText(tr(m_hintKey));
    if (m_pHintBubble && m_pHintBubble->isVisible())
        m_pHintBubble->updateSize();
    // On the colour-adjustment sub-page, the header title is sent again so it appears in the new
    // language.
    if (isVisible() && m_pUi->stackedWidgetVideoProperty->currentIndex() == PAGE_IMAGE_ADJUSTMENT)
        emit titleStyleChange(CONTROLLER_TITLE_STYLE_SUB_PAGE, tr("LAB_COLOR_ADJUSTMENT"));
}
