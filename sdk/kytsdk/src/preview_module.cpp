// The preview library's entry: the table of what it offers the SDK (preview_engine.h).
#include "preview_engine.h"
#include "sim/sim_preview.h"
#include "v4l2/v4l2_preview.h"

#include <gst/gst.h>

namespace KYTSDK::Internal {

namespace {

std::string mediaVersion() {
    gchar* text = gst_version_string(); // needs no gst_init
    std::string version = text ? text : "";
    g_free(text);
    return version;
}

const PreviewEngine kEngine{&Sim::startGstSimPreview, &V4l2::startV4l2Preview, &mediaVersion};

#ifndef KYTSDK_PREVIEW_BUILTIN
PreviewLogFunction g_log = nullptr; // set once by the entry, before any preview runs
#endif

} // namespace

#ifdef KYTSDK_PREVIEW_BUILTIN
// Linked into the SDK itself (its static build): the SDK's own log is the one in core.cpp.
const PreviewEngine* builtinPreviewEngine() { return &kEngine; }
#else
// The library's code logs through the SDK that loaded it.
void log(LogLevel level, const std::string& message) {
    if (g_log)
        g_log(level, message);
}
#endif

} // namespace KYTSDK::Internal

#ifndef KYTSDK_PREVIEW_BUILTIN
extern "C" __attribute__((visibility("default"))) const KYTSDK::Internal::PreviewEngine*
kytsdk_preview_engine_v1(KYTSDK::Internal::PreviewLogFunction log) {
    KYTSDK::Internal::g_log = log;
    return &KYTSDK::Internal::kEngine;
}
#endif
