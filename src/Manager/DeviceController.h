#pragma once
// Per-camera control object: wraps the SDK's standard controller (brightness, exposure, zoom, ...)
// and its extended controller (HDR, mirrors, audio, white-balance gain, AI framing, firmware,
// status block of the HX402 model) for one attached camera. Every change the camera accepted is
// also written to the camera's settings store, so it can be brought back when the camera returns.
//
// Either SDK controller may be missing (its open failed); operations that need it then log the
// null-pointer line and return false, and the other family keeps working.
//
// Changes made to the camera elsewhere (another program, the camera's own automatic modes) arrive
// through the SDK's control-change callback; the controller forgets what it cached of that
// control and emits controlChanged() on the GUI thread, so a page shows the camera's value again.
//
// Threads: the camera calls run on the camera's worker thread (CameraWorker) or, for the device
// poller's updateHx402DStatus(), on the poller's; construction, destruction and the change
// callback's delivery belong to the GUI thread. The status block is only touched under
// m_statusMutex, and readers get a copy, so no reader ever sees a half-written block; the range
// and support caches are guarded by m_cacheMutex, and the preset in use is atomic.

#include "Manager/VideoFilterType.h"

#include <kytsdk/kytsdk.h>

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class DeviceSettingManager;

class DeviceController : public QObject {
    Q_OBJECT
public:
    // Opens both SDK controllers for `device`; the settings store comes from the device manager.
    explicit DeviceController(const KYTSDK::Device::KytVideoSourceDevice& device, QObject* parent = nullptr);
    // Same, with the settings store given (not owned; may be null, then nothing is stored).
    DeviceController(const KYTSDK::Device::KytVideoSourceDevice& device, DeviceSettingManager* settings,
                     QObject* parent);
    ~DeviceController() override;

    QString deviceId() const { return m_strDeviceId; }
    QString devicePath() const { return m_strDevicePath; }
    DeviceSettingManager* settings() const { return m_pDeviceSetting; }
    bool hasStandardController() const { return m_pKytDeviceController != nullptr; }
    bool hasExtendedController() const { return m_pKytKYTDeviceController != nullptr; }

    // ---- standard controls ----
    bool getValue(KYTSDK::Device::KytDeviceSetting setting, int& value);
    // Writes only when the camera is not already at `value`; stores it under the current filter
    // type either way. `bUpdate` has no effect.
    bool setValue(KYTSDK::Device::KytDeviceSetting setting, int value, bool bUpdate = true);
    // Cached per setting; asks the camera when `bRefresh` or nothing is cached yet.
    bool getRange(KYTSDK::Device::KytDeviceSetting setting, KYTSDK::Device::KytDeviceControlRange& range,
                  bool bRefresh = false);
    bool isSupported(KYTSDK::Device::KytDeviceSetting setting, bool& supported, bool bRefresh = false);
    bool getControlMode(KYTSDK::Device::KytDeviceSetting setting, KYTSDK::Device::ControlFlag& flag);
    // Writes only when the mode differs; stores automatic (1) or manual (0) either way.
    bool setControlMode(KYTSDK::Device::KytDeviceSetting setting, KYTSDK::Device::ControlFlag flag,
                        bool bUpdate = true);

    // ---- extended features ----
    // What the extended controller offers differs by model (a standard model has only the mirrors
    // and its firmware version).
    enum class Feature { Hdr, FaceExposure, NoiseReduction, Beamforming, AutoFraming };
    // Whether the camera has `feature`, asked once: a read the camera answers means yes, a refusal
    // as "not supported" means no; both are kept. Another failure (the camera is leaving) says no
    // without being kept. False without an extended controller.
    bool hasFeature(Feature feature);
    bool getHdrMode(bool& enable);
    bool setHdrMode(const bool& enable);
    bool getHorizontalFlipMode(bool& enable);
    bool setHorizontalFlipMode(const bool& enable);
    bool getVerticalFlipMode(bool& enable);
    bool setVerticalFlipMode(const bool& enable);
    bool getFaceExposureMode(bool& enable);
    bool setFaceExposureMode(const bool& enable);
    bool getAnrMode(bool& enable);
    bool setAnrMode(const bool& enable);
    bool getAnrLevel(int& level);
    bool setAnrLevel(const int& level);
    bool getBeamforming(bool& enable);
    bool setBeamforming(const bool& enable);
    bool getWhiteBalanceGainBlue(int& nGain);
    // Keeps the camera's red gain as it is.
    bool setWhiteBalanceGainBlue(const int nGain);
    bool setAutoFramingStatus(const bool& running);
    bool setAutoFramingMode(const bool& enable);
    // Clamps `rect` into the frame (in place), sends it unless framing runs, then stores zoom and
    // the move values (each unless -1) unless HDR is stored on.
    bool setAutoFramingPosition(KYTSDK::KytRect& rect, int zoom, float h, float v);
    // With `bRefresh` the extended controller is closed and opened again first.
    bool getFwVersion(QString& version, bool bRefresh = false);
    bool factoryReset();
    // Reads the HX402 status block; called by the device poller on its thread.
    bool updateHx402DStatus();

    // ---- answers from the status block (no SDK call) ----
    bool getAutoFramingMode(bool& enable);
    // Before the first status read this asks the camera.
    bool getAutoFramingStatus(bool& running);
    bool getAutoFramingPosition(KYTSDK::KytRect& rect);
    bool getAutoFramingLastPausedPosition(KYTSDK::KytRect& rect);
    bool isPreviewState();
    // The frame size, 1920 x 1080 until a status read reported one.
    bool getVideoResolution(KYTSDK::KytResolution& resolution);
    // A consistent copy of the whole block; returns whether a status read has succeeded yet.
    bool getHx402Status(KYTSDK::Device::KytHX402Status& status) const;
    bool isStatusValid() const;

    // ---- colour-filter preset ----
    VIDEO_FILTER_TYPE getWebCamParameterFilterType() const { return m_nFilterType.load(); }
    // Makes `type` the current preset and stores it; a number that is no preset is refused.
    bool setWebCamParameterFilterType(VIDEO_FILTER_TYPE type);

    // Called on the GUI thread when the camera reports a change of `setting` made elsewhere.
    void onCameraControlChanged(KYTSDK::Device::KytDeviceSetting setting);

signals:
    // A standard control of this camera changed outside this controller (value, mode or range).
    // Nothing is stored: the stored values are the user's own adjustments in this application.
    void controlChanged(KYTSDK::Device::KytDeviceSetting setting);

private:
    static void controlChangeEvent(const char* id, KYTSDK::Device::KytDeviceSetting setting, void* userData);

    void openControllers(const KYTSDK::Device::KytVideoSourceDevice& device);
    bool readStatus(); // getHX402Status into the block

    bool m_bStatusValid = false;                    // guarded by m_statusMutex
    KYTSDK::Device::KytHX402Status m_hx402Status;   // guarded by m_statusMutex
    mutable QMutex m_statusMutex;

    DeviceSettingManager* m_pDeviceSetting = nullptr;
    QString m_strDeviceId;
    QString m_strDevicePath;
    std::unique_ptr<KYTSDK::Device::KytDeviceController> m_pKytDeviceController;
    std::unique_ptr<KYTSDK::Device::KytKYTDeviceController> m_pKytKYTDeviceController;
    mutable QMutex m_cacheMutex; // guards the two caches below; never held across a camera call
    QMap<KYTSDK::Device::KytDeviceSetting, bool> m_mapSupported;
    QMap<Feature, bool> m_mapFeature;
    QMap<KYTSDK::Device::KytDeviceSetting, KYTSDK::Device::KytDeviceControlRange> m_mapRange;
    std::atomic<VIDEO_FILTER_TYPE> m_nFilterType{VIDEO_FILTER_ORIGINAL};
    int m_nControlChangeHandle = -1;
};
