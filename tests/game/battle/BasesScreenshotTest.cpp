#include <gtest/gtest.h>

#include "BasesTestSupport.h"
#include "engine/core/Sprite.h"
#include "tests/game/RenderTestSupport.h"

namespace {

using game_test::near;
using game_test::pixelAt;

// Rows 1 and 2 of the battlefield, drawn headless through the GL renderer:
// row 1 with twelve bases, row 2 burning two seconds after a fireball's hit.
using BasesScreenshot = game_test::Rendered<bases_test::BasesTest>;

TEST_F(BasesScreenshot, ARowWithBasesAndABurningRow) {
    game().enableLevel = 3;
    game().baseLevel[1] = 12;
    game().baseLevel[2] = 5;
    game().score = 500000;
    buildField();
    // Scrolled as the battle view would be to have both rows and the fire above them in view.
    layer()->setPositionY(-300);
    game().categoryDisabled[2] = true;
    stepSeconds(2);

    const engine::Image frame = capture("bases_rows.png");

    auto onScreen = [](engine::Node* node) { return node->convertToWorldSpaceAR(engine::Vec2::ZERO); };
    const engine::Vec2 base = onScreen(row(1).bases[0]);
    EXPECT_TRUE(near(pixelAt(frame, base.x - 18, base.y - 18), 0x8F, 0xA0, 0xB4)) << "row 1's first base";
    const engine::Vec2 banner = onScreen(row(2).damagedBanner);
    EXPECT_TRUE(near(pixelAt(frame, banner.x - 140, banner.y), 0xC0, 0x20, 0x20)) << "row 2's damaged banner";
    EXPECT_EQ(row(2).GetEnableForward(), 0);
}

}  // namespace
