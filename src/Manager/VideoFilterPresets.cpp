/*
 * Supplies the tile data of each colour filter, the filter presets, the arithmetic between slider
 * positions and control values, and the writes of presets to a camera. A preset gives a control
 * either a whole-number percent of its range (kPercents) or its range default, and may give a blue
 * white-balance gain. fillPresetOnFirstUse runs only when hasStoredSet finds nothing stored for
 * the current filter. It then calls restoreProperty for each supported filter property: that reads
 * the range, computes presetValue, writes it and, where offered, switches the control to
 * automatic. Then, on cameras with the extended controller, restoreBlueGain writes the filter's
 * gain. The current filter comes from the controller's settings store, or is Original when there
 * is none.
 */
#include "Manager/VideoFilterPresets.h"

#include "Manager/DeviceController.h"
#include "Manager/DeviceSettingManager.h"
#include "Util/Log.h"
#include "Util/LogManager.h"

#include <cmath>

using namespace KYTSDK::Device;

namespace VideoFilterPresets {

namespace {

// In the order of the tiles; the index is the VIDEO_FILTER_TYPE. The analytics values are the
// names the usage reports have always carried, not the shown names.
const FilterInfo kFilters[VIDEO_FILTER_COUNT] = {
    {VIDEO_FILTER_ORIGINAL, "LAB_FILTER_ORIGINAL", "Original.svg", "Original"},
    {VIDEO_FILTER_BRIGHT, "LAB_FILTER_BRIGHT", "Bright.svg", "Bright"},
    {VIDEO_FILTER_WARM, "LAB_FILTER_WARM", "Warm.svg", "Blossom"},
    {VIDEO_FILTER_COOL, "LAB_FILTER_COOL", "Cool.svg", "Flim"},
    {VIDEO_FILTER_FILM, "LAB_FILTER_FILM", "Dramatic.svg", "Glaze"},
};

// One row of the percent table: under `filter`, `setting` is put at `percent` hundredths of the
// camera's range for it.
struct PercentPreset {
    VIDEO_FILTER_TYPE filter;
    KytDeviceSetting setting;
    int percent;
};

// Bright sets only brightness and Film sets four controls. Warm and Cool have no rows, so
// presetValue leaves all their controls at range defaults and only their blue gain differs.
// Original has neither rows nor a gain.
const PercentPreset kPercents[] = {
    {VIDEO_FILTER_BRIGHT, DEVICE_SETTING_BRIGHTNESS, 90},
    {VIDEO_FILTER_FILM, DEVICE_SETTING_BRIGHTNESS, 85},
    {VIDEO_FILTER_FILM, DEVICE_SETTING_CONTRAST, 90},
    {VIDEO_FILTER_FILM, DEVICE_SETTING_SATURATION, 65},
    {VIDEO_FILTER_FILM, DEVICE_SETTING_HUE, 53},
};

} // namespace

// The table is in enum order, so a valid type indexes its own tile directly. Anything else, e.g. 7
// or -1, falls back to row 0, the Original tile.
const FilterInfo& filterInfo(int type) {
    return isValidVideoFilterType(type) ? kFilters[type] : kFilters[VIDEO_FILTER_ORIGINAL];
}

QString nameKey(int type) { return QString::fromLatin1(filterInfo(type).nameKey); }
QString pictureName(int type) { return QString::fromLatin1(filterInfo(type).pictureName); }
QString picturePath(int type) { return QStringLiteral(":/commonImage/") + pictureName(type); }
QString analyticsValue(int type) { return QString::fromLatin1(filterInfo(type).analyticsValue); }

// Exposure is not among these, so first-use filling and hasStoredSet never touch it.
QList<KytDeviceSetting> filterProperties() {
    return {DEVICE_SETTING_BRIGHTNESS, DEVICE_SETTING_CONTRAST, DEVICE_SETTING_SATURATION,
            DEVICE_SETTING_HUE,        DEVICE_SETTING_SHARPNESS, DEVICE_SETTING_WHITEBALANCE};
}

// Linear scan where the first row matching both keys wins: (FILM, CONTRAST) gives 90, while (WARM,
// BRIGHTNESS) finds no row and gives none.
std::optional<int> presetPercent(VIDEO_FILTER_TYPE filter, KytDeviceSetting setting) {
    for (const PercentPreset& p : kPercents)
        if (p.filter == filter && p.setting == setting)
            return p.percent;
    return std::nullopt;
}

// hasBlueGainPreset treats any return equal to kDefaultBlueGain as no gain preset, so a filter
// listed here with 128 would count as having none.
int presetBlueGain(VIDEO_FILTER_TYPE filter) {
    switch (filter) {
    case VIDEO_FILTER_WARM: return 88;
    case VIDEO_FILTER_COOL: return 165;
    case VIDEO_FILTER_FILM: return 114;
    default: return kDefaultBlueGain;
    }
}

int presetValue(VIDEO_FILTER_TYPE filter, KytDeviceSetting setting, const KytDeviceControlRange& range) {
    if (const std::optional<int> percent = presetPercent(filter, setting))
        return valueAtPercent(range, *percent);
    return range.mDflt;
}

// Adds or subtracts 0.5 and lets the int conversion truncate toward zero: 2.5 gives 3, -2.5 gives
// -3, 2.4 gives 2.
int roundHalfAway(double value) {
    return int(value < 0 ? value - 0.5 : value + 0.5);
}

// Example with mMin 0 and step 4: 10 has a rest of 2 and becomes 8, while -3 becomes -4.
int snapToStep(const KytDeviceControlRange& range, int value) {
    if (range.mStep <= 1)
        return value;
    // Floor modulo, so a value below mMin is lowered too rather than raised.
    int rest = (value - range.mMin) % range.mStep;
    // C++ % keeps the dividend's sign, so -3 % 4 is -3; adding the step makes it 1, and the value
    // drops to -4 instead of rising to 0.
    if (rest < 0)
        rest += range.mStep;
    return value - rest;
}

// Products are taken before the division throughout: they are exact in double, so only the one
// division rounds.
int valueAtPercent(const KytDeviceControlRange& range, int percent) {
    // Example: range -64..64 at 85 gives -64 + 128 x 85 / 100 = 44.8, which rounds to 45 and is
    // then lowered to the step grid. Percents outside 0..100 are not clamped and can land outside
    // the range.
    return snapToStep(range, roundHalfAway(range.mMin + double(range.mMax - range.mMin) * percent / 100.0));
}

int positionFromValue(const KytDeviceControlRange& range, int value) {
    // An empty or inverted range returns 0 rather than dividing by zero or a negative span.
    if (range.mMax <= range.mMin)
        return 0;
    // A value below mMin gives a negative position. With range 0..255, the value 230 gives 90.196,
    // which rounds to 90.
    return roundHalfAway(double(value - range.mMin) * 100.0 / double(range.mMax - range.mMin));
}

int valueFromPosition(const KytDeviceControlRange& range, int position) {
    // Positions share the preset arithmetic, so a slider at 90 writes the same value Bright's
    // brightness preset writes.
    return valueAtPercent(range, position);
}

int positionFromBlueGain(int gain) {
    // The scale is reversed: gain 255 gives 0, gain 0 gives 100, and gain 88 gives 167 x 100 / 255
    // = 65.49, so 65.
    return roundHalfAway(double(255 - gain) * 100.0 / 255.0);
}

int blueGainFromPosition(int position) {
    // Position 100 gives 0; position 50 gives 255 minus round(127.5), so 127.
    return 255 - roundHalfAway(double(position) * 255.0 / 100.0);
}

bool offersAutomatic(const KytDeviceControlRange& range) {
    return (range.mControlFlag & CONTROL_FLAG_AUTO) != 0;
}

bool isHoldable(const KytDeviceControlRange& range, int value) {
    // Example with range 0..255 and step 5: 100 is holdable, while 102 (off the grid) and 260
    // (above mMax) are not.
    return value >= range.mMin && value <= range.mMax && snapToStep(range, value) == value;
}

bool hasBlueGainPreset(VIDEO_FILTER_TYPE filter) {
    return presetBlueGain(filter) != kDefaultBlueGain;
}

namespace {

VIDEO_FILTER_TYPE currentFilter(DeviceController& controller) {
    // Without a store no preset applies: only the range defaults.
    return controller.settings() ? controller.getWebCamParameterFilterType() : VIDEO_FILTER_ORIGINAL;
}

} // namespace

bool restoreProperty(DeviceController& controller, KytDeviceSetting setting) {
    AutoLogger trace(QStringLiteral("VideoFilterPresets::restoreProperty"));
    KytDeviceControlRange range;
    // A control without a readable range is neither written nor switched to automatic.
    if (!controller.getRange(setting, range))
        return false;
    const VIDEO_FILTER_TYPE filter = currentFilter(controller);
    const int value = presetValue(filter, setting, range);
    LOG(INFO) << "setting = " << int(setting) << ", filter = " << int(filter) << ", value = " << value;
    bool ok = controller.setValue(setting, value);
    // The automatic mode is requested even when setValue failed, because the call sits left of `&&
    // ok`. Exposure keeps whatever mode it has.
    if (offersAutomatic(range) && setting != DEVICE_SETTING_EXPOSURE)
        ok = controller.setControlMode(setting, CONTROL_FLAG_AUTO) && ok;
    return ok;
}

bool restoreBlueGain(DeviceController& controller) {
    AutoLogger trace(QStringLiteral("VideoFilterPresets::restoreBlueGain"));
    return controller.setWhiteBalanceGainBlue(presetBlueGain(currentFilter(controller)));
}

bool applyPreset(DeviceController& controller, KytDeviceSetting setting, VIDEO_FILTER_TYPE filter) {
    // Filters with no row for this setting return false before the range is read or anything is
    // written.
    const std::optional<int> percent = presetPercent(filter, setting);
    if (!percent)
        return false;
    KytDeviceControlRange range;
    return controller.getRange(setting, range) && controller.setValue(setting, valueAtPercent(range, *percent));
}

bool applyPresetBlueGain(DeviceController& controller, VIDEO_FILTER_TYPE filter) {
    // The short circuit keeps filters without a gain preset from writing any gain.
    return hasBlueGainPreset(filter) && controller.setWhiteBalanceGainBlue(presetBlueGain(filter));
}

bool hasStoredSet(DeviceSettingManager& settings, VIDEO_FILTER_TYPE filter) {
    // -1 is the not-stored mark for every lookup here; the first stored gain, value or automatic
    // flag makes the set count as the user's.
    if (settings.getWhiteBalanceGainBlue(filter) != -1)
        return true;
    for (KytDeviceSetting s : filterProperties())
        if (settings.getWebCamParameterValue(filter, s) != -1 || settings.getWebCamParameterAuto(filter, s) != -1)
            return true;
    return false;
}

bool fillPresetOnFirstUse(DeviceController& controller) {
    AutoLogger trace(QStringLiteral("VideoFilterPresets::fillPresetOnFirstUse"));
    DeviceSettingManager* settings = controller.settings();
    // Without a store the filter cannot be read and nothing could be remembered, so nothing is
    // written.
    if (!settings)
        return false;
    const VIDEO_FILTER_TYPE filter = controller.getWebCamParameterFilterType();
    if (hasStoredSet(*settings, filter)) {
        LOG(INFO) << "filter set already stored, filter = " << int(filter);
        return false;
    }
    LOG(INFO) << "first use, filter = " << int(filter);
    for (KytDeviceSetting s : filterProperties()) {
        bool supported = false;
        // isSupported's return tells whether the query succeeded and `supported` holds the answer;
        // both must be true. Failures of single restores are ignored, and the function still
        // returns true.
        if (controller.isSupported(s, supported) && supported)
            restoreProperty(controller, s);
    }
    // The blue gain is written only on cameras with the extended controller; elsewhere the gain
    // part of the set stays unstored.
    if (controller.hasExtendedController())
        restoreBlueGain(controller);
    return true;
}

} // namespace VideoFilterPresets
