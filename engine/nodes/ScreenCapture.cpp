/*
 * Saves a frame as a PNG in two stages. captureScreen() works out the full path at once and queues
 * a lambda on the director; after the next draw the lambda reads the frame back, writes the file
 * and reports. Each way through the lambda makes one report.
 */
#include "engine/nodes/ScreenCapture.h"

#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/View.h"
#include "engine/image/Image.h"
#include "engine/storage/FileAccess.h"

namespace engine {

void captureScreen(ScreenCaptureCallback callback, const std::string& filename) {
    // The empty test comes first because front() on an empty string is undefined.
    std::string fullPath =
        !filename.empty() && filename.front() == '/' ? filename : FileAccess::getWritablePath() + filename;
    Director* director = Director::getInstance();
    director->runAfterNextDraw([callback = std::move(callback), fullPath, filename]() {
        auto report = [&](bool succeeded) {
            if (callback) callback(succeeded, fullPath);
        };
        // Tested in the lambda, so this failure is reported by the same route as the others.
        if (filename.empty()) {
            log("screen capture: no file name given");
            report(false);
            return;
        }
        Director* director = Director::getInstance();
        const Size& frame = director->getView()->getFrameSize();
        int width = static_cast<int>(std::lround(frame.width));
        int height = static_cast<int>(std::lround(frame.height));
        Image image;
        if (!director->getRenderer()->readPixels(width, height, image)) {
            log("screen capture: the %d x %d frame could not be read back", width, height);
            report(false);
            return;
        }
        if (!writePng(fullPath, image)) {
            log("screen capture: cannot write %s", fullPath.c_str());
            report(false);
            return;
        }
        report(true);
    });
}

}  // namespace engine
