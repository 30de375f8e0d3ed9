// Generated camera picture rendered with GStreamer: handed to the application's frame sink, or
// drawn into a native window (or a fake sink) for callers that give a window.
#pragma once

#include "../backend.h"

#include <memory>
#include <mutex>
#include <string>

typedef struct _GstElement GstElement;

namespace KYTSDK::Internal::Sim {

/// What the picture should show now; taken from the camera's state on every refresh.
struct PreviewLook {
    bool present = true; // false once the camera left: rendering stops
    KytRect crop;        // in frame pixels
    int frameWidth = 1920;
    int frameHeight = 1080;
    bool mirror = false;   // camera's horizontal mirror
    bool flip = false;     // camera's vertical mirror
    double brightness = 0; // videobalance units
    double contrast = 1;
    double saturation = 1;
    double hue = 0;
};

class SimPreview {
public:
    ~SimPreview();

    /// Builds and starts the pipeline. `label` is drawn on the picture.
    static KytResult create(const StreamRequest& request, const std::string& label, uint64_t generation,
                            const PreviewLook& look, std::shared_ptr<SimPreview>& out);

    const std::string& deviceId() const { return m_deviceId; }
    uint64_t generation() const { return m_generation; }

    /// Applies a new look; returns false when the preview has stopped (error or shut down).
    bool refresh(const PreviewLook& look);
    void shutdown();

    /// The sink chosen: "appsink" (frames for the application), "glimagesink", "ximagesink" or
    /// "fakesink".
    std::string sinkName() const;

private:
    SimPreview() = default;
    void applyLocked(const PreviewLook& look);
    bool checkBusLocked();

    std::mutex m_mutex;
    std::string m_deviceId;
    uint64_t m_generation = 0;
    KytFlipMethod m_extraFlip = KYT_FLIP_NONE;
    int m_width = 640;
    int m_height = 360;
    KytResolution m_out{640, 360}; // the size frames leave the pipeline at
    Graph::KytFrameSink* m_frameSink = nullptr;
    GstElement* m_pipeline = nullptr;
    GstElement* m_scaleCaps = nullptr;
    GstElement* m_sinkCaps = nullptr;
    GstElement* m_crop = nullptr;
    GstElement* m_flip = nullptr;
    GstElement* m_balance = nullptr;
    std::string m_sink;
    bool m_stopped = false;
    // last applied, to touch the elements only on change
    int m_lastCrop[4] = {-1, -1, -1, -1};
    int m_lastMethod = -1;
    double m_lastBalance[4] = {-9, -9, -9, -9};
};

} // namespace KYTSDK::Internal::Sim
