/*
 * Renders the my-page to an image and compares single pixels with the colours expected at fixed
 * screen positions, and counts white pixels where text must read. SetUp prepares the store and the
 * game before it makes the page reload, and then steps a frame, so that each capture shows the
 * prepared state.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/text/Label.h"
#include "tests/game/RenderTestSupport.h"
#include "tests/game/screens/MyPageSupport.h"

namespace {

using game_test::near;
using game_test::pixelAt;

// The my-page drawn headless through the GL renderer over a grey stand-in for the main scene,
// with three values on the record, the first launch's start date and seven to-do items finished.
class MyPageScreenshot : public game_test::Rendered<game_test::MyPageFixture<game_test::GameFixture>> {
protected:
    void SetUp() override {
        Rendered::SetUp();
        // The base may skip where rendering is not available; the page must then not be touched.
        if (IsSkipped()) return;
        setFinished({1, 2, 3, 5, 8, 13, 21});
        game().myPageValues[0] = 1000;
        game().myPageValues[1] = 1234567;
        game().myPageValues[2] = 48213;
        // The base fixture built the page before these values were set, so the flag is needed for
        // update() to take them up.
        game().myPageReload = true;
        auto* stage = engine::LayerColor::create(engine::Color4B{90, 90, 90, 255});
        // The page's parent is the scene; order -1 draws the grey below the page.
        page().rootNode->getParent()->addChild(stage, -1);
        page().update(1.0f / 60);
        step();
    }

    // Pixels of the label's box in the glyphs' white: some, where its text reads.
    static int inked(const engine::Image& frame, const engine::Label* label) {
        // The corner is the box's lower left, so the loops run right and up over the unscaled
        // content size.
        const engine::Vec2 corner = cornerOnScreen(label);
        const engine::Size box = label->getContentSize();
        int count = 0;
        for (float x = corner.x; x < corner.x + box.width; ++x)
            for (float y = corner.y; y < corner.y + box.height; ++y)
                count += near(pixelAt(frame, x, y), 0xF4, 0xF6, 0xF7);
        return count;
    }
};

TEST_F(MyPageScreenshot, TheStatusPanelAtTheTop) {
    const engine::Image frame = capture("my_page.png");
    EXPECT_TRUE(near(pixelAt(frame, 320, 200), 90, 90, 90)) << "the stand-in below the table";
    EXPECT_TRUE(near(pixelAt(frame, 20, 880), 0x2C, 0x3E, 0x50)) << "the spacer";
    EXPECT_TRUE(near(pixelAt(frame, 20, 855), 0xD9, 0x82, 0x2B)) << "the status panel's title band";
    EXPECT_TRUE(near(pixelAt(frame, 40, 400), 0x2C, 0x3E, 0x50)) << "the status panel's background";
    EXPECT_TRUE(near(pixelAt(frame, 600, 620), 0x1B, 0x26, 0x31)) << "its frame";
    EXPECT_TRUE(near(pixelAt(frame, 130, 496), 0x3A, 0x7F, 0xC0)) << "the first share button";
    EXPECT_TRUE(near(pixelAt(frame, 520, 496), 0x3A, 0xA0, 0x50)) << "the last share button";
    // Rows count from 1 and statusLabels from 0.
    for (int row : {1, 3, 4, 5})
        EXPECT_GT(inked(frame, page().statusLabels[row - 1].get()), 20)
            << page().statusLabels[row - 1]->getString() << " reads";
    EXPECT_TRUE(near(pixelAt(frame, 20, 340), 0xD9, 0x82, 0x2B)) << "the to-do cell's title band";
}

TEST_F(MyPageScreenshot, TheFinishedToDoItems) {
    scrollToToDo();
    // The scrolled table needs a frame before the capture shows it.
    step();
    const engine::Image frame = capture("my_page_todo.png");
    EXPECT_TRUE(near(pixelAt(frame, 20, 874), 0xD9, 0x82, 0x2B)) << "the to-do cell's title band at the top";
    // Items 1, 2, 3 in the first row, 5, 8, 13 in the second, 21 alone in the third.
    EXPECT_TRUE(near(pixelAt(frame, 140 - 60, 898 - 24 - 150), 0xA0, 0x4F, 0x4F)) << "item 1";
    // Columns are centred at x 140, 320 and 500 and sampled 60 to the left, away from the middle.
    // Heights are taken down from the table's top at y 898.
    EXPECT_TRUE(near(pixelAt(frame, 500 - 60, 898 - 24 - 150), 0xA0, 0xA0, 0x4F)) << "item 3";
    // Item 8 is the fifth finished one, so it is in the middle of the second row, 170 below the
    // first.
    EXPECT_TRUE(near(pixelAt(frame, 320 - 60, 898 - 24 - 150 - 170), 0x4F, 0x78, 0xA0)) << "item 8";
    EXPECT_TRUE(near(pixelAt(frame, 140 - 60, 898 - 24 - 150 - 340), 0x4F, 0x78, 0xA0)) << "item 21";
    // Seven items fill 3 + 3 + 1 places, so the background must show here.
    EXPECT_TRUE(near(pixelAt(frame, 320 - 60, 898 - 24 - 150 - 340), 0x2C, 0x3E, 0x50)) << "none beside it";
}

}  // namespace
