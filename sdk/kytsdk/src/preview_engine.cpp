#include "preview_engine.h"
#include "sim/sim_preview.h"

#include <atomic>
#include <mutex>

#ifdef KYTSDK_PREVIEW_BUILTIN
namespace KYTSDK::Internal {
const PreviewEngine* builtinPreviewEngine();
}
#else
#include <dlfcn.h>
#endif

namespace KYTSDK::Internal {

namespace {

std::once_flag g_once;
const PreviewEngine* g_engine = nullptr;
std::atomic<bool> g_loaded{false};

#ifndef KYTSDK_PREVIEW_BUILTIN
// The library sits beside the SDK's own (the build's bin folder, or the install's application
// folder); only that file is loaded, never one found on a search path.
std::string libraryPath() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&previewEngine), &info) || !info.dli_fname)
        return {};
    std::string self = info.dli_fname;
    const auto slash = self.rfind('/');
    if (slash == std::string::npos)
        return {};
    return self.substr(0, slash + 1) + "kytsdk-preview.so";
}
#endif

void load() {
#ifdef KYTSDK_PREVIEW_BUILTIN
    g_engine = builtinPreviewEngine();
#else
    const std::string path = libraryPath();
    if (path.empty()) {
        log(LogLevel::Error, "preview: the SDK's own folder is unknown, so the preview library cannot be found");
        return;
    }
    // RTLD_LOCAL keeps GStreamer's symbols out of the process's global scope; the library is never
    // unloaded, since streams it made may outlive any single preview.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        log(LogLevel::Error, "preview: cannot load " + path + ": " + (why ? why : "unknown error"));
        return;
    }
    auto entry = reinterpret_cast<PreviewEntry>(dlsym(handle, KYTSDK_PREVIEW_ENTRY));
    if (!entry) {
        log(LogLevel::Error, "preview: " + path + " has no " KYTSDK_PREVIEW_ENTRY " (a library of another version)");
        return;
    }
    g_engine = entry(static_cast<PreviewLogFunction>(&log));
    if (g_engine)
        log(LogLevel::Info, "preview: media engine loaded from " + path);
#endif
    g_loaded.store(g_engine != nullptr, std::memory_order_release);
}

} // namespace

const PreviewEngine* previewEngine() {
    std::call_once(g_once, load);
    return g_engine;
}

bool previewEngineLoaded() { return g_loaded.load(std::memory_order_acquire); }

namespace Sim {

KytResult SimPreview::create(const StreamRequest& request, const std::string& label, uint64_t generation,
                             const PreviewLook& look, std::shared_ptr<SimPreview>& out) {
    const PreviewEngine* engine = previewEngine();
    return engine ? engine->startSim(request, label, generation, look, out) : KYT_ERR_PIPELINE;
}

} // namespace Sim

} // namespace KYTSDK::Internal
