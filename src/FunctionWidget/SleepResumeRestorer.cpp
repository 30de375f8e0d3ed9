#include "FunctionWidget/SleepResumeRestorer.h"

#include "FunctionWidget/VideoSettingRestorer.h"
#include "FunctionWidget/WidgetPageVideoSetting.h"
#include "Manager/GraphManager.h"
#include "Manager/SleepWatcher.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "ui_WidgetPageVideoSetting.h"

#include <QStackedWidget>

namespace {
SleepResumeRestorer* g_pSleepRestorer = nullptr; // GUI thread only
}

SleepResumeRestorer* SleepResumeRestorer::install(SleepWatcher* watcher) {
    if (!g_pSleepRestorer)
        g_pSleepRestorer = new SleepResumeRestorer(watcher);
    return g_pSleepRestorer;
}

SleepResumeRestorer* SleepResumeRestorer::instance() { return g_pSleepRestorer; }

void SleepResumeRestorer::uninstall() {
    delete g_pSleepRestorer;
    g_pSleepRestorer = nullptr;
}

SleepResumeRestorer::SleepResumeRestorer(SleepWatcher* watcher, QObject* parent) : QObject(parent) {
    // Direct: the preview must be stopped before the watcher's source lets the computer sleep.
    connect(watcher, &SleepWatcher::goingToSleep, this, &SleepResumeRestorer::onGoingToSleep, Qt::DirectConnection);
    connect(watcher, &SleepWatcher::cameraAnswering, this, &SleepResumeRestorer::onCameraAnswering);
    connect(watcher, &SleepWatcher::cameraSilent, this, &SleepResumeRestorer::onCameraSilent);
}

void SleepResumeRestorer::onGoingToSleep() {
    AutoLogger trace(QStringLiteral("SleepResumeRestorer::onGoingToSleep"));
    GraphManager* graph = GraphManager::singleton();
    // A paused graph (application inactive) is resumed by the window when it becomes active again.
    if (!graph->isRunning())
        return;
    m_strPreviewDeviceId = graph->getGraphDeviceId();
    LOG(INFO) << "stop preview for sleep, deviceId = " << m_strPreviewDeviceId;
    graph->stopGraph();
}

void SleepResumeRestorer::onCameraAnswering(QString id) {
    AutoLogger trace(QStringLiteral("SleepResumeRestorer::onCameraAnswering"));
    LOG(INFO) << "id = " << id;
    // The arrival road: a hidden page writes every stored value that differs from the camera's.
    VideoSettingRestorer* restorer = VideoSettingRestorer::instance();
    const bool restored = restorer && restorer->restore(id);
    bool previewRestarted = false;
    if (id == m_strPreviewDeviceId) {
        m_strPreviewDeviceId.clear();
        GraphManager* graph = GraphManager::singleton();
        if (restored && !graph->isRunning() && pageShowing(id))
            previewRestarted = graph->startGraph(id, graph->previewWidget(), true, true);
        LOG(INFO) << "previewRestarted = " << previewRestarted;
    }
    if (restored)
        emit restoredAfterSleep(id, previewRestarted);
}

void SleepResumeRestorer::onCameraSilent(QString id) {
    // Nothing to restart; if the camera comes back later, hot-plug brings its values and the page
    // its preview.
    if (id == m_strPreviewDeviceId)
        m_strPreviewDeviceId.clear();
}

WidgetPageVideoSetting* SleepResumeRestorer::pageShowing(const QString& id) {
    GraphManager* graph = GraphManager::singleton();
    if (graph->getControlDeviceId() != id)
        return nullptr;
    // The graph renders into the page's preview surface; the page is found above it.
    for (QWidget* widget = graph->previewWidget(); widget; widget = widget->parentWidget()) {
        auto* page = qobject_cast<WidgetPageVideoSetting*>(widget);
        if (!page)
            continue;
        const bool showing =
            page->isInteractive() && page->isVisible() && !page->window()->isMinimized() &&
            page->ui()->verticalStackedWidget->currentIndex() == WidgetPageVideoSetting::PAGE_VIDEO_CONTROL;
        return showing ? page : nullptr;
    }
    return nullptr;
}
