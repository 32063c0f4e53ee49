/*
 * Checks easing curves against a table of sampled values, then against moves run on a real node.
 * The first parameterized test drives an ease by hand and reads, from a recorder inside it, the
 * progress that the ease passes on. The second wraps a MoveTo in the same eases and lets the
 * driver run it to its end. A separate fixture shows a curve passing its target in mid-flight.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ActionsTestSupport.h"
#include "engine/actions/Actions.h"

using namespace engine;
using actions_test::Recorder;
using actions_test::StageTest;

namespace {

struct EasingCase {
    std::string name;
    // Wraps the given action in the ease under test, so one row serves both the recorder and the
    // MoveTo.
    std::function<ActionEase*(ActionInterval* inner)> make;
    // At progress 0, 0.25, 0.5, 0.75 and 1.
    std::array<float, 5> expected;
};

void PrintTo(const EasingCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<EasingCase>& easingCases() {
    // In2 squares the progress and Out2 takes its square root. InOut applies the power to each
    // half, so InOut3 at 0.25 gives 0.5 * 0.5^3 = 0.0625. BackOut mirrors BackIn: 1 - 0.1825903 =
    // 0.8174097.
    static const std::vector<EasingCase> cases = {
        {"In2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, {0, 0.0625f, 0.25f, 0.5625f, 1}},
        {"Out2",
         [](ActionInterval* a) { return EaseOut::create(a, 2); },
         {0, 0.5f, 0.7071068f, 0.8660254f, 1}},
        {"InOut2", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, {0, 0.125f, 0.5f, 0.875f, 1}},
        {"InOut3", [](ActionInterval* a) { return EaseInOut::create(a, 3); }, {0, 0.0625f, 0.5f, 0.9375f, 1}},
        {"ExponentialIn",
         [](ActionInterval* a) { return EaseExponentialIn::create(a); },
         {0, 0.0045242717f, 0.03025f, 0.1757767f, 1}},
        {"ExponentialOut",
         [](ActionInterval* a) { return EaseExponentialOut::create(a); },
         {0, 0.8232233f, 0.96875f, 0.9944757f, 1}},
        {"ExponentialInOut",
         [](ActionInterval* a) { return EaseExponentialInOut::create(a); },
         {0, 0.015625f, 0.5f, 0.984375f, 1}},
        {"BackIn",
         [](ActionInterval* a) { return EaseBackIn::create(a); },
         {0, -0.06413656f, -0.0876975f, 0.1825903f, 1}},
        {"BackOut",
         [](ActionInterval* a) { return EaseBackOut::create(a); },
         {0, 0.8174097f, 1.0876975f, 1.0641366f, 1}},
    };
    return cases;
}

class EasingTest : public StageTest, public ::testing::WithParamInterface<EasingCase> {};

TEST_P(EasingTest, ReshapesProgressAndKeepsBothEnds) {
    const EasingCase& c = GetParam();
    RefPtr<Recorder> inner(Recorder::create(2));
    RefPtr<ActionEase> ease(c.make(inner.get()));
    EXPECT_EQ(ease->getDuration(), 2);
    ease->startWithTarget(addNode());
    constexpr std::array<float, 5> progress = {0, 0.25f, 0.5f, 0.75f, 1};
    for (std::size_t i = 0; i < progress.size(); ++i) {
        ease->update(progress[i]);
        // Between the ends ExponentialIn follows 2^(10(t-1)) - 0.001. At 0 that formula gives
        // about -0.0000234, which this tolerance refuses, so an ease has to return its ends
        // exactly.
        EXPECT_NEAR(inner->last, c.expected[i], 1e-6) << "at " << progress[i];
    }
    EXPECT_EQ(inner->last, 1);
    ease->stop();
}

// Applies to both TEST_P bodies of the suite, including the one defined below.
INSTANTIATE_TEST_SUITE_P(Actions, EasingTest, ::testing::ValuesIn(easingCases()),
                         [](const auto& info) { return info.param.name; });

TEST_P(EasingTest, AnEasedMoveLandsExactlyOnItsTarget) {
    Node* node = addNode();
    node->runAction(GetParam().make(MoveTo::create(1, {100, 50})));
    driver_.step(60);
    EXPECT_EQ(node->getPosition(), (Vec2{100, 50}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

class Easing : public StageTest {};

TEST_F(Easing, BackOutOvershootsOnTheWay) {
    Node* node = addNode();
    node->runAction(EaseBackOut::create(MoveBy::create(1, {100, 0})));
    driver_.step(30);
    // Halfway through, the curve stands at 1.0876975, so a move of 100 has reached 108.76975.
    EXPECT_NEAR(node->getPositionX(), 108.76975f, 1e-3);
}

}  // namespace
