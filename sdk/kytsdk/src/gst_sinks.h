// GStreamer pieces both previews share: start-up, element probing and the choice of video sink for
// a native window.
#pragma once

#include <kytsdk/kytsdk.h>

#include <string>
#include <vector>

typedef struct _GstElement GstElement;
typedef struct _GstCaps GstCaps;

namespace KYTSDK::Internal {

/// One-time GStreamer initialisation; false when GStreamer cannot start.
bool ensureGstreamer();

/// Whether the element factory `name` is installed.
bool hasElement(const char* name);

/// The sinks to try, best first, for a preview into `window` (0: none): glimagesink (unless GL
/// failed once in this process) and ximagesink when the window is an X11 window, else fakesink.
/// KYTSDK_PREVIEW_SINK pins the sink (glimagesink, ximagesink or fakesink), for diagnosis.
std::vector<std::string> previewSinks(unsigned long long window);

/// Records that glimagesink failed, so every later preview of the process starts on ximagesink.
void noteGlSinkFailed();

/// The largest size with the frame's aspect (`frameWidth` x `frameHeight`) inside what `sink`
/// asks for, in even numbers of pixels; `fallback` when the sink asks for nothing usable.
KytResolution fittedFrameSize(const Graph::KytFrameSink* sink, int frameWidth, int frameHeight,
                              KytResolution fallback);

/// An appsink that hands every frame it receives to `sink` in the frame sink's pixel format
/// (BGRx), keeping at most one frame queued and dropping older ones. The element is floating, as
/// gst_element_factory_make makes it; null when appsink is missing.
GstElement* makeFrameSinkElement(Graph::KytFrameSink* sink);

/// Caps asking for frames of `size` in the frame sink's format, at square pixels.
/// The caller unrefs them.
GstCaps* frameCaps(KytResolution size);

} // namespace KYTSDK::Internal
