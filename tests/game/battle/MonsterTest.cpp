/*
 * Checks a monster's values by its number and its life from entrance through damage and
 * regeneration to the kill and its payment. HP and the score are kept in tenths of a point, while
 * regeneration, rewards, cannon damage and the reported HP change are in points, so factors of ten
 * run through the expectations. A typical case adds a monster, sets its HP, hits it, and steps to
 * just before and just behind a delayed effect. Types and HP are stored under keys holding the
 * monster's number, so what one monster stores can shape a later one with the same number.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "BattleTestSupport.h"
#include "engine/base/Random.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/testing/Driver.h"
#include "engine/text/Label.h"
#include "game/common/NumberText.h"

using battle_test::LogCapture;

namespace {

// The ceiling at which HP, regeneration, rewards and the score stop growing.
constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();

class MonsterTest : public battle_test::BattleTest {};

TEST_F(MonsterTest, ValuesOfMonsterNumbersOneToTwelve) {
    struct Case {
        int n;
        int64_t maxHp;   // tenths
        int64_t regen;   // points
        int64_t reward;  // points
    };
    // Monsters 11 and 12 are not exact products of the row before. From 10 to 11 the HP grows by
    // about 1.05, but 8,660,000,000,000 x 1.05 would be 9,093,000,000,000, and the expected value
    // is 586,240 lower, as single-precision rounding gives. Doing the same sum in double precision
    // would break these rows.
    const Case cases[] = {
        {1, 30, 0, 100},
        {2, 105'600, 25, 1'260},
        {3, 1'737'600, 100, 12'060},
        {4, 38'718'000, 1'000, 141'060},
        {5, 315'800'000, 7'500, 1'047'000},
        {6, 2'290'000'000, 40'000, 12'408'000},
        {7, 11'800'000'000, 200'000, 99'422'666},
        {8, 60'000'000'000, 750'000, 948'373'333},
        {9, 394'000'000'000, 5'000'000, 19'764'500'000},
        {10, 8'660'000'000'000, 75'000'000, 311'075'250'000},
        {11, 9'092'999'413'760, 90'000'000, 373'290'303'488},
        {12, 9'547'649'384'448, 108'000'008, 447'948'390'400},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BossAI::maxHpOf(c.n), c.maxHp) << c.n;
        EXPECT_EQ(BossAI::regenOf(c.n), c.regen) << c.n;
        EXPECT_EQ(BossAI::killRewardOf(c.n), c.reward) << c.n;
        BossAI& boss = addMonster(c.n);
        EXPECT_EQ(boss.NowBossMaxHp(), c.maxHp) << c.n;
        EXPECT_EQ(boss.NowBossHp(), c.maxHp) << "a fresh monster " << c.n << " has full HP";
    }
}

TEST(BattleNumberText, TheMonstersAndTheMotherBasesTextsAreTheGamesNumberText) {
    // Covers zero, a value too short for grouping, a grouped one, the int64 ceiling and a negative
    // number.
    for (int64_t value : {int64_t{0}, int64_t{999}, int64_t{1234567}, kLargest, int64_t{-1234}}) {
        EXPECT_EQ(BossAI::StrByHP(value), groupedNumberText(value));
        EXPECT_EQ(MainLayer::GetStringByScore(value), groupedNumberText(value));
    }
}

TEST_F(MonsterTest, ASecondShotDuringTheKillPaysNothingMore) {
    BossAI& boss = addMonster(10);
    // The owner's tick is what turns the cannonFired flag into a shot at the monster, so the kill
    // can't start without it.
    startOwnerTick();
    boss.setBossHp(0);
    game().cannonFired = true;
    step();
    ASSERT_TRUE(boss.killing);
    stepSeconds(1);
    // This comes one second into a kill that lasts at least 2.4 s, so the second shot meets a
    // monster that is still dying.
    game().cannonFired = true;
    stepSeconds(3);
    EXPECT_TRUE(boss.checkBossDead());
    EXPECT_EQ(game().score, 3'110'752'500'000) << "monster 10's reward once, in tenths";
    EXPECT_EQ(stored("TOTAL_CANNON_ATTACK_ADD_COIN"), "3110752500000");
}

TEST_F(MonsterTest, FarEndlessFormsStopAtTheLargestInt64AndPayIt) {
    EXPECT_EQ(BossAI::maxHpOf(1000), kLargest);
    EXPECT_EQ(BossAI::regenOf(1000), kLargest);
    EXPECT_EQ(BossAI::killRewardOf(std::numeric_limits<int32_t>::max()), kLargest);

    BossAI& boss = addMonster(1000);
    boss.setBossHp(0);
    // False means that the shot found the HP at 0 and began the kill; a shot that just wounds
    // returns true. The money follows half a second later, hence the 0.6 s step.
    EXPECT_FALSE(boss.cannonAttack());
    stepSeconds(0.6);
    EXPECT_EQ(game().score, kLargest) << "the kill reward x 10 saturates instead of wrapping negative";
    EXPECT_EQ(stored("TOTAL_CANNON_ATTACK_ADD_COIN"), std::to_string(kLargest));
    EXPECT_EQ(boss.HpChangeByRecoveryOrCannon(), -kLargest);
}

TEST_F(MonsterTest, FarEndlessFormsPayTheLargestInt64ForAnInterception) {
    BossAI& boss = addMonster(1000);
    boss.AttackEnemy(1);
    stepSeconds(0.4);
    // The fireball is moving, so the touch is placed at its position of this moment. The
    // interception then pays after about half a second.
    ASSERT_TRUE(boss.onTouchBegan(touchAt(boss.fireballs[0]->getPosition()).get(), nullptr, 0));
    stepSeconds(0.5 + 2 * battle_test::kFrame);
    EXPECT_EQ(game().score, kLargest);
    EXPECT_EQ(boss.HpChangeByRecoveryOrCannon(), -kLargest);
}

TEST_F(MonsterTest, AWanderStepGoesOutPausesAndComesBackFacingItsWay) {
    BossAI& boss = addMonster(4);  // a walking type
    engine::Vec2 home = boss.getPosition();
    engine::Random::script({2, 0, 30, 20});  // x + 30, y - 20
    boss.MoveAction();
    boss.MoveAction();
    EXPECT_EQ(engine::Random::scriptedLeft(), 0u) << "no second step while the first runs";
    // The way out takes one second, and the two seconds after it cover the pause and the way back.
    // The sprite is mirrored by a negative x scale, so 1 at the end means it faces left again.
    stepSeconds(1 + 2 * battle_test::kFrame);
    EXPECT_EQ(boss.getPosition(), home + engine::Vec2(30, -20));
    EXPECT_FLOAT_EQ(boss.bossSprite->getScaleX(), -1) << "turned towards the right";
    stepSeconds(2);
    EXPECT_EQ(boss.getPosition(), home);
    EXPECT_FLOAT_EQ(boss.bossSprite->getScaleX(), 1);
    EXPECT_FLOAT_EQ(boss.hpFrame->getPositionX(), home.x);

    BossAI& idle = addMonster(2);  // four idle frames: never wanders
    engine::Random::script({2, 0, 30, 20});
    idle.MoveAction();
    // All four values are still there, so the idle monster returned before drawing any. They are
    // cleared next, or a later draw would take them.
    EXPECT_EQ(engine::Random::scriptedLeft(), 4u);
    engine::Random::clearScript();
}

TEST_F(MonsterTest, ScaleAndTypeFollowTheMonsterNumber) {
    struct Case {
        int n;
        int type;
        float scale;
    };
    // The scale goes by the monster's number, not by its type: monsters 1 and 11 are both type 1
    // but have scales 0.8 and 1.0.
    const Case cases[] = {{1, 1, 0.8f}, {2, 2, 1.0f},   {7, 7, 1.0f}, {8, 8, 0.8f},
                          {9, 9, 0.8f}, {10, 10, 0.9f}, {11, 1, 1.0f}};
    for (const Case& c : cases) {
        BossAI& boss = addMonster(c.n);
        EXPECT_EQ(boss.bossType, c.type) << c.n;
        EXPECT_FLOAT_EQ(boss.bossScale, c.scale) << c.n;
        EXPECT_EQ(data().loadData("MY_BOSS_TYPE_[" + std::to_string(c.n) + "]", 0), c.type) << c.n;
    }
}

TEST_F(MonsterTest, ALaterFormDrawsItsTypeOnceAndKeepsIt) {
    // The type is the draw plus one, so 6 gives type 7.
    engine::Random::script({6});
    EXPECT_EQ(addMonster(12).bossType, 7);
    EXPECT_EQ(engine::Random::scriptedLeft(), 0u);
    engine::Random::script({2});
    EXPECT_EQ(addMonster(12).bossType, 7) << "the stored type holds; a draw of 2 would give type 3";
    engine::Random::clearScript();

    data().saveData("MY_BOSS_TYPE_[11]", 5);
    EXPECT_EQ(addMonster(11).bossType, 1) << "the first form after the ending is always type 1";
}

TEST_F(MonsterTest, AStoredTypeOutsideOneToTenIsLoggedAndReplaced) {
    LogCapture logs;
    // Below the endless forms the replacement is the monster's own number, so 4 comes back without
    // a draw. Monster 13 has no type of its own and draws again: 2 gives type 3.
    data().saveData("MY_BOSS_TYPE_[4]", 42);
    EXPECT_EQ(addMonster(4).bossType, 4);
    data().saveData("MY_BOSS_TYPE_[13]", "garbage");
    engine::Random::script({2});
    EXPECT_EQ(addMonster(13).bossType, 3);
    EXPECT_EQ(logs.count("not a monster type"), 2);
    EXPECT_EQ(data().loadData("MY_BOSS_TYPE_[4]", 0), 4);
}

TEST_F(MonsterTest, StoredHpLoadsAndAnUnreadableTextCountsAsAbsent) {
    struct Case {
        const char* text;  // nullptr: nothing stored
        int64_t hp;
        bool logged;
    };
    // The order matters: each round writes its HP back to the store, so the case with nothing
    // stored must come first. An empty or unreadable text gives full HP and a log line, whereas
    // "0" is a valid value and stays 0.
    const Case cases[] = {
        {nullptr, 105'600, false},  // first, on the fresh store
        {"5000", 5'000, false},     {"0", 0, false},
        {"200000", 200'000, false},  // not clamped when loaded
        {"abc", 105'600, true},     {"", 105'600, true},
    };
    for (const Case& c : cases) {
        LogCapture logs;
        if (c.text) data().saveData("MY_BOSS_HP_BY_LEVEL_[2]", std::string(c.text));
        game().bossLevel = 2;
        BossAI& boss = addMonster(2);
        EXPECT_EQ(boss.NowBossHp(), c.hp) << (c.text ? c.text : "absent");
        EXPECT_EQ(stored("MY_BOSS_HP_BY_LEVEL_[2]"), std::to_string(c.hp)) << "written back at once";
        EXPECT_EQ(logs.count("MY_BOSS_HP_BY_LEVEL_[2]"), c.logged ? 1 : 0);
    }
}

TEST_F(MonsterTest, DamageInTenthsAndTheKillChance) {
    struct Case {
        int64_t hp;
        int64_t damage;
        int64_t after;
        bool killChance;
    };
    // Less than one whole point left counts as nothing: 100 - 90 leaves 10 and the monster fights
    // on, but 100 - 91 leaves 9, which becomes 0 and opens the kill chance.
    const Case cases[] = {
        {105'600, 1'000, 104'600, false},
        {100, 90, 10, false},
        {100, 91, 0, true},    // 9 tenths left
        {100, 99, 0, true},    // 1 tenth left
        {100, 500, 0, true},   // past zero
        {9, 1'000, 9, false},  // HP 1..9 set from outside ignores damage
        {0, 1'000, 0, false},
    };
    for (const Case& c : cases) {
        BossAI& boss = addMonster(2);
        boss.setBossHp(c.hp);
        boss.getAttack(c.damage);
        EXPECT_EQ(boss.NowBossHp(), c.after) << c.hp << " - " << c.damage;
        EXPECT_EQ(boss.killChanceSprite->isVisible(), c.killChance) << c.hp << " - " << c.damage;
        EXPECT_EQ(boss.killHint->isVisible(), c.killChance);
        EXPECT_EQ(boss.hpLabel->isVisible(), !c.killChance);
        // For a starting HP of 9 or less the hit is ignored and the bar stays at 100, since
        // setBossHp alone doesn't redraw it. Otherwise it shows the new HP against the maximum,
        // such as 104,600 of 105,600, about 99 percent.
        float shown = c.hp > 9 ? static_cast<float>(c.after) / 105'600.0f * 100 : 100;
        EXPECT_FLOAT_EQ(boss.hpBar->getPercentage(), shown);
    }
}

TEST_F(MonsterTest, DuringTheKillChanceDamageIsIgnoredAndRegenerationWaitsThirtySeconds) {
    setTutorialStatus(20);
    BossAI& boss = addMonster(2);
    // Four seconds in, the regular regeneration is one second away. The kill chance opened now has
    // to cancel it, or HP would return long before the 30 s are over.
    stepSeconds(4);
    boss.setBossHp(500);
    // 500 - 495 leaves 5 tenths, less than a point, so the HP becomes 0.
    boss.getAttack(495);
    ASSERT_EQ(boss.NowBossHp(), 0);
    boss.getAttack(1);
    boss.getAttackByUnit(1000);
    EXPECT_EQ(boss.NowBossHp(), 0) << "only the mega cannon ends the monster now";

    stepSeconds(30 - 2 * battle_test::kFrame);
    EXPECT_EQ(boss.NowBossHp(), 0) << "the 5-second regeneration was cancelled";
    step(6);
    EXPECT_EQ(boss.NowBossHp(), 250) << "30 s later the regeneration of 25 points comes";
    boss.getAttack(100);
    EXPECT_EQ(boss.NowBossHp(), 150);
    EXPECT_FALSE(boss.killChanceSprite->isVisible()) << "the next damage restores the normal frame";
    EXPECT_EQ(engine::testing::Driver::textOf(boss.hpLabel.get()), "15");
}

TEST_F(MonsterTest, MonsterOneKeepsItsKillChanceSinceItRegeneratesNothing) {
    setTutorialStatus(20);
    BossAI& boss = addMonster(1);
    boss.getAttack(30);
    ASSERT_EQ(boss.NowBossHp(), 0);
    // One second past the 30 s wait. A regeneration of 0 leaves the HP at 0, so the kill chance
    // has nothing to end it.
    stepSeconds(31);
    EXPECT_EQ(boss.NowBossHp(), 0);
    EXPECT_TRUE(boss.killChanceSprite->isVisible());
}

TEST_F(MonsterTest, RegenerationIsTestedInWholePoints) {
    setTutorialStatus(3);
    struct Case {
        int64_t hp;
        int64_t after;
    };
    const Case cases[] = {
        {105'359, 105'609},  // 10,535 + 25 <= 10,560: 9 tenths above the maximum
        {105'360, 105'600},  // 10,561 > 10,560: the maximum
        {50'000, 50'250},
        {105'600, 105'600},  // at full HP the step still runs
    };
    for (const Case& c : cases) {
        BossAI& boss = addMonster(2);
        boss.setBossHp(c.hp);
        // The limit is tested with the tenths cut off, but the sum keeps them: 105,359 counts as
        // 10,535 points, 10,535 + 25 just fits, and 105,359 + 250 gives 105,609.
        boss.recoverHPCallback(nullptr);
        EXPECT_EQ(boss.NowBossHp(), c.after) << c.hp;
        EXPECT_EQ(stored("MY_BOSS_HP_BY_LEVEL_[2]"), std::to_string(c.after));
        EXPECT_EQ(stored("MY_BOSS_HP_RECOVER_TIME"), "25");
        // The full 25 points are reported even when the maximum swallowed part or all of them, so
        // this is not the HP actually gained.
        EXPECT_EQ(boss.HpChangeByRecoveryOrCannon(), 25);
        EXPECT_EQ(boss.HpChangeByRecoveryOrCannon(), 0) << "read and cleared";
        EXPECT_EQ(engine::testing::Driver::textOf(boss.hpLabel.get()), BossAI::StrByHP(c.after / 10));
    }
}

TEST_F(MonsterTest, RegenerationEveryFiveSecondsOnlyOnceTheTutorialHasReachedThree) {
    setTutorialStatus(2);
    BossAI& boss = addMonster(2);
    boss.setBossHp(1'000);
    // The timer steps at 5 and 10 s without effect. Raising the status doesn't restart it: the
    // next step comes at 15 s, inside the 4.2 s run below, while a restarted timer would first
    // fire at 16 s.
    stepSeconds(11);
    EXPECT_EQ(boss.NowBossHp(), 1'000) << "below status 3 the timer runs but nothing regenerates";
    setTutorialStatus(3);
    stepSeconds(4.2);
    EXPECT_EQ(boss.NowBossHp(), 1'250) << "the timer's third step, 15 s after creation";
    stepSeconds(5);
    EXPECT_EQ(boss.NowBossHp(), 1'500);
}

TEST_F(MonsterTest, ACannonHitDamagesAtOnceAndPaysHalfASecondLater) {
    struct Case {
        int baseLevel;
        int64_t hp;
        int64_t after;
    };
    // The shot's damage is in points: 50 at base level 0 takes 500 tenths off, and 5,000 at level
    // 1 takes off 50,000.
    const Case cases[] = {
        {0, 105'600, 105'100},
        {1, 105'600, 55'600},
        {2, 105'600, 0},  // the shot itself opens the kill chance
        {0, 5, 5},        // HP 1..9 ignores the damage but the shot still pays
    };
    for (const Case& c : cases) {
        game().baseLevel[0] = c.baseLevel;
        int64_t damage = BossAI::cannonDamageByLevel[c.baseLevel];
        BossAI& boss = addMonster(2);
        boss.setBossHp(c.hp);
        int64_t score = game().score;
        int64_t total = data().loadData("TOTAL_CANNON_ATTACK_ADD_COIN", 0);
        // Even the shot that brings the HP to 0 returns true and leaves the monster alive; it
        // takes another shot to kill.
        EXPECT_TRUE(boss.cannonAttack());
        EXPECT_EQ(boss.NowBossHp(), c.after);
        stepSeconds(0.5 - 2 * battle_test::kFrame);
        EXPECT_EQ(game().score, score);
        step(4);
        // The payment follows the shot's nominal damage, not the HP lost: the monster left at 5
        // tenths pays the same 500 as the one that lost them.
        EXPECT_EQ(game().score, score + damage * 10) << c.baseLevel;
        EXPECT_EQ(data().loadData("TOTAL_CANNON_ATTACK_ADD_COIN", 0), total + damage * 10);
        EXPECT_EQ(boss.HpChangeByRecoveryOrCannon(), -damage);
        EXPECT_FALSE(boss.checkBossDead());
    }
}

TEST_F(MonsterTest, TheKillEndsAfterTheLevelDelayAndPaysTheReward) {
    for (int level : {1, 4, 10}) {
        game().enableLevel = level;
        BossAI& boss = addMonster(3);
        boss.setBossHp(0);
        int64_t score = game().score;
        EXPECT_FALSE(boss.cannonAttack());
        EXPECT_TRUE(boss.killedByCannon);
        boss.killedByCannon = false;

        stepSeconds(0.5 + battle_test::kFrame);
        EXPECT_EQ(game().score, score + 120'600) << "the kill reward, 0.5 s after the shot";

        // Each enabled level beyond the first adds 0.05 s, so level 4 ends at 2.55 s and level 10
        // at 2.85 s. The steps below stop two frames before the end and then two frames behind it.
        double end = (level - 1) * 0.05 + 2.4;
        stepSeconds(end - 0.5 - 3 * battle_test::kFrame);
        EXPECT_FALSE(boss.checkBossDead()) << level;
        step(4);
        EXPECT_TRUE(boss.checkBossDead()) << level;
        EXPECT_EQ(boss.bossSprite->getParent(), nullptr);
        EXPECT_EQ(boss.hpFrame->getParent(), nullptr);
        EXPECT_EQ(boss.shadowSprite->getParent(), nullptr);
        EXPECT_EQ(boss.attackLayer->getParent(), nullptr);
        EXPECT_EQ(boss.regenSprite->getParent(), nullptr) << "a monster's shield goes with it";
        EXPECT_EQ(boss.HpChangeByRecoveryOrCannon(), -12'060);
    }
}

TEST_F(MonsterTest, DeadLastsOnlyUntilTheNextMonsterIsMade) {
    BossAI& boss = addMonster(1);
    boss.setBossHp(0);
    boss.cannonAttack();
    stepSeconds(2.5);
    ASSERT_TRUE(boss.checkBossDead());
    // The same BossAI object takes on the next monster, so the reference above stays usable and
    // its dead and killing flags are cleared.
    field().AddBossByLv(2);
    EXPECT_FALSE(boss.checkBossDead());
    EXPECT_FALSE(boss.killing);
}

TEST_F(MonsterTest, TheKillIsStampedWithTheLocalDateAndTime) {
    stop();
    engine::testing::DriverOptions options;
    // The clock is a start option, so the running game is stopped and started anew. The expected
    // texts equal the UTC time, so they hold only while the test's local zone is UTC; the time
    // falls on a full minute, so the 2.5 s kill can't reach 14:08.
    options.clock = 1741183620;  // 5 March 2025, 14:07 UTC
    start(options);
    BossAI& boss = addMonster(4);
    boss.setBossHp(0);
    boss.cannonAttack();
    stepSeconds(2.5);
    ASSERT_TRUE(boss.checkBossDead());
    EXPECT_EQ(stored("SAVE_BOSS_DEAD_GAME_TIME_4_DAYS"), "2025/03/05");
    EXPECT_EQ(stored("SAVE_BOSS_DEAD_GAME_TIME_4_SECOND"), "14:07");
}

TEST_F(MonsterTest, TheEntranceStartsHighAndWalksToTheRestingPointOnce) {
    BossAI& boss = addMonster(3, true);
    engine::Vec2 home = boss.homePos;
    EXPECT_FLOAT_EQ(boss.getPosition().y, home.y + 1000);
    EXPECT_FALSE(game().rateDialogRequest);
    stepSeconds(2.1);
    EXPECT_EQ(boss.getPosition(), home);
    stepSeconds(2);
    EXPECT_TRUE(game().rateDialogRequest)
        << "monster 3 asks for the rate-us dialog at the end of its entrance";

    // Creation is remembered per monster number, so even with an entrance asked for, a second
    // monster 3 goes straight to its resting point.
    BossAI& again = addMonster(3, true);
    EXPECT_EQ(again.getPosition(), home) << "the second time the number is made it stands at once";
}

TEST_F(MonsterTest, HeroTapsHitTheMonsterAndItsHundredPointMargin) {
    BossAI& boss = addMonster(2);
    engine::Vec2 m = boss.getPosition();
    float h = boss.bossSprite->getContentSize().height;
    float offset = -445;
    EXPECT_TRUE(boss.onTouchBossForSpecialUnit(touchAt({m.x, m.y + offset}).get(), offset));
    // The offset is added to the monster's y, and the target reaches 100 beyond the sprite's half
    // height: 99 above the edge hits, 101 misses. At 300 to the side it is still a hit.
    EXPECT_TRUE(
        boss.onTouchBossForSpecialUnit(touchAt({m.x + 300, m.y + offset + h / 2 + 99}).get(), offset));
    EXPECT_FALSE(boss.onTouchBossForSpecialUnit(touchAt({m.x, m.y + offset + h / 2 + 101}).get(), offset));
    EXPECT_FALSE(boss.onTouchBossForSpecialUnit(touchAt({m.x, m.y}).get(), offset)) << "the offset counts";

    // Takes points, so 100 removes 1,000 tenths. Damage and payment are separate calls for a hero:
    // this one leaves the score alone, and getCoinByUnit pays.
    boss.getAttackByUnit(100);
    EXPECT_EQ(boss.NowBossHp(), 104'600);
    EXPECT_EQ(game().score, 0) << "hero damage pays nothing";
    boss.getCoinByUnit(100);
    EXPECT_EQ(game().score, 1'000);
    EXPECT_EQ(boss.HpChangeByRecoveryOrCannon(), -100);
}

TEST_F(MonsterTest, TheShareBonusIsAHundredTimesTheAttackPowerAtMorale) {
    BossAI& boss = addMonster(2);
    game().battlePower = 1'000;
    game().morale = 125;  // factor 1.2
    boss.PressShareAddRecoveryPoint();
    // 1,000 x 100 x 1.2 is 120,000 points, or 1,200,000 in the score's tenths; the reported change
    // below stays in points.
    EXPECT_EQ(game().score, 1'200'000);
    EXPECT_EQ(boss.HpChangeByRecoveryOrCannon(), -120'000);
    EXPECT_EQ(stored("DATA_SAVE_SCORE"), "1200000");
    EXPECT_EQ(stored("DATA_SAVE_TOTAL_SCORE"), "1200000");
}

}  // namespace
