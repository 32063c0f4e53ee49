#pragma once

#include <functional>
#include <string>

namespace engine {

// Called on the main thread once the capture is written or has failed, with the file's full path.
using ScreenCaptureCallback = std::function<void(bool succeeded, const std::string& fullPath)>;

// Captures the next frame the director draws, at the frame's size in pixels, into a PNG. A
// relative `filename` lands under the writable path; an absolute one is used as is. Failures (no
// pixels, an unwritable file) log a line and report false.
void captureScreen(ScreenCaptureCallback callback, const std::string& filename);

}  // namespace engine
