/*
 * Builds a GStreamer pipeline that makes a moving test picture and shapes it to a simulated
 * camera's look. A capsfilter fixes the generated size and rate, videocrop cuts the framing crop,
 * and videoscale with a second capsfilter brings the picture to the output size. videoflip then
 * applies mirror and flip, and optional videobalance, text and clock overlays add colour and
 * captions before the frame sink or a window sink. startGstSimPreview tries candidate sinks in
 * turn and keeps the first whose pipeline reaches PLAYING without bus errors. After that, refresh
 * applies each new PreviewLook under the mutex, touching elements only when values change, until
 * the camera leaves, the bus reports an error or shutdown runs.
 */
#include "sim_preview.h"
#include "../gst_sinks.h"

#include <gst/gst.h>
#include <gst/video/videooverlay.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace KYTSDK::Internal::Sim {

namespace {

// Returns null when the factory is not installed; every caller checks the result before using it.
GstElement* make(const char* factory, const char* name = nullptr) { return gst_element_factory_make(factory, name); }

// One running pipeline per preview. Every member that touches the pipeline or the last-applied
// caches does so under m_mutex.
class GstSimPreview final : public SimPreview {
public:
    // Stops and releases the pipeline even when the owner never called shutdown; a preview already
    // shut down finds m_pipeline null and does nothing more.
    ~GstSimPreview() override { shutdown(); }

    const std::string& deviceId() const override { return m_deviceId; }
    uint64_t generation() const override { return m_generation; }
    bool refresh(const PreviewLook& look) override;
    void shutdown() override;
    std::string sinkName() const override { return m_sink; }

private:
    // A friend so the factory can fill the private fields and element pointers before the object
    // is handed out.
    friend KytResult Sim::startGstSimPreview(const StreamRequest&, const std::string&, uint64_t, const PreviewLook&,
                                             std::shared_ptr<SimPreview>&);
    // The Locked suffix is a precondition: the caller holds m_mutex. It maps a look onto the crop,
    // flip, output caps and balance elements.
    void applyLocked(const PreviewLook& look);
    bool checkBusLocked();

    std::mutex m_mutex;
    std::string m_deviceId;
    uint64_t m_generation = 0;
    // The request's own flip, combined in applyLocked with the camera's mirror and flip;
    // KYT_FLIP_ROTATE_180 toggles both axes.
    KytFlipMethod m_extraFlip = KYT_FLIP_NONE;
    // Generated picture size: 640 wide (320 for fakesink), with the height derived from the camera
    // frame's aspect ratio.
    int m_width = 640;
    int m_height = 360;
    KytResolution m_out{640, 360}; // the size frames leave the pipeline at
    // Non-null when frames go to the application; only then does the output size follow the
    // surface in applyLocked.
    Graph::KytFrameSink* m_frameSink = nullptr;
    // Owns the pipeline; the element pointers below are borrowed from it and are valid only while
    // it is non-null.
    GstElement* m_pipeline = nullptr;
    GstElement* m_scaleCaps = nullptr;
    GstElement* m_sinkCaps = nullptr;
    GstElement* m_crop = nullptr;
    GstElement* m_flip = nullptr;
    GstElement* m_balance = nullptr;
    std::string m_sink;
    // Once true, refresh returns false at once and the preview never renders again.
    bool m_stopped = false;
    // last applied, to touch the elements only on change
    int m_lastCrop[4] = {-1, -1, -1, -1};
    // -1 is no videoflip method that applyLocked computes, and the crop sentinel of -1 is below
    // every clamped crop, so the first applyLocked always sets both elements.
    int m_lastMethod = -1;
    // A sentinel for the first comparison; it stores the unclamped look values, not the clamped
    // ones given to videobalance.
    double m_lastBalance[4] = {-9, -9, -9, -9};
};

} // namespace

// Returns KYT_ERR_PIPELINE when GStreamer cannot start, a required element is missing, or every
// candidate sink fails; on success `out` holds the running preview.
KytResult startGstSimPreview(const StreamRequest& req, const std::string& label, uint64_t generation,
                             const PreviewLook& look, std::shared_ptr<SimPreview>& out) {
    if (!ensureGstreamer())
        return KYT_ERR_PIPELINE;
    // These elements are required. videobalance, textoverlay and clockoverlay are optional and are
    // simply left out of the chain when absent.
    for (const char* e : {"videotestsrc", "capsfilter", "videocrop", "videoscale", "videoflip", "videoconvert"})
        if (!hasElement(e)) {
            log(LogLevel::Error, std::string("preview: GStreamer element \"") + e + "\" is missing");
            return KYT_ERR_PIPELINE;
        }

    // Frames for the application when it asks for them; else a window of its own (or nowhere).
    const std::vector<std::string> sinks = req.sink ? std::vector<std::string>{"appsink"} : previewSinks(req.window);

    // A zero or negative rate part falls back to 30/1.
    const int fpsN = req.frameRate.mNumerator > 0 ? req.frameRate.mNumerator : 30;
    const int fpsD = req.frameRate.mDenominator > 0 ? req.frameRate.mDenominator : 1;

    // Each candidate gets a whole pipeline of its own. A failed one is shut down and dropped
    // before the next sink is tried.
    for (const std::string& sinkName : sinks) {
        auto p = std::make_shared<GstSimPreview>();
        p->m_deviceId = req.deviceId;
        p->m_generation = generation;
        p->m_extraFlip = req.flip;
        p->m_sink = sinkName;
        p->m_frameSink = req.sink;
        // The picture is generated small; the GL sink scales it to the window, the pipeline itself
        // to the size a frame sink asks for.
        const bool fake = sinkName == "fakesink";
        p->m_width = fake ? 320 : 640;
        // Keeps the camera's aspect ratio and an even height. For example, a 1920x1080 frame gives
        // 640*1080/1920 = 360, and 1440x1080 gives 480. max(1, ...) avoids dividing by zero and
        // max(2, ...) keeps a tiny frame at two rows.
        p->m_height = std::max(2, (p->m_width * look.frameHeight / std::max(1, look.frameWidth)) & ~1);
        // m_out, not the generated size, sets the scale caps, the sink caps and the caption fonts
        // below.
        p->m_out = fittedFrameSize(req.sink, look.frameWidth, look.frameHeight, {p->m_width, p->m_height});

        GstElement* pipeline = gst_pipeline_new("kytsdk-preview");
        GstElement* src = make("videotestsrc");
        GstElement* srcCaps = make("capsfilter");
        GstElement* crop = make("videocrop");
        GstElement* scale = make("videoscale");
        GstElement* scaleCaps = make("capsfilter");
        GstElement* flip = make("videoflip");
        GstElement* balance = hasElement("videobalance") ? make("videobalance") : nullptr;
        GstElement* text = hasElement("textoverlay") ? make("textoverlay") : nullptr;
        GstElement* clock = hasElement("clockoverlay") ? make("clockoverlay") : nullptr;
        // The overlays blend into the picture themselves: without this, a GL sink takes them as
        // composition metadata and draws only one of them, without its shading.
        GstElement* blend = (text || clock) ? make("identity") : nullptr;
        GstElement* convert = make("videoconvert");
        GstElement* sink = req.sink ? makeFrameSinkElement(req.sink) : make(sinkName.c_str());
        GstElement* sinkCaps = req.sink ? make("capsfilter") : nullptr;
        // A required element is missing. Nothing has been added to a bin yet, so every element
        // created so far, optional ones included, is unreferenced one by one.
        if (!pipeline || !src || !srcCaps || !crop || !scale || !scaleCaps || !flip || !convert || !sink ||
            (req.sink && !sinkCaps)) {
            for (GstElement* e : {pipeline, src, srcCaps, crop, scale, scaleCaps, flip, balance, text, clock, blend,
                                  convert, sink, sinkCaps})
                if (e)
                    gst_object_unref(e);
            return KYT_ERR_PIPELINE;
        }

        // A live source produces at the caps' frame rate in real time, and the horizontal speed
        // makes the pattern move.
        g_object_set(src, "is-live", TRUE, "pattern", 0 /* smpte */, "horizontal-speed", 1, nullptr);
        // Source caps: the generated size and the requested frame rate.
        GstCaps* caps = gst_caps_new_simple("video/x-raw", "width", G_TYPE_INT, p->m_width, "height", G_TYPE_INT,
                                            p->m_height, "framerate", GST_TYPE_FRACTION, fpsN, fpsD, nullptr);
        g_object_set(srcCaps, "caps", caps, nullptr);
        gst_caps_unref(caps);
        // Output caps with square pixels, so videoscale stretches the cropped region to exactly
        // m_out.
        caps = gst_caps_new_simple("video/x-raw", "width", G_TYPE_INT, p->m_out.mWidth, "height", G_TYPE_INT,
                                   p->m_out.mHeight, "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1, nullptr);
        g_object_set(scaleCaps, "caps", caps, nullptr);
        gst_caps_unref(caps);
        // The captions keep their size against the picture, whatever size it is drawn at.
        const std::string labelFont = "Sans " + std::to_string(std::max(6, p->m_out.mWidth / 40));
        const std::string clockFont = "Sans " + std::to_string(std::max(5, p->m_out.mWidth / 53));
        if (text)
            g_object_set(text, "text", label.c_str(), "valignment", 2 /* top */, "halignment", 0 /* left */,
                         "shaded-background", TRUE, "font-desc", labelFont.c_str(), nullptr);
        if (clock)
            g_object_set(clock, "time-format", "%H:%M:%S", "valignment", 1 /* bottom */, "halignment", 2 /* right */,
                         "shaded-background", TRUE, "font-desc", clockFont.c_str(), nullptr);
        // sync on the fake sink makes it consume frames at clock rate instead of as fast as they
        // come. A window sink letterboxes rather than stretching.
        if (fake)
            g_object_set(sink, "sync", TRUE, nullptr);
        else if (!req.sink)
            g_object_set(sink, "force-aspect-ratio", TRUE, nullptr);

        // Adding to the bin hands ownership to the pipeline, so unreferencing the pipeline later
        // releases every element.
        gst_bin_add_many(GST_BIN(pipeline), src, srcCaps, crop, scale, scaleCaps, flip, convert, sink, nullptr);
        // Chain order matters. Crop comes before scale, so crop values are in generated pixels,
        // and flip comes before the overlays, so the captions are never mirrored.
        std::vector<GstElement*> chain{src, srcCaps, crop, scale, scaleCaps, flip};
        if (balance) {
            gst_bin_add(GST_BIN(pipeline), balance);
            chain.push_back(balance);
        }
        if (text) {
            gst_bin_add(GST_BIN(pipeline), text);
            chain.push_back(text);
        }
        if (clock) {
            gst_bin_add(GST_BIN(pipeline), clock);
            chain.push_back(clock);
        }
        if (blend) {
            // Dropping allocation queries here keeps the sink's answer from reaching the overlays,
            // which then blend into the picture themselves.
            g_object_set(blend, "drop-allocation", TRUE, nullptr);
            gst_bin_add(GST_BIN(pipeline), blend);
            chain.push_back(blend);
        }
        chain.push_back(convert);
        // Only with a frame sink: pins the format that frameCaps gives for the output size just
        // before the application's sink.
        if (sinkCaps) {
            GstCaps* format = frameCaps(p->m_out);
            g_object_set(sinkCaps, "caps", format, nullptr);
            gst_caps_unref(format);
            gst_bin_add(GST_BIN(pipeline), sinkCaps);
            chain.push_back(sinkCaps);
        }
        chain.push_back(sink);
        bool linked = true;
        // Links neighbours pairwise; after the first failure the && skips all further link
        // attempts.
        for (size_t i = 0; i + 1 < chain.size(); ++i)
            linked = linked && gst_element_link(chain[i], chain[i + 1]);
        if (!linked) {
            // Every element is already in the bin, so this one unref releases them all.
            gst_object_unref(pipeline);
            log(LogLevel::Error, "preview: linking the pipeline failed");
            return KYT_ERR_PIPELINE;
        }
        // Element pointers are kept only once the pipeline is linked, and the bin keeps them
        // alive.
        p->m_pipeline = pipeline;
        p->m_scaleCaps = scaleCaps;
        p->m_sinkCaps = sinkCaps;
        p->m_crop = crop;
        p->m_flip = flip;
        p->m_balance = balance;
        // Window sinks draw into the application's native window handle; the fake sink and frame
        // sinks get none.
        if (!fake && !req.sink)
            gst_video_overlay_set_window_handle(GST_VIDEO_OVERLAY(sink), static_cast<guintptr>(req.window));

        {
            // The lock is taken only to satisfy applyLocked's precondition, since the object is
            // not yet shared.
            std::lock_guard lock(p->m_mutex);
            p->applyLocked(look);
        }
        // Waits up to 5 seconds for PLAYING. A timeout (ASYNC) or NO_PREROLL, which live sources
        // give, still counts as success; only FAILURE rejects the sink here.
        GstStateChangeReturn ret = gst_element_set_state(pipeline, GST_STATE_PLAYING);
        if (ret != GST_STATE_CHANGE_FAILURE)
            ret = gst_element_get_state(pipeline, nullptr, nullptr, 5 * GST_SECOND);
        bool ok = ret != GST_STATE_CHANGE_FAILURE;
        {
            std::lock_guard lock(p->m_mutex);
            // Errors posted while starting, such as a window sink that cannot open, also reject
            // this candidate.
            ok = ok && p->checkBusLocked();
        }
        if (ok) {
            log(LogLevel::Info, "preview of " + req.deviceId + " renders through " + sinkName);
            out = std::move(p);
            return KYT_SUCCESS;
        }
        log(LogLevel::Warning, "preview: " + sinkName + " does not work here");
        if (sinkName == "glimagesink")
            noteGlSinkFailed();
        // Releases this candidate's pipeline before the loop tries the next sink name.
        p->shutdown();
    }
    // Reached when the sink list is empty or every candidate failed.
    return KYT_ERR_PIPELINE;
}

// Empties the bus. It returns false when the preview is stopped, has no pipeline, or had at least
// one error message pending, and it logs each error.
bool GstSimPreview::checkBusLocked() {
    if (m_stopped || !m_pipeline)
        return false;
    GstBus* bus = gst_element_get_bus(m_pipeline);
    bool ok = true;
    // Error messages are taken first, so they are seen even when many other messages are queued
    // ahead of them.
    while (GstMessage* msg = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR)) {
        GError* err = nullptr;
        gchar* dbg = nullptr;
        gst_message_parse_error(msg, &err, &dbg);
        log(LogLevel::Warning, std::string("preview of ") + m_deviceId + ": " + (err ? err->message : "error"));
        if (err)
            g_error_free(err);
        g_free(dbg);
        gst_message_unref(msg);
        ok = false;
    }
    // Drop everything else so the bus does not grow.
    while (GstMessage* msg = gst_bus_pop(bus))
        gst_message_unref(msg);
    gst_object_unref(bus);
    return ok;
}

// Converts frame-pixel values to generated pixels and sets only what changed since the last call.
// Does nothing once the pipeline is gone.
void GstSimPreview::applyLocked(const PreviewLook& look) {
    if (!m_pipeline)
        return;
    // Crop: frame pixels to generated pixels, keeping at least a few pixels.
    const double sx = double(m_width) / std::max(1, look.frameWidth);
    // Worked example: frame 1920x1080, generated 640x360, so sx = sy = 1/3. A crop of x 480, y
    // 270, w 960, h 540 gives left 160, top 90, right 640-480 = 160 and bottom 360-270 = 90.
    const double sy = double(m_height) / std::max(1, look.frameHeight);
    int left = static_cast<int>(std::lround(look.crop.x * sx));
    int top = static_cast<int>(std::lround(look.crop.y * sy));
    int right = m_width - static_cast<int>(std::lround((look.crop.x + look.crop.width) * sx));
    int bottom = m_height - static_cast<int>(std::lround((look.crop.y + look.crop.height) * sy));
    // The clamps keep at least 8 generated pixels in each direction: right is at most
    // m_width-left-8. A crop reaching outside the frame gives negative margins, which clamp to 0.
    left = std::clamp(left, 0, m_width - 8);
    top = std::clamp(top, 0, m_height - 8);
    right = std::clamp(right, 0, m_width - left - 8);
    bottom = std::clamp(bottom, 0, m_height - top - 8);
    const int crop[4] = {left, top, right, bottom};
    // Byte comparison against the last crop set, so an unchanged look never touches videocrop.
    if (std::memcmp(crop, m_lastCrop, sizeof crop) != 0) {
        g_object_set(m_crop, "left", left, "top", top, "right", right, "bottom", bottom, nullptr);
        std::memcpy(m_lastCrop, crop, sizeof crop);
    }

    // Camera mirror and flip toggled by the request's flip. For example, a mirrored camera with a
    // horizontally flipped request ends with h false, so method 0, or 5 if the camera is also
    // flipped.
    bool h = look.mirror, v = look.flip;
    if (m_extraFlip == KYT_FLIP_HORIZONTAL || m_extraFlip == KYT_FLIP_ROTATE_180)
        h = !h;
    if (m_extraFlip == KYT_FLIP_VERTICAL || m_extraFlip == KYT_FLIP_ROTATE_180)
        v = !v;
    // videoflip methods: 0 identity, 2 rotate 180, 4 horizontal, 5 vertical
    const int method = h && v ? 2 : h ? 4 : v ? 5 : 0;
    if (method != m_lastMethod) {
        g_object_set(m_flip, "method", method, nullptr);
        m_lastMethod = method;
    }

    if (m_frameSink) {
        // A surface that changed size gets frames of its new size.
        const KytResolution out = fittedFrameSize(m_frameSink, look.frameWidth, look.frameHeight, m_out);
        // Both capsfilters change together, so the scaler's output and the sink's format stay the
        // same size.
        if (out.mWidth != m_out.mWidth || out.mHeight != m_out.mHeight) {
            m_out = out;
            GstCaps* caps = gst_caps_new_simple("video/x-raw", "width", G_TYPE_INT, out.mWidth, "height", G_TYPE_INT,
                                                out.mHeight, "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1, nullptr);
            g_object_set(m_scaleCaps, "caps", caps, nullptr);
            gst_caps_unref(caps);
            caps = frameCaps(out);
            g_object_set(m_sinkCaps, "caps", caps, nullptr);
            gst_caps_unref(caps);
        }
    }

    // Skipped when videobalance is not installed, so colour settings then have no visible effect.
    if (m_balance) {
        const double b[4] = {look.brightness, look.contrast, look.saturation, look.hue};
        if (std::memcmp(b, m_lastBalance, sizeof b) != 0) {
            // Each value is clamped to the range this code allows for the videobalance property.
            g_object_set(m_balance, "brightness", std::clamp(b[0], -1.0, 1.0), "contrast", std::clamp(b[1], 0.0, 2.0),
                         "saturation", std::clamp(b[2], 0.0, 2.0), "hue", std::clamp(b[3], -1.0, 1.0), nullptr);
            std::memcpy(m_lastBalance, b, sizeof b);
        }
    }
}

// Returns false when the preview has stopped, now or before. Otherwise it applies the look and
// returns true.
bool GstSimPreview::refresh(const PreviewLook& look) {
    std::lock_guard lock(m_mutex);
    if (m_stopped)
        return false;
    // The camera left or the pipeline posted an error. The pipeline is released and m_stopped set,
    // so every later refresh returns false without touching GStreamer.
    if (!look.present || !checkBusLocked()) {
        // The camera left or the window went away: stop rendering; the graph owner cleans up.
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        gst_object_unref(m_pipeline);
        m_pipeline = nullptr;
        m_stopped = true;
        return false;
    }
    applyLocked(look);
    return true;
}

// Can be called any number of times: after the first call m_pipeline is null and only m_stopped is
// set again.
void GstSimPreview::shutdown() {
    std::lock_guard lock(m_mutex);
    m_stopped = true;
    if (m_pipeline) {
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        gst_object_unref(m_pipeline);
        m_pipeline = nullptr;
    }
}

} // namespace KYTSDK::Internal::Sim
