/*
 * Checks the wall above row nine: where it stands, from which stage it shows, and how its two
 * halves and the rail close. Open, the halves lie 320 to either side; the first base in row nine
 * slides them to zero.
 */
#include <gtest/gtest.h>

#include "BasesTestSupport.h"
#include "engine/core/Sprite.h"

using engine::Vec2;

namespace {

class Level10Test : public bases_test::BasesTest {
protected:
    Level10& top() { return topWall(); }
    bool closed() {
        return top().leftWallNode->getPosition() == Vec2::ZERO &&
               top().rightWallNode->getPosition() == Vec2::ZERO && top().railNode->getScaleX() == 1;
    }
};

TEST_F(Level10Test, StandsOneRowAboveRowNineAndShowsFromStageTen) {
    buildField();
    auto* wall = dynamic_cast<engine::Sprite*>(top().leftWallNode->getChildren()[1]);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->getPosition(), (Vec2{75, 2760}));
    // Row nine's wall therefore stands at 2510.
    EXPECT_EQ(wall->getPositionY() - row(9).wallSprite->getPositionY(), 250);
    EXPECT_EQ(top().wallRoot->getChildrenCount(), 3u);
    EXPECT_EQ(top().wallRoot->getLocalZOrder(), 1);
    for (int level : {1, 9}) {
        stage(level);
        EXPECT_FALSE(top().wallRoot->isVisible()) << level;
    }
    stage(10);
    EXPECT_TRUE(top().wallRoot->isVisible());
    EXPECT_FALSE(closed());
    EXPECT_EQ(top().leftWallNode->getPosition(), (Vec2{-320, 0}));
    EXPECT_EQ(top().rightWallNode->getPosition(), (Vec2{320, 0}));
}

TEST_F(Level10Test, RowNinesFirstBaseClosesItOnceOverASecond) {
    buildField();
    top().BuildForward();
    EXPECT_FALSE(top().wallClosed) << "row 9 is empty";
    game().baseLevel[9] = 1;
    top().BuildForward();
    // The flag is set at once, while the halves still have a second to slide.
    EXPECT_TRUE(top().wallClosed);
    stepSeconds(0.5);
    // Halfway through, the halves are moving but the rail has not begun to stretch.
    EXPECT_EQ(top().railNode->getScaleX(), 0);
    EXPECT_GT(top().leftWallNode->getPositionX(), -320);
    stepSeconds(0.55);
    EXPECT_TRUE(closed());
    top().BuildForward();
    // A repeated call on a closed wall starts no second slide.
    EXPECT_EQ(top().leftWallNode->getNumberOfRunningActions(), 0u);
}

TEST_F(Level10Test, ASavedBaseInRowNineBuildsItClosed) {
    // Set before the build, so the wall stands closed without BuildForward or any waiting.
    game().baseLevel[9] = 4;
    buildField();
    EXPECT_TRUE(top().wallClosed);
    EXPECT_TRUE(closed());
}

}  // namespace
