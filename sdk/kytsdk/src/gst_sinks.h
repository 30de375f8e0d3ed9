// GStreamer pieces both previews share: start-up, element probing and the choice of video sink for
// a native window.
#pragma once

#include <string>
#include <vector>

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

} // namespace KYTSDK::Internal
