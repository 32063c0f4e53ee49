/*
 * Checks a menu that can lie over scrolling content: a short touch activates its item, a touch
 * that travels ten points becomes a drag, and in both cases the nodes underneath still hear the
 * touch. The fixture stacks the menu over a layer that records what reaches it, and each test
 * sends a path of points through the drag helper. The last test covers how a menu is built from a
 * list of items.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Menu.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/testing/Driver.h"
#include "game/ui/ScrollMenu.h"

using engine::Vec2;

namespace {

// The middle of the 100 x 100 button, so a touch may move up to 50 points along an axis and still
// be on it.
constexpr Vec2 kButton{320, 480};

class ScrollMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        below = engine::Layer::create();
        scene->addChild(below, 0);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // Returning true claims the touch; without it the moves and the end would not be delivered
        // to this listener.
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            belowTouches.push_back("began");
            return true;
        };
        listener->onTouchMoved = [this](engine::Touch*, engine::Event*) { belowTouches.push_back("moved"); };
        listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { belowTouches.push_back("ended"); };
        // The listener takes its priority from the layer at z 0, so the menu at z 1 is asked
        // first. A touch the menu swallowed would never arrive here.
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, below);

        item = button([this] { ++activations; });
        menu = ScrollMenu::create(item);
        // With the menu at the origin, the item's position is also its place on screen, and
        // kButton serves for both.
        menu->setPosition(0, 0);
        scene->addChild(menu, 1);
        driver.runScene(scene);
    }

    static engine::MenuItemSprite* button(std::function<void()> onTap) {
        auto* look = engine::Sprite::create();
        // The rectangle gives the sprite, and so the button, a size to be hit without loading a
        // texture.
        look->setTextureRect({0, 0, 100, 100});
        auto* item = engine::MenuItemSprite::create(look, nullptr, [onTap](engine::Ref*) { onTap(); });
        item->setPosition(kButton);
        return item;
    }

    // Down on the button, through the given points, up at the last one.
    void drag(const std::vector<Vec2>& path) {
        driver.touchDown(kButton);
        for (const Vec2& point : path)
            driver.touchMove(point);
        // An empty path is a tap in place.
        driver.touchUp(path.empty() ? kButton : path.back());
    }

    engine::testing::Driver driver;
    engine::Scene* scene = nullptr;
    engine::Layer* below = nullptr;
    engine::MenuItemSprite* item = nullptr;
    ScrollMenu* menu = nullptr;
    int activations = 0;
    std::vector<std::string> belowTouches;
};

TEST_F(ScrollMenuTest, ATouchThatTravelsTenPointsIsADragAndActivatesNothing) {
    struct Case {
        Vec2 to;
        bool activates;
    };
    // The limit is the straight distance from where the touch began, and 10 itself already counts
    // as a drag. The steps 6 and 8 give exactly 10, while 6 and 7.9 give about 9.92. Every target
    // is still on the button, so it is the distance and not leaving the button that prevents
    // activation.
    const Case cases[] = {
        {{kButton.x + 9.9f, kButton.y}, true},
        {{kButton.x + 10, kButton.y}, false},
        {{kButton.x, kButton.y - 10}, false},
        {{kButton.x + 6, kButton.y + 8}, false},  // 10 points on a slant
        {{kButton.x + 6, kButton.y + 7.9f}, true},
    };
    for (const Case& c : cases) {
        activations = 0;
        drag({c.to});
        EXPECT_EQ(activations, c.activates ? 1 : 0) << c.to.x << ", " << c.to.y;
        // The item must lose its pressed look whether the touch ended as a tap or as a drag.
        EXPECT_FALSE(item->isSelected());
    }
    activations = 0;
    drag({});
    EXPECT_EQ(activations, 1) << "a plain tap activates";
}

TEST_F(ScrollMenuTest, ATouchThatWanderedAwayStaysADragWhenItComesBack) {
    // The touch ends where it began, so a check of the end point alone would activate the item;
    // the excursion has to be remembered.
    drag({{kButton.x + 12, kButton.y}, kButton});
    EXPECT_EQ(activations, 0);
    drag({});
    EXPECT_EQ(activations, 1) << "the next touch starts afresh";
}

TEST_F(ScrollMenuTest, TouchesOnTheMenuAlsoReachTheNodesBelow) {
    drag({{kButton.x + 30, kButton.y}});
    EXPECT_EQ(belowTouches, (std::vector<std::string>{"began", "moved", "ended"}));
    belowTouches.clear();
    // A tap sends no move, so the layer below hears only the beginning and the end, while the menu
    // activates its item from the same touch.
    drag({});
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(belowTouches, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(ScrollMenuTest, ItemsTakeTheirListIndexAsZAndTheListEndsAtTheFirstNull) {
    engine::MenuItemSprite* a = button([] {});
    engine::MenuItemSprite* b = button([] {});
    engine::MenuItemSprite* c = button([] {});
    ScrollMenu* listed = ScrollMenu::createWithArray({a, b, c});
    EXPECT_EQ(a->getLocalZOrder(), 0);
    EXPECT_EQ(b->getLocalZOrder(), 1);
    EXPECT_EQ(c->getLocalZOrder(), 2);
    EXPECT_EQ(listed->getChildrenCount(), 3u);

    // The button after the null is not added, hence one child and not two.
    ScrollMenu* cut = ScrollMenu::create(button([] {}), nullptr, button([] {}));
    EXPECT_EQ(cut->getChildrenCount(), 1u);
    EXPECT_EQ(ScrollMenu::create(nullptr)->getChildrenCount(), 0u);
    EXPECT_EQ(ScrollMenu::create()->getChildrenCount(), 0u);
}

}  // namespace
