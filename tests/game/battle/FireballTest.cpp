/*
 * Drives monsters' fireballs frame by frame and checks their flight, interception and landing. An
 * attack on a row fills a slot with a fireball and its target point; from there it either lands
 * and disables the row, or a tap locks it and a rocket brings it down. The slot arrays on the
 * monster, the global game state and the stored counters are shared by all steps, so cases looped
 * inside one test reset what they compare or count on from the case before.
 */
#include <gtest/gtest.h>

#include <string>

#include "BattleTestSupport.h"
#include "engine/base/Random.h"

using battle_test::kFrame;
using engine::Vec2;

namespace {

class FireballTest : public battle_test::BattleTest {
protected:
    // A fireball in slot 0 held still at height above its target point.
    BossAI& heldFireball(float height) {
        BossAI& boss = addMonster(2);
        boss.AttackEnemy(1);
        step();
        engine::Sprite* fireball = boss.fireballs[0].get();
        // With its actions stopped the fireball neither falls nor lands, so the height set below
        // stays exact until the test acts on it.
        fireball->stopAllActions();
        Vec2 target = boss.fireballTargets[0];
        fireball->setPosition(target.x, target.y + height);
        return boss;
    }
    // Counts rockets launched, not fireballs destroyed: it already rises on the tap that locks the
    // fireball. A counter not stored yet reads as 0.
    int64_t interceptions() { return data().loadData("TOTAL_KILL_ENEMY_COURT", 0); }
};

TEST_F(FireballTest, FlightTimeGrowsThreeSecondsPerRowBelowTheTop) {
    struct Case {
        int level;
        int row;
        double flight;
    };
    // The flight is 2 s plus 3 s for each row between the target and the enabled level: level 10,
    // row 9 gives 2 + 3 x 1 = 5, and level 5, row 2 gives 2 + 3 x 3 = 11.
    const Case cases[] = {{10, 9, 5}, {10, 1, 29}, {5, 2, 11}, {1, 1, 2}};
    for (const Case& c : cases) {
        game().enableLevel = c.level;
        // Row 1 comes up twice in the table, so without this reset its second case would start
        // with the row already disabled.
        game().categoryDisabled[c.row] = false;
        BossAI& boss = addMonster(2);
        boss.enemyHit = false;
        boss.AttackEnemy(c.row);
        ASSERT_TRUE(game().enemyOnScreen);
        // The fade-in comes first and a 0.1 s dip follows.
        double arrival = 0.3 + c.flight + 0.1;
        // The landing is bracketed by two frames on either side: nothing has happened yet here,
        // and the four frames below carry the clock past it. For level 10, row 9 the arrival is at
        // 5.4 s.
        stepSeconds(arrival - 2 * kFrame);
        EXPECT_FALSE(game().categoryDisabled[c.row]) << c.level << "/" << c.row;
        EXPECT_TRUE(boss.isFireEnemy());
        step(4);
        EXPECT_TRUE(game().categoryDisabled[c.row]) << c.level << "/" << c.row;
        EXPECT_TRUE(boss.enemyHit);
        EXPECT_FALSE(boss.isFireEnemy());
        EXPECT_FALSE(game().enemyOnScreen);
        EXPECT_EQ(stored("DATA_SAVE_USER_DISABLE_CATEGORY_[" + std::to_string(c.row) + "]"), "1");
    }
}

TEST_F(FireballTest, TheTargetIsOnTheRowWithinThreeHundredPointsOfTheCentre) {
    BossAI& boss = addMonster(2);
    // The two scripted draws are the lowest and highest offsets. They are added to 170, giving x
    // 170 and 469, while rows 3 and 4 lie 250 points apart in height.
    engine::Random::script({0, 299});
    boss.AttackEnemy(3);
    boss.AttackEnemy(4);
    EXPECT_EQ(boss.fireballTargets[0], Vec2(170, 1200));
    EXPECT_EQ(boss.fireballTargets[1], Vec2(469, 1450));
    EXPECT_EQ(boss.fireballs[0]->getPosition(), boss.getPosition()) << "thrown from the monster";
    EXPECT_EQ(stored("TOTAL_BOSS_ATTACK_COURT"), "2");
}

TEST_F(FireballTest, AnAttackOnNoForwardBaseRowThrowsNothing) {
    BossAI& boss = addMonster(2);
    for (int row : {0, 10, -3, 1000}) {
        // A new capture for each row, so that a message logged for an earlier row cannot satisfy
        // the check.
        battle_test::LogCapture log;
        boss.AttackEnemy(row);
        EXPECT_FALSE(boss.isFireEnemy()) << row;
        EXPECT_TRUE(log.saw("not a forward-base row")) << row;
    }
    EXPECT_EQ(stored("TOTAL_BOSS_ATTACK_COURT"), "absent");
}

TEST_F(FireballTest, AFourthAttackWhileThreeFlyDoesNothing) {
    BossAI& boss = addMonster(2);
    for (int i = 0; i < 3; ++i)
        boss.AttackEnemy(1);
    // The node count shows that the refused attack leaves no stray sprite on the layer, which the
    // counter alone would not reveal.
    std::size_t nodes = boss.attackLayer->getChildrenCount();
    boss.AttackEnemy(1);
    EXPECT_EQ(stored("TOTAL_BOSS_ATTACK_COURT"), "3");
    EXPECT_EQ(boss.attackLayer->getChildrenCount(), nodes);
}

TEST_F(FireballTest, ARocketStartsOnlyWhileTheFireballIsAtLeast126PointsAboveItsTarget) {
    struct Case {
        float height;
        bool rocket;
    };
    const Case cases[] = {{125, false}, {126, true}, {400, true}, {20, false}};
    // A running total, because the stored counter carries on from one case to the next.
    int64_t launched = 0;
    for (const Case& c : cases) {
        BossAI& boss = heldFireball(c.height);
        boss.EnemyTouch(boss.fireballTargets[0], 0);
        launched += c.rocket ? 1 : 0;
        EXPECT_EQ(boss.fireballLocked[0], c.rocket) << c.height;
        EXPECT_EQ(interceptions(), launched) << c.height;
        boss.EnemyTouch(boss.fireballTargets[0], 0);
        EXPECT_EQ(interceptions(), launched) << "a second tap on a locked fireball launches nothing";
        // A held fireball that got no rocket has nothing left to end it, so its slot has to be
        // freed by hand.
        if (!c.rocket) boss.removeEnemy(0);
        // Long enough for a rocket's 0.5 s of flight and the 0.8 s explosion after it.
        stepSeconds(1.5);
        EXPECT_FALSE(boss.isFireEnemy());
    }
}

TEST_F(FireballTest, AnInterceptionPaysTenTimesTheRegenerationAndMarksThePoint) {
    struct Case {
        int n;
        int64_t pay;  // tenths
    };
    // Score is kept in tenths and the HP change in whole points: monster 2 pays 2,500 tenths,
    // which is 250 points, and reports -250.
    const Case cases[] = {{1, 0}, {2, 2'500}, {5, 750'000}};
    int taps = 0;
    for (const Case& c : cases) {
        game().score = 0;
        BossAI& boss = addMonster(c.n);
        boss.AttackEnemy(1);
        stepSeconds(0.4);
        Vec2 at = boss.fireballs[0]->getPosition();
        EXPECT_TRUE(boss.onTouchBegan(touchAt(at).get(), nullptr, 0));
        EXPECT_TRUE(boss.fireballLocked[0]);
        stepSeconds(0.5 + 2 * kFrame);
        EXPECT_EQ(game().score, c.pay) << c.n;
        EXPECT_EQ(boss.HpChangeByRecoveryOrCannon(), -c.pay / 10) << c.n;
        // Reading the point also clears it, so it is kept in a local for the two checks that
        // follow.
        Vec2 point = boss.GetEnemyPoint();
        EXPECT_FALSE(point.isZero());
        EXPECT_LT(point.y, at.y) << "where the fireball was when the rocket arrived";
        EXPECT_TRUE(boss.GetEnemyPoint().isZero()) << "read and cleared";
        EXPECT_TRUE(boss.isFireEnemy()) << "the explosion still runs";
        stepSeconds(0.8 + 2 * kFrame);
        ++taps;
        EXPECT_FALSE(boss.isFireEnemy());
        EXPECT_FALSE(game().enemyOnScreen);
        EXPECT_EQ(data().loadData("CLICK_ENEMY_TOUCH_TIME_COURT", 0), taps);
        // Waits on well after the explosion, so that a landing still pending from the original
        // flight would show up.
        stepSeconds(5);
        EXPECT_FALSE(game().categoryDisabled[1]) << "a fireball shot down damages nothing";
    }
}

TEST_F(FireballTest, TheTapBoxIsTheFireballPlusTenPointsMovedByTheScrollOffset) {
    BossAI& boss = heldFireball(300);
    Vec2 f = boss.fireballs[0]->getPosition();
    engine::Size size = boss.fireballs[0]->getContentSize();
    float offset = -445;
    // The half width plus ten is cut to a whole number, and the right edge itself is outside: a
    // touch at the edge misses, one point further in hits.
    float edge = static_cast<float>(static_cast<int>(size.width * 0.5f + 10));
    // The two misses come before the hit, because a hit locks the fireball and would change what
    // later touches do.
    EXPECT_FALSE(boss.onTouchBegan(touchAt({f.x, f.y}).get(), nullptr, offset));
    EXPECT_FALSE(boss.onTouchBegan(touchAt({f.x + edge, f.y + offset}).get(), nullptr, offset));
    EXPECT_TRUE(boss.onTouchBegan(touchAt({f.x + edge - 1, f.y + offset}).get(), nullptr, offset));
}

TEST_F(FireballTest, OfTwoOverlappingFireballsTheLowerSlotIsIntercepted) {
    BossAI& boss = heldFireball(300);
    boss.AttackEnemy(1);
    step();
    boss.fireballs[1]->stopAllActions();
    boss.fireballs[1]->setPosition(boss.fireballs[0]->getPosition());
    // With the same target both fireballs are 300 points above it and could both be intercepted,
    // so only the slot order decides.
    boss.fireballTargets[1] = boss.fireballTargets[0];
    EXPECT_TRUE(boss.onTouchBegan(touchAt(boss.fireballs[0]->getPosition()).get(), nullptr, 0));
    EXPECT_TRUE(boss.fireballLocked[0]);
    EXPECT_FALSE(boss.fireballLocked[1]);
}

TEST_F(FireballTest, TheFocusGoesToTheLowestFireball) {
    BossAI& boss = addMonster(2);
    EXPECT_EQ(boss.myEnemyPoint(), Vec2(0, 0)) << "nothing in flight";
    boss.AttackEnemy(1);
    boss.AttackEnemy(1);
    boss.AttackEnemy(1);
    const float heights[3] = {1000, 700, 850};
    for (int slot = 0; slot < 3; ++slot) {
        boss.fireballs[slot]->stopAllActions();
        boss.fireballs[slot]->setPositionY(heights[slot]);
    }
    // The focus lies 480 points below the lowest fireball's height: slot 1 at 700 gives 220, and
    // once it is removed slot 2 at 850 gives 370.
    EXPECT_EQ(boss.myEnemyPoint(), Vec2(0, 700 - 480));
    boss.removeEnemy(1);
    EXPECT_EQ(boss.myEnemyPoint(), Vec2(0, 850 - 480));
}

TEST_F(FireballTest, TheDamageLessonsFireballCannotBeShotDown) {
    setTutorialStatus(11);
    BossAI& boss = addMonster(2);
    boss.AttackEnemy(1);
    stepSeconds(0.4);
    EXPECT_TRUE(boss.onTouchBegan(touchAt(boss.fireballs[0]->getPosition()).get(), nullptr, 0))
        << "the touch is still used up";
    EXPECT_FALSE(boss.fireballLocked[0]);
    EXPECT_EQ(interceptions(), 0);
    // Brings the total to 2.5 s, just past the landing at 0.3 + 2 + 0.1 s. The landing is also
    // what moves the tutorial from 11 to 12.
    stepSeconds(2.1);
    EXPECT_TRUE(game().categoryDisabled[1]);
    EXPECT_EQ(data().loadData("DATA_SAVE_TUTORIAL_STATUS", 0), 12);
}

TEST_F(FireballTest, TheInterceptionLessonsFireballWaitsBelowTheMonsterUntilShotDown) {
    setTutorialStatus(15);
    game().tutorialSubStep = 1;
    game().fingerShown = true;
    BossAI& boss = addMonster(2);
    boss.AttackEnemy(1);
    stepSeconds(10);
    Vec2 m = boss.getPosition();
    EXPECT_EQ(boss.fireballs[0]->getPosition(), Vec2(m.x, m.y - 200));
    EXPECT_TRUE(boss.isFireEnemy());
    EXPECT_FALSE(game().categoryDisabled[1]);

    boss.onTouchBegan(touchAt(boss.fireballs[0]->getPosition()).get(), nullptr, 0);
    // The sub-step and the finger change on the tap itself, whereas the tutorial status moves on
    // only when the rocket arrives half a second later.
    EXPECT_EQ(game().tutorialSubStep, 7);
    EXPECT_FALSE(game().fingerShown);
    stepSeconds(0.5 + 2 * kFrame);
    EXPECT_EQ(data().loadData("DATA_SAVE_TUTORIAL_STATUS", 0), 16);
}

TEST_F(FireballTest, TheKillFreesEverySlotAndTakesTheFireballsAlong) {
    // At level 3 the flights to rows 1 and 2 take 8 s and 5 s, so neither fireball can land within
    // the 2.6 s this test runs.
    game().enableLevel = 3;
    BossAI& boss = addMonster(2);
    boss.AttackEnemy(1);
    boss.AttackEnemy(2);
    boss.setBossHp(0);
    boss.cannonAttack();
    // The shot takes time to kill: the fireballs are still flying after 1.5 s and are gone with
    // the monster by 2.6 s.
    stepSeconds(1.5);
    ASSERT_TRUE(boss.isFireEnemy());
    stepSeconds(1.1);
    ASSERT_TRUE(boss.checkBossDead());
    EXPECT_FALSE(boss.isFireEnemy());
    EXPECT_EQ(boss.attackLayer->getParent(), nullptr);
    EXPECT_FALSE(game().categoryDisabled[1]);
}

}  // namespace
