#include "Manager/DeviceManager.h"

#include <algorithm>

#include "Manager/CameraWorker.h"
#include "Manager/DeviceController.h"
#include "Manager/DeviceSettingManager.h"
#include "Util/DeviceInfoController.h"
#include "Util/FirmwareUpdateChecker.h"
#include "Util/Ga4Library.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "network/VelmiraServerController.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

using namespace KYTSDK;
using namespace KYTSDK::Device;

namespace {
const QString kExtendedModel = QStringLiteral("HX402");
// A burst of at least this many device changes, followed by this long without one, hands the
// memory freed meanwhile back to the system.
constexpr int kBurstChanges = 50;
constexpr int kSettleMs = 2000;

// The allocator keeps what the burst freed (controllers, records, queued signals, the pages'
// rebuilt widgets) in its arenas, one per thread that worked through it: the process stayed tens of
// megabytes above its level after a storm although nothing was in use. Trimming walks every arena,
// so it runs beside the GUI thread.
void returnFreedMemory() {
#ifdef __GLIBC__
    std::thread([] { ::malloc_trim(0); }).detach();
#endif
}
} // namespace

// --- DevicePoller --------------------------------------------------------------------------------

void DevicePoller::stop() {
    std::lock_guard lock(m_waitMutex);
    m_bRun.store(false);
    m_wake.notify_all();
}

void DevicePoller::run() {
    // m_bRun is armed at construction, not here: a stop() that comes before the new thread first
    // runs (quitting right after start on a busy machine) must not be undone, or wait() never ends.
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
    // Released last by this thread: the destructor takes it after wait(), which orders the loop's
    // end before the object's memory is reused in terms a ThreadSanitizer build can see (wait()
    // synchronises inside QtCore).
    std::lock_guard lock(m_waitMutex);
    m_bRunning.store(false);
}

DevicePoller::~DevicePoller() {
    std::lock_guard lock(m_waitMutex);
}

void DevicePoller::pollOnce() {
    DeviceManager* manager = DeviceManager::singleton();
    // The status read is a camera call and may stall: it runs with no lock held, on a controller
    // kept alive by its shared reference. The controller writes the answer under its own lock.
    const QList<DeviceInfo> devices = manager->getDeviceList();
    for (const DeviceInfo& device : devices) {
        DeviceInfoController* info = manager->getDeviceInfo(device.id);
        if (!info || !info->mProductType.contains(kExtendedModel))
            continue;
        if (const std::shared_ptr<DeviceController> controller = manager->sharedDeviceController(device.id))
            controller->updateHx402DStatus();
    }
}

// --- DeviceManager -------------------------------------------------------------------------------

DeviceManager* DeviceManager::singleton() {
    static std::once_flag once;
    static DeviceManager* instance = nullptr;
    std::call_once(once, [] {
        instance = new DeviceManager();
        // The manager lives to the end of the process, its threads must not: left running past
        // the application object they would call the camera SDK while the static destructors
        // free it. The program's main stops them earlier; this covers every other process.
        qAddPostRoutine([] { instance->shutdown(); });
    });
    return instance;
}

DeviceManager::DeviceManager() : QObject(nullptr), m_pPoller(std::make_unique<DevicePoller>()) {
    AutoLogger trace(QStringLiteral("DeviceManager::DeviceManager"));
    qRegisterMetaType<KYTSDK::Device::KytDeviceType>("KYTSDK::Device::KytDeviceType");

    const QList<QPair<QString, QString>> catalogue = DeviceInfoController::getDeviceSupportList();
    for (const auto& entry : catalogue) {
        // Only model sections decide support. Matched against device paths, the "Unknown" fallback
        // section made every camera of the maker with "unknown" in its path count as supported.
        if (isPnpId(entry.first))
            m_listSupport << entry.first;
        else
            LOG(INFO) << "catalogue section is no PnP id, not a supported model: " << entry.first;
    }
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

    m_pSettleTimer = new QTimer(this);
    m_pSettleTimer->setSingleShot(true);
    m_pSettleTimer->setInterval(kSettleMs);
    connect(m_pSettleTimer, &QTimer::timeout, this, [this] {
        if (m_nChangesSinceSettle >= kBurstChanges) {
            LOG(INFO) << "hot-plug burst of " << m_nChangesSinceSettle << " changes over, freed memory returned";
            returnFreedMemory();
        }
        m_nChangesSinceSettle = 0;
    });
}

DeviceManager::~DeviceManager() {
    shutdown();
    decltype(m_mapDeviceController) controllers;
    {
        std::lock_guard lock(m_deviceListMutex);
        controllers.swap(m_mapDeviceController);
    }
    controllers.clear();
    qDeleteAll(m_mapDeviceInfo);
    qDeleteAll(m_mapDeviceSetting);
}

void DeviceManager::shutdown() {
    if (m_bShutDown.exchange(true))
        return;
    const int handle = m_nHotplugHandle.exchange(-1);
    if (handle != -1)
        KytDeviceManager::deregisterHotplugCallback(handle);
    // Quitting never waits out a stalled camera: a thread still in a camera call after a moment is
    // left to the process's end, and the SDK is not taken down under it. Both threads are told to
    // stop first and share the one wait.
    const QDeadlineTimer deadline(kQuitWaitMs);
    if (m_pPoller)
        m_pPoller->stop();
    if (m_pFirmwareTimer)
        m_pFirmwareTimer->stop();
    // The checker reads firmware versions through the SDK: it ends before the SDK does.
    if (m_pFirmwareChecker && !m_pFirmwareChecker->stop(int(std::max<qint64>(0, deadline.remainingTime())))) {
        LOG(WARNING) << "firmware checker still in a camera call after " << kQuitWaitMs << " ms, left running";
        m_bCallsLeftRunning.store(true);
    }
    if (m_pPoller && !m_pPoller->wait(deadline)) {
        LOG(WARNING) << "device poller still in a camera call after " << kQuitWaitMs << " ms, left running";
        m_bCallsLeftRunning.store(true);
    }
    // The cameras' workers let go at once; one still inside a call gets what is left of the wait.
    for (const QString& id : m_mapWorker.keys())
        dropCameraWorker(id);
    while (CameraWorker::abandonedCalls() > 0 && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (CameraWorker::abandonedCalls() > 0) {
        LOG(WARNING) << CameraWorker::abandonedCalls() << " camera worker(s) still in a camera call, left running";
        m_bCallsLeftRunning.store(true);
    }
}

CameraWorker* DeviceManager::cameraWorker(const QString& id) {
    const std::shared_ptr<DeviceController> controller = sharedDeviceController(id);
    if (!controller || m_bShutDown.load())
        return nullptr;
    CameraWorker* worker = m_mapWorker.value(id);
    if (worker && worker->controller() == controller.get())
        return worker;
    dropCameraWorker(id);
    worker = new CameraWorker(controller, this);
    m_mapWorker.insert(id, worker);
    return worker;
}

void DeviceManager::dropCameraWorker(const QString& id) {
    delete m_mapWorker.take(id);
}

QString DeviceManager::pnpId(quint32 vendorId, quint32 productId) {
    return QStringLiteral("vid_%1&pid_%2")
        .arg(vendorId, 4, 16, QLatin1Char('0'))
        .arg(productId, 4, 16, QLatin1Char('0'))
        .toLower();
}

bool DeviceManager::isPnpId(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^vid_[0-9a-f]{4}&pid_[0-9a-f]{4}$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return form.match(text).hasMatch();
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

namespace {
// A USB string descriptor holds at most 126 characters; a longer name or serial number did not come
// from the camera and would only weigh on every label, log line and message it reaches.
constexpr qsizetype kMaxDescriptorText = 126;

QString descriptorText(const std::string& text, const char* what) {
    // Decoded only as far as the bound can reach (four bytes per character at most).
    const size_t maxBytes = size_t(kMaxDescriptorText) * 4;
    QString value = QString::fromUtf8(text.data(), qsizetype(std::min(text.size(), maxBytes)));
    if (text.size() > maxBytes || value.size() > kMaxDescriptorText) {
        value.truncate(kMaxDescriptorText);
        LOG(WARNING) << "device " << what << " of " << text.size() << " bytes cut to " << value.size() << " characters";
    }
    return value;
}
} // namespace

DeviceInfo DeviceManager::buildRecord(const KytVideoSourceDevice& device) {
    DeviceInfo info;
    info.id = QString::fromStdString(device.mId);
    info.path = QString::fromStdString(device.mPath);
    info.name = descriptorText(device.mName, "name");
    LOG(INFO) << "insert video device id = " << info.id;
    LOG(INFO) << "insert video device path = " << info.path;
    KytUSBDeviceInfo usb;
    KytDeviceManager::getUSBDeviceInfo(device.mId, KYT_DEVICE_TYPE_VIDEO, usb);
    info.vendorId = usb.mVendorId;
    info.productId = usb.mProductId;
    info.serialNumber = descriptorText(usb.mSerialNumber, "serial number");
    info.usbSpeed = usb.mUsbSpeed;
    info.type = KYT_DEVICE_TYPE_VIDEO;
    LOG(INFO) << "insert video device vid = " << info.vendorId;
    LOG(INFO) << "insert video device pid = " << info.productId;
    LOG(INFO) << "insert video device serialNumber = " << info.serialNumber;
    LOG(INFO) << "insert video device usb speed = " << info.usbSpeed;
    return info;
}

namespace {
// A controller is a QObject of the GUI thread: when a worker lets go of the last reference, its
// destruction is handed to the GUI thread.
std::shared_ptr<DeviceController> makeController(const KytVideoSourceDevice& device) {
    return std::shared_ptr<DeviceController>(new DeviceController(device), [](DeviceController* controller) {
        if (controller->thread() == QThread::currentThread())
            delete controller;
        else
            controller->deleteLater();
    });
}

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
    // Hot-plug is followed before the devices are listed, so that nothing that comes or goes
    // during the listing is missed; the listing then defers to those changes (mergeListing).
    if (!m_bLinked) {
        connect(this, &DeviceManager::deviceChange, this, &DeviceManager::onDeviceChanged, Qt::QueuedConnection);
        m_bLinked = true;
    }
    {
        std::lock_guard lock(m_deviceListMutex);
        m_bListing = true;
        m_setChangedWhileListing.clear();
    }
    if (m_nHotplugHandle.load() == -1) {
        m_nHotplugHandle.store(KytDeviceManager::registerHotplugCallback(&DeviceManager::deviceChangeEvent, this));
        LOG(INFO) << "registerHotplugCallback = " << m_nHotplugHandle.load();
    }

    // The SDK calls run without the lock, which the GUI thread and the hot-plug thread need.
    std::vector<KytVideoSourceDevice> devices;
    const KytResult result = KytDeviceManager::getVideoSourceDeviceList(devices);
    if (result != 0)
        LOG(WARNING) << "getVideoSourceDeviceList fail, result = " << result;
    QList<DeviceInfo> listed;
    for (const KytVideoSourceDevice& device : devices)
        if (passesVendorFilter(QString::fromStdString(device.mPath)))
            listed.append(buildRecord(device));

    QStringList arrived;
    QStringList removed;
    {
        std::lock_guard lock(m_deviceListMutex);
        arrived = mergeListing(listed, &removed);
        m_bListing = false;
        m_setChangedWhileListing.clear();
    }
    // A device that left unseen (its removal still on its way) is announced gone like any removal.
    for (const QString& id : std::as_const(removed))
        emit deviceChange(false, KYT_DEVICE_TYPE_VIDEO, id);

    // The one firmware check started below covers every listed device; the arrivals do not each
    // queue a check of their own (that loaded the reference lists twice at start).
    m_bListingAtInit = true;
    for (const QString& id : std::as_const(arrived))
        onDeviceChanged(true, KYT_DEVICE_TYPE_VIDEO, id);
    m_bListingAtInit = false;

    m_pFirmwareChecker->startCheck();
    m_bListed.store(true);
    emit devicesListed();
}

void DeviceManager::settleWithoutSdk() {
    if (m_bListed.exchange(true))
        return;
    emit devicesListed();
}

void DeviceManager::noteChangeDuringListing(const QString& id) {
    if (m_bListing)
        m_setChangedWhileListing.insert(id);
}

QStringList DeviceManager::mergeListing(const QList<DeviceInfo>& listed, QStringList* removed) {
    // A device that came or went while the listing ran was handled by the hot-plug callback, whose
    // view is the newer one: the listing leaves it alone.
    QSet<QString> listedIds;
    QStringList supported;
    for (const DeviceInfo& fresh : listed) {
        listedIds.insert(fresh.id);
        if (m_setChangedWhileListing.contains(fresh.id))
            continue;
        // A record that is already known keeps what the firmware check found (fields 9 to 11).
        const auto merge = [&fresh](QList<DeviceInfo>& list) {
            for (DeviceInfo& known : list) {
                if (known.id != fresh.id)
                    continue;
                DeviceInfo record = fresh;
                record.bNewFirmwareAvailable = known.bNewFirmwareAvailable;
                record.bFirmwareChecked = known.bFirmwareChecked;
                record.strLatestFirmwareVersion = known.strLatestFirmwareVersion;
                record.strFirmwareVersion = known.strFirmwareVersion;
                known = record;
                return;
            }
            list.append(fresh);
        };
        merge(m_listVideoDevice);
        if (isSupportedPath(fresh.path)) {
            LOG(INFO) << "insert support video device path = " << fresh.path;
            merge(m_listSupportDevice);
            supported << fresh.id;
        }
    }
    // Listed before, absent now, and no removal seen: the device left and its removal has not
    // been delivered yet. Dropping it here keeps a ghost from staying behind.
    const auto gone = [&](const DeviceInfo& record) {
        return !listedIds.contains(record.id) && !m_setChangedWhileListing.contains(record.id);
    };
    for (int i = m_listSupportDevice.size() - 1; i >= 0; --i) {
        if (!gone(m_listSupportDevice.at(i)))
            continue;
        const DeviceInfo record = m_listSupportDevice.takeAt(i);
        LOG(INFO) << "remove support video device path = " << record.path;
        if (removed)
            removed->append(record.id);
    }
    for (int i = m_listVideoDevice.size() - 1; i >= 0; --i)
        if (gone(m_listVideoDevice.at(i)))
            LOG(INFO) << "remove video device path = " << m_listVideoDevice.takeAt(i).path;
    return supported;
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
    noteChangeDuringListing(id);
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
    noteChangeDuringListing(id);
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
    ++m_nChangesSinceSettle;
    m_pSettleTimer->start();
    if (!bInsert) {
        // Taken out under the lock, released outside it: a worker still inside the controller
        // holds its own reference, and the last one to let go destroys it.
        std::shared_ptr<DeviceController> leaving;
        {
            std::lock_guard lock(m_deviceListMutex);
            leaving = m_mapDeviceController.take(id);
        }
        dropCameraWorker(id);
        return;
    }

    // Only this thread creates controllers, so none can appear for the id while the camera is
    // opened here without the lock.
    std::shared_ptr<DeviceController> controller = sharedDeviceController(id);
    if (!controller) {
        KytVideoSourceDevice device;
        if (!fetchVideoSourceDevice(id, device))
            return;
        controller = makeController(device);
        std::lock_guard lock(m_deviceListMutex);
        m_mapDeviceController.insert(id, controller);
    }

    // The arrival's usage event names the camera's firmware, which the camera is asked for on its
    // worker: a camera that answers slowly after plugging in must not hold up the window.
    const int listed = getDeviceList().size();
    const QString product = getProductName(id);
    if (CameraWorker* worker = cameraWorker(id)) {
        worker->call(
            [](DeviceController& c) {
                QString firmware;
                c.getFwVersion(firmware, false);
                return QVariant(firmware);
            },
            this, [listed, product](const QVariant& firmware) {
                LOG(INFO) << "firmware version = " << firmware.toString();
                if (Ga4Library* analytics = Ga4Library::singleton()) {
                    Ga4EventInfo event;
                    event.event_Name = QStringLiteral("Device_Change");
                    event.strDescription = QStringLiteral("Insert");
                    event.strDeviceName = product;
                    event.strFirmwareVersion = firmware.toString();
                    event.dValue = listed;
                    analytics->sendEventInfo(event);
                }
            });
    }
    // A camera that arrives is asked about at once, even if its last query failed moments ago.
    m_pFirmwareChecker->noteArrival(id);
    if (!m_bListingAtInit)
        m_pFirmwareChecker->startCheck();
    // The stored values are written back by a hidden video-settings page, which lives in the UI
    // layer; this layer links no widgets, so it only announces the new controller.
    emit deviceControllerCreated(id);
}

DeviceController* DeviceManager::getDeviceController(const QString& id) {
    std::lock_guard lock(m_deviceListMutex);
    DeviceController* controller = m_mapDeviceController.value(id).get();
    if (!controller)
        LOG(INFO) << "m_mapDeviceController not found!, id = " << id;
    return controller;
}

std::shared_ptr<DeviceController> DeviceManager::sharedDeviceController(const QString& id) {
    std::lock_guard lock(m_deviceListMutex);
    return m_mapDeviceController.value(id);
}

bool DeviceManager::readCameraFirmwareVersion(const QString& id, QString& version) {
    const std::shared_ptr<DeviceController> controller = sharedDeviceController(id);
    return controller && controller->getFwVersion(version, false);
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

// The lists are handed out as copies of their own, never as shared references to the manager's
// storage: the hot-plug thread edits a list in place as soon as it holds the only reference, and
// Qt learns that from an unordered read of the count, so a reader still copying the shared storage
// on detach would race with that edit.
QList<DeviceInfo> DeviceManager::getDeviceList() {
    std::lock_guard lock(m_deviceListMutex);
    return QList<DeviceInfo>(m_listSupportDevice.cbegin(), m_listSupportDevice.cend());
}

QList<DeviceInfo> DeviceManager::getVideoDeviceList() {
    std::lock_guard lock(m_deviceListMutex);
    return QList<DeviceInfo>(m_listVideoDevice.cbegin(), m_listVideoDevice.cend());
}

bool DeviceManager::isVelmiraVideoDeviceExist() {
    std::lock_guard lock(m_deviceListMutex);
    return !m_listVideoDevice.isEmpty();
}

bool DeviceManager::checkIsInCurrentDeviceList(const QString& id) { return !getSupportedDevicePath(id).isEmpty(); }

std::optional<bool> DeviceManager::videoDeviceAvailabilityKnown(const QString& id) {
    DeviceInfoController* info = getDeviceInfo(id);
    if (!info)
        return false;
    if (!info->mProductType.contains(kExtendedModel))
        return std::nullopt;
    if (const std::shared_ptr<DeviceController> controller = sharedDeviceController(id))
        return !controller->isPreviewState();
    return std::nullopt;
}

bool DeviceManager::isVideoDeviceAvailable(const QString& id, bool force) {
    DeviceInfoController* info = getDeviceInfo(id);
    if (!info)
        return false;
    if (!info->mProductType.contains(kExtendedModel) || force) {
        bool available = true;
        KytDeviceManager::isDeviceAvailable(id.toStdString(), KYT_DEVICE_TYPE_VIDEO, available);
        return available;
    }
    // The poller keeps the extended model's preview state fresh; without a controller, ask the SDK
    // (with no lock held: that is a camera call).
    if (const std::shared_ptr<DeviceController> controller = sharedDeviceController(id))
        return !controller->isPreviewState();
    bool available = true;
    KytDeviceManager::isDeviceAvailable(id.toStdString(), KYT_DEVICE_TYPE_VIDEO, available);
    return available;
}

bool DeviceManager::updateFirmwareInfo(const QString& id, bool bNewFirmwareAvailable, const QString& latestVersion,
                                       const QString& firmwareVersion, DeviceInfo* stored) {
    {
        std::lock_guard lock(m_deviceListMutex);
        auto record = std::find_if(m_listSupportDevice.begin(), m_listSupportDevice.end(),
                                   [&](const DeviceInfo& r) { return r.id == id; });
        if (record == m_listSupportDevice.end())
            return false;
        record->bNewFirmwareAvailable = bNewFirmwareAvailable;
        record->bFirmwareChecked = true;
        record->strLatestFirmwareVersion = latestVersion;
        record->strFirmwareVersion = firmwareVersion;
        if (stored)
            *stored = *record;
    }
    emit firmwareRecorded(id);
    return true;
}

DeviceManager::FramingStatusNote DeviceManager::noteAutoFramingStatus(const QString& id, bool running) {
    std::lock_guard lock(m_deviceListMutex);
    for (DeviceInfo& record : m_listSupportDevice) {
        if (record.id != id)
            continue;
        if (record.bAutoFramingStatusUnknown) {
            record.bAutoFramingStatusUnknown = false;
            record.bAutoFramingRunning = running;
            return FramingStatusNote::First;
        }
        if (record.bAutoFramingRunning == running)
            return FramingStatusNote::Same;
        record.bAutoFramingRunning = running;
        return FramingStatusNote::Changed;
    }
    return FramingStatusNote::NoRecord;
}

bool DeviceManager::reopenDeviceController(const QString& id) {
    AutoLogger trace(QStringLiteral("DeviceManager::reopenDeviceController"));
    KytVideoSourceDevice device;
    if (!fetchVideoSourceDevice(id, device))
        return false;
    // The old controller is closed before the new one opens, as a camera expects; neither the
    // closing nor the opening runs under the lock.
    std::shared_ptr<DeviceController> previous;
    {
        std::lock_guard lock(m_deviceListMutex);
        previous = m_mapDeviceController.take(id);
    }
    dropCameraWorker(id);
    previous.reset();
    std::shared_ptr<DeviceController> controller = makeController(device);
    std::lock_guard lock(m_deviceListMutex);
    m_mapDeviceController.insert(id, std::move(controller));
    return true;
}

bool DeviceManager::updateCameraFirmwareVersion(const QString& id, const QString& firmwareVersion, DeviceInfo* stored) {
    {
        std::lock_guard lock(m_deviceListMutex);
        auto record = std::find_if(m_listSupportDevice.begin(), m_listSupportDevice.end(),
                                   [&](const DeviceInfo& r) { return r.id == id; });
        if (record == m_listSupportDevice.end())
            return false;
        record->strFirmwareVersion = firmwareVersion;
        if (stored)
            *stored = *record;
    }
    emit firmwareRecorded(id);
    return true;
}
