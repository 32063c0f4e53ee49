/*
 * Follows a share from the victory screen to the calls it makes on the Java bridge. One way in is
 * a tap on the share button, which captures the screen to a file first; the other is the callback
 * that reports a saved render. The tests empty the bridge's record just before the action and then
 * compare the whole list, so an extra or missing call fails as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/FileAccess.h"
#include "game/screens/KillBossScene.h"
#include "tests/game/JvmGameFixture.h"
#include "tests/game/screens/ScreensTestSupport.h"

using game_test::bridgeCalls;
using Calls = std::vector<std::string>;

namespace {

class VictoryShareTest : public game_test::OverBattle<game_test::JvmGameFixture> {
protected:
    // The victory screen at rest, its share button pressed and the next frame drawn.
    void pressShare(KillBossScene& screen) {
        driver().tap(screen.shareButton->convertToWorldSpaceAR(engine::Vec2::ZERO));
        step();
    }
    static std::string shot() { return engine::FileAccess::getWritablePath() + "captureScene.png"; }
};

TEST_F(VictoryShareTest, EachPressSharesTheCapturedScreenAgainThoughTheBonusIsCoolingDown) {
    game().totalCasualties = 4321;
    // The 600 second cooldown hides the bonus badge, yet both presses below have to share.
    KillBossScene& screen = pushVictory(600);
    ASSERT_FALSE(screen.bonusBadge->isVisible());
    stepSeconds(2);
    bridgeCalls();
    const Calls share = {
        "setGameShareInfo|Idle Battle|4321 soldiers have fallen holding the line against the monster. Join "
        "the "
        "Earth Defence Force in Idle Battle!|https://www.zentravio.example/idlebattle/|" +
            shot(),
        "showGameShare"};
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        pressShare(screen);
        EXPECT_EQ(bridgeCalls(), share);
    }
}

TEST_F(VictoryShareTest, TheShareAfterASavedRenderSharesTheResultPictureWithThisBattlesCasualties) {
    game().totalCasualties = 4321;
    // Has to be stored before the screen is pushed: the battle's own casualties are 4321 - 4000 =
    // 321, and the text must name that number and not the total.
    data().saveData("OLD_TOTAL_CASUALTIES_IN_THIS_BATTLE", std::string("4000"));
    KillBossScene& screen = pushVictory();
    ASSERT_EQ(screen.battleCasualties, 321);
    // Set by hand so that the last check can see the callback clear it.
    game().dialogOpen = true;
    bridgeCalls();
    // The shared path ends in Result.png whatever file name is passed in here.
    screen.saveFileComplete(nullptr, "anything.png");
    EXPECT_EQ(
        bridgeCalls(),
        (Calls{"setGameShareInfo|Idle Battle|321 soldiers have fallen holding the line against the monster. "
               "Join the Earth Defence Force in Idle Battle!|https://www.zentravio.example/idlebattle/|" +
                   engine::FileAccess::getWritablePath() + "Result.png",
               "showGameShare"}));
    EXPECT_FALSE(game().dialogOpen);
}

TEST_F(VictoryShareTest, AFailedCaptureSharesNothing) {
    // A directory standing at the picture's path makes writing the file fail.
    engine::FileAccess::createDirectory(shot());
    KillBossScene& screen = pushVictory();
    stepSeconds(2);
    bridgeCalls();
    game_test::LogCapture log;
    pressShare(screen);
    EXPECT_EQ(bridgeCalls(), Calls{});
    EXPECT_TRUE(log.saw("screen capture: cannot write"));
}

}  // namespace
