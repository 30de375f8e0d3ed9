/*
 * Owns the camera SDK's lifetime and the single capture graph that feeds the preview surfaces.
 * singleton() builds the manager under a mutex and, unless start was deferred, starts it: start()
 * initialises the SDK, notes the graphics interfaces and sets up the device manager, whose removal
 * events can stop the graph. startGraph builds the graph, adds the camera as a source, runs it and
 * starts its preview, in that order; a failed step after the graph exists goes through stopGraph.
 * releaseGraph is the teardown shared by stop and pause: it drops the graph, then empties the
 * frame sinks and surfaces. pauseGraph(true) releases the graph but keeps the camera id, so
 * pauseGraph(false) can build it again.
 */
#include "Manager/GraphManager.h"

#include "FunctionWidget/PreviewFrames.h"
#include "FunctionWidget/PreviewScreen.h"
#include "Manager/DeviceManager.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "Util/PlatformInfoCollector.h"
#include "Util/TracedCall.h"

#include <QMutex>
#include <QMutexLocker>

#include <array>
#include <atomic>
#include <exception>

using namespace KYTSDK;
using namespace KYTSDK::Device;
using namespace KYTSDK::Graph;

namespace {

// Held while the manager is created or destroyed; the atomic pointer lets singleton() and
// instance() return an existing one without it.
QMutex g_singletonMutex;
std::atomic<GraphManager*> g_pSingleton{nullptr};
// Set only by the destructor when it skips KytCore::uninit.
std::atomic<bool> g_bSdkLeftRunning{false};
// Read only while the singleton is being created: with it set, singleton() returns a manager whose
// start() has not run, and setting it later changes nothing.
bool g_bStartDeferred = false; // GUI thread, read when the singleton is made

// Capture formats in the order a start tries them.
constexpr std::array<KytVideoFormat, 14> kFormatOrder{
    KYT_VIDEO_FORMAT_H264, KYT_VIDEO_FORMAT_MJPG,  KYT_VIDEO_FORMAT_YUY2, KYT_VIDEO_FORMAT_NV12,
    KYT_VIDEO_FORMAT_UYVY, KYT_VIDEO_FORMAT_I420,  KYT_VIDEO_FORMAT_BGRA, KYT_VIDEO_FORMAT_GRAY8,
    KYT_VIDEO_FORMAT_RGB24, KYT_VIDEO_FORMAT_YVYU, KYT_VIDEO_FORMAT_NV21, KYT_VIDEO_FORMAT_YV12,
    KYT_VIDEO_FORMAT_P010, KYT_VIDEO_FORMAT_HEVC};

// A mode worth previewing: 16:9, at least 1920 wide, at least 30 frames per second.
bool isPreferredMode(int width, int height, const KytFrameRate& rate) {
    // Guards the divisions below against zero and negative values.
    if (width <= 0 || height <= 0 || rate.mDenominator <= 0)
        return false;
    const double ratio = static_cast<double>(width) / height;
    const double fps = static_cast<double>(rate.mNumerator) / rate.mDenominator;
    // 16:9 is 1.777…; example: 1920x1080 at 30/1 qualifies, 1920x1200 (1.6) and 1280x720 (too
    // narrow) do not, and 30000/1001 (29.97 per second) fails the rate.
    return ratio >= 1.76 && ratio <= 1.78 && fps >= 30.0 && width >= 1920;
}

} // namespace

// Double-checked: a second look under the mutex stops two first callers from building two
// managers, and the pointer is published only after start() has run.
GraphManager* GraphManager::singleton() {
    if (GraphManager* existing = g_pSingleton.load())
        return existing;
    QMutexLocker locker(&g_singletonMutex);
    if (!g_pSingleton.load()) {
        auto* manager = new GraphManager();
        if (!g_bStartDeferred)
            manager->start();
        g_pSingleton.store(manager);
    }
    return g_pSingleton.load();
}

void GraphManager::setStartDeferred(bool bDeferred) { g_bStartDeferred = bDeferred; }

GraphManager* GraphManager::instance() {
    return g_pSingleton.load();
}

bool GraphManager::sdkLeftRunning() { return g_bSdkLeftRunning.load(); }

// The exchange makes instance() return null before the destructor runs; a later singleton() call
// builds a new manager.
void GraphManager::destroy() {
    QMutexLocker locker(&g_singletonMutex);
    delete g_pSingleton.exchange(nullptr);
}

GraphManager::GraphManager() {
    AutoLogger trace(QStringLiteral("GraphManager::GraphManager"));
    // Registered so GRAPH_STATE can travel through queued connections.
    qRegisterMetaType<GRAPH_STATE>("GRAPH_STATE");
}

void GraphManager::start() {
    // Sets the flag before anything else, so a second call does nothing even when the SDK init
    // failed.
    if (m_bStarted)
        return;
    m_bStarted = true;
    AutoLogger trace(QStringLiteral("GraphManager::start"));
    // The camera SDK needs no COM apartment on Linux; a Windows build initialises one here.

    AutoLogger::writeLog(true, QStringLiteral("KytCore::init"));
    // On failure m_bSdkInitialized stays false, so the destructor neither shuts down the device
    // manager nor uninitialises the SDK.
    const KytResult result = KytCore::init(-1, 1, nullptr);
    AutoLogger::writeLog(false, QStringLiteral("KytCore::init"));
    if (result != KYT_SUCCESS) {
        // Without the SDK this run has no cameras: no listing, no hot-plug, no preview.
        LOG(ERR) << "KytCore::init fail, result = " << result << " (" << kytResultName(result) << ")";
        DeviceManager::singleton()->settleWithoutSdk();
        return;
    }
    m_bSdkInitialized = true;

    for (const std::string& module : KytModuleInfo::getSupportedModules())
        LOG(INFO) << "supportModule = " << module;
    // Both flags can be set; chooseGraphicsApi then prefers D3D11.
    for (const KytGraphicsAPI api : KytGraphicsAPIInfo::getSupportedGraphicsAPI()) {
        LOG(INFO) << "supportApi = " << static_cast<int>(api);
        if (api == GRAPHICS_API_VULKAN)
            m_bSupportVulkan = true;
        else if (api == GRAPHICS_API_D3D11)
            m_bSupportD3D11 = true;
    }
    LOG(INFO) << "m_bSupportVulkan = " << m_bSupportVulkan;

    DeviceManager* deviceManager = DeviceManager::singleton();
    deviceManager->init();
    // Queued, so a removal is handled on this object's thread after the device manager's call has
    // returned.
    connect(deviceManager, &DeviceManager::deviceChange, this, &GraphManager::onDeviceChanged,
            Qt::QueuedConnection);

    m_strGraphicCardName = PlatformInfoCollector::GetVgaName();
    LOG(INFO) << "m_strGraphicCardName = " << m_strGraphicCardName;
}

GraphManager::~GraphManager() {
    AutoLogger trace(QStringLiteral("GraphManager::~GraphManager"));
    // The graph is taken down first, before the device manager and the SDK it runs on.
    stopGraph();
    if (m_bSdkInitialized) {
        // The device manager's poller and hot-plug registration must be gone before the SDK is.
        DeviceManager::singleton()->shutdown();
        if (DeviceManager::singleton()->cameraCallsLeftRunning()) {
            // Taking the SDK down under a thread still inside it would crash or hang; the process
            // ends instead (see main).
            LOG(WARNING) << "KytCore::uninit skipped: a camera call is still running";
            g_bSdkLeftRunning.store(true);
        } else {
            AutoLogger::writeLog(true, QStringLiteral("KytCore::uninit"));
            KytCore::uninit();
            AutoLogger::writeLog(false, QStringLiteral("KytCore::uninit"));
        }
    }
    // A Windows build leaves its COM apartment here.
}

// Formats are tried in kFormatOrder; the first with a qualifying mode wins. Example: H264 listing
// 3840x2160@30 then 1920x1080@30 takes 3840 as the fallback and first qualifier, then 1920
// replaces it as narrower, so the result is H264 1920x1080@30.
GraphManager::VideoMode GraphManager::chooseVideoMode(const std::vector<KytVideoCapability>& capabilities) {
    VideoMode chosen;
    for (const KytVideoFormat format : kFormatOrder) {
        // Reset for each format, so no fallback or mode from an earlier format carries over; a
        // device without HEVC ends with format HEVC and a default VideoMode's resolution and rate.
        chosen = VideoMode{};
        chosen.format = format;
        bool bFallbackTaken = false;
        bool bQualified = false;
        for (const KytVideoCapability& cap : capabilities) {
            if (cap.mFormat != format)
                continue;
            for (const KytFrameRate& rate : cap.mFrameRates) {
                // The fallback is the first frame rate of the first capability of this format,
                // whatever its shape.
                if (!bFallbackTaken) {
                    chosen.resolution = {cap.mWidth, cap.mHeight};
                    chosen.frameRate = rate;
                    bFallbackTaken = true;
                }
                if (!isPreferredMode(cap.mWidth, cap.mHeight, rate))
                    continue;
                // The narrowest qualifying width wins; among equal widths the later entry. Only a
                // mode that itself qualified can hold its place against a wider one, so a wide
                // fallback of the wrong shape never blocks a good mode.
                if (bQualified && cap.mWidth > chosen.resolution.mWidth)
                    continue;
                chosen.resolution = {cap.mWidth, cap.mHeight};
                chosen.frameRate = rate;
                bQualified = true;
            }
        }
        if (bQualified)
            return chosen;
    }
    // No format has a qualifying mode: the last one of the order, with its fallback.
    return chosen;
}

// D3D11 wins over Vulkan; with neither, startGraph refuses before any graph is built.
KytGraphicsAPI GraphManager::chooseGraphicsApi(bool bSupportD3D11, bool bSupportVulkan) {
    if (bSupportD3D11)
        return GRAPHICS_API_D3D11;
    if (bSupportVulkan)
        return GRAPHICS_API_VULKAN;
    return GRAPHICS_API_NONE;
}

bool GraphManager::startGraph(QString deviceId, QWidget* previewWidget, bool bStartPreview, bool bCheckAvailable) {
    AutoLogger trace(QStringLiteral("GraphManager::startGraph"));
    // A null widget keeps the widget given earlier, which pauseGraph relies on for resuming.
    if (previewWidget)
        m_pPreviewWidget = previewWidget;
    LOG(INFO) << "deviceId = " << deviceId;
    LOG(INFO) << "bStartPreview = " << bStartPreview;

    if (m_pGraph) {
        // Same camera already running: returns true at once, and bStartPreview and bCheckAvailable
        // are ignored.
        if (deviceId == m_strGraphDeviceId)
            return true;
        stopGraph();
    }

    QWidget* widget = m_pPreviewWidget.data();
    if (!widget)
        return false;
    QMutexLocker locker(&m_graphMutex);

    if (bCheckAvailable) {
        const bool bIsDeviceAvailable = DeviceManager::singleton()->isVideoDeviceAvailable(deviceId, true);
        if (!bIsDeviceAvailable) {
            LOG(INFO) << "bIsDeviceAvailable = " << 0;
            return false;
        }
    }

    KytGraphFeature feature; // default mixer, audio and tone-mapping properties, everything else off
    feature.mStartPreview = bStartPreview;
    // The SDK hands the frames to the surface, which paints them: no window of the SDK over ours.
    if (auto* screen = qobject_cast<PreviewScreen*>(widget))
        m_pPreviewFrames = screen->frames();
    // m_pPreviewFrames keeps the sink the SDK is handed; releaseGraph empties and drops it only
    // after the graph is destroyed.
    feature.mFrameSink = m_pPreviewFrames.get();
    LOG(INFO) << "preview frame sink = " << (feature.mFrameSink != nullptr);
    feature.mGraphicsAPI = chooseGraphicsApi(m_bSupportD3D11, m_bSupportVulkan);
    if (feature.mGraphicsAPI == GRAPHICS_API_D3D11) {
        LOG(INFO) << "mGraphicsAPI = GRAPHICS_API_D3D11";
    } else if (feature.mGraphicsAPI == GRAPHICS_API_VULKAN) {
        LOG(INFO) << "mGraphicsAPI = GRAPHICS_API_VULKAN";
    } else {
        LOG(ERR) << "mGraphicsAPI no support API";
        return false;
    }

    try {
        // Either exception leaves m_pGraph null and the camera id unchanged, and returns false.
        m_pGraph = traced(QStringLiteral("new KytGraph(graphFeature)"), [&] { return new KytGraph(feature); });
    } catch (const KytInitException& e) {
        LOG(ERR) << "new KytGraph fail, " << e.what();
        return false;
    } catch (const std::exception& e) {
        LOG(ERR) << "new KytGraph fail, " << e.what();
        return false;
    }

    // A step that fails takes the half-built graph down again.
    if (!tracedSdkCall(QStringLiteral("m_pGraph->createGraph()"), "create graph",
                       [&] { return m_pGraph->createGraph(); })) {
        stopGraph();
        return false;
    }

    KytVideoSourceDevice device;
    const KytResult result = KytDeviceManager::getVideoSourceDevice(deviceId.toStdString(), device);
    if (result != KYT_SUCCESS) {
        LOG(ERR) << "getVideoSourceDevice fail, result = " << result;
        stopGraph();
        return false;
    }

    KytVideoSourceProperty prop;
    const VideoMode mode = chooseVideoMode(device.mCapabilities);
    prop.mDevice = device;
    prop.mFormat = mode.format;
    prop.mResolution = mode.resolution;
    prop.mFrameRate = mode.frameRate;
    prop.mHardwareDecode = true;
    // Remembers the resolution of the mode chosen for this camera.
    m_resolution = mode.resolution;
    LOG(INFO) << "prop.mResolution mWidth = " << prop.mResolution.mWidth;
    LOG(INFO) << "prop.mResolution mHeight = " << prop.mResolution.mHeight;
    LOG(INFO) << "prop.mFrameRate mNumerator = " << prop.mFrameRate.mNumerator;
    LOG(INFO) << "prop.mFrameRate mDenominator = " << prop.mFrameRate.mDenominator;
    LOG(INFO) << "prop.mFormat = " << static_cast<int>(prop.mFormat);

    if (!tracedSdkCall(QStringLiteral("m_pGraph->addSource(prop, m_nSourceId)"), "addSource",
                       [&] { return m_pGraph->addSource(prop, m_nSourceId); })) {
        stopGraph();
        return false;
    }
    if (!tracedSdkCall(QStringLiteral("m_pGraph->runGraph()"), "runGraph", [&] { return m_pGraph->runGraph(); })) {
        stopGraph();
        return false;
    }
    // A preview that does not start leaves the graph running; the surface stays empty.
    if (bStartPreview)
        tracedSdkCall(QStringLiteral("m_pGraph->startPreview()"), "startPreview",
                      [&] { return m_pGraph->startPreview(); });

    // The camera id and the running flag are set only once the graph runs; every earlier return
    // leaves them as they were.
    m_strGraphDeviceId = deviceId;
    m_bRunning = true;
    emit graphStateChange(GRAPH_STATE_RUNNING);
    return true;
}

void GraphManager::releaseGraph() {
    if (!m_pGraph)
        return;
    // m_nShowPreview is -1 unless showPreview feeds a second surface; that preview is stopped
    // before the graph goes.
    if (m_nShowPreview != -1 && m_nSourceId != -1) {
        if (KytSourceController* controller = m_pGraph->getSourceController(m_nSourceId))
            controller->stopPreview();
    }
    AutoLogger::writeLog(true, QStringLiteral("m_pGraph->destroyGraph()"));
    // destroyGraph runs before the object is deleted.
    m_pGraph->destroyGraph();
    AutoLogger::writeLog(false, QStringLiteral("m_pGraph->destroyGraph()"));
    AutoLogger::writeLog(true, QStringLiteral("delete m_pGraph"));
    delete m_pGraph;
    AutoLogger::writeLog(false, QStringLiteral("delete m_pGraph"));
    m_pGraph = nullptr;
    m_nSourceId = -1;
    m_nShowPreview = -1;
    m_bRunning = false;
    // Nothing calls the sinks any more: the surfaces show no picture until the next start.
    for (auto* frames : {&m_pPreviewFrames, &m_pShowFrames}) {
        if (*frames)
            (*frames)->clear();
        frames->reset();
    }
    for (QWidget* surface : {m_pPreviewWidget.data(), m_pShowWidget.data()})
        if (auto* screen = qobject_cast<PreviewScreen*>(surface))
            screen->clearPicture();
}

bool GraphManager::stopGraph() {
    AutoLogger trace(QStringLiteral("GraphManager::stopGraph"));
    QMutexLocker locker(&m_graphMutex);
    // Stopping ends any pause, so a later pauseGraph(false) does not start the camera again.
    m_bPaused = false;
    releaseGraph();
    // Repeated here for the case with no graph, where releaseGraph returns at once.
    m_nSourceId = -1;
    m_nShowPreview = -1;
    m_bRunning = false;
    m_strGraphDeviceId.clear();
    // Emitted even when nothing was running.
    emit graphStateChange(GRAPH_STATE_STOPPED);
    return true;
}

void GraphManager::pauseGraph(bool bPause) {
    AutoLogger trace(QStringLiteral("GraphManager::pauseGraph"));
    LOG(INFO) << "bPause = " << bPause;
    if (bPause) {
        QMutexLocker locker(&m_graphMutex);
        // No graph: nothing changes and no state is emitted.
        if (!m_pGraph)
            return;
        releaseGraph();
        m_bPaused = true;
        emit graphStateChange(GRAPH_STATE_PAUSED);
        return;
    }

    // Runs only after a pause that kept a camera id and a preview widget; startGraph rebuilds from
    // nothing, since the pause left m_pGraph null.
    if (m_bPaused && !m_strGraphDeviceId.isEmpty() && m_pPreviewWidget) {
        const QString deviceId = m_strGraphDeviceId;
        // A start that fails after building its graph has stopped it already; one refused earlier
        // (camera busy, no graphics interface) still holds the camera id: end stopped, not paused.
        if (!startGraph(deviceId, m_pPreviewWidget.data(), true, true) && !m_strGraphDeviceId.isEmpty()) {
            LOG(WARNING) << "resume fail, deviceId = " << deviceId;
            stopGraph();
        }
    }
    m_bPaused = false;
}

// Feeds a second surface from the running source; m_nShowPreview is 0 while it shows and -1
// otherwise.
bool GraphManager::showPreview(QWidget* widget, bool bShow) {
    AutoLogger trace(QStringLiteral("GraphManager::showPreview"));
    m_pShowWidget = widget;
    KytSourceController* videoController = nullptr;
    if (m_pGraph && m_nSourceId != -1)
        videoController = m_pGraph->getSourceController(m_nSourceId);

    // Hiding always succeeds, with or without a graph.
    if (!bShow) {
        if (videoController && m_nShowPreview != -1)
            videoController->stopPreview();
        m_nShowPreview = -1;
        if (m_pShowFrames)
            m_pShowFrames->clear();
        m_pShowFrames.reset();
        return true;
    }

    if (!m_pGraph || m_nSourceId == -1 || !widget || !videoController)
        return false;
    // An earlier second preview is stopped before the new surface takes over.
    if (m_nShowPreview != -1)
        videoController->stopPreview();
    auto* screen = qobject_cast<PreviewScreen*>(widget);
    if (!screen)
        return false;
    m_pShowFrames = screen->frames();
    AutoLogger::writeLog(true, QStringLiteral("videoController->showPreview()"));
    const KytResult result = videoController->showPreviewFrames(m_pShowFrames.get(), KYT_FLIP_NONE);
    AutoLogger::writeLog(false, QStringLiteral("videoController->showPreview()"));
    LOG(INFO) << "source showPreview result = " << result;
    // A failed call drops the new sink and leaves m_nShowPreview at -1.
    if (result != KYT_SUCCESS) {
        m_pShowFrames.reset();
        return false;
    }
    m_nShowPreview = 0;
    return true;
}

void GraphManager::setControlDeviceId(QString id) {
    m_strControlDeviceId = id;
}

QString GraphManager::getControlDeviceId() const {
    return m_strControlDeviceId;
}

QString GraphManager::getGraphDeviceId() const {
    return m_strGraphDeviceId;
}

bool GraphManager::isRunning() const {
    return m_bRunning;
}

void GraphManager::onDeviceChanged(bool bInsert, KytDeviceType type, QString id) {
    AutoLogger trace(QStringLiteral("GraphManager::onDeviceChanged"));
    Q_UNUSED(type);
    LOG(INFO) << "bInsert = " << bInsert;
    LOG(INFO) << "id = " << id;
    // Only removal of the camera the graph runs on stops it; other changes are logged and ignored.
    if (!bInsert && !m_strGraphDeviceId.isEmpty() && id == m_strGraphDeviceId)
        stopGraph();
}
