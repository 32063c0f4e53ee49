/*
 * Checks the values that timed actions give a node at chosen frames, with 60 frames to the second.
 * A table names the action, the property to read and the expected checkpoints, and one
 * parameterized body sets the common start values and walks through them. The tests after it cover
 * what a table cannot show: several moves on one node, when the start value is read, nodes that
 * leave or enter the stage, and one action run on two nodes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ActionsTestSupport.h"
#include "engine/actions/Actions.h"

using namespace engine;
using actions_test::StageTest;

namespace {

struct Checkpoint {
    // Counted from the runAction call, not from the previous checkpoint.
    int frame;
    Vec2 value;
};

struct TweenCase {
    std::string name;
    std::function<Action*()> make;
    // The property pair the action drives; single values leave y at 0.
    std::function<Vec2(const Node*)> read;
    // Frames must ascend, because the test steps by the difference between neighbours. The last
    // one must not come before the action's end, since the test finishes by expecting no running
    // actions.
    std::vector<Checkpoint> checkpoints;
};

void PrintTo(const TweenCase& c, std::ostream* os) {
    *os << c.name;
}

Vec2 position(const Node* node) {
    return node->getPosition();
}
Vec2 scale(const Node* node) {
    return {node->getScaleX(), node->getScaleY()};
}
Vec2 rotation(const Node* node) {
    return {node->getRotation(), 0};
}
Vec2 opacity(const Node* node) {
    return {static_cast<float>(node->getOpacity()), 0};
}

// Every case starts from position (10, 20), scale 2, rotation 370 and opacity 100.
const std::vector<TweenCase>& tweenCases() {
    // Expected values follow from the common start. MoveTo covers (60, 120) in 60 frames, so frame
    // 1 is at (11, 22). ScaleBy multiplies: 2 * 0.5 = 1 and 2 * 2 = 4. RotateBy does not fold the
    // 370: 370 - 90 = 280. FadeIn is at 177.5 halfway and reads back as 178.
    static const std::vector<TweenCase> cases = {
        {"MoveTo",
         [] {
             return MoveTo::create(1, {70, 140});
         },
         position,
         {{0, {10, 20}}, {1, {11, 22}}, {30, {40, 80}}, {60, {70, 140}}, {90, {70, 140}}}},
        {"MoveBy",
         [] {
             return MoveBy::create(0.5f, {30, -60});
         },
         position,
         {{15, {25, -10}}, {30, {40, -40}}, {45, {40, -40}}}},
        {"ScaleToUniform", [] { return ScaleTo::create(1, 3); }, scale, {{30, {2.5f, 2.5f}}, {60, {3, 3}}}},
        {"ScaleToXY", [] { return ScaleTo::create(1, 4, 0); }, scale, {{30, {3, 1}}, {60, {4, 0}}}},
        {"ScaleByUniform", [] { return ScaleBy::create(1, 3); }, scale, {{30, {4, 4}}, {60, {6, 6}}}},
        {"ScaleByXY", [] { return ScaleBy::create(1, 0.5f, 2); }, scale, {{30, {1.5f, 3}}, {60, {1, 4}}}},
        // 370 counts as 10, and the turn to 350 goes the long way round (+340, not -20).
        {"RotateTo",
         [] { return RotateTo::create(1, 350); },
         rotation,
         {{0, {370, 0}}, {30, {180, 0}}, {60, {350, 0}}}},
        {"RotateBy", [] { return RotateBy::create(1, -90); }, rotation, {{30, {325, 0}}, {60, {280, 0}}}},
        {"FadeIn", [] { return FadeIn::create(1); }, opacity, {{30, {178, 0}}, {60, {255, 0}}}},
        {"FadeOut", [] { return FadeOut::create(2); }, opacity, {{60, {50, 0}}, {120, {0, 0}}}},
        {"FadeTo",
         [] { return FadeTo::create(1, 50); },
         opacity,
         {{30, {75, 0}}, {60, {50, 0}}, {61, {50, 0}}}},
        {"DelayTime", [] { return DelayTime::create(1); }, position, {{30, {10, 20}}, {60, {10, 20}}}},
    };
    return cases;
}

class TweenTest : public StageTest, public ::testing::WithParamInterface<TweenCase> {};

TEST_P(TweenTest, HasTheExpectedValueAtEachFrame) {
    const TweenCase& c = GetParam();
    Node* node = addNode();
    node->setPosition(10, 20);
    node->setScale(2);
    node->setRotation(370);
    node->setOpacity(100);
    node->runAction(c.make());
    int frame = 0;
    for (const Checkpoint& checkpoint : c.checkpoints) {
        // A checkpoint at frame 0 steps by 0 and so reads the value before the action has moved
        // anything.
        driver_.step(checkpoint.frame - frame);
        frame = checkpoint.frame;
        Vec2 value = c.read(node);
        EXPECT_NEAR(value.x, checkpoint.value.x, 1e-3) << "frame " << frame;
        EXPECT_NEAR(value.y, checkpoint.value.y, 1e-3) << "frame " << frame;
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Actions, TweenTest, ::testing::ValuesIn(tweenCases()),
                         [](const auto& info) { return info.param.name; });

class IntervalActions : public StageTest {};

// Each move has to add its own share to the position. If one wrote back its start plus its
// progress, it would wipe out what the other had added.
TEST_F(IntervalActions, ConcurrentMoveBysAddUp) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1, {60, 0}));
    node->runAction(MoveBy::create(0.5f, {0, 30}));
    driver_.step(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 30, 1e-3);
    driver_.step(30);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 30, 1e-3);
}

TEST_F(IntervalActions, StartValuesAreTakenWhenTheActionIsRun) {
    Node* node = addNode();
    node->setPosition(100, 0);
    node->runAction(MoveTo::create(1, {0, 0}));
    node->setPosition(50, 0);  // too late: the move already knows where it started
    driver_.step(30);
    // Halfway from 100 to 0 is 50. Had the start been read at the first step, the move would run
    // from 50 and be at 25 here.
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
}

TEST_F(IntervalActions, ANodeOffStageStartsCountingWhenItEnters) {
    RefPtr<Node> node(Node::create());
    node->runAction(MoveBy::create(1, {60, 0}));
    driver_.step(30);
    // The 30 frames off stage do not count towards the action, so after entering it needs the full
    // second and 15 frames bring it to 15.
    EXPECT_EQ(node->getPositionX(), 0);
    scene_->addChild(node.get());
    driver_.step(15);
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3);
}

TEST_F(IntervalActions, RemovalStopsActionsOnlyWithCleanup) {
    struct Case {
        bool cleanup;
        float xAfterReAdding;
    };
    for (const Case& c : {Case{true, 30}, Case{false, 60}}) {
        SCOPED_TRACE(c.cleanup ? "with cleanup" : "without cleanup");
        // Removal takes the node from its parent, so the test holds a reference to add it back
        // later.
        RefPtr<Node> node(addNode());
        node->runAction(MoveBy::create(1, {60, 0}));
        driver_.step(30);
        scene_->removeChild(node.get(), c.cleanup);
        EXPECT_EQ(node->getNumberOfRunningActions(), c.cleanup ? 0u : 1u);
        // Off stage the node stays at 30 in both cases: the move is either gone or waiting.
        driver_.step(10);
        EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
        scene_->addChild(node.get());
        // The waiting move has 30 frames left, so 40 are enough to carry it from 30 to 60. After
        // cleanup nothing is left to move the node.
        driver_.step(40);
        EXPECT_NEAR(node->getPositionX(), c.xAfterReAdding, 1e-3);
    }
}

TEST_F(IntervalActions, OneInstanceRunsOnTwoNodes) {
    Node* first = addNode();
    Node* second = addNode();
    second->setPosition(0, 100);
    Action* move = MoveBy::create(1, {60, 0});
    EXPECT_EQ(first->runAction(move), move);
    driver_.step(30);
    // The instance is still busy on the first node, so runAction starts a copy and returns that
    // instead. The copy begins from zero progress, which is why the second node is 30 behind when
    // the first arrives at 60.
    Action* copy = second->runAction(move);
    EXPECT_NE(copy, move);
    driver_.step(30);
    EXPECT_NEAR(first->getPositionX(), 60, 1e-3);
    EXPECT_NEAR(second->getPositionX(), 30, 1e-3);
    driver_.step(30);
    EXPECT_NEAR(second->getPositionX(), 60, 1e-3);
    EXPECT_NEAR(second->getPositionY(), 100, 1e-3);
}

}  // namespace
