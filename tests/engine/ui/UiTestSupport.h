#pragma once

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/testing/Driver.h"

namespace engine::ui {

// A running scene on the test driver, with a listener behind everything that counts the touches
// that get past the widgets.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = Scene::create();
        driver_.runScene(scene_);
        auto* behind = EventListenerTouchOneByOne::create();
        behind->onTouchBegan = [this](Touch*, Event*) {
            ++behindBegan_;
            return true;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(behind, scene_);
    }

    engine::testing::Driver driver_;
    Scene* scene_ = nullptr;
    int behindBegan_ = 0;
};

}  // namespace engine::ui
