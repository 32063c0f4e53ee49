/*
 * Sends several fingers, and the mouse wheel, through the event dispatcher and checks who hears
 * what, in which order. The fixture puts a scene on stage, hangs listeners on nodes whose z
 * decides who is in front, and has them write into one log. A test acts through the driver and
 * then calls take(), which hands over the log and empties it for the next round. One-by-one
 * listeners claim fingers singly and may swallow them; all-at-once listeners then get the
 * remaining fingers as a group.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/testing/Driver.h"

using namespace engine;
using engine::testing::Driver;
using engine::testing::Finger;
using Log = std::vector<std::string>;

namespace {

// Keeps the order in which the fingers were delivered, so a listener told of 1 and then 0 logs
// "1,0".
std::string ids(const std::vector<Touch*>& touches) {
    std::string text;
    for (const Touch* touch : touches)
        text += (text.empty() ? "" : ",") + std::to_string(touch->getId());
    return text;
}

// A scene whose listeners write what reaches them into one log: "name began 0,1".
class MultiTouch : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = Scene::create();
        driver_.runScene(scene_);
    }

    // Goes through the Director singleton, so it needs the fixture's driver to be alive.
    EventDispatcher& dispatcher() { return *Director::getInstance()->getEventDispatcher(); }

    Node* addNode(int z) {
        auto* node = Node::create();
        scene_->addChild(node, z);
        return node;
    }

    // Claims, and swallows, the fingers left of x = 320.
    EventListenerTouchOneByOne* addLeftHand(Node* node, const std::string& name) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        // Logs before it decides, so a finger that is turned down still leaves a "began" line but
        // no later ones. The lambdas copy `name`, because they outlive this call.
        listener->onTouchBegan = [=, this](Touch* t, Event*) {
            log_.push_back(name + " began " + std::to_string(t->getId()));
            return t->getLocation().x < 320;
        };
        auto note = [=, this](const char* what) {
            return [=, this](Touch* t, Event*) {
                log_.push_back(name + " " + what + " " + std::to_string(t->getId()));
            };
        };
        listener->onTouchMoved = note("moved");
        listener->onTouchEnded = note("ended");
        listener->onTouchCancelled = note("cancelled");
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // Writes one line per event, however many fingers it carries, which is how the tests tell
    // grouped delivery from single delivery.
    EventListenerTouchAllAtOnce* addAllAtOnce(Node* node, const std::string& name) {
        auto* listener = EventListenerTouchAllAtOnce::create();
        auto note = [=, this](const char* what) {
            return [=, this](const std::vector<Touch*>& touches, Event*) {
                log_.push_back(name + " " + what + " " + ids(touches));
            };
        };
        listener->onTouchesBegan = note("began");
        listener->onTouchesMoved = note("moved");
        listener->onTouchesEnded = note("ended");
        listener->onTouchesCancelled = note("cancelled");
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // Leaves the log empty, so each expectation covers just what happened since the previous
    // take().
    Log take() { return std::exchange(log_, {}); }

    Driver driver_;
    Scene* scene_ = nullptr;
    Log log_;
};

// Finger 0 at x = 100 is claimed and swallowed by the hand, while finger 1 at x = 500 is turned
// down and goes on to the others. The "front" node lies above the hand and still hears nothing of
// finger 0, since the kind of listener counts before the z.
TEST_F(MultiTouch, OneByOneListenersHearEachFingerAndAllAtOnceOnesTheFingersNoneSwallowed) {
    addAllAtOnce(addNode(0), "back");
    addLeftHand(addNode(1), "hand");
    addAllAtOnce(addNode(2), "front");
    const std::vector<Finger> down = {{0, {100, 500}}, {1, {500, 500}}};
    const std::vector<Finger> moved = {{0, {110, 500}}, {1, {520, 500}}};

    driver_.touchesDown(down);
    EXPECT_EQ(take(), (Log{"hand began 0", "hand began 1", "front began 1", "back began 1"}))
        << "all-at-once listeners come after every one-by-one listener, front to back among themselves";
    driver_.touchesMove(moved);
    EXPECT_EQ(take(), (Log{"hand moved 0", "front moved 1", "back moved 1"}));
    driver_.touchesUp(moved);
    EXPECT_EQ(take(), (Log{"hand ended 0", "front ended 1", "back ended 1"}));

    // Both fingers are right of 320 now, so nothing is swallowed and the group arrives whole. The
    // cancel names them in reverse, and the listeners see that order.
    driver_.touchesDown({{0, {400, 500}}, {1, {420, 500}}});
    driver_.touchesCancel({{1, {420, 500}}, {0, {400, 500}}});
    EXPECT_EQ(take(), (Log{"hand began 0", "hand began 1", "front began 0,1", "back began 0,1",
                           "front cancelled 1,0", "back cancelled 1,0"}));
}

// Both fingers stay left of 320 throughout, so the hand claims both. The two rounds must log the
// same lines, with a grouped call unrolled finger by finger in the order given.
TEST_F(MultiTouch, AFingerSentAloneOrTogetherReachesOneByOneListenersAlike) {
    addLeftHand(addNode(0), "hand");
    driver_.touchDown({100, 500}, 0);
    driver_.touchDown({200, 500}, 1);
    driver_.touchMove({120, 500}, 0);
    driver_.touchMove({220, 500}, 1);
    driver_.touchUp({120, 500}, 0);
    driver_.touchUp({220, 500}, 1);
    const Log alone = take();

    driver_.touchesDown({{0, {100, 500}}, {1, {200, 500}}});
    driver_.touchesMove({{0, {120, 500}}, {1, {220, 500}}});
    driver_.touchesUp({{0, {120, 500}}, {1, {220, 500}}});
    EXPECT_EQ(take(), alone);
}

TEST_F(MultiTouch, EveryFingerOfAMoveHasMovedBeforeAnyListenerHearsIt) {
    std::vector<Vec2> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    std::vector<Touch*> down;
    listener->onTouchBegan = [&](Touch* t, Event*) {
        // Keeps the pointer from the began, which works only because the same Touch object follows
        // the finger through its later moves.
        down.push_back(t);
        return true;
    };
    listener->onTouchMoved = [&](Touch*, Event*) {
        for (Touch* t : down)
            seen.push_back(t->getLocation());
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, scene_);
    driver_.touchesDown({{0, {100, 500}}, {1, {200, 500}}});
    driver_.touchesMove({{0, {90, 500}}, {1, {230, 500}}});
    // A pinch's length is read from both fingers whichever of them the handler is told of.
    EXPECT_EQ(seen, (std::vector<Vec2>{{90, 500}, {230, 500}, {90, 500}, {230, 500}}));
    driver_.touchesUp({{0, {90, 500}}, {1, {230, 500}}});
}

TEST_F(MultiTouch, FingersAlreadyDownOrNotDownAreLeftOut) {
    addAllAtOnce(addNode(0), "all");
    driver_.touchDown({100, 500}, 0);
    // Finger 0 is already down and the second entry for finger 1 is a duplicate, so the listener
    // is told of finger 1 once.
    driver_.touchesDown({{0, {300, 300}}, {1, {200, 500}}, {1, {250, 500}}});
    // No finger of this move is down, and with nothing left to report the listener is not called
    // at all.
    driver_.touchesMove({{2, {300, 300}}});
    driver_.touchesUp({{2, {300, 300}}, {1, {200, 500}}});
    driver_.touchesUp({{1, {200, 500}}});
    driver_.touchUp({100, 500}, 0);
    EXPECT_EQ(take(), (Log{"all began 0", "all began 1", "all ended 1", "all ended 0"}));
    // The ignored entries must not leave a touch behind in the view's own count either.
    EXPECT_EQ(driver_.director()->getView()->activeTouchCount(), 0u);
}

// The listener holds the fingers it was told of at the began. Each case disturbs the node or the
// listener between down and move, and then compares what still arrives.
TEST_F(MultiTouch, AnAllAtOnceListenerHearsTheEndOfWhatItHeardBeginAndNothingElse) {
    struct Case {
        const char* name;
        std::function<void(Node*, EventListenerTouchAllAtOnce*)> between;  // while both fingers are down
        Log heard;
    };
    const Case cases[] = {
        {"nothing",
         [](Node*, EventListenerTouchAllAtOnce*) {},
         {"all began 0,1", "all moved 0,1", "all ended 0,1"}},
        // Hidden takes no new touches, but the ones it holds still end there.
        {"node hidden",
         [](Node* node, EventListenerTouchAllAtOnce*) { node->setVisible(false); },
         {"all began 0,1", "all moved 0,1", "all ended 0,1"}},
        // Off the stage, as a one-by-one claim does.
        {"node removed",
         [](Node* node, EventListenerTouchAllAtOnce*) { node->removeFromParent(); },
         {"all began 0,1", "all cancelled 0,1"}},
        {"node removed without cleanup",
         [this](Node* node, EventListenerTouchAllAtOnce*) {
             // The extra reference keeps the node alive while it has no parent. Putting it
             // straight back does not revive its touches: leaving the stage has already cancelled
             // them.
             node->retain();
             node->removeFromParentAndCleanup(false);
             scene_->addChild(node);
             node->release();
         },
         {"all began 0,1", "all cancelled 0,1"}},
        {"listener disabled",
         [](Node*, EventListenerTouchAllAtOnce* l) { l->setEnabled(false); },
         {"all began 0,1"}},
    };
    for (const Case& c : cases) {
        // Strong references, because a case may take the node off the stage and the listener is
        // still examined after that.
        const RefPtr<Node> node = addNode(0);
        const RefPtr<EventListenerTouchAllAtOnce> listener = addAllAtOnce(node.get(), "all");
        driver_.touchesDown({{0, {100, 500}}, {1, {200, 500}}});
        c.between(node.get(), listener.get());
        driver_.touchesMove({{0, {110, 500}}, {1, {210, 500}}});
        driver_.touchesUp({{0, {110, 500}}, {1, {210, 500}}});
        EXPECT_EQ(take(), c.heard) << c.name;
        EXPECT_TRUE(listener->getClaimedTouches().empty()) << c.name;
        // The scene is shared by the cases, so the listener and node must go before the next round
        // or they would log into it.
        dispatcher().removeEventListener(listener.get());
        node->removeFromParent();
    }

    driver_.touchDown({100, 500}, 0);
    addAllAtOnce(addNode(0), "late");
    driver_.touchMove({110, 500}, 0);
    driver_.touchUp({110, 500}, 0);
    EXPECT_EQ(take(), Log{}) << "a listener added after the began holds nothing of that finger";
}

TEST_F(MultiTouch, StoppingPropagationEndsTheEventsJourney) {
    addAllAtOnce(addNode(0), "back");
    auto* front = addAllAtOnce(addNode(1), "front");
    // Replaces the callback that addAllAtOnce installed, so it has to write the log line itself
    // before stopping the event.
    front->onTouchesBegan = [this](const std::vector<Touch*>& touches, Event* event) {
        log_.push_back("front began " + ids(touches));
        event->stopPropagation();
    };
    auto* hand = addLeftHand(addNode(2), "hand");
    driver_.touchesDown({{0, {400, 500}}, {1, {500, 500}}});
    EXPECT_EQ(take(), (Log{"hand began 0", "hand began 1", "front began 0,1"}));

    hand->onTouchMoved = [this](Touch* t, Event* event) {
        log_.push_back("hand moved " + std::to_string(t->getId()));
        event->stopPropagation();
    };
    hand->onTouchBegan = [](Touch*, Event*) { return true; };
    // With swallowing off, only the stopped propagation can keep the fingers from the listeners
    // behind.
    hand->setSwallowTouches(false);
    driver_.touchesDown({{2, {100, 500}}, {3, {150, 500}}});
    // Throws away the began lines; just the move is of interest here.
    take();
    driver_.touchesMove({{2, {110, 500}}, {3, {160, 500}}});
    // Finger 3 was claimed by the hand as well, but stopping at finger 2 ends the event before the
    // hand is told of it.
    EXPECT_EQ(take(), (Log{"hand moved 2"})) << "a one-by-one stop keeps the other fingers from everyone";
    // Fingers 0 and 1 have been down since the first half, so four are lifted here.
    driver_.touchesUp({{0, {400, 500}}, {1, {500, 500}}, {2, {110, 500}}, {3, {160, 500}}});
}

TEST_F(MultiTouch, TheWheelGoesFrontToBackPastHiddenNodesUntilOneStopsIt) {
    auto addWheel = [this](Node* node, const std::string& name, bool stop) {
        auto* listener = EventListenerMouse::create();
        listener->onMouseScroll = [=, this](EventMouse* event) {
            // The casts to int keep the log short; std::to_string on a float would write
            // "2.000000".
            log_.push_back(name + " " + std::to_string(static_cast<int>(event->getScrollY())) + " at " +
                           std::to_string(static_cast<int>(event->getLocation().x)) + "," +
                           std::to_string(static_cast<int>(event->getLocation().y)));
            if (stop) event->stopPropagation();
        };
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    };
    Node* back = addNode(0);
    Node* middle = addNode(1);
    Node* front = addNode(2);
    addWheel(back, "back", false);
    addWheel(middle, "middle", true);
    addWheel(front, "front", false);
    driver_.scrollWheel({100, 700}, 2);
    EXPECT_EQ(take(), (Log{"front 2 at 100,700", "middle 2 at 100,700"}));
    // A hidden node is passed over together with its power to stop the event, so the wheel now
    // reaches the back.
    middle->setVisible(false);
    driver_.scrollWheel({100, 700}, -1);
    EXPECT_EQ(take(), (Log{"front -1 at 100,700", "back -1 at 100,700"}));
    dispatcher().setEnabled(false);
    driver_.scrollWheel({100, 700}, 1);
    EXPECT_EQ(take(), Log{}) << "off during scene transitions";
}

}  // namespace
