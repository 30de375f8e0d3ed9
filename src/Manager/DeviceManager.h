#pragma once
// Knows which of the maker's video devices are attached: lists them at start, follows hot-plug
// through the camera SDK, decides which are supported (their PnP id is in the catalogue) and owns,
// per supported device, its controller, catalogue entry and settings store. A poller thread keeps
// the status block of the extended "HX402" model fresh every 500 ms.
//
// Threads: the SDK's callback thread changes the device lists; the poller and the firmware check
// read them; everything else runs on the GUI thread. One recursive device-list lock guards both
// lists and the controller map, for writers and readers alike, so no lookup meets a list in the
// middle of a change. The GUI thread takes that lock for every lookup, so it is never held across
// a camera call: a camera that stalls must not freeze the window. A worker thread that calls into
// a controller holds a shared reference to it instead (sharedDeviceController), which keeps the
// controller alive after a removal until the call returns.

#include <kytsdk/kytsdk.h>

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

class CameraWorker;
class DeviceController;
class DeviceInfoController;
class DeviceSettingManager;
class FirmwareUpdateChecker;
class QTimer;

Q_DECLARE_METATYPE(KYTSDK::Device::KytDeviceType)

// One attached video device of the maker, copied by value.
struct DeviceInfo {
    QString id;
    QString path;
    QString name;
    quint32 vendorId = 0;
    quint32 productId = 0;
    KYTSDK::Device::KytDeviceType type = KYTSDK::Device::KYT_DEVICE_TYPE_VIDEO;
    QString serialNumber;
    quint32 usbSpeed = 0;
    bool bNewFirmwareAvailable = false; // written by the firmware check
    bool bFirmwareChecked = false;      // the vendor service answered the firmware check; until then
                                        // "no newer firmware" means "not known", not "up to date"
    QString strLatestFirmwareVersion;   // written by the firmware check, from the vendor service
    QString strFirmwareVersion;         // written by the firmware check, from the camera
    // AI framing as the video page's status poll last saw it: unknown until the first poll after
    // the record was made (that poll never announces a change), then whether framing was running.
    bool bAutoFramingStatusUnknown = true;
    bool bAutoFramingRunning = false;
};

// Refreshes the extended cameras' status every 500 ms on its own thread.
class DevicePoller : public QThread {
    Q_OBJECT
public:
    explicit DevicePoller(QObject* parent = nullptr) : QThread(parent) {}
    ~DevicePoller() override;
    // Ends the loop promptly (it waits on a condition, not in fixed naps).
    void stop();
    bool isRunningLoop() const { return m_bRunning.load(); }
    // One pass over the supported devices, as the loop makes it; public for measurement.
    void pollOnce();

protected:
    void run() override;

private:
    std::atomic<bool> m_bRun{true}; // cleared by stop(), for good
    std::atomic<bool> m_bRunning{false};
    std::mutex m_waitMutex;
    std::condition_variable m_wake;
};

class DeviceManager : public QObject {
    Q_OBJECT
public:
    static DeviceManager* singleton();
    ~DeviceManager() override;

    // Lists the attached devices and registers the hot-plug callback, then announces
    // devicesListed(). Run once the SDK is up.
    void init();
    // Whether a listing has completed: until then an empty device list means "not known yet", not
    // "no camera" (the window may be up before the camera SDK is).
    bool isListed() const { return m_bListed.load(); }
    // The camera SDK did not come up, so there is nothing to list: the list is settled as empty and
    // devicesListed() announced, so that the window says "no camera" rather than waiting.
    void settleWithoutSdk();
    // Stops the poller and the firmware checker and drops the hot-plug registration, before the SDK
    // is taken down. Waits for each thread at most kQuitWaitMs: one still inside a camera call
    // after that (a stalled camera) is left to the process's end, and cameraCallsLeftRunning()
    // says so. Only the first call does anything.
    void shutdown();
    static constexpr int kQuitWaitMs = 1000;
    // A thread was still inside a camera call when shutdown() gave up waiting for it: the SDK must
    // not be taken down under it, and the process should end without running static destructors.
    bool cameraCallsLeftRunning() const { return m_bCallsLeftRunning.load(); }

    static void deviceChangeEvent(KYTSDK::Device::KytDeviceType type, KYTSDK::Device::KytDeviceEvent event,
                                  const char* id, void* userData);

    // The device's controller, for the GUI thread (which alone creates and destroys controllers);
    // null when there is none.
    DeviceController* getDeviceController(const QString& id);
    // The same controller as a shared reference, for other threads: it stays usable while held,
    // even when the device is removed meanwhile (it is then destroyed on the GUI thread once the
    // last reference is gone). Null when there is none.
    std::shared_ptr<DeviceController> sharedDeviceController(const QString& id);
    // The worker that runs the user interface's calls to this camera off the GUI thread (GUI
    // thread only). Made on first use for the camera's current controller; dropped, without
    // waiting for a call in flight, when the camera goes or its controller is reopened. Null when
    // the camera has no controller.
    CameraWorker* cameraWorker(const QString& id);
    // Reads the camera's firmware version through its controller, with no lock held during the
    // camera call. False when there is no controller or the read fails.
    bool readCameraFirmwareVersion(const QString& id, QString& version);
    DeviceInfoController* getDeviceInfo(const QString& id);
    DeviceSettingManager* getDeviceSetting(const QString& id);
    QString getFirmwareVersion(const QString& id);
    QString getProductName(const QString& id);
    // Path of the supported record with this id; empty when there is none.
    QString getSupportedDevicePath(const QString& id);
    // A copy of the supported-device list.
    QList<DeviceInfo> getDeviceList();
    // A copy of the list of every attached device of the maker, supported or not.
    QList<DeviceInfo> getVideoDeviceList();
    bool isVelmiraVideoDeviceExist();
    bool isVideoDeviceAvailable(const QString& id, bool force);
    // isVideoDeviceAvailable(id, false) when it takes no camera call (no such camera, or the
    // extended model's status block); empty when only asking the camera can tell.
    std::optional<bool> videoDeviceAvailabilityKnown(const QString& id);
    bool checkIsInCurrentDeviceList(const QString& id);
    bool checkIsInListDevice(const KYTSDK::Device::KytVideoSourceDevice& device);
    bool reopenDeviceController(const QString& id);
    // Writes the firmware check's findings into the supported record with this id, under the
    // device-list lock so no reader sees a half-written record; `stored`, when given, receives the
    // record as written. False when the device is no longer listed.
    bool updateFirmwareInfo(const QString& id, bool bNewFirmwareAvailable, const QString& latestVersion,
                            const QString& firmwareVersion, DeviceInfo* stored = nullptr);
    // Writes only the version the camera reports (field 11), keeping what the vendor service said;
    // used when the service could not be asked. False when the device is no longer listed.
    bool updateCameraFirmwareVersion(const QString& id, const QString& firmwareVersion, DeviceInfo* stored = nullptr);

    // What recording an AI-framing status in a device record found.
    enum class FramingStatusNote {
        NoRecord, // the device is not listed (any more)
        First,    // the first status since the record was made: nothing to announce
        Same,     // as last known
        Changed,  // differs from the last known status, which it now replaces
    };
    // Records `running` as the device's last known AI-framing status, under the device-list lock
    // (no camera call is made).
    FramingStatusNote noteAutoFramingStatus(const QString& id, bool running);

    // The catalogue's PnP ids, read once at construction.
    QStringList supportList() const { return m_listSupport; }
    // "vid_xxxx&pid_xxxx", lower-case hexadecimal padded to four digits.
    static QString pnpId(quint32 vendorId, quint32 productId);
    // True for a text of exactly that form (hexadecimal digits in either case).
    static bool isPnpId(const QString& text);
    static bool passesVendorFilter(const QString& path);

    // The device-list lock, for callers that must hold it across several calls (the AI-framing poll).
    std::recursive_mutex& deviceListMutex() { return m_deviceListMutex; }
    DevicePoller* poller() const { return m_pPoller.get(); }
    FirmwareUpdateChecker* firmwareChecker() const { return m_pFirmwareChecker.get(); }

signals:
    void deviceChange(bool bInsert, KYTSDK::Device::KytDeviceType type, QString id);
    void notSupportVelmiraDeviceChange(bool bInsert, KYTSDK::Device::KytDeviceType type, QString id);
    void firmwareVersionChange(QString deviceId);
    // The firmware check got its first answer for this camera (it was unknown before).
    void firmwareCheckedChange(QString deviceId);
    // The firmware version a camera reports (and what the service offers it) was recorded; emitted
    // by updateFirmwareInfo() and updateCameraFirmwareVersion() on the calling thread, outside the lock.
    void firmwareRecorded(QString deviceId);
    // A supported camera's controller was created (GUI thread): at start for each listed camera and
    // on every arrival. The UI layer answers it by writing the camera's stored values back.
    void deviceControllerCreated(QString id);
    // A listing by init() has completed (GUI thread): the device list is now what is attached.
    void devicesListed();

public slots:
    void onDeviceChanged(bool bInsert, KYTSDK::Device::KytDeviceType type, QString id);

private:
    DeviceManager();
    DeviceInfo buildRecord(const KYTSDK::Device::KytVideoSourceDevice& device);
    void handleArrival(const QString& id);
    void handleRemoval(const QString& id);
    void dropCameraWorker(const QString& id);
    bool isSupportedPath(const QString& path) const;
    std::optional<DeviceInfo> findSupported(const QString& id);
    bool fetchVideoSourceDevice(const QString& id, KYTSDK::Device::KytVideoSourceDevice& device);
    // Marks a hot-plug change of `id` while init() is listing (device-list lock held).
    void noteChangeDuringListing(const QString& id);
    // Brings both lists in line with a fresh listing (device-list lock held); returns the ids of the
    // supported devices listed, and the ids found gone in *removed.
    QStringList mergeListing(const QList<DeviceInfo>& listed, QStringList* removed);

    // Standard mutexes rather than Qt's, so that ThreadSanitizer sees every hand-over.
    std::recursive_mutex m_deviceListMutex;
    QList<DeviceInfo> m_listSupportDevice;
    QList<DeviceInfo> m_listVideoDevice;
    QStringList m_listSupport;
    QMap<QString, std::shared_ptr<DeviceController>> m_mapDeviceController;
    QMap<QString, CameraWorker*> m_mapWorker; // GUI thread only; owned
    // While init() lists the devices without the lock, the hot-plug changes that arrive meanwhile
    // are noted: for those devices the callback's outcome is newer than the listing.
    bool m_bListing = false;
    QSet<QString> m_setChangedWhileListing;

    std::mutex m_catalogueMutex;
    QMap<QString, DeviceInfoController*> m_mapDeviceInfo;

    std::mutex m_settingMutex;
    QMap<QString, DeviceSettingManager*> m_mapDeviceSetting;

    std::atomic<int> m_nHotplugHandle{-1};
    std::atomic<bool> m_bShutDown{false};
    std::atomic<bool> m_bCallsLeftRunning{false};
    std::atomic<bool> m_bListed{false};
    bool m_bLinked = false;
    bool m_bListingAtInit = false; // GUI thread only
    std::unique_ptr<DevicePoller> m_pPoller;
    std::unique_ptr<FirmwareUpdateChecker> m_pFirmwareChecker;
    QTimer* m_pFirmwareTimer = nullptr; // the checker's 5000 ms retry tick, on the GUI thread
    QTimer* m_pSettleTimer = nullptr;   // runs out once hot-plug activity has been quiet for a while
    int m_nChangesSinceSettle = 0;      // device changes handled since it last ran out (GUI thread)
};
