/*
 * Follows a called hero from the cut-in through the dash and the window of taps to the final blow
 * and the reset. Taps travel the same road as a player's, while the view is updated by a callback
 * of the fixture that keeps the battle's own hits and coins out of the sums. Score and HP are
 * counted in tenths of a point, so 1,050 points of damage appear as 10,500. The tap damage is
 * fixed at the call, which is why power and morale have to be set first.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "BattleTestSupport.h"
#include "game/battle/SpecialUnitManager.h"
#include "game/battle/SuperHero.h"

using battle_test::kFrame;
using engine::Vec2;

namespace {

// Monster 5 (HP to spare) with the battle ticks and its regeneration held off, so that the hero's
// damage and pay stand alone; the hero is called with attack power 1000 at morale 100: 1050 points a tap.
class HeroTest : public battle_test::BattlefieldTest {
protected:
    void SetUp() override {
        BattlefieldTest::SetUp();
        game().bossLevel = 5;
        build({.tutorialStatus = 20, .drive = false});
        main_->schedule(
            [this](float dt) {
                // Cleared before every update, so that the flags are off whenever the view runs,
                // even if something set them since the last frame.
                lm().hitEnabled = lm().coinEnabled = false;
                view().update(dt);
            },
            "battle view without ticks");
        view().scrollView->setContentOffset(view().scrollView->minContainerOffset());
        // The regeneration would otherwise add HP back between two readings and blur the damage.
        boss().hpBar->stopAllActions();
    }

    void callHero() {
        game().battlePower = 1000;
        lm().addSpUnit(0, 3.8f);
    }
    SuperHero& hero() { return *lm().spUnitManager->hero; }
    // A tap on the monster through the whole road: view, main scene, battle view, battlefield.
    void tapMonster() { driver().tap(onScreen(boss().getPosition())); }
};

TEST_F(HeroTest, TheHerosTimelineFromTheCallToTheReset) {
    callHero();
    EXPECT_TRUE(lm().spUnitManager->checkUsingSpUnit());
    EXPECT_EQ(hero().attackBossScore, 1050);
    struct Moment {
        double at;
        int state;
    };
    double now = 0;
    for (const Moment& m :
         {Moment{4.3, 1}, Moment{4.5, 2}, Moment{5.5, 2}, Moment{5.7, 3}, Moment{13.7, 3}, Moment{13.9, 5},
          Moment{14.9, 5}, Moment{15.2, 6}, Moment{17.4, 7}, Moment{17.6, 0}}) {
        // Moments are counted from the call, so only the difference to the last one is stepped.
        // The pairs close in on a change: the taps' state 3 begins between 5.5 and 5.7 s and ends
        // between 13.7 and 13.9 s.
        stepSeconds(m.at - now);
        now = m.at;
        EXPECT_EQ(hero().state, m.state) << "at " << m.at << " s";
    }
    EXPECT_FALSE(lm().spUnitManager->checkUsingSpUnit());
    EXPECT_TRUE(game().resumeBattleBgm);
}

TEST_F(HeroTest, TheTapDamageIsOneFusedMultiplyAddOfPowerAndMorale) {
    struct Case {
        int64_t power;
        int32_t morale;
        int64_t perTap;
    };
    // Rounded after the multiplication, 953,209 x 1.1 + 50 would give 1,048,580.
    const Case cases[] = {{1000, 100, 1050}, {953'209, 110, 1'048'579}, {0, 150, 50}, {77, 59, 88}};
    // The base is power times the morale factor plus 50, cut to a whole number. Morale is not
    // always a plain percentage: 77 at morale 59 fits a factor of one half, 38.5 + 50 = 88, where
    // 0.59 would give 95.
    for (const Case& c : cases) {
        game().battlePower = c.power;
        game().morale = c.morale;
        lm().addSpUnit(0, 3.8f);
        EXPECT_EQ(hero().attackBossScore, c.perTap) << c.power << " at morale " << c.morale;
        // Lets the hero finish and reset before the next case calls him again.
        stepSeconds(18);
    }
}

TEST_F(HeroTest, FortyTapsAndTheTimeUpHitGiveAFinalBlowOf60700) {
    int64_t hp = boss().NowBossHp();
    callHero();
    tapMonster();
    EXPECT_EQ(hero().hitCount, 0) << "refused during the cut-in";
    stepSeconds(5.0);
    tapMonster();
    EXPECT_EQ(hero().hitCount, 0) << "refused during the dash";
    EXPECT_EQ(boss().NowBossHp(), hp);
    stepSeconds(0.7);
    ASSERT_EQ(hero().state, 3);

    std::vector<int> poses;
    for (int i = 0; i < 40; ++i) {
        tapMonster();
        poses.push_back(hero().pose);
        step(6);
    }
    EXPECT_EQ(hero().hitCount, 40);
    EXPECT_EQ(boss().NowBossHp(), hp - 40 * 10'500) << "1050 points a tap";
    for (std::size_t i = 1; i < poses.size(); ++i)
        EXPECT_NE(poses[i], poses[i - 1]) << "strike " << i;
    EXPECT_GT(std::set<int>(poses.begin(), poses.end()).size(), 3u);

    int64_t score = game().score;
    int64_t before = boss().NowBossHp();
    // The clock stands at 5.7 s plus 40 taps of 0.1 s; this runs it to the window's end at 13.8 s
    // and 2.8 s beyond, past the final blow.
    stepSeconds(13.8 - 5.7 - 4.0 + 2.8);
    // The time-up hit makes 41, and each hit adds one percent: 41 x 1,050 x 1.41 = 60,700.5, cut
    // to 60,700.
    EXPECT_EQ(before - boss().NowBossHp(), 607'000) << "60,700 points of damage";
    EXPECT_EQ(game().score - score, 607'000) << "and as many paid";
}

TEST_F(HeroTest, WithoutATapTheFinalBlowIsTheTapDamageAndOnePercent) {
    callHero();
    int64_t hp = boss().NowBossHp();
    stepSeconds(16.6);
    // Only the time-up hit counts here, so the blow is 1,050 x 1.01 = 1,060.5. It is cut to 1,060
    // points before being turned into 10,600 tenths.
    EXPECT_EQ(hp - boss().NowBossHp(), static_cast<int64_t>(1050 * 1.01f) * 10);
}

TEST_F(HeroTest, ATapOnTheMonsterWithoutAHeroOnlyClearsTheCall) {
    game().spUnitCalling = true;
    int64_t hp = boss().NowBossHp();
    tapMonster();
    EXPECT_FALSE(game().spUnitCalling);
    EXPECT_EQ(boss().NowBossHp(), hp);
}

TEST_F(HeroTest, TheHeroFollowsTheWanderingMonsterWhileTheCounterStaysPut) {
    callHero();
    stepSeconds(5.8);
    Vec2 start = hero().bossStartPos;
    lm().spUnitManager->moveUnitByBossAction(start + Vec2(40, -10));
    EXPECT_EQ(hero().rootNode->getPosition(), Vec2(40, -10));
    // The overlay moves by the opposite of the root's offset, so the two cancel out and the
    // counter keeps its place on the screen.
    EXPECT_EQ(hero().overlayNode->getPosition(), Vec2(-40, 10));
}

}  // namespace
