#include "gst_sinks.h"

#include <gst/gst.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace KYTSDK::Internal {

namespace {

std::atomic<bool> gGlBroken{false};

// A window id from Qt is an X11 window only on the xcb platform with a display.
bool haveX11() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return false;
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    if (qpa && *qpa)
        return std::strncmp(qpa, "xcb", 3) == 0;
    const char* session = std::getenv("XDG_SESSION_TYPE");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return !(wayland && *wayland && session && std::strcmp(session, "wayland") == 0);
}

} // namespace

bool ensureGstreamer() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        GError* err = nullptr;
        ok = gst_init_check(nullptr, nullptr, &err);
        if (err)
            g_error_free(err);
    });
    return ok;
}

bool hasElement(const char* name) {
    GstElementFactory* f = gst_element_factory_find(name);
    if (!f)
        return false;
    gst_object_unref(f);
    return true;
}

std::vector<std::string> previewSinks(unsigned long long window) {
    std::vector<std::string> sinks;
    const bool x11 = window != 0 && haveX11();
    if (x11) {
        if (!gGlBroken && hasElement("glimagesink"))
            sinks.push_back("glimagesink");
        if (hasElement("ximagesink"))
            sinks.push_back("ximagesink");
    }
    if (sinks.empty())
        sinks.push_back("fakesink");
    if (const char* forced = std::getenv("KYTSDK_PREVIEW_SINK"); forced && *forced) {
        const std::string f = forced;
        if (f == "fakesink" || (x11 && (f == "glimagesink" || f == "ximagesink")))
            sinks = {f};
    }
    return sinks;
}

void noteGlSinkFailed() { gGlBroken = true; }

} // namespace KYTSDK::Internal
