/*
 * Checks how sequences, spawns, repeats and eases drive the actions inside them. The first table
 * pairs an action with the exact frames on which its call-backs must fire; the second wraps one
 * self-removing sequence in each container to show that nothing runs after the target is gone.
 * Both tables hold factories, so an action is made inside its own test. The plain tests cover
 * durations, one overlong step, steady rotation and one action run on two nodes. Expected frames
 * follow from steps of 1/60 s, unless a case sets its own dt.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ActionsTestSupport.h"
#include "engine/actions/Actions.h"

using namespace engine;
using actions_test::StageTest;

namespace {

// Builds an action whose call-backs are made by `mark`; each call-back notes the frame it fired on.
using Mark = std::function<FiniteTimeAction*()>;

// frames is how many steps are driven and firedOn lists the expected frames, counted from 1. A
// number that appears twice means two calls within the same step.
struct FiringCase {
    std::string name;
    std::function<Action*(const Mark& mark)> make;
    int frames;
    std::vector<int> firedOn;
    // A coarse step shows whether overshoot is carried. With 0.1 s against runs of 0.25 s, the
    // ends at 0.25, 0.5, 0.75 and 1 s are reached on steps 3, 5, 8 and 10; starting each run
    // afresh at the step would give 3, 6 and 9.
    float dt = 1.0f / 60;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const FiringCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<FiringCase>& firingCases() {
    static const std::vector<FiringCase> cases = {
        {"DelayThenCall",
         [](const Mark& m) { return Sequence::create(DelayTime::create(1), m(), nullptr); },
         90,
         {60}},
        {"TwoHalves",
         [](const Mark& m) {
             // Half a second is 30 steps, so the calls belong on frames 30 and 60; the remaining
             // 30 steps show that neither fires again.
             return Sequence::create(DelayTime::create(0.5f), m(), DelayTime::create(0.5f), m(), nullptr);
         },
         90,
         {30, 60}},
        // Here the time after 18 float steps comes out a hair short of a float 0.3: the epsilon keeps
        // the call on frame 18.
        {"RoundingAtABoundary",
         [](const Mark& m) {
             // 0.3 s is 18 steps, and 0.3 + 0.5 = 0.8 s is 48.
             return Sequence::create(DelayTime::create(0.3f), m(), DelayTime::create(0.5f), m(), nullptr);
         },
         60,
         {18, 48}},
        {"CallAtTheVeryStart",
         [](const Mark& m) { return Sequence::create(m(), DelayTime::create(1), m(), nullptr); },
         90,
         {1, 60}},
        {"AdjacentCalls",
         [](const Mark& m) {
             // Calls take no time, so both neighbours fire on frame 15 (0.25 s) and the third on
             // frame 30. The closing delay keeps the last call away from the sequence's end.
             return Sequence::create({DelayTime::create(0.25f), m(), m(), DelayTime::create(0.25f), m(),
                                      DelayTime::create(0.5f)});
         },
         90,
         {15, 15, 30}},
        {"RepeatOfTimedSequence",
         [](const Mark& m) { return Repeat::create(Sequence::create(DelayTime::create(0.5f), m()), 3); },
         120,
         {30, 60, 90}},
        {"RepeatOfInstantRunsAllInOneStep",
         [](const Mark& m) { return Repeat::create(m(), 3); },
         10,
         {1, 1, 1}},
        {"RepeatInsideSequence",
         [](const Mark& m) {
             // The repeated call uses no time, so the delay of 1/6 s starts at 0 and ends on frame
             // 10.
             return Sequence::create(Repeat::create(m(), 2), DelayTime::create(1.0f / 6), m(), nullptr);
         },
         30,
         {1, 1, 10}},
        {"RepeatForeverKeepsToWholeRuns",
         [](const Mark& m) { return RepeatForever::create(Sequence::create(DelayTime::create(0.5f), m())); },
         150,
         {30, 60, 90, 120, 150}},
        // A run's start is the previous run's end, so a call at the start of the run fires there.
        {"RepeatForeverCallAtRunStart",
         [](const Mark& m) { return RepeatForever::create(Sequence::create(m(), DelayTime::create(0.5f))); },
         100,
         {1, 30, 60, 90}},
        // Steps of 0.1 s against runs of 0.25 s: the runs end at 0.25, 0.5, 0.75 and 1 s.
        {"RepeatForeverCarriesTheOvershoot",
         [](const Mark& m) { return RepeatForever::create(Sequence::create(DelayTime::create(0.25f), m())); },
         10,
         {3, 5, 8, 10},
         0.1f},
        {"RepeatForeverOfNothingRunsOncePerStep",
         [](const Mark& m) { return RepeatForever::create(Sequence::create(m(), nullptr)); },
         4,
         {1, 2, 3, 4}},
        {"SpawnRunsTogether",
         [](const Mark& m) {
             // The bare call fires on the first step although it is listed second, because a spawn
             // does not wait for its earlier children.
             return Spawn::create(Sequence::create(DelayTime::create(0.5f), m()), m(), nullptr);
         },
         60,
         {1, 30}},
        // Eased time: the call at a quarter of the way is reached halfway through, t^2 = 0.25.
        {"EasedSequence",
         [](const Mark& m) {
             return EaseIn::create(
                 Sequence::create(DelayTime::create(0.25f), m(), DelayTime::create(0.75f), nullptr), 2);
         },
         60,
         {30}},
    };
    return cases;
}

class FiringTest : public StageTest, public ::testing::WithParamInterface<FiringCase> {};

TEST_P(FiringTest, CallBacksFireOnTheExpectedFrames) {
    const FiringCase& c = GetParam();
    // Zero stands for the time before the first step: a call made inside runAction itself would be
    // recorded as 0 and fail the comparison.
    int frame = 0;
    std::vector<int> fired;
    // The call-back captures frame by reference and reads it when it fires, so the loop below must
    // count in this same variable.
    Mark mark = [&] { return CallFunc::create([&] { fired.push_back(frame); }); };
    addNode()->runAction(c.make(mark));
    for (frame = 1; frame <= c.frames; ++frame)
        driver_.step(1, c.dt);
    EXPECT_EQ(fired, c.firedOn);
}

// The case names become test names, so they have to be unique and made of letters and digits,
// without spaces.
INSTANTIATE_TEST_SUITE_P(Actions, FiringTest, ::testing::ValuesIn(firingCases()),
                         [](const auto& info) { return info.param.name; });

class CompositeActions : public StageTest {};

TEST_F(CompositeActions, OneLongStepFinishesEveryChildInOrder) {
    Node* node = addNode();
    std::vector<Vec2> seen;
    auto note = [&] { seen.push_back(node->getPosition()); };
    // The whole sequence lasts 0.2 s and is passed in one step of 1 s. Each move must reach its
    // end before the call after it, hence (10, 0) and then (10, 10).
    node->runAction(Sequence::create(MoveBy::create(0.1f, {10, 0}), CallFunc::create(note),
                                     MoveBy::create(0.1f, {0, 10}), CallFunc::create(note), nullptr));
    driver_.step(1, 1.0f);
    EXPECT_EQ(seen, (std::vector<Vec2>{{10, 0}, {10, 10}}));
    // More steps must neither fire the calls again nor leave the finished action registered.
    driver_.step(3, 1.0f);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActions, DurationsAddInASequenceAndTakeTheLongestInASpawn) {
    // 0.5 + 0 + 1 = 1.5: a call adds nothing to the length. The empty function is never called, as
    // this action is not run.
    EXPECT_FLOAT_EQ(
        Sequence::create(DelayTime::create(0.5f), CallFunc::create({}), MoveBy::create(1, {}), nullptr)
            ->getDuration(),
        1.5f);
    EXPECT_FLOAT_EQ(Spawn::create(DelayTime::create(0.5f), MoveBy::create(2, {}), nullptr)->getDuration(), 2);
    EXPECT_FLOAT_EQ(Repeat::create(DelayTime::create(0.5f), 3)->getDuration(), 1.5f);
}

TEST_F(CompositeActions, SpawnDrivesItsChildrenTogether) {
    Node* node = addNode();
    node->runAction(Spawn::create(MoveBy::create(1, {60, 0}), FadeOut::create(0.5f), nullptr));
    // 12 steps are 0.2 s. The move is at 60 * 0.2 = 12, while the fade has done 0.2 / 0.5 = 40 %,
    // leaving 255 * 0.6 = 153.
    driver_.step(12);
    EXPECT_NEAR(node->getPositionX(), 12, 1e-3);
    EXPECT_EQ(node->getOpacity(), 153);
    // At 30 steps the shorter child is done and the move is halfway; the spawn has to go on until
    // the longer one ends.
    driver_.step(18);
    EXPECT_EQ(node->getOpacity(), 0);
    driver_.step(30);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// One full clockwise turn per second, at 6 degrees a frame, with no jump where the turn restarts.
TEST_F(CompositeActions, RotateToPairSpinsSteadily) {
    Node* node = addNode();
    node->runAction(RepeatForever::create(
        Sequence::create(RotateTo::create(1, 360), RotateTo::create(0, -360), nullptr)));
    for (int frame = 1; frame <= 200; ++frame) {
        driver_.step();
        // At frame 70 the node has turned 420 degrees, which is expected as 60.
        const float expected = std::fmod(6.0f * frame, 360.0f);
        // remainder measures the distance to the nearest whole turn, so 360, 0 and -360 count as
        // the same heading. A plain difference would fail where the turn restarts.
        EXPECT_NEAR(std::remainder(node->getRotation() - expected, 360.0f), 0, 1e-2) << "frame " << frame;
        // The stored angle must stay within one turn, not grow with each repeat.
        EXPECT_LE(std::fabs(node->getRotation()), 360);
    }
}

// The same removing sequence, on its own and inside every kind of container.
struct RemovalCase {
    std::string name;
    std::function<Action*(FiniteTimeAction* removingSequence)> wrap;
};

void PrintTo(const RemovalCase& c, std::ostream* os) {
    *os << c.name;
}

// The casts to ActionInterval hold because wrap is handed a Sequence, as RemovalTest does. A
// caller that passed an instant action would break them.
const std::vector<RemovalCase>& removalCases() {
    static const std::vector<RemovalCase> cases = {
        {"Sequence", [](FiniteTimeAction* s) { return s; }},
        {"Spawn",
         [](FiniteTimeAction* s) {
             // The move lasts 2 s, so it is still under way when its sibling removes the node at
             // 0.5 s.
             return Spawn::create(s, MoveBy::create(2, {60, 0}), nullptr);
         }},
        {"Repeat", [](FiniteTimeAction* s) { return Repeat::create(s, 3); }},
        {"RepeatForever",
         [](FiniteTimeAction* s) { return RepeatForever::create(static_cast<ActionInterval*>(s)); }},
        {"Ease", [](FiniteTimeAction* s) { return EaseIn::create(static_cast<ActionInterval*>(s), 2); }},
        {"NestedSequence",
         [](FiniteTimeAction* s) {
             // The outer levels still have a delay to run when the removal comes from the
             // innermost sequence, so the stop has to reach through each of them.
             return Sequence::create(Sequence::create(s, DelayTime::create(1), nullptr));
         }},
    };
    return cases;
}

class RemovalTest : public StageTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalTest, ACallBackMayRemoveItsOwnTarget) {
    for (bool byRemoveSelf : {false, true}) {
        SCOPED_TRACE(byRemoveSelf ? "RemoveSelf" : "CallFuncN");
        int later = 0;
        // The cast gives both branches of the conditional one common type.
        FiniteTimeAction* remove = byRemoveSelf
                                       ? static_cast<FiniteTimeAction*>(RemoveSelf::create())
                                       : CallFuncN::create([](Node* sender) { sender->removeFromParent(); });
        // Everything behind the removal must stay unrun: the call would raise later, and the move
        // would write to a node that is gone.
        auto* removing = Sequence::create(DelayTime::create(0.5f), remove, CallFunc::create([&] { ++later; }),
                                          MoveBy::create(0.5f, {10, 0}), nullptr);
        Node* node = addNode();
        // The removal comes at 0.5 s, which is frame 30. Under EaseIn with rate 2 the 1 s sequence
        // gets there when t^2 = 0.5, at about 0.707 s or frame 43, so 120 steps cover each
        // wrapper.
        node->runAction(GetParam().wrap(removing));
        // Freed by the end of the frame that removes it: the sanitizer build catches any touch after.
        driver_.step(120);
        EXPECT_EQ(scene_->getChildrenCount(), 0u);
        EXPECT_EQ(later, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, RemovalTest, ::testing::ValuesIn(removalCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(CompositeActions, ANestedInstanceRunsOnTwoNodesAsDeepCopies) {
    int calls = 0;
    // The three parts end at 0.5 s (frame 30), at 1 s (frame 60, two scalings of 0.25 s) and at 2
    // s (frame 120).
    Action* action = Sequence::create(
        Spawn::create(MoveBy::create(0.5f, {30, 0}), FadeOut::create(0.5f), nullptr),
        Repeat::create(EaseOut::create(ScaleBy::create(0.25f, 2), 2), 2),
        Repeat::create(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; })), 2),
        nullptr);
    Node* first = addNode();
    Node* second = addNode();
    first->runAction(action);
    driver_.step(15);
    // The same object is started again while the first node is 15 frames into it. Shared progress
    // or start values would upset one of the two nodes.
    second->runAction(action);
    driver_.step(105);
    // The calls come at 90 and 120 frames in: both for the first node, one for the second.
    EXPECT_NEAR(first->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(second->getPositionX(), 30, 1e-3);
    EXPECT_EQ(first->getOpacity(), 0);
    EXPECT_EQ(second->getOpacity(), 0);
    // Each run of ScaleBy doubles the scale it finds, so two runs go from 1 to 2 to 4.
    EXPECT_NEAR(first->getScale(), 4, 1e-3);
    EXPECT_NEAR(second->getScale(), 4, 1e-3);
    EXPECT_EQ(calls, 3);
}

}  // namespace
