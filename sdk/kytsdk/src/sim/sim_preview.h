// Generated camera picture rendered with GStreamer: handed to the application's frame sink, or
// drawn into a native window (or a fake sink) for callers that give a window.
#pragma once

#include "../backend.h"

#include <memory>
#include <string>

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

/// A rendering simulated picture. The GStreamer pipeline behind it lives in the preview library
/// (preview_engine.h), loaded on the first preview, so the SDK itself needs no media engine.
class SimPreview {
public:
    virtual ~SimPreview() = default;

    /// Builds and starts the pipeline. `label` is drawn on the picture.
    static KytResult create(const StreamRequest& request, const std::string& label, uint64_t generation,
                            const PreviewLook& look, std::shared_ptr<SimPreview>& out);

    virtual const std::string& deviceId() const = 0;
    virtual uint64_t generation() const = 0;

    /// Applies a new look; returns false when the preview has stopped (error or shut down).
    virtual bool refresh(const PreviewLook& look) = 0;
    virtual void shutdown() = 0;

    /// The sink chosen: "appsink" (frames for the application), "glimagesink", "ximagesink" or
    /// "fakesink".
    virtual std::string sinkName() const = 0;
};

/// The preview library's side of SimPreview::create.
KytResult startGstSimPreview(const StreamRequest& request, const std::string& label, uint64_t generation,
                             const PreviewLook& look, std::shared_ptr<SimPreview>& out);

} // namespace KYTSDK::Internal::Sim
