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

// Anti-flicker values the combo offers, with their (untranslated) texts.
const char* const kAntiFlickerTexts[] = {"Auto", "50 Hz", "60 Hz"};

QString productNameOf(const DeviceInfo& record) {
    return QString(record.name).remove(QStringLiteral("Velmira "));
}

} // namespace

WidgetPageVideoSetting::WidgetPageVideoSetting(QWidget* parent, bool interactive)
    : NavigationPage(parent), m_pUi(new Ui::WidgetPageVideoSetting), m_interactive(interactive) {
    AutoLogger trace(QStringLiteral("WidgetPageVideoSetting::WidgetPageVideoSetting"));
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
    for (PropertyCellTypeA* cell : cells)
        connect(this, &WidgetPageVideoSetting::refreshPropertyUi, cell, &PropertyCellTypeA::onRefreshUi);

    if (m_interactive) {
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
        m_autoFramingPollTimer.start(kAutoFramingPollMs);
        // Gesture cards: the pop-up stack (DialogMessageControl) listens to
        // MessageManager::autoframingMessageAdd and shows one card, replacing an earlier one.
        connect(this, &WidgetPageVideoSetting::autoFramingGestureDetected, MessageManager::singleton(),
                &MessageManager::autoframingMessageAdd);
        connect(GraphManager::singleton(), &GraphManager::graphStateChange, this,
                &WidgetPageVideoSetting::onGraphStateChanged, Qt::QueuedConnection);
        connect(DeviceManager::singleton(), &DeviceManager::deviceChange, this,
                &WidgetPageVideoSetting::onDeviceChanged, Qt::QueuedConnection);
        connect(&m_previewCheckTimer, &QTimer::timeout, this, &WidgetPageVideoSetting::onCheckVideoPreviewState);
        connect(this, &WidgetPageVideoSetting::titleStyleChange, this, &WidgetPageVideoSetting::onTitleStyleChange,
                Qt::QueuedConnection);
        buildFilterList();
        for (QObject* watched : std::initializer_list<QObject*>{
                 m_pUi->zoomHorizontalWidget, m_pUi->zoomAddPushButton, m_pUi->zoomMinusPushButton,
                 m_pUi->zoomSlider, m_pUi->widgetPreviewScreen, m_pUi->widgetPreviewScreenBackground})
            watched->installEventFilter(this);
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
        for (QWidget* button : {m_pUi->autoFramingInfoPushButton, m_pUi->exposureInfoPushButton})
            button->setAttribute(Qt::WA_Hover);
        for (QObject* watched : std::initializer_list<QObject*>{m_pAutoFramingIcon, m_pUi->autoFramingInfoPushButton,
                                                                m_pUi->exposureInfoPushButton, m_pRealTimePreview})
            watched->installEventFilter(this);
        for (QScreen* screen : QGuiApplication::screens()) {
            connect(screen, &QScreen::logicalDotsPerInchChanged, this,
                    &WidgetPageVideoSetting::onLogicalDotsPerInchChanged);
            connect(screen, &QScreen::geometryChanged, this, &WidgetPageVideoSetting::OnGeometryChanged);
        }
    }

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

    m_refreshingControls = true;
    fillExposureCombo();
    fillNoiseReductionCombo();
    m_refreshingControls = false;
    m_pUi->verticalWidgetResetAndGain->hide();
    m_pUi->audioNoiseReductionComboboxHorizontalWidget->hide();
    m_pUi->horizontalWidgetBeanforming->hide();
    m_pUi->tabWidget->setCurrentIndex(0);
    m_pUi->stackedWidgetVideoProperty->setCurrentIndex(PAGE_PROPERTY_CONTROL);
    updatePropertyPageHeight();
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
    GraphManager* graph = GraphManager::instance();
    return graph ? graph->getControlDeviceId() : QString();
}

DeviceController* WidgetPageVideoSetting::controlController() const {
    const QString id = controlDeviceId();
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
// Bringing the controls and the camera into line

int WidgetPageVideoSetting::anrLevelToIndex(int level) {
    switch (level) {
    case 8:
        return 1;
    case 0:
        return 2;
    default: // 5, and any level the combo does not offer
        return 0;
    }
}

int WidgetPageVideoSetting::anrIndexToLevel(int index) {
    switch (index) {
    case 1:
        return 8;
    case 2:
        return 0;
    default:
        return 5;
    }
}

void WidgetPageVideoSetting::fillExposureCombo() {
    QComboBox* combo = m_pUi->comboBoxExposure;
    combo->clear();
    combo->addItem(tr("LAB_AUTO_EXPOSURE"));
    combo->addItem(tr("LAB_MANUAL_EXPOSURE"));
    combo->addItem(tr("LAB_FACE_EXPOSURE"));
    combo->addItem(tr("LAB_WDR"));
}

void WidgetPageVideoSetting::fillNoiseReductionCombo() {
    QComboBox* combo = m_pUi->comboBoxAudioNoiseReduction;
    combo->clear();
    combo->addItem(tr("LAB_ANR_MEDIUM"));
    combo->addItem(tr("LAB_ANR_LOW"));
    combo->addItem(tr("LAB_ANR_HIGH"));
}

void WidgetPageVideoSetting::refreshVideoControlPage(QString deviceId) {
    AutoLogger trace(QStringLiteral("WidgetPageVideoSetting::refreshVideoControlPage"));
    LOG(INFO) << "deviceId = " << deviceId;
    GraphManager* graph = GraphManager::singleton();
    m_refreshingControls = true;
    const QString previousId = graph->getControlDeviceId();
    if (!deviceId.isEmpty())
        graph->setControlDeviceId(deviceId);
    // The cells refresh on the camera being brought into line, so the id is switched first: a
    // returning camera gets its stored image values as well as the page's own controls.
    emit refreshPropertyUi();

    DeviceController* controller = controlController();
    if (!controller) {
        graph->setControlDeviceId(previousId);
        m_refreshingControls = false;
        return;
    }

    // Only what this camera has is offered: a switch the camera would refuse is no choice.
    using Feature = DeviceController::Feature;
    const bool hasFraming = controller->hasFeature(Feature::AutoFraming);
    const bool hasHdr = controller->hasFeature(Feature::Hdr);
    const bool hasFace = controller->hasFeature(Feature::FaceExposure);
    const bool hasAnr = controller->hasFeature(Feature::NoiseReduction);
    m_cameraHasFraming = hasFraming;
    m_pUi->autoFramingWidget->setVisible(hasFraming);
    if (!hasFraming)
        setAutoFramingCheckBoxChecked(false); // as a refresh: nothing is written

    QString firmware;
    const bool hasBeamforming = controller->hasFeature(Feature::Beamforming) &&
                                controller->getFwVersion(firmware, false) &&
                                VelmiraServerController::versionCompare(firmware, QString::fromLatin1(kBeamformingFirmware)) >= 0;
    m_pUi->horizontalWidgetBeanforming->setVisible(hasBeamforming);

    bool beamforming = false;
    if (hasBeamforming)
        controller->getBeamforming(beamforming);
    setBeamformingCheckBoxChecked(beamforming);
    bool anr = false;
    if (hasAnr)
        controller->getAnrMode(anr);
    setAudioNoiseReductionCheckBoxChecked(anr);
    m_pUi->audioNoiseReductionWidget->setVisible(hasAnr);
    m_pUi->audioNoiseReductionComboboxHorizontalWidget->setVisible(hasAnr && anr);

    bool antiFlicker = false;
    controller->isSupported(DEVICE_SETTING_POWER_LINE_FREQ, antiFlicker);
    KytDeviceControlRange flickerRange;
    if (antiFlicker)
        antiFlicker = controller->getRange(DEVICE_SETTING_POWER_LINE_FREQ, flickerRange);
    m_pUi->horizontalWidgetAntiFlicker->setVisible(antiFlicker);
    updatePropertyPageHeight();
    if (antiFlicker) {
        QComboBox* combo = m_pUi->comboBoxAntiFlicker;
        combo->clear();
        for (int v = flickerRange.mMin; v <= flickerRange.mMax; ++v)
            if (v >= 0 && v <= 2)
                combo->addItem(QString::fromLatin1(kAntiFlickerTexts[v]));
        m_antiFlickerMin = flickerRange.mMin;
        int value = 0;
        if (controller->getValue(DEVICE_SETTING_POWER_LINE_FREQ, value))
            setComboBoxAntiFlickerIndex(value - flickerRange.mMin);
    }

    fillExposureCombo();
    offerExposureChoice(2, hasFace);
    offerExposureChoice(3, hasHdr);
    bool hdr = false;
    bool face = false;
    ControlFlag exposureMode = CONTROL_FLAG_AUTO;
    if (hasHdr)
        controller->getHdrMode(hdr);
    if (hasFace)
        controller->getFaceExposureMode(face);
    controller->getControlMode(DEVICE_SETTING_EXPOSURE, exposureMode);
    setComboBoxExposureIndex(hdr ? 3 : face ? 2 : exposureMode == CONTROL_FLAG_AUTO ? 0 : 1);

    fillNoiseReductionCombo();
    int level = 5;
    if (hasAnr)
        controller->getAnrLevel(level);
    setAudioNoiseReductionLevel(level);

    // From here on a widget whose value changes writes it to the camera: every stored value that
    // differs from what the camera reported above reaches it through the ordinary handler.
    m_refreshingControls = false;

    if (DeviceSettingManager* settings = controlSettings()) {
        const VIDEO_FILTER_TYPE filter = controller->getWebCamParameterFilterType();
        const bool storedHdr = hasHdr && settings->getHdrMode() == 1;
        if (!hasFraming) {
            showStandardZoom(controller, settings);
        } else {
            m_zoomMinimum = kFramingZoomMinimum;
            m_zoomMaximum = kFramingZoomMaximum;
            m_zoomDefault = kFramingZoomMinimum;
            m_pUi->zoomHorizontalWidget->show();
        }
        if (hasFraming && !m_autoFramingOn) {
            const int zoom = qBound(m_zoomMinimum, settings->getZoomValue(), m_zoomMaximum);
            m_pUi->zoomSlider->setMaximum(m_zoomMaximum);
            m_pUi->zoomSlider->setMinimum(m_zoomMinimum);
            m_pUi->zoomSlider->setValue(zoom);
            m_pUi->labelZoomSize->setText(QString::number(zoom));
            updateZoomSize(zoom);
            if (storedHdr)
                m_pUi->zoomSlider->setValue(100);
        }

        if (hasFraming) {
            // The poller's status block may be up to 500 ms old (a reset has just started framing).
            controller->updateHx402DStatus();
            bool running = false;
            controller->getAutoFramingStatus(running);
            setAutoFramingCheckBoxChecked(running && !storedHdr);
        }

        if (hasAnr)
            setAudioNoiseReductionCheckBoxChecked(settings->getAnrMode() != 0);

        if (antiFlicker) {
            const int count = m_pUi->comboBoxAntiFlicker->count();
            const int stored = settings->getWebCamParameterValue(filter, DEVICE_SETTING_POWER_LINE_FREQ);
            // With nothing stored the camera's own value stays (it knows its mains best); a stored
            // value the combo does not offer (a damaged file, another model's range) is not forced
            // on the camera either.
            if (stored != -1 && stored - flickerRange.mMin >= 0 && stored - flickerRange.mMin < count)
                setComboBoxAntiFlickerIndex(stored - flickerRange.mMin);
        }

        int exposureIndex = 0;
        if (storedHdr)
            exposureIndex = 3;
        else if (hasFace && settings->getFaceExposureMode() == 1)
            exposureIndex = 2;
        else
            exposureIndex = settings->getWebCamParameterAuto(filter, DEVICE_SETTING_EXPOSURE) == 0 ? 1 : 0;
        setComboBoxExposureIndex(exposureIndex);

        if (hasAnr)
            setAudioNoiseReductionLevel(settings->getAudioNoiseReductionLevel());
        if (m_interactive) {
            // The tile of the camera's filter, without re-running the filter selection.
            const QSignalBlocker blocker(m_pUi->listWidgetFilters);
            m_silentUpdate = true;
            if (QListWidgetItem* item = m_pUi->listWidgetFilters->item(int(filter))) {
                m_pUi->listWidgetFilters->setCurrentItem(item);
                if (auto* tile = qobject_cast<QAbstractButton*>(m_pUi->listWidgetFilters->itemWidget(item)))
                    tile->setChecked(true);
            }
            m_silentUpdate = false;
        }

        // The flips are written only where the camera differs from the stored choice.
        bool flip = false;
        if (controller->getHorizontalFlipMode(flip) && flip != (settings->getHorizontalFlipMode() == 1))
            controller->setHorizontalFlipMode(settings->getHorizontalFlipMode() == 1);
        if (controller->getVerticalFlipMode(flip) && flip != (settings->getVerticalFlipMode() == 1))
            controller->setVerticalFlipMode(settings->getVerticalFlipMode() == 1);
    }
    showFlipState(controller);

    refreshVideoControlStatus();
    if (m_pRealTimePreview)
        m_pRealTimePreview->initUi();
    graph->setControlDeviceId(previousId);
    followControlDevice();
}

void WidgetPageVideoSetting::refreshDeviceProperty(QString deviceId) {
    AutoLogger trace(QStringLiteral("WidgetPageVideoSetting::refreshDeviceProperty"));
    LOG(INFO) << "deviceId = " << deviceId;
    GraphManager* graph = GraphManager::singleton();
    const QString previousId = graph->getControlDeviceId();
    graph->setControlDeviceId(deviceId);
    if (DeviceController* controller = controlController()) {
        KytResolution resolution;
        controller->getVideoResolution(resolution);
        KytRect whole{0, 0, resolution.mWidth, resolution.mHeight};
        noteFramingWrite();
        controller->setAutoFramingPosition(whole, -1, -1.0f, -1.0f);
        controller->setAutoFramingMode(true);
        // The reset itself is no gesture: the status poll must not announce it.
        if (controller->setAutoFramingStatus(true))
            DeviceManager::singleton()->noteAutoFramingStatus(deviceId, true);
        controller->setWebCamParameterFilterType(VIDEO_FILTER_ORIGINAL);
        controller->setFaceExposureMode(false);
        controller->setHdrMode(false);
        controller->setAnrMode(true);
        controller->setAnrLevel(5);
        controller->setControlMode(DEVICE_SETTING_EXPOSURE, CONTROL_FLAG_AUTO);
        controller->setControlMode(DEVICE_SETTING_AE_PRIORITY, CONTROL_FLAG_AUTO);
        KytDeviceControlRange range;
        if (controller->getRange(DEVICE_SETTING_EXPOSURE, range))
            controller->setValue(DEVICE_SETTING_EXPOSURE, range.mDflt);
        if (controller->getRange(DEVICE_SETTING_POWER_LINE_FREQ, range))
            controller->setValue(DEVICE_SETTING_POWER_LINE_FREQ, range.mDflt);
        controller->setHorizontalFlipMode(false);
        controller->setVerticalFlipMode(false);
        controller->setBeamforming(false);
    }
    emit refreshPropertyUi();
    // A factory reset of another camera (device-management page) does not take the video page's
    // camera away from it.
    graph->setControlDeviceId(previousId);
}

// ---------------------------------------------------------------------------------------------
// Silent setters

void WidgetPageVideoSetting::setAutoFramingCheckBoxChecked(bool checked) {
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
// Zoom

KytRect WidgetPageVideoSetting::zoomRect(int width, int height, int zoom, float cx, float cy) {
    KytRect rect;
    if (width <= 0 || height <= 0 || zoom <= 0)
        return rect;
    rect.width = int(double(width) / zoom * 100);
    rect.height = int(double(height) / zoom * 100);
    rect.x = qMax(0, int(cx * width - rect.width * 0.5));
    rect.y = qMax(0, int(cy * height - rect.height * 0.5));
    if (rect.x + rect.width > width)
        rect.x = width - rect.width;
    if (rect.y + rect.height > height)
        rect.y = height - rect.height;
    return rect;
}

void WidgetPageVideoSetting::updateZoomSize(int zoom) {
    DeviceController* controller = controlController();
    DeviceSettingManager* settings = controlSettings();
    if (!controller || !settings)
        return;
    if (m_zoomFollowsAutoFraming) {
        settings->setZoomValue(zoom);
        return;
    }
    if (!controller->hasFeature(DeviceController::Feature::AutoFraming)) {
        // A camera without AI framing zooms through its standard zoom control.
        bool supported = false;
        if (controller->isSupported(DEVICE_SETTING_ZOOM, supported) && supported &&
            controller->setValue(DEVICE_SETTING_ZOOM, zoom))
            settings->setZoomValue(zoom);
        return;
    }
    KytResolution resolution;
    controller->getVideoResolution(resolution);
    const int width = resolution.mWidth;
    const int height = resolution.mHeight;
    KytRect rect = zoomRect(width, height, zoom, settings->getHorizontalMoveValue(), settings->getVerticalMoveValue());
    if (rect.width <= 0 || rect.height <= 0)
        return;
    KytRect current;
    controller->getAutoFramingPosition(current);
    const int dx = width / 100;
    const int dy = height / 100;
    const bool bSame = std::abs(current.x - rect.x) <= dx && std::abs(current.width - rect.width) <= dx &&
                       std::abs(current.y - rect.y) <= dy && std::abs(current.height - rect.height) <= dy;
    if (settings->getZoomValue() == zoom && bSame) {
        emit m_pUi->widgetPreviewScreen->zoomCurrentPreview(current);
        return;
    }
    const float cx = float((rect.width * 0.5 + rect.x) / width);
    const float cy = float((rect.height * 0.5 + rect.y) / height);
    noteFramingWrite();
    controller->setAutoFramingPosition(rect, zoom, cx, cy);
    emit m_pUi->widgetPreviewScreen->zoomCurrentPreview(rect);
}

void WidgetPageVideoSetting::on_zoomSlider_valueChanged(int value) {
    m_pUi->labelZoomSize->setText(QString::number(value));
    if (m_refreshingControls)
        return;
    DeviceSettingManager* settings = controlSettings();
    if (settings && settings->getHdrMode() == 1 && value != 100) {
        // With HDR on the view is never zoomed.
        m_pUi->zoomSlider->setValue(100);
        return;
    }
    updateZoomSize(value);
}

void WidgetPageVideoSetting::on_zoomSlider_sliderReleased() {
    sendEvent(QStringLiteral("Zoom"), QStringLiteral("Change"), m_pUi->zoomSlider->value());
}

void WidgetPageVideoSetting::stepZoom(int delta) {
    const int value = qBound(m_zoomMinimum, m_pUi->zoomSlider->value() + delta, m_zoomMaximum);
    m_pUi->zoomSlider->setValue(value);
}

void WidgetPageVideoSetting::zoomRepeatTick(QTimer& timer, int& repeats, int delta) {
    if (m_refreshingControls)
        return;
    stepZoom(delta);
    ++repeats;
    if (repeats == kZoomRepeatFasterAt)
        timer.setInterval(kZoomRepeatFasterMs);
    else if (repeats == kZoomRepeatFastestAt)
        timer.setInterval(kZoomRepeatFastestMs);
}

void WidgetPageVideoSetting::on_zoomMinusPushButton_clicked() {
    if (!m_refreshingControls)
        stepZoom(-1);
}

void WidgetPageVideoSetting::on_zoomMinusPushButton_pressed() {
    m_zoomOutRepeats = 0;
    m_zoomOutTimer.start(kZoomRepeatFirstMs);
}

void WidgetPageVideoSetting::on_zoomMinusPushButton_released() {
    m_zoomOutTimer.stop();
    m_zoomOutRepeats = 0;
    sendEvent(QStringLiteral("Zoom"), QStringLiteral("Change"), m_pUi->zoomSlider->value());
}

void WidgetPageVideoSetting::on_zoomAddPushButton_clicked() {
    if (!m_refreshingControls)
        stepZoom(+1);
}

void WidgetPageVideoSetting::on_zoomAddPushButton_pressed() {
    m_zoomInRepeats = 0;
    m_zoomInTimer.start(kZoomRepeatFirstMs);
}

void WidgetPageVideoSetting::on_zoomAddPushButton_released() {
    m_zoomInTimer.stop();
    m_zoomInRepeats = 0;
    sendEvent(QStringLiteral("Zoom"), QStringLiteral("Change"), m_pUi->zoomSlider->value());
}

void WidgetPageVideoSetting::onZoomAdd() { zoomRepeatTick(m_zoomInTimer, m_zoomInRepeats, +1); }

void WidgetPageVideoSetting::onZoomMinus() { zoomRepeatTick(m_zoomOutTimer, m_zoomOutRepeats, -1); }

void WidgetPageVideoSetting::on_zoomResetPushButton_clicked() { m_pUi->zoomSlider->setValue(m_zoomDefault); }

void WidgetPageVideoSetting::showStandardZoom(DeviceController* controller, DeviceSettingManager* settings) {
    bool supported = false;
    KytDeviceControlRange range;
    const bool hasZoom = controller->isSupported(DEVICE_SETTING_ZOOM, supported) && supported &&
                         controller->getRange(DEVICE_SETTING_ZOOM, range) && range.mMax > range.mMin;
    m_pUi->zoomHorizontalWidget->setVisible(hasZoom);
    // No crop of another camera's framing stays on the preview.
    emit m_pUi->widgetPreviewScreen->zoomCurrentPreview(KytRect{});
    if (!hasZoom)
        return;
    m_zoomMinimum = range.mMin;
    m_zoomMaximum = range.mMax;
    m_zoomDefault = qBound(range.mMin, range.mDflt, range.mMax);
    int current = m_zoomDefault;
    controller->getValue(DEVICE_SETTING_ZOOM, current);
    {
        // The camera's own value first, as a refresh.
        const bool previous = m_refreshingControls;
        m_refreshingControls = true;
        m_pUi->zoomSlider->setRange(m_zoomMinimum, m_zoomMaximum);
        m_pUi->zoomSlider->setValue(qBound(m_zoomMinimum, current, m_zoomMaximum));
        m_pUi->labelZoomSize->setText(QString::number(m_pUi->zoomSlider->value()));
        m_refreshingControls = previous;
    }
    // Then the stored one, through the handler: written only where the camera differs. A stored
    // value outside this camera's range is not forced on it.
    const int stored = settings->getZoomValue();
    if (stored >= m_zoomMinimum && stored <= m_zoomMaximum)
        m_pUi->zoomSlider->setValue(stored);
}

void WidgetPageVideoSetting::offerExposureChoice(int index, bool offered) {
    QComboBox* combo = m_pUi->comboBoxExposure;
    if (auto* model = qobject_cast<QStandardItemModel*>(combo->model()))
        if (QStandardItem* item = model->item(index))
            item->setEnabled(offered);
    if (auto* view = qobject_cast<QListView*>(combo->view()))
        view->setRowHidden(index, !offered);
}

// ---------------------------------------------------------------------------------------------
// AI framing, exposure and the other controls

void WidgetPageVideoSetting::refreshVideoControlStatus() {
    const bool bEnabled = m_pUi->comboBoxExposure->currentIndex() != 3 && !m_pUi->autoFramingCheckBox->isChecked();
    m_pUi->zoomHorizontalWidget->setEnabled(bEnabled);
    if (!bEnabled && m_pUi->autoFramingCheckBox->isChecked())
        showAutoFramingIcon();
}

void WidgetPageVideoSetting::showAutoFramingIcon() {
    if (!m_pAutoFramingIcon || !isShownToUser())
        return;
    refreshDialogsPosition();
    if (m_pAutoFramingIcon->isHidden()) {
        m_pAutoFramingIcon->setStyleSheet(DialogAutoFramingIcon::kRunningStyle);
        m_pAutoFramingIcon->show();
    }
}

void WidgetPageVideoSetting::on_autoFramingCheckBox_toggled(bool checked) {
    AutoLogger trace(QStringLiteral("WidgetPageVideoSetting::on_autoFramingCheckBox_toggled"));
    LOG(INFO) << "checked = " << checked;
    if (checked)
        showAutoFramingIcon();
    else if (m_pAutoFramingIcon)
        m_pAutoFramingIcon->hide();
    m_autoFramingOn = checked;
    DeviceController* controller = controlController();
    if (m_refreshingControls || !controller)
        return;
    // The switch runs or pauses AI framing; it never turns the feature itself off.
    bool mode = true;
    if (controller->getAutoFramingMode(mode) && !mode)
        controller->setAutoFramingMode(true);
    if (!checked) {
        // Record the zoom and centre where AI framing leaves the picture.
        KytResolution resolution;
        controller->getVideoResolution(resolution);
        controller->updateHx402DStatus();
        KytRect last;
        if (controller->getAutoFramingLastPausedPosition(last) && last.width > 0 && last.height > 0 &&
            resolution.mWidth > 0 && resolution.mHeight > 0) {
            const float cx = float((last.width * 0.5 + last.x) / resolution.mWidth);
            const float cy = float((last.height * 0.5 + last.y) / resolution.mHeight);
            noteFramingWrite();
            controller->setAutoFramingPosition(last, m_pUi->zoomSlider->value(), cx, cy);
        }
    }
    if (checked && m_pUi->comboBoxExposure->currentIndex() == 3)
        setComboBoxExposureIndex(0);
    bool running = false;
    controller->updateHx402DStatus();
    // A camera that cannot tell (no AI framing, or leaving) is shown without it.
    const bool bKnown = controller->getAutoFramingStatus(running);
    bool bWritten = false;
    if (bKnown && running != checked) {
        noteFramingWrite();
        bWritten = controller->setAutoFramingStatus(checked);
        // The user's own switch is no gesture: the status poll must not announce it.
        if (bWritten)
            DeviceManager::singleton()->noteAutoFramingStatus(controlDeviceId(), checked);
    }
    const bool bRefused = !bKnown || (running != checked && !bWritten);
    if (bRefused) {
        // The camera kept its state: show it.
        m_refreshingControls = true;
        m_pUi->autoFramingCheckBox->setChecked(running);
        m_autoFramingOn = running;
        m_refreshingControls = false;
    }
    refreshVideoControlStatus();
    const bool bOn = bRefused ? running : checked;
    if (!bOn)
        dropHint({"LAB_TURN_ON_AUTO_FRAMING", "LAB_TURN_OFF__AUTO_FRAMING"});
    // Only what the camera took is announced: the user's own switch explains itself and is counted;
    // a refresh stays quiet, and so does a switch that snapped back.
    if (m_silentUpdate || bRefused)
        return;
    if (checked)
        showHint("LAB_TURN_ON_AUTO_FRAMING");
    sendEvent(QStringLiteral("Auto_Framing_Status_Change"), checked ? QStringLiteral("Run") : QStringLiteral("Pause"));
}

void WidgetPageVideoSetting::followControlDevice() {
    if (!m_interactive)
        return;
    DeviceController* controller = controlController();
    if (controller == m_pFollowedController)
        return;
    disconnect(m_controlChangeConnection);
    m_pFollowedController = controller;
    if (controller)
        m_controlChangeConnection = connect(controller, &DeviceController::controlChanged, this,
                                            &WidgetPageVideoSetting::onCameraControlChanged);
}

void WidgetPageVideoSetting::onCameraControlChanged(KytDeviceSetting setting) {
    DeviceController* controller = controlController();
    if (!controller || sender() != controller)
        return;
    AutoLogger trace(QStringLiteral("WidgetPageVideoSetting::onCameraControlChanged"));
    LOG(INFO) << "setting = " << int(setting);
    emit cameraControlChanged(setting);
    const bool previous = m_refreshingControls;
    m_refreshingControls = true;
    if (setting == DEVICE_SETTING_EXPOSURE) {
        showCameraExposure(controller);
    } else if (setting == DEVICE_SETTING_POWER_LINE_FREQ) {
        KytDeviceControlRange range;
        int value = 0;
        if (controller->getRange(setting, range) && controller->getValue(setting, value))
            setComboBoxAntiFlickerIndex(value - range.mMin);
    } else if (setting == DEVICE_SETTING_ZOOM && !controller->hasFeature(DeviceController::Feature::AutoFraming) &&
               !m_zoomFollowsAutoFraming) {
        int value = 0;
        if (controller->getValue(setting, value))
            m_pUi->zoomSlider->setValue(qBound(m_zoomMinimum, value, m_zoomMaximum));
    }
    m_refreshingControls = previous;
}

void WidgetPageVideoSetting::onQueryAutoFramingStatus() {
    // A pass still waiting on a slow camera is not doubled; the next tick asks again.
    if (m_pFramingPoller)
        m_pFramingPoller->request(m_framingEpoch);
}

void WidgetPageVideoSetting::onAutoFramingSampled(quint64 tag, AutoFramingSamples samples) {
    // Read before the page changed the framing itself: the camera may not have been told yet.
    if (tag != m_framingEpoch)
        return;
    DeviceManager* devices = DeviceManager::singleton();
    const QString controlId = controlDeviceId();
    for (const AutoFramingSample& sample : std::as_const(samples)) {
        DeviceController* controller = devices->getDeviceController(sample.id);
        if (!controller)
            continue; // left meanwhile
        const int width = sample.resolution.mWidth;
        const int height = sample.resolution.mHeight;
        const KytRect& rect = sample.rect;
        // The page's switch, zoom and crop map belong to the controlled camera; another camera's
        // framing (streamed by another program) only updates its own record and store.
        if (sample.id == controlId) {
            if (rect.width > 0) {
                m_zoomFollowsAutoFraming = true;
                const int zoom = int(100.0f / float(rect.width) * float(width));
                if (QString::number(zoom) != m_pUi->labelZoomSize->text())
                    m_pUi->zoomSlider->setValue(zoom); // only recorded, never written to the camera
                m_zoomFollowsAutoFraming = false;
            }
            emit m_pUi->widgetPreviewScreen->zoomCurrentPreview(rect);
        }
        if (width > 0 && height > 0) {
            DeviceSettingManager* settings = devices->getDeviceSetting(sample.id);
            settings->setHorizontalMoveValue(float((rect.width * 0.5 + rect.x) / width));
            settings->setVerticalMoveValue(float((rect.height * 0.5 + rect.y) / height));
        }
        // Not silent: the handler writes the status back and sends its event.
        if (sample.id == controlId && m_pUi->autoFramingCheckBox->isChecked() != sample.running)
            m_pUi->autoFramingCheckBox->setChecked(sample.running);

        const DeviceManager::FramingStatusNote note = devices->noteAutoFramingStatus(sample.id, sample.running);
        if (note != DeviceManager::FramingStatusNote::Changed)
            continue; // the first report after the camera arrived, or nothing new
        LOG(INFO) << "AI framing status changed by the camera, id = " << sample.id << ", running = " << sample.running;
        if (!isShownToUser()) {
            LOG(INFO) << "gesture announced, running = " << sample.running;
            emit autoFramingGestureDetected(sample.running);
        }
        sendEventFor(sample.id, QStringLiteral("Auto_Framing_Status_Change"),
                     sample.running ? QStringLiteral("Run") : QStringLiteral("Pause"));
    }
}

void WidgetPageVideoSetting::onRefreshAutoFramingStatus() {
    DeviceController* controller = controlController();
    if (!controller || !m_pAutoFramingIcon)
        return;
    // The status block only: this runs every 300 ms on the GUI thread.
    KytHX402Status status;
    if (!controller->getHx402Status(status))
        return;
    const bool running = status.mAutoFramingStatus != 0;
    // In view no gesture card is due, so the poll need not report this change again.
    if (isShownToUser())
        DeviceManager::singleton()->noteAutoFramingStatus(controlDeviceId(), running);
    const QString& style = running ? DialogAutoFramingIcon::kRunningStyle : DialogAutoFramingIcon::kPausedStyle;
    if (m_pAutoFramingIcon->styleSheet() != style)
        m_pAutoFramingIcon->setStyleSheet(style);
}

void WidgetPageVideoSetting::placeDescription(QWidget* description, QWidget* label, bool keepOnScreen) {
    description->adjustSize();
    const int x = label->mapToGlobal(QPoint(0, 0)).x() + 20;
    int y = QCursor::pos().y() + 10;
    if (keepOnScreen) {
        QScreen* screen = window()->screen();
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect();
        if (available.isValid() && y + description->height() > available.y() + available.height())
            y = available.y() + available.height() - description->height();
    }
    description->move(x, y);
    description->show();
}

void WidgetPageVideoSetting::onShowAutoFramingTooltip() {
    if (m_pAutoFramingDes && m_pAutoFramingDes->isHidden() && isVisible())
        placeDescription(m_pAutoFramingDes, m_pUi->autoFramingLabel, true);
}

void WidgetPageVideoSetting::onShowExposureTooltip() {
    // Kept inside the screen like the AI-framing one: it is the taller of the two.
    if (m_pExposureDes && m_pExposureDes->isHidden() && isVisible())
        placeDescription(m_pExposureDes, m_pUi->exposureLabel, true);
}

void WidgetPageVideoSetting::showCameraExposure(DeviceController* controller) {
    bool hdr = false;
    bool face = false;
    ControlFlag mode = CONTROL_FLAG_AUTO;
    controller->getHdrMode(hdr);
    controller->getFaceExposureMode(face);
    controller->getControlMode(DEVICE_SETTING_EXPOSURE, mode);
    const bool previous = m_refreshingControls;
    m_refreshingControls = true;
    m_pUi->comboBoxExposure->setCurrentIndex(hdr ? 3 : face ? 2 : mode == CONTROL_FLAG_AUTO ? 0 : 1);
    m_refreshingControls = previous;
}

void WidgetPageVideoSetting::on_comboBoxExposure_currentIndexChanged(int index) {
    AutoLogger trace(QStringLiteral("WidgetPageVideoSetting::on_comboBoxExposure_currentIndexChanged"));
    LOG(INFO) << "index = " << index;
    const bool bManual = index == 1;
    m_pUi->verticalWidgetResetAndGain->setVisible(bManual);
    m_pUi->widgetExposure->setVisible(bManual);
    m_pUi->widgetGain->setVisible(bManual);
    m_pUi->labelSpace->setVisible(bManual);

    DeviceController* controller = controlController();
    if (!m_refreshingControls && controller && index >= 0) {
        bool hdr = false;
        bool face = false;
        controller->getHdrMode(hdr);
        controller->getFaceExposureMode(face);
        bool ok = true;
        switch (index) {
        case 0:
        case 1:
            if (hdr)
                ok = controller->setHdrMode(false) && ok;
            if (face)
                ok = controller->setFaceExposureMode(false) && ok;
            ok = controller->setControlMode(DEVICE_SETTING_EXPOSURE, bManual ? CONTROL_FLAG_MANUAL : CONTROL_FLAG_AUTO) && ok;
            if (bManual && ok) {
                // The first manual use starts from the range defaults.
                DeviceSettingManager* settings = controlSettings();
                const VIDEO_FILTER_TYPE filter = controller->getWebCamParameterFilterType();
                for (auto [setting, cell] : {std::pair{DEVICE_SETTING_EXPOSURE, m_pUi->widgetExposure},
                                             std::pair{DEVICE_SETTING_GAIN, m_pUi->widgetGain}}) {
                    KytDeviceControlRange range;
                    if (settings && settings->getWebCamParameterValue(filter, setting) == -1 &&
                        controller->getRange(setting, range))
                        settings->setWebCamParameterValue(filter, setting, range.mDflt);
                    cell->refreshUi();
                }
            }
            break;
        case 2:
            if (hdr)
                ok = controller->setHdrMode(false) && ok;
            ok = controller->setControlMode(DEVICE_SETTING_EXPOSURE, CONTROL_FLAG_AUTO) && ok;
            ok = controller->setFaceExposureMode(true) && ok;
            break;
        case 3:
            if (face)
                ok = controller->setFaceExposureMode(false) && ok;
            ok = controller->setHdrMode(true) && ok;
            if (ok) {
                m_pUi->autoFramingCheckBox->setChecked(false);
                showHint("LAB_TURN_ON_HDR_WARNING");
            }
            break;
        default:
            break;
        }
        if (!ok) {
            // The camera refused (a model without the mode, a camera that left): the combo shows
            // what the camera holds, and nothing the camera did not take was stored.
            showCameraExposure(controller);
        } else if (DeviceSettingManager* settings = controlSettings()) {
            m_pUi->zoomSlider->setValue(index == 3 ? 100 : qBound(m_zoomMinimum, settings->getZoomValue(), m_zoomMaximum));
        }
        if (!m_silentUpdate && ok) {
            static const char* const kTexts[] = {"Auto", "Manual", "Face Exposure", "HDR"};
            sendEvent(QStringLiteral("Exposure"), QString::fromLatin1(kTexts[qBound(0, index, 3)]));
        }
    }
    refreshVideoControlStatus();
    if (m_pUi->comboBoxExposure->currentIndex() != 3)
        dropHint({"LAB_TURN_ON_HDR_WARNING", "LAB_TURN_OFF_HDR"});
    updatePropertyPageHeight();
}

void WidgetPageVideoSetting::on_comboBoxAntiFlicker_currentIndexChanged(int index) {
    DeviceController* controller = controlController();
    if (m_refreshingControls || !controller || index < 0)
        return;
    AutoLogger trace(QStringLiteral("WidgetPageVideoSetting::on_comboBoxAntiFlicker_currentIndexChanged"));
    KytDeviceControlRange range;
    if (!controller->getRange(DEVICE_SETTING_POWER_LINE_FREQ, range))
        return;
    const int value = index + range.mMin;
    if (!controller->setValue(DEVICE_SETTING_POWER_LINE_FREQ, value)) {
        // Refused: show what the camera holds, or, when it cannot even say (it is leaving), the
        // last value it accepted.
        int held = -1;
        if (!controller->getValue(DEVICE_SETTING_POWER_LINE_FREQ, held))
            if (DeviceSettingManager* settings = controlSettings())
                held = settings->getWebCamParameterValue(controller->getWebCamParameterFilterType(),
                                                         DEVICE_SETTING_POWER_LINE_FREQ);
        if (held != -1) {
            m_refreshingControls = true;
            setComboBoxAntiFlickerIndex(held - range.mMin);
            m_refreshingControls = false;
        }
        return;
    }
    if (!m_silentUpdate)
        sendEvent(QStringLiteral("AntiFlicker"), value == 1   ? QStringLiteral("50 Hz")
                                                 : value == 2 ? QStringLiteral("60 Hz")
                                                              : QStringLiteral("Auto"));
}

void WidgetPageVideoSetting::on_audioNoiseReductionCheckBox_toggled(bool checked) {
    m_pUi->audioNoiseReductionComboboxHorizontalWidget->setVisible(checked);
    updatePropertyPageHeight();
    DeviceController* controller = controlController();
    if (m_refreshingControls || !controller)
        return;
    if (!controller->setAnrMode(checked)) {
        bool held = !checked;
        controller->getAnrMode(held);
        m_refreshingControls = true;
        m_pUi->audioNoiseReductionCheckBox->setChecked(held);
        m_refreshingControls = false;
        return;
    }
    if (!m_silentUpdate)
        sendEvent(QStringLiteral("Auto_Noise_Reduction_Switch"), checked ? QStringLiteral("On") : QStringLiteral("Off"));
}

void WidgetPageVideoSetting::on_comboBoxAudioNoiseReduction_currentIndexChanged(int index) {
    DeviceController* controller = controlController();
    if (m_refreshingControls || !controller || index < 0)
        return;
    if (!controller->setAnrLevel(anrIndexToLevel(index))) {
        int held = 0;
        if (!controller->getAnrLevel(held))
            if (DeviceSettingManager* settings = controlSettings())
                held = settings->getAudioNoiseReductionLevel();
        m_refreshingControls = true;
        m_pUi->comboBoxAudioNoiseReduction->setCurrentIndex(anrLevelToIndex(held));
        m_refreshingControls = false;
        return;
    }
    if (!m_silentUpdate)
        sendEvent(QStringLiteral("Audio_Noise_Reduction_Level"), QStringLiteral("Change"), index);
}

void WidgetPageVideoSetting::on_checkBoxBeanforming_toggled(bool checked) {
    DeviceController* controller = controlController();
    if (m_refreshingControls || !controller)
        return;
    if (!controller->setBeamforming(checked)) {
        bool held = !checked;
        controller->getBeamforming(held);
        m_refreshingControls = true;
        m_pUi->checkBoxBeanforming->setChecked(held);
        m_refreshingControls = false;
        return;
    }
    if (!m_silentUpdate)
        sendEvent(QStringLiteral("Beamforming_Switch"), checked ? QStringLiteral("On") : QStringLiteral("Off"));
}

void WidgetPageVideoSetting::on_pushButtonHorizontalFlip_clicked() {
    DeviceController* controller = controlController();
    bool flip = false;
    if (m_refreshingControls || !controller || !controller->getHorizontalFlipMode(flip)) {
        showFlipState(controller);
        return;
    }
    if (controller->setHorizontalFlipMode(!flip) && !m_silentUpdate)
        sendEvent(QStringLiteral("Horizontal_Flip"), !flip ? QStringLiteral("On") : QStringLiteral("Off"));
    showFlipState(controller);
}

void WidgetPageVideoSetting::on_pushButtonVerticalFlip_clicked() {
    DeviceController* controller = controlController();
    bool flip = false;
    if (m_refreshingControls || !controller || !controller->getVerticalFlipMode(flip)) {
        showFlipState(controller);
        return;
    }
    if (controller->setVerticalFlipMode(!flip) && !m_silentUpdate)
        sendEvent(QStringLiteral("Vertical_Flip"), !flip ? QStringLiteral("On") : QStringLiteral("Off"));
    showFlipState(controller);
}

void WidgetPageVideoSetting::showFlipState(DeviceController* controller) {
    // The buttons are on while the camera flips; what the camera holds, not what was clicked.
    const std::pair<QPushButton*, bool (DeviceController::*)(bool&)> buttons[] = {
        {m_pUi->pushButtonHorizontalFlip, &DeviceController::getHorizontalFlipMode},
        {m_pUi->pushButtonVerticalFlip, &DeviceController::getVerticalFlipMode}};
    for (const auto& [button, read] : buttons) {
        bool flip = false;
        if (!controller || !(controller->*read)(flip))
            flip = false;
        button->setChecked(flip);
    }
}

void WidgetPageVideoSetting::on_pushButtonResetExposureGain_clicked() {
    if (m_refreshingControls || !controlController())
        return;
    m_pUi->widgetExposure->restoreToDefault();
    m_pUi->widgetGain->restoreToDefault();
    if (!m_silentUpdate)
        sendEvent(QStringLiteral("Reset_Exposure_Gain"), QStringLiteral("Click"));
}

void WidgetPageVideoSetting::on_pushButtonDefaultProperty_clicked() {
    AutoLogger trace(QStringLiteral("WidgetPageVideoSetting::on_pushButtonDefaultProperty_clicked"));
    DeviceController* controller = controlController();
    DeviceSettingManager* settings = controlSettings();
    if (controller && settings)
        settings->removeAllSetting();
    refreshDeviceProperty(controlDeviceId());
    refreshVideoControlPage(QString());
    updatePropertyPageHeight();
    sendEvent(QStringLiteral("Reset_To_Default"), QStringLiteral("Click_VideoSettingPage"));
}

void WidgetPageVideoSetting::on_cbAdjustment_clicked() {
    m_pUi->stackedWidgetVideoProperty->setCurrentIndex(PAGE_IMAGE_ADJUSTMENT);
    sendEvent(QStringLiteral("Color_Adjustment"), QStringLiteral("Click"));
}

void WidgetPageVideoSetting::onEnableAutoSwitch(KytDeviceSetting type, bool bEnable) {
    if (type == DEVICE_SETTING_WHITEBALANCE)
        m_pUi->widgetWhiteBalanceGain->setVisible(bEnable);
}

// ---------------------------------------------------------------------------------------------
// Colour filters

void WidgetPageVideoSetting::buildFilterList() {
    QListWidget* list = m_pUi->listWidgetFilters;
    list->setFlow(QListView::LeftToRight);
    list->setViewMode(QListView::IconMode);
    list->setGridSize(QSize(166, 100));
    list->setSpacing(0);
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setDragDropMode(QAbstractItemView::NoDragDrop);
    list->setDragEnabled(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pFilterGroup = new QButtonGroup(this);
    m_pFilterGroup->setExclusive(true);
    for (int i = 0; i < VIDEO_FILTER_COUNT; ++i) {
        auto* item = new QListWidgetItem(list);
        item->setSizeHint(QSize(121, 95));
        auto* tile = new WidgetVideoControlFilterItem(i, QString(), list);
        list->setItemWidget(item, tile);
        m_pFilterGroup->addButton(tile, i);
        // A click on the tile selects its row, which runs the filter selection.
        connect(tile, &QAbstractButton::clicked, this, [list, item] { list->setCurrentItem(item); });
    }
}

void WidgetPageVideoSetting::on_listWidgetFilters_itemSelectionChanged() {
    if (m_refreshingControls)
        return;
    QListWidget* list = m_pUi->listWidgetFilters;
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = list->row(selected.first());
    if (auto* tile = qobject_cast<QAbstractButton*>(list->itemWidget(selected.first()))) {
        tile->setFocus();
        tile->setChecked(true);
    }
    LOG(INFO) << "VIDEO_FILTER_TYPE = " << row;
    if (DeviceController* controller = controlController()) {
        if (controller->setWebCamParameterFilterType(VIDEO_FILTER_TYPE(row)))
            // The first use of a filter on this camera fills its whole set with the preset at once.
            VideoFilterPresets::fillPresetOnFirstUse(*controller);
    }
    refreshVideoControlPage(QString());
    if (!m_silentUpdate)
        sendEvent(QStringLiteral("Color_Adjustment_Filter"),
                  row >= 1 && row <= 4 ? VideoFilterPresets::analyticsValue(row) : QStringLiteral("Original"));
}

void WidgetPageVideoSetting::on_restoreDefaultPushButton_clicked() { emit restoreProperty(); }

// ---------------------------------------------------------------------------------------------
// Showing, hiding and the device list

bool WidgetPageVideoSetting::isMainWindowShown() const {
    const QWidget* top = window();
    return top && top->isVisible() && !(top->windowState() & Qt::WindowMinimized);
}

bool WidgetPageVideoSetting::isShownToUser() const { return isVisible() && isMainWindowShown(); }

void WidgetPageVideoSetting::hideMoveDescription() {
    m_moveHintTimer.stop();
    if (m_pMoveDescription)
        m_pMoveDescription->hide();
}

void WidgetPageVideoSetting::fitResetButtonWidths() {
    for (QPushButton* button : {m_pUi->pushButtonDefaultProperty, m_pUi->restoreDefaultPushButton}) {
        // The style sheet's font and padding apply once the button is polished; a width below the
        // button's own size hint would cut the text.
        button->ensurePolished();
        const QFontMetrics metrics(button->font());
        const int textWidth = metrics.boundingRect(QRect(0, 0, 240, 1000), Qt::TextWordWrap, button->text()).width();
        button->setMinimumWidth(0);
        button->setMaximumWidth(QWIDGETSIZE_MAX);
        button->setFixedWidth(std::max({110, textWidth + 20, button->sizeHint().width()}));
    }
}

void WidgetPageVideoSetting::showEvent(QShowEvent* event) {
    NavigationPage::showEvent(event);
    if (!m_interactive)
        return;
    AutoLogger trace(QStringLiteral("WidgetPageVideoSetting::showEvent"));
    const QList<DeviceInfo> devices = DeviceManager::singleton()->getDeviceList();
    if (devices.isEmpty())
        return;
    m_showing = true;
    fitResetButtonWidths();
    onTitleStyleChange(CONTROLLER_TITLE_STYLE_TITLE, QString());
    bool bFound = false;
    for (const DeviceInfo& device : devices)
        bFound = bFound || device.id == m_lastPreviewDeviceId;
    if (devices.size() > 1) {
        if (!bFound) {
            updateVideoControlPage(PAGE_DEVICE_LIST);
            refreshDeviceList();
        } else {
            if (m_pUi->stackedWidgetVideoProperty->currentIndex() == PAGE_IMAGE_ADJUSTMENT)
                emit titleStyleChange(CONTROLLER_TITLE_STYLE_SUB_PAGE, tr("LAB_COLOR_ADJUSTMENT"));
            buildGraph(m_lastPreviewDeviceId, false);
        }
    } else {
        // One camera: straight to its controls; the list is never shown.
        onDeviceSelected(devices.first().id);
    }
    updatePropertyPageHeight();
    m_pUi->labelZoomSize->setText(QString::number(m_pUi->zoomSlider->value()));
    m_showing = false;
}

void WidgetPageVideoSetting::hideEvent(QHideEvent* event) {
    NavigationPage::hideEvent(event);
    if (!m_interactive)
        return;
    AutoLogger trace(QStringLiteral("WidgetPageVideoSetting::hideEvent"));
    if (m_pHintBubble)
        m_pHintBubble->hide();
    hideMoveDescription();
    // Windows of their own: they do not go away with the page by themselves.
    for (QWidget* overlay : std::initializer_list<QWidget*>{m_pAutoFramingIcon, m_pGestureOffIcon, m_pRealTimePreview,
                                                            m_pAutoFramingDes, m_pExposureDes})
        if (overlay)
            overlay->hide();
    m_autoFramingTipTimer.stop();
    m_exposureTipTimer.stop();
    emit titleStyleChange(CONTROLLER_TITLE_STYLE_TITLE, QString());
    showNoPreviewMessage(false);
    disconnect(m_positionMoveConnection);
    m_zoomInTimer.stop();
    m_zoomOutTimer.stop();
    stopPreviewLater();
    // The page itself hidden means the user went to another page: next time starts afresh. When
    // only the window went away (hidden to the tray, minimised) the same camera is resumed.
    if (isHidden())
        m_lastPreviewDeviceId.clear();
}

void WidgetPageVideoSetting::stopPreviewLater() {
    QTimer::singleShot(kPreviewStopDelayMs, this, [this] {
        // Shown again in the meantime: the preview stays.
        if (!isVisible())
            GraphManager::singleton()->stopGraph();
    });
}

void WidgetPageVideoSetting::updateVideoControlPage(int index) {
    m_pUi->verticalStackedWidget->setCurrentIndex(index);
}

void WidgetPageVideoSetting::onDeviceSelected(QString strDevcieId) {
    AutoLogger trace(QStringLiteral("WidgetPageVideoSetting::onDeviceSelected"));
    LOG(INFO) << "id = " << strDevcieId;
    buildGraph(strDevcieId, true);
}

void WidgetPageVideoSetting::buildGraph(const QString& deviceId, bool showBasicControls) {
    AutoLogger trace(QStringLiteral("WidgetPageVideoSetting::buildGraph"));
    LOG(INFO) << "deviceId = " << deviceId;
    if (m_interactive && !m_moveHintShown) {
        // Once in the page's life: a zoomed picture can be dragged.
        if (!m_pMoveDescription)
            m_pMoveDescription = new DialogVideoMoveDescription(this);
        m_pMoveDescription->resize(m_pUi->stackedWidgetPreviewScreen->size());
        m_pMoveDescription->move(0, 0);
        m_pMoveDescription->raise();
        m_pMoveDescription->show();
        m_moveHintShown = true;
        m_moveHintTimer.start(kMoveHintMs);
    }
    updateVideoControlPage(PAGE_VIDEO_CONTROL);
    if (showBasicControls) {
        m_pUi->stackedWidgetVideoProperty->setCurrentIndex(PAGE_PROPERTY_CONTROL);
        // Another camera's controls start at the top.
        m_pUi->scrollAreaVideoProperty->verticalScrollBar()->setValue(0);
    }
    GraphManager::singleton()->setControlDeviceId(deviceId);
    refreshVideoControlPage(QString());
    // The header names the camera now, also when its preview cannot start.
    on_stackedWidgetVideoProperty_currentChanged(m_pUi->stackedWidgetVideoProperty->currentIndex());
    QTimer::singleShot(kPreviewStartDelayMs, this, [this, deviceId] { startPreview(deviceId); });
    if (MainWindow* main = MainWindow::instance()) {
        disconnect(m_positionMoveConnection);
        m_positionMoveConnection =
            connect(main, &MainWindow::positionMove, this, &WidgetPageVideoSetting::onPositionMove);
    }
}

bool WidgetPageVideoSetting::computerSleeping() {
    const SleepWatcher* watcher = SleepWatcher::instance();
    return watcher && watcher->isSleeping();
}

void WidgetPageVideoSetting::startPreview(const QString& deviceId) {
    // Left (or switched camera) within the delay: nothing to start. Nor while the computer goes to
    // sleep: the preview was stopped for it and the wake-up brings it back.
    if (!isVisible() || controlDeviceId() != deviceId ||
        m_pUi->verticalStackedWidget->currentIndex() != PAGE_VIDEO_CONTROL || computerSleeping())
        return;
    AutoLogger trace(QStringLiteral("WidgetPageVideoSetting::startPreview"));
    if (GraphManager::singleton()->startGraph(deviceId, m_pUi->widgetPreviewScreen, true, true)) {
        m_lastPreviewDeviceId = deviceId;
        m_previewState = PreviewLive;
    } else {
        m_previewState = PreviewBusy;
        m_pUi->stackedWidgetPreviewScreen->setCurrentIndex(0);
    }
    showNoPreviewMessage(true);
}

void WidgetPageVideoSetting::showNoPreviewMessage(bool bShow) {
    if (bShow) {
        updateNoPreviewMessage();
        m_pUi->widgetIcon->show();
        m_pUi->labelNoPreview->show();
        m_pUi->labelNoPreviewContent->show();
        m_previewCheckTimer.start(kPreviewCheckIntervalMs);
    } else {
        m_previewCheckTimer.stop();
        m_pUi->widgetIcon->hide();
        m_pUi->labelNoPreview->hide();
        m_pUi->labelNoPreviewContent->hide();
    }
}

void WidgetPageVideoSetting::updateNoPreviewMessage() {
    switch (m_previewState) {
    case PreviewLive:
        m_pUi->labelNoPreview->clear();
        m_pUi->labelNoPreviewContent->clear();
        break;
    case PreviewIdle:
        m_pUi->labelNoPreview->setText(tr("LAB_NO_PREVIEW_AVAILABLE"));
        m_pUi->labelNoPreviewContent->setText(tr("LAB_CLICK_VIDEO_PREVIEW_TAB"));
        break;
    case PreviewBusy:
        m_pUi->labelNoPreview->setText(tr("LAB_NO_PREVIEW_AVAILABLE"));
        m_pUi->labelNoPreviewContent->setText(tr("LAB_WEBCAM_USED_BY_OTHER"));
        break;
    }
}

void WidgetPageVideoSetting::onCheckVideoPreviewState() {
    if (m_checkingPreview)
        return;
    m_checkingPreview = true;
    GraphManager* graph = GraphManager::singleton();
    const QString id = graph->getControlDeviceId();
    PreviewState state = PreviewLive;
    const bool bRunning = graph->isRunning();
    if (bRunning) {
        state = PreviewLive;
    } else if (!DeviceManager::singleton()->isVideoDeviceAvailable(id, false)) {
        state = PreviewBusy;
    } else if (QGuiApplication::applicationState() != Qt::ApplicationActive || id.isEmpty() || computerSleeping()) {
        state = PreviewIdle;
    } else if (graph->startGraph(id, m_pUi->widgetPreviewScreen, true, true)) {
        m_lastPreviewDeviceId = id;
        state = PreviewLive;
    } else {
        state = PreviewBusy;
    }
    m_previewState = state;
    updateNoPreviewMessage();
    // Our own preview streams the camera; otherwise ask whether another program does.
    const bool bStreamed =
        graph->isRunning() || (!id.isEmpty() && !DeviceManager::singleton()->isVideoDeviceAvailable(id, false));
    updateFramingOverlays(bStreamed);
    m_checkingPreview = false;
}

void WidgetPageVideoSetting::updateFramingOverlays(bool bStreamed) {
    if (!m_pRealTimePreview)
        return;
    if (!bStreamed) {
        m_pAutoFramingIcon->hide();
        m_pGestureOffIcon->hide();
        m_pRealTimePreview->hide();
        return;
    }
    if (m_pUi->autoFramingCheckBox->isChecked())
        showAutoFramingIcon();
    else
        m_pAutoFramingIcon->hide();
    const bool bShown = isShownToUser();
    // With HDR the camera looks for no gesture: say so where the AI-framing icon would be.
    if (bShown && !m_pUi->autoFramingCheckBox->isChecked() && m_pUi->comboBoxExposure->currentIndex() == 3) {
        if (m_pGestureOffIcon->styleSheet() != DialogAutoFramingIcon::kGestureOffStyle)
            m_pGestureOffIcon->setStyleSheet(DialogAutoFramingIcon::kGestureOffStyle);
        refreshDialogsPosition();
        if (m_pGestureOffIcon->isHidden())
            m_pGestureOffIcon->show();
    } else {
        m_pGestureOffIcon->hide();
    }
    // The crop map belongs to AI framing.
    if (bShown && m_cameraHasFraming) {
        if (m_pRealTimePreview->isHidden()) {
            refreshRealTimePreviewPosition();
            m_pRealTimePreview->show();
            // The move description stays above the crop map.
            if (m_pMoveDescription && m_pMoveDescription->isVisible()) {
                m_pMoveDescription->hide();
                m_pMoveDescription->show();
            }
        }
    } else {
        m_pRealTimePreview->hide();
    }
}

void WidgetPageVideoSetting::onGraphStateChanged(GRAPH_STATE state) {
    DeviceManager* devices = DeviceManager::singleton();
    const QString id = controlDeviceId();
    if (!devices->checkIsInCurrentDeviceList(id))
        return;
    if (DeviceController* controller = devices->getDeviceController(id))
        controller->updateHx402DStatus();
    if (state == GRAPH_STATE_RUNNING) {
        refreshVideoControlStatus();
        on_stackedWidgetVideoProperty_currentChanged(m_pUi->stackedWidgetVideoProperty->currentIndex());
        m_pUi->stackedWidgetPreviewScreen->setCurrentIndex(1);
    } else {
        if (m_pAutoFramingIcon)
            m_pAutoFramingIcon->hide();
        m_pUi->widgetPreviewScreen->update();
        m_pUi->stackedWidgetPreviewScreen->setCurrentIndex(0);
    }
    if (state == GRAPH_STATE_RUNNING)
        m_previewState = PreviewLive;
    else
        m_previewState = devices->isVideoDeviceAvailable(id, false) ? PreviewIdle : PreviewBusy;
    updateNoPreviewMessage();
}

void WidgetPageVideoSetting::onDeviceChanged(bool bInsert, KytDeviceType type, QString deviceId) {
    Q_UNUSED(type);
    // A returning camera has a new controller: listen to that one, once the device manager (whose
    // queued slot runs after this one) has made it.
    QTimer::singleShot(0, this, [this] { followControlDevice(); });
    const QList<DeviceInfo> devices = DeviceManager::singleton()->getDeviceList();
    if (!isVisible() || devices.isEmpty())
        return;
    AutoLogger trace(QStringLiteral("WidgetPageVideoSetting::onDeviceChanged"));
    LOG(INFO) << "bInsert = " << bInsert << ", id = " << deviceId;
    if (devices.size() == 1) {
        updateVideoControlPage(PAGE_VIDEO_CONTROL);
        if (GraphManager::singleton()->getGraphDeviceId() != devices.first().id)
            buildGraph(devices.first().id, true);
        return;
    }
    if (!bInsert && m_pUi->verticalStackedWidget->currentIndex() == PAGE_VIDEO_CONTROL) {
        const QString controlId = controlDeviceId();
        const bool bStillThere = controlId != deviceId && !controlId.isEmpty() &&
                                 DeviceManager::singleton()->checkIsInCurrentDeviceList(controlId);
        if (!bStillThere) {
            // The list comes into view now: it shows the cameras as they are.
            updateVideoControlPage(PAGE_DEVICE_LIST);
            refreshDeviceList();
            return;
        }
    }
    scheduleDeviceListRefresh();
}

void WidgetPageVideoSetting::scheduleDeviceListRefresh() {
    // Each rebuild leaves the old buttons to deferred deletion; a hot-plug storm handled in one go
    // piled up thousands of them, and the process kept the memory they took.
    if (m_bDeviceListRefreshPending)
        return;
    m_bDeviceListRefreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_bDeviceListRefreshPending = false;
        refreshDeviceList();
    });
}

void WidgetPageVideoSetting::refreshDeviceList() {
    const QList<DeviceInfo> devices = DeviceManager::singleton()->getDeviceList();
    if (devices.isEmpty())
        return;
    QListWidget* list = m_pUi->listWidget;
    list->clear();
    for (const DeviceInfo& device : devices) {
        auto* item = new QListWidgetItem(list);
        item->setSizeHint(QSize(277, 76));
        auto* button = new WidgetSelectControlBtn(device.id, productNameOf(device), WidgetSelectControlBtn::BTN_TYPE_DEVICE, list);
        list->setItemWidget(item, button);
        connect(button, &WidgetSelectControlBtn::itemSelect, this, &WidgetPageVideoSetting::onDeviceSelected,
                Qt::QueuedConnection);
    }
}

void WidgetPageVideoSetting::onBackButtonClicked() {
    if (!isVisible())
        return;
    AutoLogger trace(QStringLiteral("WidgetPageVideoSetting::onBackButtonClicked"));
    if (m_pUi->stackedWidgetVideoProperty->currentIndex() == PAGE_IMAGE_ADJUSTMENT) {
        m_pUi->stackedWidgetVideoProperty->setCurrentIndex(PAGE_PROPERTY_CONTROL);
        return;
    }
    if (DeviceManager::singleton()->getDeviceList().size() > 1) {
        m_lastPreviewDeviceId.clear();
        refreshDeviceList();
        updateVideoControlPage(PAGE_DEVICE_LIST);
        QTimer::singleShot(kPreviewStopDelayMs, this, [this] {
            if (m_pUi->verticalStackedWidget->currentIndex() == PAGE_DEVICE_LIST)
                GraphManager::singleton()->stopGraph();
        });
    }
}

void WidgetPageVideoSetting::on_verticalStackedWidget_currentChanged(int arg1) {
    if (arg1 == PAGE_DEVICE_LIST) {
        emit titleStyleChange(CONTROLLER_TITLE_STYLE_TITLE, QString());
        showNoPreviewMessage(false);
        if (m_pHintBubble)
            m_pHintBubble->hide();
        hideMoveDescription();
    }
    QTimer::singleShot(1, this, [this] { updatePropertyPageHeight(); });
}

void WidgetPageVideoSetting::on_stackedWidgetVideoProperty_currentChanged(int arg1) {
    if (arg1 == PAGE_IMAGE_ADJUSTMENT) {
        if (isVisible())
            emit titleStyleChange(CONTROLLER_TITLE_STYLE_SUB_PAGE, tr("LAB_COLOR_ADJUSTMENT"));
        return;
    }
    GraphManager* graph = GraphManager::instance();
    const QString previewId = graph ? graph->getGraphDeviceId() : QString();
    const QString controlId = graph ? graph->getControlDeviceId() : QString();
    const QList<DeviceInfo> devices = DeviceManager::singleton()->getDeviceList();
    QString name;
    for (const DeviceInfo& device : devices)
        if (device.id == (previewId.isEmpty() ? controlId : previewId))
            name = productNameOf(device);
    if (!isVisible())
        return;
    if (devices.size() < 2)
        emit titleStyleChange(CONTROLLER_TITLE_STYLE_TITLE, QString());
    else
        emit titleStyleChange(CONTROLLER_TITLE_STYLE_DEVICE, name);
}

// ---------------------------------------------------------------------------------------------
// Geometry, dialogs and events

void WidgetPageVideoSetting::onTitleStyleChange(CONTROLLER_TITLE_STYLE style, QString strName) {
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
    content->resize(kContentWidth, qMax(rows, visible));
}

void WidgetPageVideoSetting::refreshDialogsPosition() {
    if (!m_pHintBubble)
        return;
    // The overlays are children of the page: page coordinates.
    const QPoint origin(0, 0);
    m_pHintBubble->updateSize();
    const int previewHeight = m_pUi->stackedWidgetPreviewScreen->height();
    const int bubbleWidth = m_pHintBubble->width();
    m_pHintBubble->move(origin.x() + int((width() - bubbleWidth) * 0.5),
                        origin.y() - m_pHintBubble->height() + previewHeight - 10);
    // On the colour-adjustment sub-page the page spans the whole window.
    const bool bSubPage = m_pUi->stackedWidgetVideoProperty->currentIndex() == PAGE_IMAGE_ADJUSTMENT;
    const int left = bSubPage ? qMax(0, mapFrom(window(), QPoint(0, 0)).x()) : origin.x();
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
    m_pRealTimePreview->move(origin.x(),
                             origin.y() + m_pUi->stackedWidgetPreviewScreen->height() -
                                 DialogAutoFramingRealTimePreview::kMapHeight);
}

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
    stack->setCurrentIndex(1 - index);
    stack->setCurrentIndex(index);
}

void WidgetPageVideoSetting::OnGeometryChanged(QRect geometry) {
    Q_UNUSED(geometry);
    onLogicalDotsPerInchChanged(0);
}

bool WidgetPageVideoSetting::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool bZoomWidget = watched == m_pUi->zoomHorizontalWidget || watched == m_pUi->zoomAddPushButton ||
                             watched == m_pUi->zoomMinusPushButton || watched == m_pUi->zoomSlider;
    if (type == QEvent::MouseButtonPress && bZoomWidget && !m_pUi->zoomHorizontalWidget->isEnabled()) {
        bool hdr = false;
        if (DeviceController* controller = controlController())
            controller->getHdrMode(hdr);
        showHint(hdr ? "LAB_TURN_OFF_HDR" : "LAB_TURN_OFF__AUTO_FRAMING");
    }
    if (type == QEvent::Leave && (watched == m_pUi->zoomAddPushButton || watched == m_pUi->zoomMinusPushButton)) {
        m_zoomInTimer.stop();
        m_zoomOutTimer.stop();
    }
    const bool bPreview = watched == m_pUi->widgetPreviewScreen || watched == m_pUi->widgetPreviewScreenBackground;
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
    for (const auto& [combo, texts] : combos)
        for (int i = 0; i < combo->count() && i < texts.size(); ++i)
            combo->setItemText(i, texts.at(i));
    m_refreshingControls = previous;
    updateNoPreviewMessage();
    if (m_pHintBubble && m_hintKey)
        m_pHintBubble->setText(tr(m_hintKey));
    if (m_pHintBubble && m_pHintBubble->isVisible())
        m_pHintBubble->updateSize();
    if (isVisible() && m_pUi->stackedWidgetVideoProperty->currentIndex() == PAGE_IMAGE_ADJUSTMENT)
        emit titleStyleChange(CONTROLLER_TITLE_STYLE_SUB_PAGE, tr("LAB_COLOR_ADJUSTMENT"));
}
