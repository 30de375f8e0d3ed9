// The video page bringing its form and its camera into line: refreshVideoControlPage() (what the
// camera has and holds, then the stored values through the controls' own handlers),
// refreshDeviceProperty() (the application-level defaults after a reset) and the combos' contents.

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

// Anti-flicker values the combo offers, with their (untranslated) texts.
const char* const kAntiFlickerTexts[] = {"Auto", "50 Hz", "60 Hz"};

} // namespace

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
    if (!hasFraming) {
        setAutoFramingCheckBoxChecked(false); // as a refresh: nothing is written
        if (m_pRealTimePreview)
            m_pRealTimePreview->hide(); // the crop map belongs to AI framing
    }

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
        // Only what the camera has is reset: a slow camera is not asked for what it would refuse.
        using Feature = DeviceController::Feature;
        if (controller->hasFeature(Feature::AutoFraming)) {
            KytResolution resolution;
            controller->getVideoResolution(resolution);
            KytRect whole{0, 0, resolution.mWidth, resolution.mHeight};
            noteFramingWrite();
            controller->setAutoFramingPosition(whole, -1, -1.0f, -1.0f);
            controller->setAutoFramingMode(true);
            // The reset itself is no gesture: the status poll must not announce it.
            if (controller->setAutoFramingStatus(true))
                DeviceManager::singleton()->noteAutoFramingStatus(deviceId, true);
        }
        controller->setWebCamParameterFilterType(VIDEO_FILTER_ORIGINAL);
        if (controller->hasFeature(Feature::FaceExposure))
            controller->setFaceExposureMode(false);
        if (controller->hasFeature(Feature::Hdr))
            controller->setHdrMode(false);
        if (controller->hasFeature(Feature::NoiseReduction)) {
            controller->setAnrMode(true);
            controller->setAnrLevel(5);
        }
        controller->setControlMode(DEVICE_SETTING_EXPOSURE, CONTROL_FLAG_AUTO);
        controller->setControlMode(DEVICE_SETTING_AE_PRIORITY, CONTROL_FLAG_AUTO);
        KytDeviceControlRange range;
        if (controller->getRange(DEVICE_SETTING_EXPOSURE, range))
            controller->setValue(DEVICE_SETTING_EXPOSURE, range.mDflt);
        if (controller->getRange(DEVICE_SETTING_POWER_LINE_FREQ, range))
            controller->setValue(DEVICE_SETTING_POWER_LINE_FREQ, range.mDflt);
        controller->setHorizontalFlipMode(false);
        controller->setVerticalFlipMode(false);
        if (controller->hasFeature(Feature::Beamforming))
            controller->setBeamforming(false);
    }
    emit refreshPropertyUi();
    // A factory reset of another camera (device-management page) does not take the video page's
    // camera away from it.
    graph->setControlDeviceId(previousId);
}
