#include "Manager/DeviceManager.h"

#include "Manager/DeviceController.h"
#include "Manager/DeviceSettingManager.h"
#include "Util/DeviceInfoController.h"
#include "Util/FirmwareUpdateChecker.h"
#include "Util/Ga4Library.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "network/VelmiraServerController.h"

#include <QTimer>

#include <chrono>
#include <mutex>

using namespace KYTSDK;
using namespace KYTSDK::Device;

namespace {
const QString kExtendedModel = QStringLiteral("HX402");
}

// --- DevicePoller --------------------------------------------------------------------------------

void DevicePoller::stop() {
    std::lock_guard lock(m_waitMutex);
    m_bRun.store(false);
    m_wake.notify_all();
}

void DevicePoller::run() {
    m_bRun.store(true);
    m_bRunning.store(true);
    forever {
        {
            // One pass every 500 ms; stop() wakes the wait at once, and an idle program is not woken
            // in between.
            std::unique_lock lock(m_waitMutex);
            m_wake.wait_for(lock, std::chrono::milliseconds(500), [this] { return !m_bRun.load(); });
        }
        if (!m_bRun.load())
            break;
        pollOnce();
    }
    m_bRunning.store(false);
}

void DevicePoller::pollOnce() {
    DeviceManager* manager = DeviceManager::singleton();
    std::lock_guard lock(manager->deviceListMutex());
    const QList<DeviceInfo> devices = manager->getDeviceList();
    for (const DeviceInfo& device : devices) {
        DeviceInfoController* info = manager->getDeviceInfo(device.id);
        if (!info || !info->mProductType.contains(kExtendedModel))
            continue;
        if (DeviceController* controller = manager->getDeviceController(device.id))
            controller->updateHx402DStatus();
    }
}

// --- DeviceManager -------------------------------------------------------------------------------

DeviceManager* DeviceManager::singleton() {
    static std::once_flag once;
    static DeviceManager* instance = nullptr;
    std::call_once(once, [] { instance = new DeviceManager(); });
    return instance;
}

DeviceManager::DeviceManager() : QObject(nullptr), m_pPoller(std::make_unique<DevicePoller>()) {
    AutoLogger trace(QStringLiteral("DeviceManager::DeviceManager"));
    qRegisterMetaType<KYTSDK::Device::KytDeviceType>("KYTSDK::Device::KytDeviceType");

    const QList<QPair<QString, QString>> catalogue = DeviceInfoController::getDeviceSupportList();
    for (const auto& entry : catalogue)
        m_listSupport << entry.first;
    LOG(INFO) << "support list = " << m_listSupport;

    m_pPoller->start();

    // The vendor client is created here, on the GUI thread, rather than by whichever worker asks
    // first.
    VelmiraServerController::singleton();
    m_pFirmwareChecker = std::make_unique<FirmwareUpdateChecker>();
    m_pFirmwareTimer = new QTimer(this);
    m_pFirmwareTimer->setInterval(5000);
    connect(m_pFirmwareTimer, &QTimer::timeout, m_pFirmwareChecker.get(), &FirmwareUpdateChecker::onTimeout);
    m_pFirmwareTimer->start();
}

DeviceManager::~DeviceManager() {
    shutdown();
    std::lock_guard lock(m_deviceListMutex);
    qDeleteAll(m_mapDeviceController);
    m_mapDeviceController.clear();
    qDeleteAll(m_mapDeviceInfo);
    qDeleteAll(m_mapDeviceSetting);
}

void DeviceManager::shutdown() {
    const int handle = m_nHotplugHandle.exchange(-1);
    if (handle != -1)
        KytDeviceManager::deregisterHotplugCallback(handle);
    if (m_pPoller) {
        m_pPoller->stop();
        m_pPoller->wait();
    }
    if (m_pFirmwareTimer)
        m_pFirmwareTimer->stop();
    // The checker reads firmware versions through the SDK: it ends before the SDK does.
    if (m_pFirmwareChecker)
        m_pFirmwareChecker->stop();
}

QString DeviceManager::pnpId(quint32 vendorId, quint32 productId) {
    return QStringLiteral("vid_%1&pid_%2")
        .arg(vendorId, 4, 16, QLatin1Char('0'))
        .arg(productId, 4, 16, QLatin1Char('0'))
        .toLower();
}

bool DeviceManager::passesVendorFilter(const QString& path) {
    // Exactly these two spellings; a mixed-case "Vid_5e1a" is not the maker's device path form.
    return path.contains(QLatin1String("vid_5e1a")) || path.contains(QLatin1String("VID_5E1A"));
}

bool DeviceManager::isSupportedPath(const QString& path) const {
    for (const QString& entry : m_listSupport)
        if (!entry.isEmpty() && path.contains(entry, Qt::CaseInsensitive))
            return true;
    return false;
}

bool DeviceManager::checkIsInListDevice(const KytVideoSourceDevice& device) {
    return isSupportedPath(QString::fromStdString(device.mPath));
}

DeviceInfo DeviceManager::buildRecord(const KytVideoSourceDevice& device) {
    DeviceInfo info;
    info.id = QString::fromStdString(device.mId);
    info.path = QString::fromStdString(device.mPath);
    info.name = QString::fromStdString(device.mName);
    LOG(INFO) << "insert video device id = " << info.id;
    LOG(INFO) << "insert video device path = " << info.path;
    KytUSBDeviceInfo usb;
    KytDeviceManager::getUSBDeviceInfo(device.mId, KYT_DEVICE_TYPE_VIDEO, usb);
    info.vendorId = usb.mVendorId;
    info.productId = usb.mProductId;
    info.serialNumber = QString::fromStdString(usb.mSerialNumber);
    info.usbSpeed = usb.mUsbSpeed;
    info.type = KYT_DEVICE_TYPE_VIDEO;
    LOG(INFO) << "insert video device vid = " << info.vendorId;
    LOG(INFO) << "insert video device pid = " << info.productId;
    LOG(INFO) << "insert video device serialNumber = " << info.serialNumber;
    LOG(INFO) << "insert video device usb speed = " << info.usbSpeed;
    return info;
}

namespace {
// A record for an id that is already listed replaces it: a device is listed once.
void upsert(QList<DeviceInfo>& list, const DeviceInfo& record) {
    for (DeviceInfo& existing : list) {
        if (existing.id == record.id) {
            existing = record;
            return;
        }
    }
    list.append(record);
}
} // namespace

void DeviceManager::init() {
    AutoLogger trace(QStringLiteral("DeviceManager::init"));
    std::vector<KytVideoSourceDevice> devices;
    const KytResult result = KytDeviceManager::getVideoSourceDeviceList(devices);
    if (result != 0)
        LOG(WARNING) << "getVideoSourceDeviceList fail, result = " << result;

    QStringList arrived;
    {
        std::lock_guard lock(m_deviceListMutex);
        // A repeated init lists afresh instead of appending the same devices again.
        m_listVideoDevice.clear();
        m_listSupportDevice.clear();
        for (const KytVideoSourceDevice& device : devices) {
            if (!passesVendorFilter(QString::fromStdString(device.mPath)))
                continue;
            const DeviceInfo record = buildRecord(device);
            upsert(m_listVideoDevice, record);
            if (isSupportedPath(record.path)) {
                LOG(INFO) << "insert support video device path = " << record.path;
                upsert(m_listSupportDevice, record);
                arrived << record.id;
            }
        }
    }
    // The one firmware check started below covers every listed device; the arrivals do not each
    // queue a check of their own (that loaded the reference lists twice at start).
    m_bListingAtInit = true;
    for (const QString& id : arrived)
        onDeviceChanged(true, KYT_DEVICE_TYPE_VIDEO, id);
    m_bListingAtInit = false;

    if (m_nHotplugHandle.load() == -1) {
        m_nHotplugHandle.store(KytDeviceManager::registerHotplugCallback(&DeviceManager::deviceChangeEvent, this));
        LOG(INFO) << "registerHotplugCallback = " << m_nHotplugHandle.load();
    }
    if (!m_bLinked) {
        connect(this, &DeviceManager::deviceChange, this, &DeviceManager::onDeviceChanged, Qt::QueuedConnection);
        m_bLinked = true;
    }
    m_pFirmwareChecker->startCheck();
}

void DeviceManager::deviceChangeEvent(KytDeviceType type, KytDeviceEvent event, const char* id, void* userData) {
    Q_UNUSED(type);
    auto* manager = static_cast<DeviceManager*>(userData);
    if (!manager || !id)
        return;
    if (event == KYT_DEVICE_EVENT_ARRIVAL)
        manager->handleArrival(QString::fromUtf8(id));
    else
        manager->handleRemoval(QString::fromUtf8(id));
}

void DeviceManager::handleArrival(const QString& id) {
    LOG(INFO) << "insert id = " << id;
    KytVideoSourceDevice device;
    if (KytDeviceManager::getVideoSourceDevice(id.toStdString(), device) != 0)
        return;
    const QString path = QString::fromStdString(device.mPath);
    if (!passesVendorFilter(path))
        return;
    const DeviceInfo record = buildRecord(device);
    std::lock_guard lock(m_deviceListMutex);
    upsert(m_listVideoDevice, record);
    if (isSupportedPath(record.path)) {
        LOG(INFO) << "insert support video device path = " << record.path;
        upsert(m_listSupportDevice, record);
        emit deviceChange(true, KYT_DEVICE_TYPE_VIDEO, id);
    } else {
        LOG(INFO) << "insert not support video device path = " << record.path;
        emit notSupportVelmiraDeviceChange(true, KYT_DEVICE_TYPE_VIDEO, id);
    }
}

void DeviceManager::handleRemoval(const QString& id) {
    LOG(INFO) << "remove id = " << id;
    std::lock_guard lock(m_deviceListMutex);
    for (int i = m_listSupportDevice.size() - 1; i >= 0; --i) {
        if (m_listSupportDevice.at(i).id != id)
            continue;
        const DeviceInfo record = m_listSupportDevice.takeAt(i);
        LOG(INFO) << "remove support video device path = " << record.path;
        emit deviceChange(false, record.type, id);
    }
    for (int i = m_listVideoDevice.size() - 1; i >= 0; --i) {
        if (m_listVideoDevice.at(i).id != id)
            continue;
        LOG(INFO) << "remove video device path = " << m_listVideoDevice.takeAt(i).path;
    }
}

bool DeviceManager::fetchVideoSourceDevice(const QString& id, KytVideoSourceDevice& device) {
    // Bracketed by trace lines: a call that never returns shows as an entry without its leave.
    AutoLogger::writeLog(true, QStringLiteral("KytDeviceManager::getVideoSourceDevice"));
    const KytResult result = KytDeviceManager::getVideoSourceDevice(id.toStdString(), device);
    AutoLogger::writeLog(false, QStringLiteral("KytDeviceManager::getVideoSourceDevice"));
    if (result != 0)
        LOG(INFO) << "getVideoSourceDevice fail, result = " << result;
    return result == 0;
}

void DeviceManager::onDeviceChanged(bool bInsert, KytDeviceType type, QString id) {
    AutoLogger trace(QStringLiteral("DeviceManager::onDeviceChanged"));
    Q_UNUSED(type);
    if (!bInsert) {
        // Under the list lock: a poller pass is never inside the controller being destroyed.
        std::lock_guard lock(m_deviceListMutex);
        delete m_mapDeviceController.take(id);
        return;
    }

    DeviceController* controller = nullptr;
    {
        std::lock_guard lock(m_deviceListMutex);
        controller = m_mapDeviceController.value(id);
        if (!controller) {
            KytVideoSourceDevice device;
            if (!fetchVideoSourceDevice(id, device))
                return;
            controller = new DeviceController(device);
            m_mapDeviceController.insert(id, controller);
        }
    }

    QString firmware;
    controller->getFwVersion(firmware, false);
    LOG(INFO) << "firmware version = " << firmware;

    if (Ga4Library* analytics = Ga4Library::singleton()) {
        Ga4EventInfo event;
        event.event_Name = QStringLiteral("Device_Change");
        event.strDescription = QStringLiteral("Insert");
        event.strDeviceName = getProductName(id);
        event.strFirmwareVersion = firmware;
        event.dValue = getDeviceList().size();
        analytics->sendEventInfo(event);
    }
    if (!m_bListingAtInit)
        m_pFirmwareChecker->startCheck();
    // The stored values are written back by a hidden video-settings page, which lives in the UI
    // layer; this layer links no widgets, so it only announces the new controller.
    emit deviceControllerCreated(id);
}

DeviceController* DeviceManager::getDeviceController(const QString& id) {
    std::lock_guard lock(m_deviceListMutex);
    DeviceController* controller = m_mapDeviceController.value(id);
    if (!controller)
        LOG(INFO) << "m_mapDeviceController not found!, id = " << id;
    return controller;
}

DeviceInfoController* DeviceManager::getDeviceInfo(const QString& id) {
    const std::optional<DeviceInfo> record = findSupported(id);
    if (!record)
        return nullptr;
    const QString pnp = pnpId(record->vendorId, record->productId);
    std::lock_guard lock(m_catalogueMutex);
    DeviceInfoController*& entry = m_mapDeviceInfo[pnp];
    if (!entry)
        entry = new DeviceInfoController(pnp);
    return entry;
}

DeviceSettingManager* DeviceManager::getDeviceSetting(const QString& id) {
    std::lock_guard lock(m_settingMutex);
    DeviceSettingManager*& store = m_mapDeviceSetting[id];
    if (!store)
        store = new DeviceSettingManager(id, this);
    return store;
}

std::optional<DeviceInfo> DeviceManager::findSupported(const QString& id) {
    std::lock_guard lock(m_deviceListMutex);
    for (const DeviceInfo& record : std::as_const(m_listSupportDevice))
        if (record.id == id)
            return record;
    return std::nullopt;
}

QString DeviceManager::getFirmwareVersion(const QString& id) {
    const std::optional<DeviceInfo> record = findSupported(id);
    return record ? record->strFirmwareVersion : QString();
}

QString DeviceManager::getProductName(const QString& id) {
    const std::optional<DeviceInfo> record = findSupported(id);
    return record ? record->name : QString();
}

QString DeviceManager::getSupportedDevicePath(const QString& id) {
    const std::optional<DeviceInfo> record = findSupported(id);
    return record ? record->path : QString();
}

QList<DeviceInfo> DeviceManager::getDeviceList() {
    std::lock_guard lock(m_deviceListMutex);
    return m_listSupportDevice;
}

QList<DeviceInfo> DeviceManager::getVideoDeviceList() {
    std::lock_guard lock(m_deviceListMutex);
    return m_listVideoDevice;
}

bool DeviceManager::isVelmiraVideoDeviceExist() {
    std::lock_guard lock(m_deviceListMutex);
    return !m_listVideoDevice.isEmpty();
}

bool DeviceManager::checkIsInCurrentDeviceList(const QString& id) { return !getSupportedDevicePath(id).isEmpty(); }

bool DeviceManager::isVideoDeviceAvailable(const QString& id, bool force) {
    DeviceInfoController* info = getDeviceInfo(id);
    if (!info)
        return false;
    if (!info->mProductType.contains(kExtendedModel) || force) {
        bool available = true;
        KytDeviceManager::isDeviceAvailable(id.toStdString(), KYT_DEVICE_TYPE_VIDEO, available);
        return available;
    }
    // The poller keeps the extended model's preview state fresh; without a controller, ask the SDK.
    std::lock_guard lock(m_deviceListMutex);
    if (DeviceController* controller = m_mapDeviceController.value(id))
        return !controller->isPreviewState();
    bool available = true;
    KytDeviceManager::isDeviceAvailable(id.toStdString(), KYT_DEVICE_TYPE_VIDEO, available);
    return available;
}

bool DeviceManager::updateFirmwareInfo(const QString& id, bool bNewFirmwareAvailable, const QString& latestVersion,
                                       const QString& firmwareVersion, DeviceInfo* stored) {
    std::lock_guard lock(m_deviceListMutex);
    for (DeviceInfo& record : m_listSupportDevice) {
        if (record.id != id)
            continue;
        record.bNewFirmwareAvailable = bNewFirmwareAvailable;
        record.strLatestFirmwareVersion = latestVersion;
        record.strFirmwareVersion = firmwareVersion;
        if (stored)
            *stored = record;
        return true;
    }
    return false;
}

bool DeviceManager::reopenDeviceController(const QString& id) {
    AutoLogger trace(QStringLiteral("DeviceManager::reopenDeviceController"));
    KytVideoSourceDevice device;
    if (!fetchVideoSourceDevice(id, device))
        return false;
    std::lock_guard lock(m_deviceListMutex);
    delete m_mapDeviceController.take(id);
    m_mapDeviceController.insert(id, new DeviceController(device));
    return true;
}
