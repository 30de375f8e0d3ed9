// The backend for real cameras on Linux: V4L2 device nodes grouped by USB device, udev hot-plug,
// V4L2 control events, and a GStreamer v4l2src preview.
#pragma once

#include "../backend.h"

namespace KYTSDK::Internal::V4l2 {

std::unique_ptr<Backend> createV4l2Backend();

} // namespace KYTSDK::Internal::V4l2
