/*
 * Builds and starts a GStreamer preview pipeline for one V4L2 device node and wraps it in a Stream
 * that tears it down when destroyed. previewCaps turns the requested format, size and rate into a
 * caps string and an optional decoder name. startV4l2Preview first checks that every needed
 * element exists, then tries each candidate sink in turn, building a fresh pipeline for each:
 * source, caps filter, optional decoder, converter, flip and sink, plus a scale and caps stage
 * when frames go to the application. After setting the pipeline playing it waits briefly for a
 * first buffer, seen by a pad probe, or a bus error. A busy device ends the search at once, while
 * other failures move on to the next sink.
 */
#include "v4l2_preview.h"
#include "../gst_sinks.h"

#include <gst/gst.h>
#include <gst/video/videooverlay.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace KYTSDK::Internal::V4l2 {

namespace {

// Holds the pipeline reference handed over by startV4l2Preview and owns it for the life of the
// preview.
class V4l2Stream final : public Stream {
public:
    explicit V4l2Stream(GstElement* pipeline) : m_pipeline(pipeline) {}
    ~V4l2Stream() override {
        // Going to NULL before the unref stops the streaming threads and closes the device node.
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        gst_object_unref(m_pipeline);
    }

private:
    GstElement* m_pipeline;
};

// Errors after start (the camera unplugged, a USB hiccup) are only logged: the hot-plug removal
// that follows makes the application stop the graph.
GstBusSyncReply logBusError(GstBus*, GstMessage* msg, gpointer) {
    // Installed as a synchronous bus handler, so it runs on whichever thread posts the message.
    if (GST_MESSAGE_TYPE(msg) == GST_MESSAGE_ERROR) {
        GError* err = nullptr;
        gst_message_parse_error(msg, &err, nullptr);
        log(LogLevel::Warning, std::string("v4l2 preview: ") + (err ? err->message : "error"));
        if (err)
            g_error_free(err);
    }
    // Every message is dropped, errors included after logging, so the bus queues nothing that no
    // one pops once the preview has started.
    return GST_BUS_DROP;
}

// The probe's flag is shared: the probe may still run on the streaming thread after the starter
// stopped waiting, and GStreamer frees its copy when the probe goes.
using Flag = std::shared_ptr<std::atomic<bool>>;

// Runs on the streaming thread for the first buffer reaching the sink pad. Returning REMOVE
// detaches the probe after that one buffer, and GStreamer then calls the destroy notify, which
// deletes the heap copy of the Flag.
GstPadProbeReturn noteBuffer(GstPad*, GstPadProbeInfo*, gpointer user) {
    (*static_cast<Flag*>(user))->store(true);
    return GST_PAD_PROBE_REMOVE;
}

} // namespace

// Compressed formats set the full media type and a decoder, while raw formats set only a format
// name. Size and rate are appended only when both of their parts are positive. Example: YUY2 at
// 1280x720 and 30/1 gives "video/x-raw,format=YUY2,width=1280,height=720,framerate=30/1" and no
// decoder. MJPG at 640x480 with rate 0/1 gives "image/jpeg,width=640,height=480" with jpegdec.
bool previewCaps(KytVideoFormat format, const KytResolution& size, const KytFrameRate& rate, std::string& caps,
                 std::string& decoder) {
    const char* raw = nullptr;
    // Cleared first so that a raw format leaves it empty, which the caller reads as no decoder
    // stage.
    decoder.clear();
    switch (format) {
    case KYT_VIDEO_FORMAT_MJPG:
        caps = "image/jpeg";
        decoder = "jpegdec";
        break;
    case KYT_VIDEO_FORMAT_H264:
        caps = "video/x-h264,stream-format=byte-stream";
        decoder = "decodebin";
        break;
    case KYT_VIDEO_FORMAT_HEVC:
        caps = "video/x-h265,stream-format=byte-stream";
        decoder = "decodebin";
        break;
    case KYT_VIDEO_FORMAT_YUY2:
        raw = "YUY2";
        break;
    case KYT_VIDEO_FORMAT_UYVY:
        raw = "UYVY";
        break;
    case KYT_VIDEO_FORMAT_YVYU:
        raw = "YVYU";
        break;
    case KYT_VIDEO_FORMAT_NV12:
        raw = "NV12";
        break;
    case KYT_VIDEO_FORMAT_NV21:
        raw = "NV21";
        break;
    case KYT_VIDEO_FORMAT_I420:
        raw = "I420";
        break;
    case KYT_VIDEO_FORMAT_YV12:
        raw = "YV12";
        break;
    case KYT_VIDEO_FORMAT_RGB24:
        raw = "RGB";
        break;
    case KYT_VIDEO_FORMAT_BGRA:
        raw = "BGRA";
        break;
    case KYT_VIDEO_FORMAT_GRAY8:
        raw = "GRAY8";
        break;
    case KYT_VIDEO_FORMAT_P010:
        raw = "P010_10LE";
        break;
    // Any format not listed returns false and leaves caps untouched; the caller reports this as
    // not supported.
    default:
        return false;
    }
    if (raw)
        caps = std::string("video/x-raw,format=") + raw;
    if (size.mWidth > 0 && size.mHeight > 0)
        caps += ",width=" + std::to_string(size.mWidth) + ",height=" + std::to_string(size.mHeight);
    if (rate.mNumerator > 0 && rate.mDenominator > 0)
        caps += ",framerate=" + std::to_string(rate.mNumerator) + "/" + std::to_string(rate.mDenominator);
    return true;
}

// Every element is checked before any is made, so a missing plug-in fails with KYT_ERR_PIPELINE
// without opening the device.
KytResult startV4l2Preview(const std::string& node, const StreamRequest& req, std::unique_ptr<Stream>& out) {
    if (!ensureGstreamer())
        return KYT_ERR_PIPELINE;
    std::string capsText, decoder;
    if (!previewCaps(req.format, req.resolution, req.frameRate, capsText, decoder)) {
        log(LogLevel::Error, "v4l2 preview: the video format " + std::to_string(req.format) + " cannot be shown");
        return KYT_ERR_NOT_SUPPORTED;
    }
    for (const char* e : {"v4l2src", "capsfilter", "videoconvert", "videoflip"})
        if (!hasElement(e)) {
            log(LogLevel::Error, std::string("v4l2 preview: GStreamer element \"") + e + "\" is missing");
            return KYT_ERR_PIPELINE;
        }
    if (!decoder.empty() && !hasElement(decoder.c_str())) {
        log(LogLevel::Error, "v4l2 preview: GStreamer element \"" + decoder + "\" is missing");
        return KYT_ERR_PIPELINE;
    }

    // Frames for the application when it asks for them; else a window of its own (or nowhere).
    const std::vector<std::string> sinks = req.sink ? std::vector<std::string>{"appsink"} : previewSinks(req.window);
    const KytResolution frameSize = fittedFrameSize(req.sink, req.resolution.mWidth, req.resolution.mHeight, req.resolution);

    // videoflip methods: 0 none, 2 rotate 180, 4 horizontal, 5 vertical
    int method = 0;
    // Any other flip value, including none, leaves method 0.
    switch (req.flip) {
    case KYT_FLIP_HORIZONTAL:
        method = 4;
        break;
    case KYT_FLIP_VERTICAL:
        method = 5;
        break;
    case KYT_FLIP_ROTATE_180:
        method = 2;
        break;
    default:
        break;
    }

    for (const std::string& sinkName : sinks) {
        GstElement* pipeline = gst_pipeline_new("kytsdk-v4l2-preview");
        GstElement* src = gst_element_factory_make("v4l2src", nullptr);
        GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
        GstElement* dec = decoder.empty() ? nullptr : gst_element_factory_make(decoder.c_str(), nullptr);
        GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
        GstElement* flip = gst_element_factory_make("videoflip", nullptr);
        GstElement* sink = req.sink ? makeFrameSinkElement(req.sink) : gst_element_factory_make(sinkName.c_str(), nullptr);
        // Frames for the application are scaled and converted here, off its GUI thread.
        GstElement* scale = req.sink ? gst_element_factory_make("videoscale", nullptr) : nullptr;
        GstElement* sinkCaps = req.sink ? gst_element_factory_make("capsfilter", nullptr) : nullptr;
        // None of the elements belongs to a bin yet, so each one that was made is unreffed on its
        // own. dec, scale and sinkCaps may legitimately be null here.
        if (!pipeline || !src || !filter || (!decoder.empty() && !dec) || !convert || !flip || !sink ||
            (req.sink && (!scale || !sinkCaps))) {
            for (GstElement* e : {pipeline, src, filter, dec, convert, flip, sink, scale, sinkCaps})
                if (e)
                    gst_object_unref(e);
            return KYT_ERR_PIPELINE;
        }
        g_object_set(src, "device", node.c_str(), nullptr);
        GstCaps* caps = gst_caps_from_string(capsText.c_str());
        g_object_set(filter, "caps", caps, nullptr);
        gst_caps_unref(caps);
        g_object_set(flip, "method", method, nullptr);
        // A fakesink with sync off takes buffers as they arrive instead of pacing them to the
        // clock.
        if (sinkName == "fakesink")
            g_object_set(sink, "sync", FALSE, nullptr);
        else if (!req.sink)
            g_object_set(sink, "force-aspect-ratio", TRUE, nullptr);

        // The decoder, scale and caps stages join the bin only in their own branches, because they
        // may be absent.
        gst_bin_add_many(GST_BIN(pipeline), src, filter, convert, flip, sink, nullptr);
        bool linked = gst_element_link(src, filter);
        if (dec) {
            gst_bin_add(GST_BIN(pipeline), dec);
            linked = linked && gst_element_link(filter, dec);
            // decodebin has no source pad until it knows the stream, so a static link to convert
            // would fail. The handler links the first pad that appears and skips later ones, since
            // the converter's sink is then already linked.
            if (decoder == "decodebin") {
                // decodebin's source pad appears once the stream is known.
                g_signal_connect(dec, "pad-added", G_CALLBACK(+[](GstElement*, GstPad* pad, gpointer conv) {
                                     GstPad* sinkPad =
                                         gst_element_get_static_pad(static_cast<GstElement*>(conv), "sink");
                                     if (!gst_pad_is_linked(sinkPad))
                                         gst_pad_link(pad, sinkPad);
                                     gst_object_unref(sinkPad);
                                 }),
                                 convert);
            } else {
                linked = linked && gst_element_link(dec, convert);
            }
        } else {
            linked = linked && gst_element_link(filter, convert);
        }
        // The frame path runs convert, flip, videoscale, then a caps filter holding the frame caps
        // for frameSize, then the application's sink.
        if (req.sink) {
            GstCaps* frame = frameCaps(frameSize);
            g_object_set(sinkCaps, "caps", frame, nullptr);
            gst_caps_unref(frame);
            gst_bin_add_many(GST_BIN(pipeline), scale, sinkCaps, nullptr);
            linked = linked && gst_element_link_many(convert, flip, scale, sinkCaps, sink, nullptr);
        } else {
            linked = linked && gst_element_link_many(convert, flip, sink, nullptr);
        }
        if (!linked) {
            // Unreffing the pipeline also frees every element already added to it.
            gst_object_unref(pipeline);
            log(LogLevel::Error, "v4l2 preview: linking the pipeline failed");
            return KYT_ERR_PIPELINE;
        }
        // The window handle is set before PLAYING so the sink draws into the application's window
        // and does not open one of its own.
        if (sinkName != "fakesink" && !req.sink)
            gst_video_overlay_set_window_handle(GST_VIDEO_OVERLAY(sink), static_cast<guintptr>(req.window));

        // The probe gets its own heap copy of the shared flag, freed by the destroy notify. The
        // flag therefore outlives this frame if the streaming thread runs the probe late.
        const Flag gotBuffer = std::make_shared<std::atomic<bool>>(false);
        GstPad* sinkPad = gst_element_get_static_pad(sink, "sink");
        const gulong probe = gst_pad_add_probe(sinkPad, GST_PAD_PROBE_TYPE_BUFFER, noteBuffer, new Flag(gotBuffer),
                                               [](gpointer p) { delete static_cast<Flag*>(p); });

        KytResult result = KYT_SUCCESS;
        GstBus* bus = gst_element_get_bus(pipeline);
        // A synchronous failure is only recorded here. The loop then takes one 50 ms look at the
        // bus: if no message arrives it breaks, otherwise the error message decides the result.
        if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
            result = KYT_ERR_PIPELINE;
        // The device is opened at once, but the driver refuses a busy device only when buffers are
        // requested on the streaming thread: wait for the first picture or the error, briefly.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        // Polls the bus in 50 ms slices until the probe sets the flag, an error arrives or three
        // seconds pass. If neither a buffer nor an error has come by then, the result stays
        // success and the pipeline is kept.
        while (!*gotBuffer && std::chrono::steady_clock::now() < until) {
            GstMessage* msg = gst_bus_timed_pop_filtered(bus, 50 * GST_MSECOND, GST_MESSAGE_ERROR);
            if (!msg) {
                if (result != KYT_SUCCESS)
                    break;
                continue;
            }
            GError* err = nullptr;
            gst_message_parse_error(msg, &err, nullptr);
            // Only a resource error with the busy code maps to KYT_ERR_DEVICE_BUSY; every other
            // error maps to KYT_ERR_PIPELINE.
            const bool busy = err && err->domain == GST_RESOURCE_ERROR && err->code == GST_RESOURCE_ERROR_BUSY;
            log(LogLevel::Warning, "v4l2 preview of " + node + ": " + (err ? err->message : "error"));
            if (err)
                g_error_free(err);
            gst_message_unref(msg);
            result = busy ? KYT_ERR_DEVICE_BUSY : KYT_ERR_PIPELINE;
            break;
        }
        // Without a buffer the probe is still attached and is removed here; after a buffer it has
        // already removed itself.
        if (!*gotBuffer)
            gst_pad_remove_probe(sinkPad, probe);
        gst_object_unref(sinkPad);
        if (result == KYT_SUCCESS) {
            // From now on errors reach logBusError. The local bus reference is dropped because the
            // pipeline keeps its own.
            gst_bus_set_sync_handler(bus, logBusError, nullptr, nullptr);
            gst_object_unref(bus);
            log(LogLevel::Info, "v4l2 preview of " + node + " renders through " + sinkName);
            // Ownership of the pipeline passes to the Stream.
            out = std::make_unique<V4l2Stream>(pipeline);
            return KYT_SUCCESS;
        }
        gst_object_unref(bus);
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
        if (result == KYT_ERR_DEVICE_BUSY)
            return result; // another sink would meet the same busy camera
        // A glimagesink that failed to start is reported through noteGlSinkFailed before the next
        // sink is tried.
        if (sinkName == "glimagesink")
            noteGlSinkFailed();
    }
    // Reached only when every sink failed without a busy error.
    return KYT_ERR_PIPELINE;
}

} // namespace KYTSDK::Internal::V4l2
