// The desktop host: runs the engine's frame loop the way the phone would, in real time.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileAccess.h"
#include "engine/storage/KeyValueStore.h"

namespace {

struct Options {
    double seconds = 5;
    std::string dataDir;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc) {
            options.seconds = std::atof(argv[++i]);
        } else if (arg == "--data-dir" && i + 1 < argc) {
            options.dataDir = argv[++i];
        } else {
            std::fprintf(stderr, "usage: idlebattle [--seconds N] [--data-dir DIR]\n");
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) return 2;
    using namespace engine;
    if (!options.dataDir.empty()) FileAccess::setWritablePath(options.dataDir);

    Director* director = Director::getInstance();
    director->getView()->setFrameSize({640, 960});
    director->getView()->setDesignResolutionSize(640, 960, ResolutionPolicy::FIXED_WIDTH);
    if (!Application::getInstance()->applicationDidFinishLaunching()) return 1;
    if (!director->getRunningScene()) director->runWithScene(Scene::create());

    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration<double>(director->getAnimationInterval());
    const auto start = Clock::now();
    auto last = start;
    while (std::chrono::duration<double>(Clock::now() - start).count() < options.seconds) {
        auto now = Clock::now();
        director->mainLoop(static_cast<float>(std::chrono::duration<double>(now - last).count()));
        last = now;
        std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(frame));
    }
    log("desktop host: %llu frames in %.1f s", static_cast<unsigned long long>(director->getTotalFrames()),
        options.seconds);
    Director::destroyInstance();
    KeyValueStore::destroyInstance();
    return 0;
}
