// The engine's own cost per frame: stepping the actions and visiting the scene graph.
#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/testing/Driver.h"

namespace {

using namespace engine;

// 2,000 sprites, each running its own endless action, on the null renderer.
void BM_FrameWith2000ActiveSprites(benchmark::State& state) {
    testing::Driver driver;
    auto* scene = Scene::create();
    for (int i = 0; i < 2000; ++i) {
        auto* sprite = Sprite::create("UI/btn_add.png");
        sprite->setPosition(static_cast<float>(i % 640), static_cast<float>(i / 640 * 100));
        auto* there = MoveBy::create(1.0f + static_cast<float>(i % 7) * 0.1f, Vec2{10, 10});
        auto* back = MoveBy::create(1.0f, Vec2{-10, -10});
        sprite->runAction(RepeatForever::create(Sequence::create(there, back, nullptr)));
        scene->addChild(sprite, i % 13);
    }
    driver.runScene(scene);
    for (auto _ : state)
        driver.step();
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_FrameWith2000ActiveSprites)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
