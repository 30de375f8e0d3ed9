#pragma once
// The five colour filters and the arithmetic of the colour cells, kept free of widgets so that it can
// be checked without a window.
//
// A filter is a named preset over a camera's image controls. Each filter has its own stored set of
// values (per camera, DeviceSettingManager "Effect_<n>/..."); the first time a filter is used on a
// camera its set is filled with the filter's preset: every property at its range default, except the
// ones the filter names, which get a fraction of their range, and the blue white-balance gain.
//
// Slider positions run 0..100. Rounding is half away from zero, in floating point.

#include "Manager/VideoFilterType.h"

#include <kytsdk/kytsdk.h>

#include <QList>
#include <QString>

#include <optional>

class DeviceController;
class DeviceSettingManager;

namespace VideoFilterPresets {

// Blue white-balance gain of a filter without a gain preset (and of no filter).
inline constexpr int kDefaultBlueGain = 128;

// One filter tile: its label key, picture (a file under ":/commonImage/") and the value its
// selection reports to analytics.
struct FilterInfo {
    VIDEO_FILTER_TYPE type;
    const char* nameKey;        // LAB_FILTER_...
    const char* pictureName;    // "Original.svg", ...
    const char* analyticsValue; // "Original", "Bright", "Blossom", "Flim", "Glaze"
};

// The tile of `type`; a number that is no filter gives the "Original" tile.
const FilterInfo& filterInfo(int type);
QString nameKey(int type);
QString pictureName(int type);
// ":/commonImage/" + pictureName(type).
QString picturePath(int type);
QString analyticsValue(int type);

// The image controls whose values a filter's stored set holds (besides the blue gain).
QList<KYTSDK::Device::KytDeviceSetting> filterProperties();

// The part of its range, in hundredths, that `filter` gives `setting` (brightness 90 under Bright);
// none when the filter leaves it at its range default.
std::optional<int> presetPercent(VIDEO_FILTER_TYPE filter, KYTSDK::Device::KytDeviceSetting setting);
// The blue gain the filter sets; kDefaultBlueGain for a filter without a gain preset.
int presetBlueGain(VIDEO_FILTER_TYPE filter);
// The value `filter` gives `setting` on a camera with `range`: the preset part of the range, or the
// range default.
int presetValue(VIDEO_FILTER_TYPE filter, KYTSDK::Device::KytDeviceSetting setting,
                const KYTSDK::Device::KytDeviceControlRange& range);

// ---- arithmetic ----
int roundHalfAway(double value);
// Lowers `value` to the range's step grid counted from mMin (steps of 0 or 1 leave it alone).
int snapToStep(const KYTSDK::Device::KytDeviceControlRange& range, int value);
// round(mMin + (mMax - mMin) x percent / 100), lowered to the step grid. Whole hundredths keep the
// product exact, so a value that lies on a half rounds the way the numbers say.
int valueAtPercent(const KYTSDK::Device::KytDeviceControlRange& range, int percent);
// Slider position of a control value (not clamped; an empty range gives 0).
int positionFromValue(const KYTSDK::Device::KytDeviceControlRange& range, int value);
// Control value of a slider position, on the step grid.
int valueFromPosition(const KYTSDK::Device::KytDeviceControlRange& range, int position);
// The gain cell's slider runs from full blue (position 0) to no blue (100).
int positionFromBlueGain(int gain);
int blueGainFromPosition(int position);
// Whether the control offers automatic mode (bit 0 of mControlFlag).
bool offersAutomatic(const KYTSDK::Device::KytDeviceControlRange& range);
// Whether a stored value is one the camera can hold (inside the range, on its step grid); anything
// else is treated as not stored.
bool isHoldable(const KYTSDK::Device::KytDeviceControlRange& range, int value);
inline bool isValidBlueGain(int gain) { return gain >= 0 && gain <= 255; }

// ---- through the camera's controller (each write is also stored under its current filter) ----

// Puts `setting` to what the controller's current filter gives it (the range default without a
// settings store) and, when the control offers it, to automatic mode (never exposure, whose mode
// belongs to the page's exposure choice). False when the camera refused or has no such control.
bool restoreProperty(DeviceController& controller, KYTSDK::Device::KytDeviceSetting setting);
// Puts the blue gain to what the controller's current filter gives it (128 without a store).
bool restoreBlueGain(DeviceController& controller);
// Only the preset part of `filter` for `setting` (or for the blue gain): writes the preset value when
// the filter names it. False when it does not, or the camera refused.
bool applyPreset(DeviceController& controller, KYTSDK::Device::KytDeviceSetting setting, VIDEO_FILTER_TYPE filter);
bool applyPresetBlueGain(DeviceController& controller, VIDEO_FILTER_TYPE filter);
// Whether `filter` sets the blue gain (Warm, Cool, Dramatic).
bool hasBlueGainPreset(VIDEO_FILTER_TYPE filter);

// Whether anything of `filter`'s own set (the filter properties' values and automatic flags and
// the blue gain) is stored for this camera.
bool hasStoredSet(DeviceSettingManager& settings, VIDEO_FILTER_TYPE filter);

// The first use of the controller's current filter on its camera: when nothing of the filter's set
// is stored yet, writes the filter's preset to the camera (and so into the set) and returns true.
// A set that holds anything is the user's and is left alone (false). Without a settings store
// nothing is filled (false).
bool fillPresetOnFirstUse(DeviceController& controller);

} // namespace VideoFilterPresets
