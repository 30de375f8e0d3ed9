// A camera's live picture through GStreamer's v4l2src, rendered into a native window.
#pragma once

#include "../backend.h"

#include <memory>
#include <string>

namespace KYTSDK::Internal::V4l2 {

/// The caps and decoder a video mode needs ("image/jpeg,..." and "jpegdec"); false for a format
/// the preview cannot show.
bool previewCaps(KytVideoFormat format, const KytResolution& size, const KytFrameRate& rate, std::string& caps,
                 std::string& decoder);

/// Builds and starts `v4l2src device=NODE ! caps ! [decoder] ! videoconvert ! videoflip ! sink`.
/// Returns KYT_ERR_DEVICE_BUSY when the driver reports the device busy (another program streams
/// from it), KYT_ERR_PIPELINE for any other failure to start.
KytResult startV4l2Preview(const std::string& node, const StreamRequest& request, std::unique_ptr<Stream>& out);

} // namespace KYTSDK::Internal::V4l2
