// KytGraph: capture sources and previews, on top of the backend's capture and streams.
#include "core.h"
#include "preview_engine.h"

#include <algorithm>
#include <mutex>

namespace KYTSDK::Graph {

using namespace KYTSDK::Internal;

KytInitException::KytInitException(const std::string& what) : std::runtime_error(what) {}

KytSourceController::~KytSourceController() = default;
KytFrameSink::~KytFrameSink() = default;

namespace {

// The graph moves from New to Created through createGraph, then to Running through runGraph.
// destroyGraph moves it to Destroyed from any other state.
enum class GraphState { New, Created, Running, Destroyed };

class SourceControllerImpl;

} // namespace

struct GraphShared;

// The graph's state, reachable from its source controllers.
struct GraphShared {
    // Guards every field. Source controllers lock the same mutex through their back pointer to the
    // graph.
    std::recursive_mutex mutex;
    KytGraphFeature feature;
    // A weak reference, so the graph does not keep a backend alive after uninit.
    std::weak_ptr<Backend> backend;
    GraphState state = GraphState::New;
    // The graph owns its sources. getSourceController hands out raw pointers that stay valid until
    // teardown clears this vector.
    std::vector<std::unique_ptr<SourceControllerImpl>> sources;
    // Each entry pairs a device id with the token that acquireCapture returned; teardown and a
    // failed runGraph give it back.
    std::vector<std::pair<std::string, uint64_t>> captured; // captures this graph holds
    std::unique_ptr<Stream> preview;

    // The backend the graph was made with, if the SDK still runs on it.
    std::shared_ptr<Backend> live(KytResult& r) {
        // The SDK must be running on the very backend the graph was built with. After an uninit
        // followed by a new init, this still reports NOT_INITIALIZED.
        std::shared_ptr<Backend> b = currentBackend();
        if (!b || b != backend.lock()) {
            r = KYT_ERR_NOT_INITIALIZED;
            return nullptr;
        }
        r = KYT_SUCCESS;
        return b;
    }

    void teardown();
};

struct KytGraph::Impl : GraphShared {};

namespace {

class SourceControllerImpl final : public KytSourceController {
public:
    // A raw back pointer is enough because the graph owns this controller and clears it in
    // teardown.
    SourceControllerImpl(GraphShared* graph, KytVideoSourceProperty property)
        : m_graph(graph), m_property(std::move(property)) {}

    KytResult showPreview(KytWindowHandle window, KytFlipMethod flip) override { return show(window, nullptr, flip); }
    // The frames path passes window 0, so the stream request carries a sink instead.
    KytResult showPreviewFrames(KytFrameSink* sink, KytFlipMethod flip) override { return show(0, sink, flip); }

    KytResult show(KytWindowHandle window, KytFrameSink* sink, KytFlipMethod flip) {
        // The flip is accepted by its numeric range, from KYT_FLIP_NONE to KYT_FLIP_ROTATE_180.
        if (flip < KYT_FLIP_NONE || flip > KYT_FLIP_ROTATE_180)
            return KYT_ERR_INVALID_ARGUMENT;
        std::lock_guard lock(m_graph->mutex);
        KytResult r;
        auto b = m_graph->live(r);
        if (!b)
            return r;
        if (m_graph->state != GraphState::Running)
            return KYT_ERR_INVALID_STATE;
        // The previous stream is dropped before the new one is requested, so the two never run
        // together.
        m_shown.reset();
        StreamRequest req;
        req.deviceId = m_property.mDevice.mId;
        req.format = m_property.mFormat;
        req.resolution = m_property.mResolution;
        req.frameRate = m_property.mFrameRate;
        req.window = window;
        req.sink = sink;
        req.flip = flip;
        return b->startStream(req, m_shown);
    }

    // No backend or state check: stopping works in any state, even after uninit.
    KytResult stopPreview() override {
        std::lock_guard lock(m_graph->mutex);
        m_shown.reset();
        return KYT_SUCCESS;
    }

    const KytVideoSourceProperty& property() const { return m_property; }
    // Takes no lock because its only caller, teardown, runs with the graph mutex already held.
    void stopShown() { m_shown.reset(); }

private:
    GraphShared* m_graph;
    KytVideoSourceProperty m_property;
    std::unique_ptr<Stream> m_shown;
};

} // namespace

// Streams are stopped before their captures are released, and captures are released before the
// sources go away. If the backend is already gone, the tokens are simply forgotten. The caller
// must hold the mutex.
void GraphShared::teardown() {
    preview.reset();
    for (auto& s : sources)
        s->stopShown();
    if (auto b = backend.lock()) {
        for (const auto& [id, token] : captured)
            b->releaseCapture(id, token);
    }
    captured.clear();
    sources.clear();
}

// Failures are reported by throwing KytInitException, not by returning a result code.
KytGraph::KytGraph(const KytGraphFeature& feature) : d(std::make_unique<Impl>()) {
    auto b = currentBackend();
    if (!b)
        throw KytInitException("KytGraph: the SDK is not initialised (call KytCore::init first)");
    const auto apis = b->graphicsApis();
    // The requested graphics API must appear in the backend's list, otherwise construction throws.
    if (std::find(apis.begin(), apis.end(), feature.mGraphicsAPI) == apis.end())
        throw KytInitException("KytGraph: graphics API " + std::to_string(feature.mGraphicsAPI) +
                               " is not supported on this machine");
    d->feature = feature;
    d->backend = b;
}

// Tears down under the mutex; every source controller pointer handed out becomes invalid.
KytGraph::~KytGraph() {
    std::lock_guard lock(d->mutex);
    d->teardown();
}

KytResult KytGraph::createGraph() {
    std::lock_guard lock(d->mutex);
    KytResult r;
    if (!d->live(r))
        return r;
    // createGraph succeeds only once per graph, from the New state.
    if (d->state != GraphState::New)
        return KYT_ERR_INVALID_STATE;
    d->state = GraphState::Created;
    return KYT_SUCCESS;
}

KytResult KytGraph::addSource(const KytVideoSourceProperty& property, int& sourceId) {
    std::lock_guard lock(d->mutex);
    KytResult r;
    auto b = d->live(r);
    if (!b)
        return r;
    if (d->state != GraphState::Created)
        return KYT_ERR_INVALID_STATE;
    if (property.mDevice.mId.empty())
        return KYT_ERR_INVALID_ARGUMENT;
    // A source the backend rejects is not stored and gets no id.
    r = b->checkSource(property);
    if (r != KYT_SUCCESS)
        return r;
    d->sources.push_back(std::make_unique<SourceControllerImpl>(d.get(), property));
    // The id is the source's index: the first source is 0 and the second is 1.
    sourceId = static_cast<int>(d->sources.size()) - 1;
    return KYT_SUCCESS;
}

KytResult KytGraph::runGraph() {
    std::lock_guard lock(d->mutex);
    KytResult r;
    auto b = d->live(r);
    if (!b)
        return r;
    if (d->state != GraphState::Created || d->sources.empty())
        return KYT_ERR_INVALID_STATE;
    for (const auto& s : d->sources) {
        const std::string& id = s->property().mDevice.mId;
        uint64_t token = 0;
        r = b->acquireCapture(id, token);
        // All or nothing. With sources A and B where B fails, A's token is released, captured ends
        // up empty and the state stays Created, so runGraph can be tried again.
        if (r != KYT_SUCCESS) {
            for (const auto& [heldId, heldToken] : d->captured)
                b->releaseCapture(heldId, heldToken);
            d->captured.clear();
            return r;
        }
        d->captured.emplace_back(id, token);
    }
    d->state = GraphState::Running;
    return KYT_SUCCESS;
}

KytResult KytGraph::startPreview() {
    std::lock_guard lock(d->mutex);
    KytResult r;
    auto b = d->live(r);
    if (!b)
        return r;
    if (d->state != GraphState::Running)
        return KYT_ERR_INVALID_STATE;
    // The Running state implies at least one source, so front() exists. The preview always uses
    // source 0 with the graph's window or sink and no flip.
    const KytVideoSourceProperty& p = d->sources.front()->property();
    StreamRequest req;
    req.deviceId = p.mDevice.mId;
    req.format = p.mFormat;
    req.resolution = p.mResolution;
    req.frameRate = p.mFrameRate;
    req.window = d->feature.mWindowID;
    req.sink = d->feature.mFrameSink;
    req.flip = KYT_FLIP_NONE;
    // Any earlier preview stream is dropped before the new one is requested.
    d->preview.reset();
    return b->startStream(req, d->preview);
}

// destroyGraph needs no live backend, so it can still release local state after uninit. A second
// call returns INVALID_STATE.
KytResult KytGraph::destroyGraph() {
    std::lock_guard lock(d->mutex);
    if (d->state == GraphState::Destroyed)
        return KYT_ERR_INVALID_STATE;
    d->teardown();
    d->state = GraphState::Destroyed;
    return KYT_SUCCESS;
}

KytSourceController* KytGraph::getSourceController(int sourceId) {
    std::lock_guard lock(d->mutex);
    // An out-of-range id gives nullptr rather than an error code.
    if (sourceId < 0 || sourceId >= static_cast<int>(d->sources.size()))
        return nullptr;
    return d->sources[sourceId].get();
}

std::vector<std::string> KytModuleInfo::getSupportedModules() {
    auto b = currentBackend();
    // Without a running SDK the list is empty.
    return b ? b->modules() : std::vector<std::string>{};
}

std::string KytModuleInfo::getMediaEngineVersion() {
    const Internal::PreviewEngine* engine = Internal::previewEngine();
    // With no preview engine, the version is an empty string.
    return engine ? engine->mediaVersion() : std::string();
}

std::vector<KytGraphicsAPI> KytGraphicsAPIInfo::getSupportedGraphicsAPI() {
    auto b = currentBackend();
    return b ? b->graphicsApis() : std::vector<KytGraphicsAPI>{};
}

} // namespace KYTSDK::Graph
