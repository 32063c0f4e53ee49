// One frame drawn for real: the GL renderer on the headless surface at the design size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/SurfaceHeadless.h"
#include "engine/testing/Driver.h"
#include "engine/text/Label.h"

namespace {

using namespace engine;

// 2,000 sprites of three pictures spread over 13 z levels, so texture runs break as on a busy
// battlefield, and 200 labels of changing numbers and words. Each frame is waited for (a one-pixel
// read-back), so the time is the drawing's and not only the queueing's.
void BM_FrameOf2000SpritesAnd200Labels(benchmark::State& state) {
    auto surface = HeadlessSurface::create(640, 960);
    if (!surface) {
        state.SkipWithError("no headless OpenGL ES on this machine");
        return;
    }
    testing::Driver driver;
    auto glRenderer = GLRenderer::create(std::move(surface));
    if (!glRenderer) {
        state.SkipWithError("the GL renderer cannot start");
        return;
    }
    GLRenderer* renderer = glRenderer.get();
    driver.director()->setRenderer(std::move(glRenderer));

    const char* pictures[] = {"UI/btn_add.png", "UI/btn_add_press.png", "images/test_pattern.jpg"};
    auto* scene = Scene::create();
    for (int i = 0; i < 2000; ++i) {
        auto* sprite = Sprite::create(pictures[i % 3]);
        sprite->setPosition(static_cast<float>(i * 37 % 640), static_cast<float>(i * 53 % 960));
        sprite->setRotation(static_cast<float>(i % 360));
        sprite->setOpacity(static_cast<uint8_t>(128 + i % 128));
        scene->addChild(sprite, i % 13);
    }
    std::vector<Label*> labels;
    for (int i = 0; i < 200; ++i) {
        Label* label =
            Label::createWithSystemFont(i % 2 ? "Gold" : "0", "", 20 + static_cast<float>(i % 3) * 4);
        label->setPosition(static_cast<float>(i * 71 % 600 + 20), static_cast<float>(i * 29 % 920 + 20));
        scene->addChild(label, 13);
        labels.push_back(label);
    }
    driver.runScene(scene);

    Image pixel;
    // Whatever the set-up drew is waited for before the timing starts.
    renderer->readPixels(1, 1, pixel);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (std::size_t i = 0; i < labels.size(); i += 2)
            labels[i]->setString(std::to_string(frame * 7 + static_cast<int>(i)));
        driver.step();
        renderer->readPixels(1, 1, pixel);
    }
    state.counters["draw_calls"] = static_cast<double>(renderer->lastFrameDrawCalls());
}
BENCHMARK(BM_FrameOf2000SpritesAnd200Labels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
