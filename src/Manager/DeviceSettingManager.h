#pragma once
// What the user last set on one camera, kept in the per-user native settings store (organisation
// "Velmira", application "Lumio") under "Device/<group>", where <group> is the camera's device path
// (or its id when no supported record existed when the store was made). The device controller
// writes every value the camera accepted; the video-settings page and the colour cells read them
// back when the camera returns.
//
// Image values and their automatic flags are kept per colour-filter preset ("Effect_<n>/...");
// gain, exposure and zoom (and, for values, pan, tilt and anti-flicker) share one plain key across
// presets. Anti-flicker values that earlier versions kept per preset are read when the shared key
// has none.
// Reads never fail: a missing or unreadable value gives the key's default. GUI thread only.

#include "Manager/VideoFilterType.h"

#include <kytsdk/kytsdk.h>

#include <QObject>
#include <QString>

namespace platform {
class NativeSettings;
}

class DeviceSettingManager : public QObject {
    Q_OBJECT
public:
    // Opens the store of camera `id`; the group is the path of the device manager's supported
    // record with that id, or the id itself when there is none.
    explicit DeviceSettingManager(const QString& id, QObject* parent = nullptr);
    // Opens the store of camera `id` under an explicit group name (a device path).
    DeviceSettingManager(const QString& id, const QString& groupName, QObject* parent);
    ~DeviceSettingManager() override;

    QString deviceId() const { return m_strId; }
    QString groupName() const { return m_strGroupName; }

    VIDEO_FILTER_TYPE getWebCamParameterFilterType();
    void setWebCamParameterFilterType(VIDEO_FILTER_TYPE type);

    // Standard control value and automatic flag (1 automatic, 0 manual); -1 when nothing is stored.
    int getWebCamParameterValue(VIDEO_FILTER_TYPE type, KYTSDK::Device::KytDeviceSetting setting);
    void setWebCamParameterValue(VIDEO_FILTER_TYPE type, KYTSDK::Device::KytDeviceSetting setting, int value);
    int getWebCamParameterAuto(VIDEO_FILTER_TYPE type, KYTSDK::Device::KytDeviceSetting setting);
    void setWebCamParameterAuto(VIDEO_FILTER_TYPE type, KYTSDK::Device::KytDeviceSetting setting, int value);

    int getWhiteBalanceGainBlue(VIDEO_FILTER_TYPE type);
    void setWhiteBalanceGainBlue(VIDEO_FILTER_TYPE type, int value);

    int getZoomValue();
    void setZoomValue(int value);
    // Position of the zoomed view, 0..1; kept as value x 10000, truncated.
    float getHorizontalMoveValue();
    void setHorizontalMoveValue(float value);
    float getVerticalMoveValue();
    void setVerticalMoveValue(float value);

    int getHorizontalFlipMode();
    void setHorizontalFlipMode(int value);
    int getVerticalFlipMode();
    void setVerticalFlipMode(int value);
    int getHdrMode();
    void setHdrMode(int value);
    int getFaceExposureMode();
    void setFaceExposureMode(int value);
    int getAnrMode();
    void setAnrMode(int value);
    int getAudioNoiseReductionLevel();
    void setAudioNoiseReductionLevel(int value);
    void setAutoFramingMode(int value);
    void setAutoFramingStatus(int value);

    // Deletes everything stored for this camera: the preset groups, then every remaining key.
    void removeAllSetting();

    // "DEVICE_SETTING_BRIGHTNESS" ... "DEVICE_SETTING_TILT" for 0..15; empty (logged as
    // "value empty!") for any other number.
    static QString convertKytDeviceSettingToString(KYTSDK::Device::KytDeviceSetting setting);
    // The key of a control's value or automatic flag under `type`, relative to the camera's group
    // ("Effect_2/DEVICE_SETTING_BRIGHTNESS_Value", "DEVICE_SETTING_EXPOSURE_Value"); empty for a
    // setting outside 0..15.
    static QString valueKey(VIDEO_FILTER_TYPE type, KYTSDK::Device::KytDeviceSetting setting);
    static QString autoKey(VIDEO_FILTER_TYPE type, KYTSDK::Device::KytDeviceSetting setting);

private:
    void open();
    // The application's store, opened on this camera's group ("Device/<group>").
    platform::NativeSettings store() const;
    int readInt(const QString& key, int fallback);
    void writeInt(const QString& key, int value);

    QString m_strId;
    QString m_strGroupName;
};
