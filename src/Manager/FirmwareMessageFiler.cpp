/*
 * Keeps the message list in step with the device manager's firmware announcements. install()
 * creates the one filer and connects two device-manager signals to it with queued connections, so
 * both slots run later, on the filer's thread's event loop, not inside the emitter.
 * onFirmwareVersionChanged files a type-1 message for the named camera when its entry is flagged
 * with newer firmware, unless the update flag is set. onFirmwareRecorded removes that camera's
 * type-1 messages whose version is at or below what it now runs. The filer pointer and the update
 * flag are file-level state with no lock.
 */
#include "Manager/FirmwareMessageFiler.h"

#include "Manager/DeviceManager.h"
#include "Manager/MessageManager.h"
#include "Util/Log.h"
#include "Util/LogManager.h"

#include <QDateTime>
#include <QVersionNumber>

namespace {
// Set once by install() and never cleared, so instance() returns null only before the first
// install().
FirmwareMessageFiler* g_pFiler = nullptr; // GUI thread only
// Read by onFirmwareVersionChanged each time it is called; a flag left set suppresses every new
// firmware message.
bool g_bUpdateRunning = false;            // GUI thread only
} // namespace

FirmwareMessageFiler* FirmwareMessageFiler::install() {
    if (g_pFiler)
        return g_pFiler;
    g_pFiler = new FirmwareMessageFiler();
    // Queued: the slot sees the device list as it is when the event is processed, not when the
    // signal was emitted.
    connect(DeviceManager::singleton(), &DeviceManager::firmwareVersionChange, g_pFiler,
            &FirmwareMessageFiler::onFirmwareVersionChanged, Qt::QueuedConnection);
    connect(DeviceManager::singleton(), &DeviceManager::firmwareRecorded, g_pFiler,
            &FirmwareMessageFiler::onFirmwareRecorded, Qt::QueuedConnection);
    return g_pFiler;
}

FirmwareMessageFiler* FirmwareMessageFiler::instance() { return g_pFiler; }

void FirmwareMessageFiler::setUpdateRunning(bool bRunning) { g_bUpdateRunning = bRunning; }

bool FirmwareMessageFiler::isUpdateRunning() { return g_bUpdateRunning; }

void FirmwareMessageFiler::onFirmwareVersionChanged(QString deviceId) {
    AutoLogger trace(QStringLiteral("FirmwareMessageFiler::onFirmwareVersionChanged"));
    // Each list entry with this id and the flag set files its own message.
    for (const DeviceInfo& device : DeviceManager::singleton()->getDeviceList()) {
        if (!device.bNewFirmwareAvailable || device.id != deviceId)
            continue;
        if (g_bUpdateRunning) {
            LOG(INFO) << "updating, no message, id = " << deviceId;
            continue;
        }
        MESSAGE_INFO info;
        // Type 1 is the kind onFirmwareRecorded and the balloon bookkeeping match per device and
        // version.
        info.type = 1;
        info.time = QDateTime::currentDateTime();
        info.content = QStringLiteral("LAB_NOTIFICATION_NEW_VERSION");
        info.version = device.strLatestFirmwareVersion;
        info.deviceId = device.id;
        info.deviceProductName = device.name;
        info.showPopupsMessageToday = true;
        MessageManager::singleton()->addMessage(info);
    }
}

void FirmwareMessageFiler::onFirmwareRecorded(QString deviceId) {
    QString running;
    // With several entries for the id, the last one's version wins; no entry or an empty version
    // leaves `running` empty.
    for (const DeviceInfo& device : DeviceManager::singleton()->getDeviceList())
        if (device.id == deviceId)
            running = device.strFirmwareVersion;
    if (running.isEmpty())
        return;
    // The camera and the service write versions with different numbers of parts (1.45.0, 1.45.0.0).
    const QVersionNumber current = QVersionNumber::fromString(running).normalized();
    MessageManager* messages = MessageManager::singleton();
    for (const MESSAGE_INFO_ID& message : messages->getMessageList()) {
        if (message.type != 1 || message.deviceId != deviceId || message.version.isEmpty())
            continue;
        if (QVersionNumber::compare(current, QVersionNumber::fromString(message.version).normalized()) >= 0) {
            LOG(INFO) << "camera runs " << running << ", firmware message " << message.version << " removed, id = " << deviceId;
            messages->removeMessage(message.id);
        }
    }
}
