// The video page's camera controls other than zoom and AI framing: exposure (with face exposure and
// HDR), anti-flicker, AI noise reduction, beamforming, flips, "Reset to Default", changes made to
// the camera elsewhere, and the colour filters.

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

// Runs only on the interactive page. It moves the single controlChanged connection to whichever
// controller is now controlled. If the controller is unchanged it returns early, so the same
// signal is never connected twice to onCameraControlChanged.
void WidgetPageVideoSetting::followControlDevice() {
    if (!m_interactive)
        return;
    DeviceController* controller = controlController();
    if (controller == m_pFollowedController)
        return;
    // The old connection is dropped before the pointer is replaced, so a previously controlled
    // camera stops feeding this page.
    disconnect(m_controlChangeConnection);
    m_pFollowedController = controller;
    // A null controller (no camera) leaves the page with no connection until a later call finds
    // one.
    if (controller)
        m_controlChangeConnection = connect(controller, &DeviceController::controlChanged, this,
                                            &WidgetPageVideoSetting::onCameraControlChanged);
}

// Mirrors a change made to the camera elsewhere into exposure, anti-flicker or zoom. A signal from
// any controller other than the current one is ignored, because a notice queued before a camera
// switch can still arrive.
void WidgetPageVideoSetting::onCameraControlChanged(KytDeviceSetting setting) {
    DeviceController* controller = controlController();
    if (!controller || sender() != controller)
        return;
    AutoLogger trace(QStringLiteral("WidgetPageVideoSetting::onCameraControlChanged"));
    LOG(INFO) << "setting = " << int(setting);
    emit cameraControlChanged(setting);
    // The previous flag value is restored rather than cleared, so a refresh that is already
    // running stays marked as one. While it is set, the control handlers triggered below only
    // update the view and write nothing back to the camera.
    const bool previous = m_refreshingControls;
    m_refreshingControls = true;
    if (setting == DEVICE_SETTING_EXPOSURE) {
        showCameraExposure(controller);
    } else if (setting == DEVICE_SETTING_POWER_LINE_FREQ) {
        KytDeviceControlRange range;
        int value = 0;
        // The combo lists the range from its minimum, so the index is value minus mMin: minimum 0
        // and value 2 give index 2. Nothing changes unless both reads succeed.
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

// Both steps are needed to withdraw a choice. The disabled model item cannot be selected, and the
// hidden row drops out of the popup. Each step is skipped when the combo's model or view is not of
// that type, and an index with no item is skipped too.
void WidgetPageVideoSetting::offerExposureChoice(int index, bool offered) {
    QComboBox* combo = m_pUi->comboBoxExposure;
    if (auto* model = qobject_cast<QStandardItemModel*>(combo->model()))
        if (QStandardItem* item = model->item(index))
            item->setEnabled(offered);
    if (auto* view = qobject_cast<QListView*>(combo->view()))
        view->setRowHidden(index, !offered);
}

// Picks the combo index by priority: HDR (3) beats face exposure (2), which beats manual (1) or
// auto (0). A read that fails leaves its default, so an unreadable camera shows Auto. For example,
// hdr off, face on and mode manual give 2.
void WidgetPageVideoSetting::showCameraExposure(DeviceController* controller) {
    bool hdr = false;
    bool face = false;
    ControlFlag mode = CONTROL_FLAG_AUTO;
    controller->getHdrMode(hdr);
    controller->getFaceExposureMode(face);
    controller->getControlMode(DEVICE_SETTING_EXPOSURE, mode);
    // With the flag set, the index change below only refreshes visibility and never writes the
    // shown state back to the camera.
    const bool previous = m_refreshingControls;
    m_refreshingControls = true;
    m_pUi->comboBoxExposure->setCurrentIndex(hdr ? 3 : face ? 2 : mode == CONTROL_FLAG_AUTO ? 0 : 1);
    m_refreshingControls = previous;
}

void WidgetPageVideoSetting::on_comboBoxExposure_currentIndexChanged(int index) {
    AutoLogger trace(QStringLiteral("WidgetPageVideoSetting::on_comboBoxExposure_currentIndexChanged"));
    LOG(INFO) << "index = " << index;
    // Index 1 is Manual. Only that mode shows the exposure and gain cells and their reset row, and
    // this happens on refreshes too.
    const bool bManual = index == 1;
    m_pUi->verticalWidgetResetAndGain->setVisible(bManual);
    m_pUi->widgetExposure->setVisible(bManual);
    m_pUi->widgetGain->setVisible(bManual);
    m_pUi->labelSpace->setVisible(bManual);

    DeviceController* controller = controlController();
    // An index of -1 (cleared combo) and refreshes from the camera skip all writes.
    if (!m_refreshingControls && controller && index >= 0) {
        bool hdr = false;
        bool face = false;
        controller->getHdrMode(hdr);
        controller->getFaceExposureMode(face);
        // Each call sits left of "&& ok", so it still runs after an earlier failure, while ok
        // remembers that any step failed.
        bool ok = true;
        switch (index) {
        case 0:
        case 1:
            // The modes exclude each other, so an active HDR or face exposure is turned off before
            // plain auto or manual is set.
            if (hdr)
                ok = controller->setHdrMode(false) && ok;
            if (face)
                ok = controller->setFaceExposureMode(false) && ok;
            ok = controller->setControlMode(DEVICE_SETTING_EXPOSURE, bManual ? CONTROL_FLAG_MANUAL : CONTROL_FLAG_AUTO) && ok;
            if (bManual && ok) {
                // The first manual use starts from the range defaults.
                DeviceSettingManager* settings = controlSettings();
                const VIDEO_FILTER_TYPE filter = controller->getWebCamParameterFilterType();
                // For exposure and gain, a stored -1 means the current filter has no value yet.
                // That value is seeded with the camera's range default, and the cell is redrawn
                // either way.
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
        // Face exposure is set on top of auto exposure, after HDR is left.
        case 2:
            if (hdr)
                ok = controller->setHdrMode(false) && ok;
            ok = controller->setControlMode(DEVICE_SETTING_EXPOSURE, CONTROL_FLAG_AUTO) && ok;
            ok = controller->setFaceExposureMode(true) && ok;
            break;
        // Setting the AI framing box false runs its toggled handler, which pauses framing on the
        // camera. The warning hint appears only when every write succeeded.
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
            // HDR pins the slider at 100. Other modes restore the stored zoom, clamped to the
            // slider's range.
            m_pUi->zoomSlider->setValue(index == 3 ? 100 : qBound(m_zoomMinimum, settings->getZoomValue(), m_zoomMaximum));
        }
        if (!m_silentUpdate && ok) {
            // The index is clamped so the lookup never leaves the four-entry table.
            static const char* const kTexts[] = {"Auto", "Manual", "Face Exposure", "HDR"};
            sendEvent(QStringLiteral("Exposure"), QString::fromLatin1(kTexts[qBound(0, index, 3)]));
        }
    }
    // Runs on every index change, refreshes included: the zoom row's enabled state follows HDR and
    // framing, and the HDR hints go away with HDR.
    refreshVideoControlStatus();
    if (m_pUi->comboBoxExposure->currentIndex() != 3)
        dropHint({"LAB_TURN_ON_HDR_WARNING", "LAB_TURN_OFF_HDR"});
    updatePropertyPageHeight();
}

// Writes the power-line frequency. The camera value is the combo index plus the range minimum:
// index 1 with minimum 0 writes 1, reported as "50 Hz".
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
        // The stored value is used only when the camera cannot be read. A result of -1 (nothing
        // known) leaves the combo as the user set it.
        if (!controller->getValue(DEVICE_SETTING_POWER_LINE_FREQ, held))
            if (DeviceSettingManager* settings = controlSettings())
                held = settings->getWebCamParameterValue(controller->getWebCamParameterFilterType(),
                                                         DEVICE_SETTING_POWER_LINE_FREQ);
        if (held != -1) {
            // Marked as a refresh so that putting the old index back does not re-enter this
            // handler's write path.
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

// The level row follows the box and the page height is refitted even during refreshes; only the
// camera write is skipped then.
void WidgetPageVideoSetting::on_audioNoiseReductionCheckBox_toggled(bool checked) {
    m_pUi->audioNoiseReductionComboboxHorizontalWidget->setVisible(checked);
    updatePropertyPageHeight();
    DeviceController* controller = controlController();
    if (m_refreshingControls || !controller)
        return;
    if (!controller->setAnrMode(checked)) {
        // Starts as the previous state, so a failed read as well as a failed write puts the box
        // back where it was.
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
        // On a refused level the camera's level is shown, else the stored level, else 0. The level
        // is turned into an index by the same mapping used for writing.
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

// Same pattern as the noise-reduction switch: the write is refused, the camera is read back, and
// the box is reset without writing again.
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

// Flips relative to what the camera reports, not to the button's checked state. The button is then
// reset from the camera, so a refused write leaves it showing the real state.
void WidgetPageVideoSetting::on_pushButtonHorizontalFlip_clicked() {
    DeviceController* controller = controlController();
    bool flip = false;
    // With no controller or an unreadable flip, the click only resyncs both buttons.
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
        // A missing controller or a failed read shows the button unchecked.
        if (!controller || !(controller->*read)(flip))
            flip = false;
        button->setChecked(flip);
    }
}

void WidgetPageVideoSetting::on_pushButtonResetExposureGain_clicked() {
    // Both cells go back to their defaults only while a camera is controlled and no refresh is
    // running.
    if (m_refreshingControls || !controlController())
        return;
    m_pUi->widgetExposure->restoreToDefault();
    m_pUi->widgetGain->restoreToDefault();
    if (!m_silentUpdate)
        sendEvent(QStringLiteral("Reset_Exposure_Gain"), QStringLiteral("Click"));
}

// Stored settings are wiped only when both the controller and its settings exist. The page is
// refreshed from the device and the event is sent in every case, whatever m_silentUpdate says.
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
    // The stacked widget's currentChanged handler puts the sub-page title in the header.
    m_pUi->stackedWidgetVideoProperty->setCurrentIndex(PAGE_IMAGE_ADJUSTMENT);
    sendEvent(QStringLiteral("Color_Adjustment"), QStringLiteral("Click"));
}

void WidgetPageVideoSetting::onEnableAutoSwitch(KytDeviceSetting type, bool bEnable) {
    // Only white balance has a gain widget that follows its auto switch: it is shown while bEnable
    // is true.
    if (type == DEVICE_SETTING_WHITEBALANCE)
        m_pUi->widgetWhiteBalanceGain->setVisible(bEnable);
}

// ---------------------------------------------------------------------------------------------
// Colour filters

void WidgetPageVideoSetting::buildFilterList() {
    // Icon mode, left to right on a fixed 166x100 grid, static and without drag. Tiles keep their
    // places and their row numbers.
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
    // Exclusive group with button id equal to the filter index, so at most one tile is checked.
    m_pFilterGroup = new QButtonGroup(this);
    m_pFilterGroup->setExclusive(true);
    // One tile per filter in enum order. A row number equals its VIDEO_FILTER_TYPE, which the
    // selection handler relies on.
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

// Applies the selected row as the camera's filter. It is skipped during refreshes and when the
// selection is empty.
void WidgetPageVideoSetting::on_listWidgetFilters_itemSelectionChanged() {
    if (m_refreshingControls)
        return;
    QListWidget* list = m_pUi->listWidgetFilters;
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = list->row(selected.first());
    // Focusing and checking the tile keeps the exclusive group in step with the row, including
    // when the row was chosen without a click.
    if (auto* tile = qobject_cast<QAbstractButton*>(list->itemWidget(selected.first()))) {
        tile->setFocus();
        tile->setChecked(true);
    }
    LOG(INFO) << "VIDEO_FILTER_TYPE = " << row;
    if (DeviceController* controller = controlController()) {
        // The preset is filled only after the camera accepted the filter. The page is refreshed in
        // either case.
        if (controller->setWebCamParameterFilterType(VIDEO_FILTER_TYPE(row)))
            // The first use of a filter on this camera fills its whole set with the preset at once.
            VideoFilterPresets::fillPresetOnFirstUse(*controller);
    }
    refreshVideoControlPage(QString());
    if (!m_silentUpdate)
        sendEvent(QStringLiteral("Color_Adjustment_Filter"),
                  row >= 1 && row <= 4 ? VideoFilterPresets::analyticsValue(row) : QStringLiteral("Original"));
}

// The page only emits the request; whoever connects restoreProperty performs it.
void WidgetPageVideoSetting::on_restoreDefaultPushButton_clicked() { emit restoreProperty(); }
