/*
 * Sends simulated touches and the back key through the event dispatcher and checks who receives
 * them, in which order, and how a claimed touch ends. The first tests attach logging listeners to
 * plain nodes and compare the log with the expected sequence. The menu tests share a fixture with
 * one item at a known place and look at selection, at the senders passed to the callback and at
 * what reaches nodes behind the menu. Scene changes need a step before the next touch, because
 * they take effect with a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Menu.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/Touch.h"
#include "engine/testing/Driver.h"

using namespace engine;
using engine::testing::Driver;

namespace {

// A node with a touch listener that records what reaches it.
struct Probe {
    // Borrowed: the parent owns the node, so this pointer is good only while the node is in the
    // tree or retained by the test.
    Node* node;
    EventListenerTouchOneByOne* listener;
};

// Adds a node with a listener under the parent. The claim flag is what the began callback returns:
// true makes the later events of that touch come here too. The swallow flag matters only for a
// claimed touch and keeps it from the listeners further back.
Probe addProbe(Node* parent, int z, std::vector<std::string>* log, const std::string& name, bool claim,
               bool swallow) {
    auto* node = Node::create();
    parent->addChild(node, z);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    // Captures by value, so name and flag stay valid after this function returns. The log is
    // copied only as a pointer and must live as long as events can arrive.
    listener->onTouchBegan = [=](Touch*, Event*) {
        log->push_back(name + " began");
        return claim;
    };
    listener->onTouchMoved = [=](Touch*, Event*) { log->push_back(name + " moved"); };
    listener->onTouchEnded = [=](Touch*, Event*) { log->push_back(name + " ended"); };
    listener->onTouchCancelled = [=](Touch*, Event*) { log->push_back(name + " cancelled"); };
    // Goes through the singleton, so a Driver has to exist before a probe is added. The order of
    // delivery then follows the node's place in the scene, front first.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    return {node, listener};
}

TEST(Touch, GoesFrontToBackAndASwallowingClaimEndsTheJourney) {
    Driver driver;
    auto* scene = Scene::create();
    driver.runScene(scene);
    std::vector<std::string> log;
    addProbe(scene, 0, &log, "back", true, false);
    Probe middle = addProbe(scene, 1, &log, "middle", true, true);
    addProbe(scene, 1, &log, "front", true, false);  // same z, later arrival: in front
    driver.touchDown({10, 10});
    driver.touchMove({20, 20});
    driver.touchUp({20, 20});
    // The front probe claims without swallowing, so the touch travels on to the middle one, which
    // claims and swallows. The back probe sees no event at all, and move and end go only to the
    // two that claimed.
    EXPECT_EQ(log, (std::vector<std::string>{"front began", "middle began", "front moved", "middle moved",
                                             "front ended", "middle ended"}));

    log.clear();
    // The flag is read afresh for a new touch, so the change applies to the next tap without
    // adding the listener again.
    middle.listener->setSwallowTouches(false);
    driver.tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"front began", "middle began", "back began", "front ended",
                                             "middle ended", "back ended"}));
}

TEST(Touch, HiddenNodesAndNodesUnderAHiddenParentTakeNoNewTouches) {
    Driver driver;
    auto* scene = Scene::create();
    driver.runScene(scene);
    std::vector<std::string> log;
    auto* parent = Node::create();
    scene->addChild(parent);
    Probe child = addProbe(parent, 0, &log, "child", true, false);
    Probe own = addProbe(scene, 0, &log, "own", true, false);

    // Hides only the parent; the child itself stays visible, so its ancestors have to be looked at
    // as well.
    parent->setVisible(false);
    own.node->setVisible(false);
    driver.tap({1, 1});
    EXPECT_TRUE(log.empty());

    parent->setVisible(true);
    own.node->setVisible(true);
    driver.touchDown({1, 1});
    // Hiding a node while it holds a touch still lets that touch end there.
    child.node->setVisible(false);
    driver.touchUp({1, 1});
    // Visibility is asked only when a touch begins. The own probe comes first because its node was
    // added to the scene after the parent, at the same z.
    EXPECT_EQ(log, (std::vector<std::string>{"own began", "child began", "own ended", "child ended"}));
}

TEST(Touch, ListenersOfAPushedOverSceneArePaused) {
    Driver driver;
    auto* below = Scene::create();
    driver.runScene(below);
    std::vector<std::string> log;
    addProbe(below, 0, &log, "below", true, false);
    driver.director()->pushScene(Scene::create());
    // The push takes effect with this frame; only then is the scene below paused.
    driver.step();
    driver.tap({1, 1});
    EXPECT_TRUE(log.empty());
    driver.director()->popScene();
    driver.step();
    // The listener was not added again, so a delivered tap shows that returning to the scene
    // resumed it.
    driver.tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"below began", "below ended"}));
}

TEST(Touch, AClaimEndsInACancelWhenItsNodeLeavesTheStageOrTouchesAreOff) {
    struct Case {
        const char* name;
        std::function<void(Driver&, Probe&)> leave;
        std::function<void(Driver&, Probe&)> back;  // none when the listener is gone for good
    };
    // The lambdas below capture this variable by reference. The table is therefore built while it
    // is still null, and each round sets it to the dispatcher of its own Driver before calling
    // them.
    EventDispatcher* dispatcher = nullptr;
    const Case cases[] = {
        {"scene covered",
         [](Driver& d, Probe&) {
             d.director()->pushScene(Scene::create());
             d.step();
         },
         [](Driver& d, Probe&) {
             d.director()->popScene();
             d.step();
         }},
        {"node removed", [](Driver&, Probe& p) { p.node->removeFromParent(); }, nullptr},
        {"node removed without cleanup",
         [](Driver&, Probe& p) {
             // Without this reference, removal could free the node while it has no parent. It is
             // given back once the scene owns the node again.
             p.node->retain();
             // Without cleanup the listener stays registered, so adding the node back is enough
             // for it to work again.
             p.node->removeFromParentAndCleanup(false);
         },
         [](Driver& d, Probe& p) {
             d.director()->getRunningScene()->addChild(p.node);
             p.node->release();
         }},
        {"touches switched off", [&](Driver&, Probe&) { dispatcher->setEnabled(false); },
         [&](Driver&, Probe&) { dispatcher->setEnabled(true); }},
    };
    for (const Case& c : cases) {
        Driver driver;
        dispatcher = driver.director()->getEventDispatcher();
        auto* scene = Scene::create();
        driver.runScene(scene);
        std::vector<std::string> log;
        Probe probe = addProbe(scene, 0, &log, "probe", true, true);
        driver.touchDown({1, 1});
        c.leave(driver, probe);
        driver.touchUp({1, 1});
        // The cancel has already closed the claim, so lifting the finger afterwards adds no ended
        // entry.
        EXPECT_EQ(log, (std::vector<std::string>{"probe began", "probe cancelled"})) << c.name;
        EXPECT_TRUE(probe.listener->getClaimedTouches().empty()) << c.name;
        if (!c.back) continue;
        log.clear();
        c.back(driver, probe);
        // A whole new tap shows that no claim is left over from the cancelled touch.
        driver.tap({1, 1});
        EXPECT_EQ(log, (std::vector<std::string>{"probe began", "probe ended"})) << c.name;
        EXPECT_TRUE(probe.listener->getClaimedTouches().empty()) << c.name;
    }
}

TEST(Touch, LocationsStartPreviousAndView) {
    Driver driver;
    auto* scene = Scene::create();
    driver.runScene(scene);
    std::vector<Vec2> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    // Claiming is needed here, since moves go only to listeners that accepted the beginning.
    listener->onTouchBegan = [&](Touch*, Event*) { return true; };
    listener->onTouchMoved = [&](Touch* t, Event*) {
        // Overwritten on each move, so the check below sees the values of the second move only.
        seen = {t->getLocation(), t->getPreviousLocation(), t->getStartLocation(), t->getLocationInView()};
    };
    driver.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    driver.touchDown({100, 200});
    driver.touchMove({110, 200});
    driver.touchMove({120, 250});
    // The previous location is that of the first move, and the start stays where the finger went
    // down. View coordinates count y from the top of the 960-point stage: 960 - 250 = 710.
    EXPECT_EQ(seen, (std::vector<Vec2>{{120, 250}, {110, 200}, {100, 200}, {120, 710}}));
    driver.touchUp({120, 250});
}

TEST(Touch, KeypadBackReachesKeyboardListeners) {
    Driver driver;
    auto* scene = Scene::create();
    driver.runScene(scene);
    int backs = 0;
    auto* keys = EventListenerKeyboard::create();
    // Adds 1 for the back key and 0 for another key.
    keys->onKeyReleased = [&](KeyCode key, Event*) { backs += key == KeyCode::KEY_BACK; };
    driver.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    driver.pressBack();
    EXPECT_EQ(backs, 1);
}

// Puts one 64 by 64 item on a running scene and collects the sender of each activation. Each test
// gets a new fixture, and the driver is declared first so that it is there before the nodes and
// goes last.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        driver.runScene(scene);
        item = MenuItemImage::create("UI/btn_add.png", "UI/btn_add_press.png",
                                     [this](Ref* sender) { senders.push_back(sender); });
        item->setPosition(100, 200);
        menu = Menu::create(item);
        // A menu starts in the middle of the stage. Moving it to the origin makes the item's
        // position a stage position, so its box spans 68 to 132 in x and 168 to 232 in y.
        menu->setPosition(0, 0);
        scene->addChild(menu);
    }

    Driver driver;
    Scene* scene = nullptr;
    MenuItemImage* item = nullptr;
    Menu* menu = nullptr;
    // Compared by address or counted, not dereferenced, so entries may refer to items that no
    // longer exist.
    std::vector<Ref*> senders;
};

TEST_F(MenuTest, TapActivatesTheItemWithItselfAsSender) {
    // The coordinates in the menu tests rest on this size, so a different picture stops the test
    // here.
    ASSERT_EQ(item->getContentSize(), (Size{64, 64}));
    driver.touchDown({100, 200});
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    // Pressing only selects; the callback waits for the release.
    EXPECT_TRUE(senders.empty());
    driver.touchUp({100, 200});
    EXPECT_EQ(senders, (std::vector<Ref*>{item}));
    EXPECT_FALSE(item->isSelected());
    // Edges of the 64 x 64 box are inside, one point past them is not.
    driver.tap({132, 232});
    driver.tap({133, 200});
    // One activation from the first press and one from the corner at 100 + 32, 200 + 32. The tap
    // at x = 133 adds none.
    EXPECT_EQ(senders.size(), 2u);
}

TEST_F(MenuTest, SlidingOffCancelsAndDisabledOrHiddenMenusTakeNoTouch) {
    driver.touchDown({100, 200});
    driver.touchMove({300, 300});
    EXPECT_FALSE(item->isSelected());
    // The release comes after the selection was dropped, so there is no item left to activate.
    driver.touchUp({300, 300});
    EXPECT_TRUE(senders.empty());

    struct Case {
        const char* name;
        std::function<void()> set, undo;
        std::size_t activations;
    };
    // Full transparency differs from hiding: the transparent item still takes the tap and gives
    // one activation, the other four cases give none.
    const Case cases[] = {
        {"menu disabled", [&] { menu->setEnabled(false); }, [&] { menu->setEnabled(true); }, 0},
        {"item disabled", [&] { item->setEnabled(false); }, [&] { item->setEnabled(true); }, 0},
        {"menu hidden", [&] { menu->setVisible(false); }, [&] { menu->setVisible(true); }, 0},
        {"item hidden", [&] { item->setVisible(false); }, [&] { item->setVisible(true); }, 0},
        {"item transparent", [&] { item->setOpacity(0); }, [&] { item->setOpacity(255); }, 1},
    };
    for (const Case& c : cases) {
        senders.clear();
        c.set();
        driver.tap({100, 200});
        EXPECT_EQ(senders.size(), c.activations) << c.name;
        // Restores the state so that the next case starts from a working menu.
        c.undo();
    }
}

TEST_F(MenuTest, AnItemSquashedToNothingTakesNoTap) {
    // (32, 32) is inside the item's own 64 x 64 box: a screen point taken as local would hit it.
    auto* holder = Node::create();
    // Keeps the menu's listener for its new parent. No frame may run before the menu is added
    // again: the autorelease pool is what holds it while it has no parent.
    menu->removeFromParentAndCleanup(false);
    holder->addChild(menu);
    scene->addChild(holder);
    struct Case {
        const char* name;
        Node* node;
        Vec2 scale;
    };
    // One flat axis is enough to leave the item without area, and a zero scale has no inverse to
    // bring a screen point back into the item's space. The scale may sit on the item, the menu or
    // a node above.
    const Case cases[] = {
        {"item", item, {0, 0}}, {"item flat in x", item, {0, 1}},  {"item flat in y", item, {1, 0}},
        {"menu", menu, {0, 0}}, {"menu's parent", holder, {0, 0}},
    };
    for (const Case& c : cases) {
        senders.clear();
        c.node->setScale(c.scale.x, c.scale.y);
        driver.tap({32, 32});
        // The item's centre at its normal scale, which is hit again in the last check once the
        // scale is back to 1.
        driver.tap({100, 200});
        EXPECT_TRUE(senders.empty()) << c.name;
        c.node->setScale(1);
    }
    driver.tap({100, 200});
    EXPECT_EQ(senders.size(), 1u);
}

TEST_F(MenuTest, AnItemRemovedUnderTheFingerIsNotActivated) {
    struct Case {
        const char* name;
        std::function<void(MenuItem*)> remove;
    };
    // Each entry takes the pressed item out by another route, and each route has to make the menu
    // forget it. The removeAllChildren ones also remove the fixture's own item, so that pointer
    // must not be used in this test.
    const Case cases[] = {
        {"removeChild", [&](MenuItem* it) { menu->removeChild(it); }},
        {"removeChildByTag", [&](MenuItem* it) { menu->removeChildByTag(it->getTag()); }},
        {"removeFromParent", [&](MenuItem* it) { it->removeFromParent(); }},
        {"removeAllChildren", [&](MenuItem*) { menu->removeAllChildren(); }},
        {"removeAllChildrenWithCleanup(false)",
         [&](MenuItem*) { menu->removeAllChildrenWithCleanup(false); }},
    };
    for (const Case& c : cases) {
        senders.clear();
        auto* extra =
            MenuItemImage::create("UI/btn_add.png", "", [this](Ref* sender) { senders.push_back(sender); });
        extra->setPosition(300, 300);
        // Needed by the removeChildByTag case, which finds the item through its tag.
        extra->setTag(9);
        menu->addChild(extra);
        driver.step();  // the menu is now the item's only owner: removal frees it
        driver.touchDown({300, 300});
        ASSERT_EQ(menu->getSelectedItem(), extra) << c.name;
        // From here on the pointer dangles. The checks below therefore ask only the menu, which
        // must not reach for the freed item on release either.
        c.remove(extra);
        EXPECT_EQ(menu->getSelectedItem(), nullptr) << c.name;
        driver.touchUp({300, 300});
        EXPECT_TRUE(senders.empty()) << c.name;
        EXPECT_EQ(menu->getState(), Menu::State::WAITING) << c.name;
    }
}

TEST_F(MenuTest, MenuSwallowsWhatItTakesAndPassesMisses) {
    std::vector<std::string> log;
    // At z -1 the probe lies behind the menu, so it hears only of touches the menu lets through.
    addProbe(scene, -1, &log, "below", true, false);
    driver.tap({100, 200});
    EXPECT_TRUE(log.empty());
    // Far from the item's box, so the menu does not claim the touch and the probe gets the whole
    // tap.
    driver.tap({400, 400});
    EXPECT_EQ(log, (std::vector<std::string>{"below began", "below ended"}));
}

TEST_F(MenuTest, ItemsTakeZInListOrderAndCascadeOpacity) {
    auto* second = MenuItemImage::create("UI/btn_add.png", "", nullptr);
    auto* menu2 = Menu::create(second, MenuItem::create());
    EXPECT_EQ(second->getLocalZOrder(), 0);
    EXPECT_EQ(menu2->getChildren()[1]->getLocalZOrder(), 1);
    // The default place is the centre of the 640 by 960 stage.
    EXPECT_EQ(menu2->getPosition(), (Vec2{320, 480}));
    menu->setOpacity(100);
    // The opacity passes through two levels, from menu to item to image. With the lower ones at
    // 255 the product is 100 * 255 / 255 = 100.
    EXPECT_EQ(item->getNormalImage()->getDisplayedOpacity(), 100);
}

}  // namespace
