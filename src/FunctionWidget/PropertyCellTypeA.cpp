/*
 * Drives one camera control, or the blue white-balance gain, from a 0..100 slider and an optional
 * automatic switch. refreshUi reads the control device's range, mode and value into the form while
 * m_refreshing silences the handlers. It then brings the camera to the value stored for the
 * current filter, and with nothing stored calls restoreToDefault, which writes the preset and
 * refreshes again under m_bRestoring so the restore is not repeated. User changes go straight to
 * the camera; a refused write ends in showDeviceState, which re-reads the camera or falls back to
 * m_nConfirmedPosition.
 */
#include "FunctionWidget/PropertyCellTypeA.h"

#include "Manager/DeviceController.h"
#include "Manager/DeviceManager.h"
#include "Manager/DeviceSettingManager.h"
#include "Manager/GraphManager.h"
#include "Manager/VideoFilterPresets.h"
#include "Util/Ga4Library.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "Util/Tool.h"

#include "ui_PropertyCellTypeA.h"

#include <QEvent>

using namespace KYTSDK::Device;
namespace Presets = VideoFilterPresets;

namespace {

// Cell heights in pixels: switch row alone (automatic), with the slider row, and the taller
// white-balance row with its colour track; the spacing belongs to white balance.
constexpr int kHeightAutomatic = 25;
constexpr int kHeightManual = 42;
constexpr int kHeightWhiteBalance = 58;
constexpr int kWhiteBalanceSpacing = 16;

// Holds the cell's refreshing flag for a scope and puts the previous state back.
class RefreshingScope {
public:
    // Saves the flag's value on entry, so a scope inside refreshUi, where the flag is already
    // true, leaves it true on exit.
    explicit RefreshingScope(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~RefreshingScope() { m_flag = m_old; }

private:
    bool& m_flag;
    bool m_old;
};

} // namespace

PropertyCellTypeA::PropertyCellTypeA(QWidget* parent) : QWidget(parent), ui(new Ui::PropertyCellTypeA) {
    ui->setupUi(this);
    // The colour track only paints behind the real slider; the pointer goes to the real one.
    ui->backgroundColorSlider->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Raised so the real slider sits above the colour track in stacking order.
    ui->horizontalSlider->raise();
    writeValueLabel(ui->horizontalSlider->value());
}

PropertyCellTypeA::~PropertyCellTypeA() {
    delete ui;
}

// Resetting m_gainChannel to 0 makes isGainCell false, so the label, value text and height treat
// the cell as an ordinary control.
void PropertyCellTypeA::setPropertyType(KytDeviceSetting type) {
    m_type = type;
    m_gainChannel = 0;
    updateName();
    if (isWhiteBalance()) {
        Tool::setStyleProperty(ui->horizontalSlider, "cssClass", QStringLiteral("whiteBalance"));
        ui->backgroundColorSlider->show();
        ui->verticalLayout->setSpacing(kWhiteBalanceSpacing);
    }
    // Rewritten because white balance shows position - 50, so position 50 reads 0.
    writeValueLabel(ui->horizontalSlider->value());
}

// Any non-zero channel makes a gain cell, but only channel 1 reads or writes the camera; for other
// channels the slider only moves the form.
void PropertyCellTypeA::setPropertyType(int gainChannel) {
    m_type = DEVICE_SETTING_WHITEBALANCE;
    m_gainChannel = gainChannel;
    updateName();
    // The gain runs from more blue to less blue: the same colour track as white balance.
    Tool::setStyleProperty(ui->horizontalSlider, "cssClass", QStringLiteral("whiteBalance"));
    ui->backgroundColorSlider->show();
    ui->checkBoxPropertyFlag->hide();
    writeValueLabel(ui->horizontalSlider->value());
}

// Settings not listed fall back to the setting's string form plus "_Value".
QString PropertyCellTypeA::analyticsName() const {
    if (isGainCell())
        return QStringLiteral("White_Balance_Gain_Value");
    switch (m_type) {
    case DEVICE_SETTING_BRIGHTNESS: return QStringLiteral("Bright_Value");
    case DEVICE_SETTING_CONTRAST: return QStringLiteral("Contrast_Value");
    case DEVICE_SETTING_SATURATION: return QStringLiteral("Saturation_Value");
    case DEVICE_SETTING_HUE: return QStringLiteral("Hue_Value");
    case DEVICE_SETTING_SHARPNESS: return QStringLiteral("Sharpness_Value");
    case DEVICE_SETTING_WHITEBALANCE: return QStringLiteral("WhiteBalance_Value");
    case DEVICE_SETTING_EXPOSURE: return QStringLiteral("Exposure_Value");
    case DEVICE_SETTING_GAIN: return QStringLiteral("Gain_Value");
    default: return DeviceSettingManager::convertKytDeviceSettingToString(m_type) + QStringLiteral("_Value");
    }
}

void PropertyCellTypeA::updateName() {
    QString text;
    if (isGainCell()) {
        text = tr("LAB_ADJUST_WHITE_BALANCE_GAIN");
    } else {
        // Types not listed leave the label empty.
        switch (m_type) {
        case DEVICE_SETTING_BRIGHTNESS: text = tr("LAB_ADJUST_BRIGHTNESS"); break;
        case DEVICE_SETTING_CONTRAST: text = tr("LAB_ADJUST_CONTRAST"); break;
        case DEVICE_SETTING_SATURATION: text = tr("LAB_ADJUST_SATURATION"); break;
        case DEVICE_SETTING_HUE: text = tr("LAB_ADJUST_HUE"); break;
        case DEVICE_SETTING_SHARPNESS: text = tr("LAB_ADJUST_SHARPNESS"); break;
        case DEVICE_SETTING_WHITEBALANCE: text = tr("LAB_ADJUST_WHITE_BALANCE"); break;
        case DEVICE_SETTING_EXPOSURE: text = tr("LAB_ADJUST_EXPOSURE"); break;
        case DEVICE_SETTING_GAIN: text = tr("LAB_ADJUST_GAIN"); break;
        default: break;
        }
    }
    ui->labelPropertyName->setText(text);
}

void PropertyCellTypeA::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        updateName();
    QWidget::changeEvent(event);
}

// Null when there is no graph manager or no control device; each caller checks for this.
DeviceController* PropertyCellTypeA::controller() const {
    // Looked up on every call: the control device changes with the page's camera, and the hidden
    // page of a camera's arrival points it at the arriving camera.
    GraphManager* graph = GraphManager::instance();
    if (!graph)
        return nullptr;
    const QString id = graph->getControlDeviceId();
    if (id.isEmpty())
        return nullptr;
    return DeviceManager::singleton()->getDeviceController(id);
}

// Example: position 30 reads -20 on white balance or the gain cell, and 30 on brightness.
void PropertyCellTypeA::writeValueLabel(int position) {
    // White balance and its gain read as a shift either way from the middle.
    const int shown = isWhiteBalance() || isGainCell() ? position - 50 : position;
    ui->labelPropertyValue->setText(QString::number(shown));
}

// The scope keeps the valueChanged handler from writing back to the camera. The label is written
// again because setValue emits nothing when the position is unchanged.
void PropertyCellTypeA::showPosition(int position) {
    RefreshingScope scope(m_refreshing);
    ui->horizontalSlider->setValue(position);
    writeValueLabel(ui->horizontalSlider->value());
}

// Hidden row gives 25 px; shown gives 58 for white balance and 42 otherwise, the gain cell
// included even though its type is white balance.
void PropertyCellTypeA::showSliderRow(bool bShow) {
    ui->horizontalWidget->setVisible(bShow);
    int height = kHeightAutomatic;
    if (bShow)
        height = isWhiteBalance() && !isGainCell() ? kHeightWhiteBalance : kHeightManual;
    setFixedHeight(height);
    ui->verticalWidget->setFixedHeight(height);
}

void PropertyCellTypeA::setCellEnabled(bool bEnabled) {
    ui->horizontalSlider->setEnabled(bEnabled);
    ui->checkBoxPropertyFlag->setEnabled(bEnabled);
}

// Runs under the refreshing scope, so setValue and setChecked here change the form only; the
// switch still emits enableAutoSwitch.
void PropertyCellTypeA::showDeviceState() {
    RefreshingScope scope(m_refreshing);
    DeviceController* c = controller();
    bool shown = false;
    if (c && isGainCell()) {
        int gain = Presets::kDefaultBlueGain;
        // Channel 2 or a failed read leaves shown false.
        if (m_gainChannel == 1 && c->getWhiteBalanceGainBlue(gain)) {
            ui->horizontalSlider->setValue(Presets::positionFromBlueGain(gain));
            shown = true;
        }
    } else if (c) {
        KytDeviceControlRange range;
        if (c->getRange(m_type, range)) {
            ControlFlag mode = CONTROL_FLAG_MANUAL;
            // The mode is shown only when the cell offers the switch and the camera answers.
            if (m_bHasAutoSwitch && c->getControlMode(m_type, mode)) {
                const bool automatic = mode == CONTROL_FLAG_AUTO;
                ui->checkBoxPropertyFlag->setChecked(automatic);
                showSliderRow(!automatic);
            }
            int value = 0;
            if (c->getValue(m_type, value)) {
                ui->horizontalSlider->setValue(Presets::positionFromValue(range, value));
                shown = true;
            }
        }
    }
    if (!shown) // the camera cannot be read (gone): back to what it last confirmed
        ui->horizontalSlider->setValue(m_nConfirmedPosition);
    else
        m_nConfirmedPosition = ui->horizontalSlider->value();
    writeValueLabel(ui->horizontalSlider->value());
}

void PropertyCellTypeA::onRefreshUi() {
    refreshUi();
}

void PropertyCellTypeA::onRestoreDefault() {
    restoreToDefault();
}

// Gain cells ignore these notifications, as do cells of other settings.
void PropertyCellTypeA::onCameraControlChanged(KytDeviceSetting setting) {
    if (isGainCell() || setting != m_type)
        return;
    showDeviceState();
}

// m_refreshing is set by hand, not scoped, because it must be false before the stored values are
// applied: the final setChecked must reach the camera through the switch handler. Each early
// return clears it itself.
void PropertyCellTypeA::refreshUi() {
    AutoLogger trace(QStringLiteral("PropertyCellTypeA::refreshUi"));
    LOG(INFO) << "m_type = " << int(m_type) << ", m_gainChannel = " << m_gainChannel;
    m_refreshing = true;
    DeviceController* c = controller();
    if (!c) {
        m_refreshing = false;
        return;
    }
    DeviceSettingManager* store = c->settings();
    // The filter selects which stored set of values applies.
    const VIDEO_FILTER_TYPE filter = c->getWebCamParameterFilterType();

    if (isGainCell()) {
        ui->checkBoxPropertyFlag->hide();
        m_bHasAutoSwitch = false;
        showSliderRow(true);
        ui->checkBoxPropertyFlag->setChecked(false);
        // Only channel 1 has a camera value; other channels stop once the form is set up.
        if (m_gainChannel != 1) {
            m_refreshing = false;
            return;
        }
        int gain = Presets::kDefaultBlueGain;
        // A camera without the extended controls has no gain to show or set.
        const bool readable = c->getWhiteBalanceGainBlue(gain);
        setCellEnabled(readable);
        if (!readable) {
            m_refreshing = false;
            return;
        }
        showPosition(Presets::positionFromBlueGain(gain));
        m_nConfirmedPosition = ui->horizontalSlider->value();
        m_refreshing = false;

        // -1 means nothing stored for this filter; an invalid stored gain counts the same, so the
        // preset replaces it.
        int stored = store ? store->getWhiteBalanceGainBlue(filter) : -1;
        if (stored != -1 && !Presets::isValidBlueGain(stored)) {
            LOG(WARNING) << "stored blue gain is no gain, value = " << stored;
            stored = -1;
        }
        if (stored == -1) {
            // During a restore the refresh ends here instead of restoring again.
            if (!m_bRestoring)
                restoreToDefault();
            return;
        }
        // The stored gain itself goes to the camera, not its slider position: a slider step spans
        // more than one gain value, and the camera must get back exactly what the user had.
        if (stored != gain && !c->setWhiteBalanceGainBlue(stored)) {
            // A refused write re-reads the camera rather than showing the stored gain.
            showDeviceState();
            return;
        }
        showPosition(Presets::positionFromBlueGain(stored));
        m_nConfirmedPosition = ui->horizontalSlider->value();
        return;
    }

    KytDeviceControlRange range;
    if (!c->getRange(m_type, range)) {
        // The camera has no such control (or cannot be asked): nothing to show or change.
        setCellEnabled(false);
        m_refreshing = false;
        return;
    }
    setCellEnabled(true);
    // Exposure never gets the automatic switch, whatever its range reports.
    m_bHasAutoSwitch = m_type != DEVICE_SETTING_EXPOSURE && Presets::offersAutomatic(range);
    ui->checkBoxPropertyFlag->setVisible(m_bHasAutoSwitch);
    ControlFlag mode = CONTROL_FLAG_MANUAL;
    // Short-circuits: without the switch the camera's mode is not asked and the cell counts as
    // manual.
    const bool automatic = m_bHasAutoSwitch && c->getControlMode(m_type, mode) && mode == CONTROL_FLAG_AUTO;
    showSliderRow(!automatic);
    ui->checkBoxPropertyFlag->setChecked(automatic);
    int deviceValue = 0;
    // If the read fails, the slider keeps its old position and the stored value is written
    // unconditionally below.
    const bool valueRead = c->getValue(m_type, deviceValue);
    if (valueRead) {
        showPosition(Presets::positionFromValue(range, deviceValue));
        m_nConfirmedPosition = ui->horizontalSlider->value();
    }
    m_refreshing = false;

    // Example: stored 128 with the camera at 128 writes nothing; stored 140 with the camera at 128
    // writes 140 and moves the slider to match.
    int stored = store ? store->getWebCamParameterValue(filter, m_type) : -1;
    if (stored != -1 && !Presets::isHoldable(range, stored)) {
        // A damaged or foreign entry: the filter's own value replaces it.
        LOG(WARNING) << "stored value outside the camera's range, value = " << stored;
        stored = -1;
    }
    if (stored == -1) {
        if (!m_bRestoring)
            restoreToDefault();
        return;
    }
    // As with the gain: the exact stored value, and only when the camera holds another one.
    if (!valueRead || stored != deviceValue) {
        if (!c->setValue(m_type, stored)) {
            showDeviceState();
            return;
        }
        showPosition(Presets::positionFromValue(range, stored));
        m_nConfirmedPosition = ui->horizontalSlider->value();
    }
    // The stored automatic flag is applied after the value; a missing flag also triggers a
    // restore.
    if (m_bHasAutoSwitch) {
        const int storedAuto = store ? store->getWebCamParameterAuto(filter, m_type) : -1;
        if (storedAuto == -1) {
            if (!m_bRestoring)
                restoreToDefault();
            return;
        }
        // Toggles (and so writes the mode) only when the camera is in the other mode.
        ui->checkBoxPropertyFlag->setChecked(storedAuto != 0);
    }
}

// m_bRestoring stays set until refreshUi returns, so that refresh cannot call back into a restore.
void PropertyCellTypeA::restoreToDefault() {
    AutoLogger trace(QStringLiteral("PropertyCellTypeA::restoreToDefault"));
    DeviceController* c = controller();
    if (!c)
        return;
    m_bRestoring = true;
    // The range default with the current filter's preset on top, in one write per control.
    if (isGainCell()) {
        // Channel 2 writes nothing but still refreshes.
        if (m_gainChannel == 1)
            Presets::restoreBlueGain(*c);
    } else {
        Presets::restoreProperty(*c, m_type);
    }
    refreshUi();
    m_bRestoring = false;
}

// Writes the preset only; unlike restoreToDefault it does not refresh the form.
void PropertyCellTypeA::restorePreset(VIDEO_FILTER_TYPE filter) {
    DeviceController* c = controller();
    if (!c)
        return;
    if (isGainCell()) {
        if (m_gainChannel == 1)
            Presets::applyPresetBlueGain(*c, filter);
    } else {
        Presets::applyPreset(*c, m_type, filter);
    }
}

// Each of these wrappers passes one fixed filter to restorePreset.
void PropertyCellTypeA::restoreToBright() {
    restorePreset(VIDEO_FILTER_BRIGHT);
}

void PropertyCellTypeA::restoreToBlossom() {
    restorePreset(VIDEO_FILTER_WARM);
}

void PropertyCellTypeA::restoreToFilm() {
    restorePreset(VIDEO_FILTER_COOL);
}

void PropertyCellTypeA::restoreToGlaze() {
    restorePreset(VIDEO_FILTER_FILM);
}

// The label follows every move, even during a refresh; camera writes happen only outside
// refreshes.
void PropertyCellTypeA::on_horizontalSlider_valueChanged(int value) {
    writeValueLabel(value);
    if (m_refreshing)
        return;
    DeviceController* c = controller();
    if (!c)
        return;
    bool ok = true;
    if (isGainCell()) {
        if (m_gainChannel != 1)
            return;
        // The position is converted back to a gain, or to a range value below, before writing.
        ok = c->setWhiteBalanceGainBlue(Presets::blueGainFromPosition(value));
    } else {
        KytDeviceControlRange range;
        // The range is read again on each move because the control device can change between
        // calls.
        ok = c->getRange(m_type, range) && c->setValue(m_type, Presets::valueFromPosition(range, value));
    }
    // An accepted write records this position as the fallback for later failures.
    if (ok)
        m_nConfirmedPosition = value;
    else
        showDeviceState(); // refused: the cell shows what the camera really holds
}

// Sent on release with the slider's final position; the device name and firmware are added only
// when a control device is set.
void PropertyCellTypeA::on_horizontalSlider_sliderReleased() {
    Ga4Library* ga = Ga4Library::singleton();
    if (!ga)
        return;
    Ga4EventInfo info;
    info.event_Name = analyticsName();
    info.strDescription = QStringLiteral("Change");
    info.dValue = ui->horizontalSlider->value();
    if (GraphManager* graph = GraphManager::instance()) {
        const QString id = graph->getControlDeviceId();
        if (!id.isEmpty()) {
            info.strDeviceName = DeviceManager::singleton()->getProductName(id);
            info.strFirmwareVersion = DeviceManager::singleton()->getFirmwareVersion(id);
        }
    }
    ga->sendEventInfo(info);
}

void PropertyCellTypeA::on_checkBoxPropertyFlag_toggled(bool checked) {
    emit enableAutoSwitch(m_type, checked);
    if (m_refreshing || isGainCell())
        return;
    DeviceController* c = controller();
    if (!c)
        return;
    bool ok = true;
    // Switching to automatic hides the slider row before the camera is told.
    if (checked) {
        showSliderRow(false);
        ok = c->setControlMode(m_type, CONTROL_FLAG_AUTO);
    } else {
        showSliderRow(true);
        // Show the camera's value before handing control back; moving the slider here must not
        // write a rounded copy of it.
        KytDeviceControlRange range;
        int value = 0;
        if (c->getRange(m_type, range) && c->getValue(m_type, value)) {
            showPosition(Presets::positionFromValue(range, value));
            m_nConfirmedPosition = ui->horizontalSlider->value();
        }
        ok = c->setControlMode(m_type, CONTROL_FLAG_MANUAL);
    }
    // A refused mode write re-reads the camera, the switch included when its mode can be read.
    if (!ok)
        showDeviceState();
}
