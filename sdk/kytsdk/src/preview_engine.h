// The media engine behind every preview lives in a library of its own (kytsdk-preview), loaded
// with dlopen when the first preview starts. Listing cameras, hot-plug and controls never need
// GStreamer, so a process that never previews (Lumio waiting in the tray) maps none of it.
#pragma once

#include "backend.h"

#include <memory>
#include <string>

namespace KYTSDK::Internal {

namespace Sim {
struct PreviewLook;
class SimPreview;
} // namespace Sim

/// What the preview library offers. Both sides are built together from this tree, so C++ types
/// cross the boundary; the entry point's name carries a version all the same, so a stale library
/// left beside a newer SDK is refused rather than misread.
struct PreviewEngine {
    KytResult (*startSim)(const StreamRequest& request, const std::string& label, uint64_t generation,
                          const Sim::PreviewLook& look, std::shared_ptr<Sim::SimPreview>& out);
    KytResult (*startV4l2)(const std::string& node, const StreamRequest& request, std::unique_ptr<Stream>& out);
    /// GStreamer's own version text ("GStreamer 1.22.0").
    std::string (*mediaVersion)();
};

using PreviewLogFunction = void (*)(LogLevel level, const std::string& message);

/// The preview library's entry point; `log` is where its messages go.
#define KYTSDK_PREVIEW_ENTRY "kytsdk_preview_engine_v1"
using PreviewEntry = const PreviewEngine* (*)(PreviewLogFunction log);

/// The engine, loaded on the first call (thread-safe); null when the library cannot be loaded,
/// which is logged once and then reported as a failed pipeline by every preview.
const PreviewEngine* previewEngine();

/// Whether the engine is loaded in this process.
bool previewEngineLoaded();

} // namespace KYTSDK::Internal
