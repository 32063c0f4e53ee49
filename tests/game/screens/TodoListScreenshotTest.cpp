/*
 * Renders the to-do list with one item's popup open and checks chosen pixels of the captured
 * frame. The fixture stores the finished items, puts a plain backdrop behind the page and shows
 * it; the test taps an item, steps a frame and captures. Sample points are taken from the nodes'
 * own places on screen, so they follow the layout, while the offsets from those points are fixed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Menu.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "game/screens/ListNode.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/RenderTestSupport.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

using engine::Vec2;
using game_test::near;
using game_test::pixelAt;

// Gives the place of the node's anchor point in world coordinates, which serve here both for taps
// and for reading pixels.
Vec2 onScreen(const engine::Node* node) {
    return node->convertToWorldSpaceAR(Vec2::ZERO);
}

// The placeholders' colours as the popup's dim (black at 160 of 255) leaves them.
int dimmed(int channel) {
    // Black at 160 leaves 95 of 255: 0xBF is 191, and 191 * 95 / 255 gives 71 after truncation.
    return channel * (255 - 160) / 255;
}

// The to-do list drawn headless through the GL renderer over a grey stand-in for the main scene's
// lower bar, three items finished, the third item's popup open over it.
class TodoListScreenshot : public game_test::Rendered<game_test::GameFixture> {
protected:
    void SetUp() override {
        Rendered::SetUp();
        // A skip in the base set-up only returns from that function, so this one has to stop by
        // itself.
        if (IsSkipped()) return;
        game().initData();
        for (int i : {0, 4, 7})
            data().saveData(indexedKey("TODO_ITEM_FINISHED", i), true);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(engine::Color4B{70, 70, 80, 255}), -1);
        page_ = game_test::showTodoList(driver(), scene);
    }
    void TearDown() override {
        // The page goes before the base takes the game down.
        page_.reset();
        Rendered::TearDown();
    }

    std::unique_ptr<listNode> page_;
};

TEST_F(TodoListScreenshot, TheListWithTheThirdItemsPopupOpen) {
    // Entry 0 is the hearts button, so entry 3 is the third item, whose index is 2.
    engine::MenuItem* third = page_->items[3];
    const Vec2 thirdAt = onScreen(third);
    const Vec2 fourthAt = onScreen(page_->items[4]);
    driver().tap(thirdAt);
    step();
    ASSERT_TRUE(page_->popupRoot->isVisible());
    ASSERT_EQ(page_->popup->heartLabel->getString(), "100");
    const engine::Image frame = capture("todo_list.png");

    EXPECT_TRUE(near(pixelAt(frame, fourthAt.x, fourthAt.y - 60), dimmed(0xBF), dimmed(0xA4), dimmed(0x69)))
        << "the fourth item, dimmed, below the popup's window";
    const Vec2 window = onScreen(page_->popup->window);
    EXPECT_TRUE(near(pixelAt(frame, window.x - 200, window.y - 60), 0x35, 0x50, 0x6E))
        << "the window, undimmed";
    const Vec2 title = onScreen(page_->popup->title);
    EXPECT_TRUE(near(pixelAt(frame, title.x - 190, title.y), 0xF0, 0xE6, 0xC8)) << "its title";
    const engine::Label* hearts = page_->popup->heartLabel;
    const Vec2 number = onScreen(hearts);
    // Counts the white pixels in a box as wide as the label and 30 high. This shows that the
    // number was drawn, not which digits it has; the string is compared above.
    int inked = 0;
    for (float x = number.x - hearts->getContentSize().width / 2;
         x < number.x + hearts->getContentSize().width / 2; ++x)
        for (float y = number.y - 15; y < number.y + 15; ++y)
            inked += near(pixelAt(frame, x, y), 255, 255, 255);
    EXPECT_GT(inked, 30) << "the hearts it needs read";
}

}  // namespace
