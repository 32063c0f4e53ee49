#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BattleTestSupport.h"
#include "engine/base/Random.h"

using battle_test::kFrame;
using engine::Vec2;

namespace {

// The battlefield at its first level: the mother base at the bottom, monster 2 at the top; the
// test stands in for the battle view (the tick, the touches, the scroll offset) and the main
// scene (the cut-in).
class BattleScenarioTest : public battle_test::BattleTest {
protected:
    // The points sparkles on the battlefield now; held, so that no new one can take an old one's place.
    std::vector<engine::RefPtr<engine::Sprite>> sparkles() {
        std::vector<engine::RefPtr<engine::Sprite>> found;
        for (engine::Node* child : layer()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->getTexture() &&
                sprite->getTexture()->getPath().ends_with("effects/pts_effect.png"))
                found.emplace_back(sprite);
        }
        return found;
    }
};

TEST_F(BattleScenarioTest, TapsChargeTheCannonToAShotThatHitsAndAFireballIsShotDownForPay) {
    setTutorialStatus(20);
    BossAI& boss = addMonster(2);
    MainLayer& base = motherBase();
    // Morale 0 stills the damage and income ticks: only the cannon and the fireball move the numbers.
    game().morale = 0;
    startOwnerTick();
    Vec2 baseOnScreen = base.cannonButton->convertToWorldSpaceAR(Vec2::ZERO);

    // Twenty taps on the base, one a frame; each shake draws two numbers.
    std::vector<int> shakes(40, 7);
    engine::Random::script(shakes);
    for (int i = 0; i < 20; ++i) {
        driver().tap(baseOnScreen);
        step();
    }
    EXPECT_EQ(engine::Random::scriptedLeft(), 0u);
    ASSERT_TRUE(game().cannonCutIn);
    ASSERT_TRUE(base.firePending);

    // The main scene's cut-in runs 1.65 s and then lets the base open.
    stepSeconds(1.65);
    EXPECT_EQ(base.cannonState, 0);
    game().cannonCutIn = false;
    int64_t full = boss.NowBossHp();
    int frames = 0;
    while (boss.NowBossHp() == full && frames < 120) {
        step();
        ++frames;
    }
    EXPECT_EQ(boss.NowBossHp(), full - 500) << "50 points of the type 1 cannon, in tenths";
    EXPECT_NEAR(frames * kFrame, 0.7 + 0.5, 2 * kFrame) << "opening, wait, shot, next tick";
    EXPECT_FALSE(game().cannonFired) << "the tick has used the shot";
    stepSeconds(0.5 + 2 * kFrame);
    EXPECT_EQ(game().score, 500) << "the shot's pay";

    // A fireball at row 1; the view scrolled to the top, where the monster is.
    float top = static_cast<float>(960 - (game().enableLevel * 250 + 1155));
    layer()->setPositionY(top);
    routeTouchesToTheBattlefield(top);
    engine::Random::script({150});
    boss.AttackEnemy(1);
    EXPECT_EQ(boss.fireballTargets[0], Vec2(320, 700));
    stepSeconds(0.8);
    Vec2 fireball = boss.fireballs[0]->getPosition();
    ASSERT_GT(fireball.y - 700, 126) << "still high enough for a rocket";
    const auto cannonSparkles = sparkles();
    driver().tap({fireball.x, fireball.y + top});
    EXPECT_TRUE(boss.fireballLocked[0]);
    EXPECT_EQ(data().loadData("TOTAL_KILL_ENEMY_COURT", 0), 1);

    stepSeconds(0.5 + 2 * kFrame);
    EXPECT_EQ(game().score, 500 + 2'500) << "ten times monster 2's regeneration of 25 points";
    int fresh = 0;
    for (const auto& sparkle : sparkles())
        fresh += std::find(cannonSparkles.begin(), cannonSparkles.end(), sparkle) == cannonSparkles.end();
    EXPECT_EQ(fresh, 6) << "the owner's sparkles from where the fireball was shot down";
    stepSeconds(0.8 + 2 * kFrame);
    EXPECT_FALSE(boss.isFireEnemy());
    EXPECT_FALSE(game().enemyOnScreen);
    stepSeconds(3);
    EXPECT_FALSE(game().categoryDisabled[1]) << "the row was spared";
    EXPECT_FALSE(boss.enemyHit);
}

}  // namespace
