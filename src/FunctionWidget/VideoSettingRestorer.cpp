/*
 * Keeps one process-wide restorer that hears each new camera controller and, kRestoreDelayMs
 * later, runs a hidden video settings page for that camera. install() must run first, since
 * instance() is null until then. restore() can also be called directly and reports whether a
 * controller still existed.
 */
#include "FunctionWidget/VideoSettingRestorer.h"

#include "FunctionWidget/WidgetPageVideoSetting.h"
#include "Manager/DeviceManager.h"
#include "Util/Log.h"
#include "Util/LogManager.h"

#include <QTimer>

namespace {
VideoSettingRestorer* g_pRestorer = nullptr; // GUI thread only
}

VideoSettingRestorer* VideoSettingRestorer::install() {
    // A second install() returns the existing restorer without connecting again or rescheduling
    // the cameras already listed.
    if (g_pRestorer)
        return g_pRestorer;
    AutoLogger trace(QStringLiteral("VideoSettingRestorer::install"));
    g_pRestorer = new VideoSettingRestorer();
    DeviceManager* devices = DeviceManager::singleton();
    connect(devices, &DeviceManager::deviceControllerCreated, g_pRestorer,
            &VideoSettingRestorer::onDeviceControllerCreated);
    // The cameras listed at start got their controllers before this connection existed.
    for (const DeviceInfo& device : devices->getDeviceList())
        if (devices->getDeviceController(device.id))
            g_pRestorer->onDeviceControllerCreated(device.id);
    return g_pRestorer;
}

VideoSettingRestorer* VideoSettingRestorer::instance() { return g_pRestorer; }

void VideoSettingRestorer::onDeviceControllerCreated(QString id) {
    // Timed on this object, so a pending restore is dropped if the restorer is destroyed first;
    // each arrival schedules its own restore.
    QTimer::singleShot(kRestoreDelayMs, this, [this, id] { restore(id); });
}

bool VideoSettingRestorer::restore(const QString& id) {
    AutoLogger trace(QStringLiteral("VideoSettingRestorer::restore"));
    LOG(INFO) << "id = " << id;
    // Gone again within the delay: nothing to write.
    if (!DeviceManager::singleton()->getDeviceController(id))
        return false;
    // Parentless and on the stack, so the page lives only while refreshVideoControlPage() writes
    // the values.
    WidgetPageVideoSetting page(nullptr, false);
    page.refreshVideoControlPage(id);
    emit restored(id);
    return true;
}
