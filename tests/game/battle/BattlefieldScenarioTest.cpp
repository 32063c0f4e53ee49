#include <gtest/gtest.h>

#include "BattleTestSupport.h"
#include "engine/base/Random.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "game/bases/ForwardBaseRow.h"
#include "game/battle/MainLayer.h"

using battle_test::kFrame;
using engine::Vec2;

namespace {

class BattlefieldScenarioTest : public battle_test::BattlefieldTest {
protected:
    static Vec2 worldOf(engine::Node* node) { return node->convertToWorldSpaceAR(Vec2::ZERO); }
};

// Monster 1 at stage 1 with bases on rows 1 to 3, the tutorial over; the test stands in for the
// main scene's cut-in, which it clears after its 1.65 s.
TEST_F(BattlefieldScenarioTest, AMinuteOfBattleAFireballARepairAndTheCannonKill) {
    game().baseLevel[1] = 3;
    game().baseLevel[2] = 2;
    game().baseLevel[3] = 1;
    build({.tutorialStatus = 20, .entrance = true});
    step();
    EXPECT_EQ(game().battlePower, 1 + 3 * 1 + 2 * 5 + 1 * 22);

    // The monster throws at row 1 (the first of the rows with bases).
    engine::Random::script({0, 150, 0});
    lm().randBossAttackOrShieldCallBack(nullptr);
    ASSERT_TRUE(boss().isFireEnemy());
    int frames = 0;
    while (!game().categoryDisabled[1] && frames < 600) {
        step();
        ++frames;
    }
    ASSERT_TRUE(game().categoryDisabled[1]) << "the fireball landed after 5.4 s";
    EXPECT_EQ(game().battlePower, 36) << "the row produced in the frame of the hit";
    step();
    EXPECT_EQ(game().battlePower, 33) << "and stops from the next frame";
    EXPECT_TRUE(lm().row(1)->isDisableCategory());
    EXPECT_GT(lm().row(1)->effectsNode->getChildrenCount(), 0u) << "it shows its damage";

    // A tap on the damaged banner asks for the repair page; the next tick opens it.
    game().addCoin(game().repairCost[1] * 10 + 1000);
    stepSeconds(0.5);
    driver().tap(worldOf(lm().row(1)->damagedBanner));
    step();
    ASSERT_TRUE(game().basePopupShown);
    stepSeconds(0.6);
    driver().tap(worldOf(lm().popUpDialog->purchaseButton));
    step(2);
    EXPECT_FALSE(lm().row(1)->isDisableCategory()) << "repaired";
    EXPECT_FALSE(game().categoryDisabled[1]);
    EXPECT_EQ(game().battlePower, 36);
    stepSeconds(1);

    // A minute of battle drains the monster and pays twice the damage a tick.
    int64_t score = game().score;
    stepSeconds(60);
    EXPECT_EQ(boss().NowBossHp(), 0) << "drained into the kill chance";
    int64_t paid = game().score - score;
    EXPECT_EQ(paid % 72, 0);
    EXPECT_NEAR(static_cast<double>(paid / 72), 60 * 7.5, 2) << "7.5 ticks a second";

    // Twenty taps charge the mega cannon; its shot kills.
    ASSERT_FALSE(game().dialogOpen);
    view().scrollView->setContentOffset(Vec2::ZERO);
    for (int i = 0; i < 20; ++i) {
        driver().tap(worldOf(lm().mainLayer->cannonButton));
        step();
    }
    ASSERT_TRUE(game().cannonCutIn);
    stepSeconds(1.65);
    game().cannonCutIn = false;
    frames = 0;
    while (game().bossLevel == 1 && frames < 600) {
        step();
        ++frames;
    }
    EXPECT_EQ(game().bossLevel, 2);
    EXPECT_EQ(game().enableLevel, 2);
    EXPECT_EQ(boss().level, 2) << "monster 2 is on the battlefield";
    EXPECT_EQ(view().scrollView->getContentSize().height, 2 * 250 + 1155);
    EXPECT_GT(game().score - score, paid) << "the kill's reward";
}

}  // namespace
