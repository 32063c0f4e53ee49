#pragma once

#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/core/Action.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/testing/Driver.h"

namespace actions_test {

// A running scene to put nodes on; frames are fixed steps of 1/60 s.
class StageTest : public ::testing::Test {
protected:
    StageTest() : scene_(engine::Scene::create()) { driver_.runScene(scene_.get()); }

    engine::Node* addNode() {
        engine::Node* node = engine::Node::create();
        scene_->addChild(node);
        return node;
    }

    engine::testing::Driver driver_;
    engine::RefPtr<engine::Scene> scene_;
};

// An interval action that keeps the last progress it was given.
class Recorder : public engine::ActionInterval {
public:
    static Recorder* create(float duration) { return engine::createAutoreleased<Recorder>(duration); }
    bool init(float duration) { return initWithDuration(duration); }
    Recorder* clone() const override { return create(duration_); }
    void update(float progress) override { last = progress; }

    float last = -1;
};

}  // namespace actions_test
