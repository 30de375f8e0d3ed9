#include "gst_sinks.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <algorithm>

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

KytResolution fittedFrameSize(const Graph::KytFrameSink* sink, int frameWidth, int frameHeight,
                              KytResolution fallback) {
    if (!sink || frameWidth <= 0 || frameHeight <= 0)
        return fallback;
    const KytResolution room = sink->frameSize();
    // A surface larger than any camera frame is a mistake or an attack on memory: capped.
    const int roomW = std::clamp(room.mWidth, 0, 7680);
    const int roomH = std::clamp(room.mHeight, 0, 4320);
    if (roomW < 2 || roomH < 2)
        return fallback;
    int width = roomW;
    int height = int((long long)roomW * frameHeight / frameWidth);
    if (height > roomH) {
        height = roomH;
        width = int((long long)roomH * frameWidth / frameHeight);
    }
    return {std::max(2, width & ~1), std::max(2, height & ~1)};
}

GstCaps* frameCaps(KytResolution size) {
    return gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", "width", G_TYPE_INT, size.mWidth,
                               "height", G_TYPE_INT, size.mHeight, "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1,
                               nullptr);
}

namespace {

// The sink as the streaming thread sees it. GStreamer reuses its streaming threads from one pipeline
// to the next and hands them their work under GLib's own locks; the release/acquire pair here makes
// the sink's construction on the caller's thread visibly happen before its first frame.
struct SinkHandle {
    std::atomic<Graph::KytFrameSink*> sink{nullptr};
};

GstFlowReturn handSample(GstAppSink* appsink, gpointer data) {
    Graph::KytFrameSink* sink = static_cast<SinkHandle*>(data)->sink.load(std::memory_order_acquire);
    GstSample* sample = gst_app_sink_pull_sample(appsink);
    if (!sample)
        return GST_FLOW_EOS;
    GstVideoInfo info;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstCaps* caps = gst_sample_get_caps(sample);
    GstVideoFrame frame;
    if (buffer && caps && gst_video_info_from_caps(&info, caps) &&
        gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ)) {
        Graph::KytVideoFrame out;
        out.mWidth = GST_VIDEO_FRAME_WIDTH(&frame);
        out.mHeight = GST_VIDEO_FRAME_HEIGHT(&frame);
        out.mStride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
        out.mData = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
        sink->onFrame(out);
        gst_video_frame_unmap(&frame);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

} // namespace

GstElement* makeFrameSinkElement(Graph::KytFrameSink* sink) {
    GstElement* element = gst_element_factory_make("appsink", nullptr);
    if (!element)
        return nullptr;
    GstAppSink* appsink = GST_APP_SINK(element);
    // The newest frame only: a slow painter sees fewer frames, never older ones.
    gst_app_sink_set_max_buffers(appsink, 1);
    gst_app_sink_set_drop(appsink, TRUE);
    g_object_set(element, "sync", TRUE, "enable-last-sample", FALSE, nullptr);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = handSample;
    auto* handle = new SinkHandle;
    handle->sink.store(sink, std::memory_order_release);
    gst_app_sink_set_callbacks(appsink, &callbacks, handle, [](gpointer data) { delete static_cast<SinkHandle*>(data); });
    return element;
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
