/*
 * Checks that instant actions take effect on the step after runAction and then leave the node. A
 * table pairs each action with a way to prepare the node and a test for its effect, and one
 * parameterized body runs the rows. The other tests cover callbacks that write to local variables,
 * and a node that removes itself with and without cleanup.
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

struct InstantCase {
    std::string name;
    // Puts the node in a state where happened is false, or the check before the step would fail.
    // Hide needs nothing here because a node starts out visible.
    std::function<void(Node*)> prepare;
    std::function<Action*()> make;
    std::function<bool(const Node*)> happened;
};

void PrintTo(const InstantCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<InstantCase>& instantCases() {
    static const std::vector<InstantCase> cases = {
        {"Show", [](Node* n) { n->setVisible(false); }, [] { return Show::create(); },
         [](const Node* n) { return n->isVisible(); }},
        {"Hide", [](Node*) {}, [] { return Hide::create(); }, [](const Node* n) { return !n->isVisible(); }},
        {"ToggleVisibilityHides", [](Node*) {}, [] { return ToggleVisibility::create(); },
         [](const Node* n) { return !n->isVisible(); }},
        {"ToggleVisibilityShows", [](Node* n) { n->setVisible(false); },
         [] { return ToggleVisibility::create(); }, [](const Node* n) { return n->isVisible(); }},
        {"Place", [](Node*) {},
         [] {
             return Place::create({12, 34});
         },
         [](const Node* n) {
             return n->getPosition() == Vec2{12, 34};
         }},
        {"CallFuncNGetsItsTarget", [](Node*) {},
         [] { return CallFuncN::create([](Node* sender) { sender->setTag(7); }); },
         [](const Node* n) { return n->getTag() == 7; }},
    };
    return cases;
}

class InstantTest : public StageTest, public ::testing::WithParamInterface<InstantCase> {};

TEST_P(InstantTest, HappensAtTheNextStepNotAtOnce) {
    const InstantCase& c = GetParam();
    Node* node = addNode();
    c.prepare(node);
    node->runAction(c.make());
    // A true value here would mean that runAction had applied the action itself instead of leaving
    // it to the next step.
    EXPECT_FALSE(c.happened(node));
    driver_.step();
    EXPECT_TRUE(c.happened(node));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Actions, InstantTest, ::testing::ValuesIn(instantCases()),
                         [](const auto& info) { return info.param.name; });

class InstantActions : public StageTest {};

TEST_F(InstantActions, CallFuncFiresOnceAtTheNextStep) {
    int calls = 0;
    addNode()->runAction(CallFunc::create([&] { ++calls; }));
    EXPECT_EQ(calls, 0);
    driver_.step();
    EXPECT_EQ(calls, 1);
    // Further steps would raise the count again if the finished action were still running.
    driver_.step(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(InstantActions, BoundArgumentsReachTheCallBack) {
    std::vector<std::string> seen;
    auto note = [&](Node* sender, const std::string& what) {
        seen.push_back(sender->getName() + ":" + what);
    };
    Node* node = addNode();
    node->setName("hero");
    // The placeholder takes the node that CallFuncN passes in, while the text is stored in the
    // bound object until the step.
    node->runAction(CallFuncN::create(std::bind(note, std::placeholders::_1, std::string("landed"))));
    driver_.step();
    EXPECT_EQ(seen, (std::vector<std::string>{"hero:landed"}));
}

TEST_F(InstantActions, RemoveSelfTakesTheNodeOutWithOrWithoutCleanup) {
    for (bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup ? "with cleanup" : "without cleanup");
        // The node leaves its parent during the step, so this reference keeps it valid for the
        // checks that follow.
        RefPtr<Node> node(addNode());
        node->runAction(MoveBy::create(1, {60, 0}));
        node->runAction(RemoveSelf::create(cleanup));
        driver_.step();
        EXPECT_EQ(node->getParent(), nullptr);
        // Without cleanup the unfinished MoveBy still counts while RemoveSelf is done, which
        // leaves 1. With cleanup the MoveBy goes too.
        EXPECT_EQ(node->getNumberOfRunningActions(), cleanup ? 0u : 1u);
    }
}

}  // namespace
