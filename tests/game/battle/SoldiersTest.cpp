/*
 * Follows the soldiers of the battlefield from their spawning through the march to the charge, the
 * blow-away and the reuse of their slot. The tests set up the game state, build a field, let time
 * pass and then count pool slots by state or look at single soldiers. With drive off, several
 * tests call LayerManager's steps themselves or place their own soldiers, so that the mother
 * base's timed spawns don't disturb the counts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BattleTestSupport.h"
#include "engine/core/Sprite.h"
#include "game/bases/ForwardBaseRow.h"
#include "game/battle/CharAI.h"

using battle_test::kFrame;
using engine::Vec2;

namespace {

class SoldiersTest : public battle_test::BattlefieldTest {
protected:
    // Walks the whole pool, free slots included, so it reads only the state: a freed soldier has
    // no sprite to ask.
    int fieldSoldiersIn(int state) const {
        int n = 0;
        for (auto& soldier : view_->layerManager->fieldSoldiers)
            n += soldier->state == state ? 1 : 0;
        return n;
    }
    int shownIdleSoldiers() const {
        int n = 0;
        for (auto& soldier : view_->layerManager->baseSoldiers)
            n += soldier->GetSprite()->isVisible() ? 1 : 0;
        return n;
    }
    // A soldier of our own at the end of the pool, where no spawn reaches at stage 1.
    CharAI& placeSoldier(int index, Vec2 at, int state) {
        // Test indexes 0 and 1 become slots 590 and 591. The shifted index also enters the
        // z-order, so soldier 0 is added at 590 + 2500 = 3090.
        index += 590;
        CharAI& soldier = *lm().fieldSoldiers[static_cast<std::size_t>(index)];
        lm().battleLayer->addChild(soldier.create(0, at), index + 2500);
        soldier.state = state;
        return soldier;
    }
};

TEST_F(SoldiersTest, RowsSpawnTheTenthOfTheirVisibleBasesEverySecond) {
    struct Case {
        int bases[10];
        int spawned;
    };
    // Entry 0 of bases is a filler, since the loop below starts at row 1. Nine rows of 30 make 270
    // bases and a tenth of that is 27 soldiers; 11 bases round up to 2.
    for (const Case& c : {Case{{0, 1}, 1}, Case{{0, 10}, 1}, Case{{0, 11}, 2},
                          Case{{0, 30, 30, 30, 30, 30, 30, 30, 30, 30}, 27}}) {
        for (int n = 1; n <= 9; ++n)
            game().baseLevel[n] = c.bases[n];
        // Before the lessons start the battle loops, so the mother base sends nobody.
        build({.tutorialStatus = 1, .drive = false});
        // The first pass comes with the first frame. The next call brings the time since that pass
        // to two frames short of a second, and the three frames after it step over the mark.
        lm().CreateLayerCharByUpdate(kFrame);
        EXPECT_EQ(fieldSoldiersIn(CharAI::kToLane), c.spawned);
        lm().CreateLayerCharByUpdate(1 - 2 * kFrame);
        EXPECT_EQ(fieldSoldiersIn(CharAI::kToLane), c.spawned) << "the next pass waits a second";
        lm().CreateLayerCharByUpdate(3 * kFrame);
        EXPECT_EQ(fieldSoldiersIn(CharAI::kToLane), 2 * c.spawned);
        // The field is torn down before the next case changes the base levels, so its soldiers
        // can't enter the next count.
        view_.reset();
    }
}

TEST_F(SoldiersTest, EachVisibleBaseIsAsLikelyToSendTheNextSoldier) {
    game().baseLevel[1] = 2;
    game().baseLevel[2] = 3;
    build({.tutorialStatus = 20, .drive = false});
    // The number 0 stands for the mother base and the forward bases follow row by row: 1 and 2
    // fall in row 1 with its two bases, 3 to 5 in row 2 with its three. The number 6 lies past the
    // five bases and ends at 9.
    for (auto [r, row] : {std::pair{0, 0}, {1, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 9}})
        EXPECT_EQ(lm().GetCategory(r), row) << r;
    EXPECT_EQ(lm().GetTotalForwardAdded(), 5);
}

TEST_F(SoldiersTest, TheMotherBaseSendsASoldierAfterEachInterval) {
    build({.tutorialStatus = 20});
    // Attack power 1 at stage 1: every 1.1795 s, the first at once.
    EXPECT_EQ(fieldSoldiersIn(CharAI::kToLane), 1);
    stepSeconds(1.1795 - 2 * kFrame);
    EXPECT_EQ(fieldSoldiersIn(CharAI::kToLane), 1);
    stepSeconds(2 * kFrame);
    EXPECT_EQ(fieldSoldiersIn(CharAI::kToLane), 2);
}

TEST_F(SoldiersTest, InTheFirstLessonsEverySoldierChargesAndCountsAsACasualty) {
    build({.tutorialStatus = 3});
    stepSeconds(30);
    EXPECT_EQ(fieldSoldiersIn(CharAI::kNearMonster), 0) << "nobody circles";
    // 30 s / 1.1795 s makes about 25 intervals. The bound of 20 leaves room for soldiers who are
    // still on their way when the time is up.
    EXPECT_GE(game().totalCasualties, 20) << "about one soldier every 1.18 s reaches the monster";
}

TEST_F(SoldiersTest, ASoldierLevelWithTheMonsterChargesAndBlowsAwayToDefinedPlaces) {
    build({.tutorialStatus = 20, .drive = false});
    Vec2 monster = boss().getPosition();
    // Standing exactly on the monster makes both offsets zero. A heading of 0 / 0 would be NaN and
    // spread into the sprite's position, which isfinite would catch.
    CharAI& charging = placeSoldier(0, monster, CharAI::kMarching);
    charging.attackCallBack(nullptr);
    stepSeconds(0.5);
    Vec2 at = charging.GetSprite()->getPosition();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));

    CharAI& flying = placeSoldier(1, Vec2(Game::SCREEN_CENTER.x, monster.y), CharAI::kNearMonster);
    flying.explosionCharAI();
    stepSeconds(1 + 2 * kFrame);
    EXPECT_EQ(flying.state, CharAI::kFree) << "blown away and freed";
    EXPECT_EQ(flying.GetSprite(), nullptr);
}

TEST_F(SoldiersTest, AtAKillCloseSoldiersFlyAwayAndMarchingOnesWaitForTheLevelUp) {
    build({.tutorialStatus = 20, .drive = false});
    // The front line lies at 450 + 250 per stage: 700 at stage 1 and 950 at stage 2. The near
    // soldier therefore stands 100 above it and the marching one 100 below.
    float front = static_cast<float>(game().enableLevel * 250 + 450);
    CharAI& near = placeSoldier(0, Vec2(300, front + 100), CharAI::kNearMonster);
    CharAI& marching = placeSoldier(1, Vec2(300, 600), CharAI::kMarching);
    marching.MoveFrontAction(1);
    int64_t casualties = game().totalCasualties;
    lm().KilledBoss();
    EXPECT_EQ(near.GetSprite()->getScaleY(), -1) << "upside down";
    // Two frames pass before the height is read, so the comparison two seconds later starts from a
    // soldier who has already been halted.
    step(2);
    float frozenAt = marching.GetSprite()->getPositionY();
    stepSeconds(2);
    EXPECT_EQ(near.state, CharAI::kFree);
    EXPECT_EQ(game().totalCasualties, casualties) << "no casualty for the blown away";
    EXPECT_EQ(marching.GetSprite()->getPositionY(), frozenAt) << "paused";

    game().enableLevel = 2;
    lm().resumeAllCharAI();
    // The whole march to stage 2's line takes 2 * 1.5 + 1 = 4 s, and 250 units of height take 1.5
    // s. A soldier frozen at 600 has 150 / 250 * 1.5 = 0.9 s behind him and 3.1 s to go. The
    // checks stand 0.1 s before and after the arrival.
    float march = 2 * 1.5f + 1 - ((frozenAt - 450) / 250) * 1.5f;
    stepSeconds(march - 0.1);
    EXPECT_EQ(marching.state, CharAI::kMarching);
    EXPECT_GT(marching.GetSprite()->getPositionY(), 850) << "beyond the old front line at 700";
    stepSeconds(0.2);
    EXPECT_NE(marching.state, CharAI::kMarching) << "arrived at the new front line, 950";
}

TEST_F(SoldiersTest, LowerSoldiersAreDrawnInFront) {
    build({.tutorialStatus = 20, .drive = false});
    CharAI& low = placeSoldier(0, Vec2(300, 600), CharAI::kMarching);
    CharAI& high = placeSoldier(1, Vec2(300, 900), CharAI::kMarching);
    lm().changeCharPosZ();
    EXPECT_EQ(low.GetSprite()->getLocalZOrder(), 250 + 5540 - 600);
    EXPECT_EQ(high.GetSprite()->getLocalZOrder(), 250 + 5540 - 900);
    lm().bossKilled = true;
    // Sorting again at height 100 would give 250 + 5540 - 100 = 5690, so the old 5190 proves that
    // the kill stops the sorting.
    low.GetSprite()->setPositionY(100);
    lm().changeCharPosZ();
    EXPECT_EQ(low.GetSprite()->getLocalZOrder(), 250 + 5540 - 600) << "no re-sorting after a kill";
}

TEST_F(SoldiersTest, IdleSoldiersShowWithTheAttackPowerOnceTheTutorialIsPastItsEighthStep) {
    struct Case {
        int status;
        int64_t power;
        bool firstStart;
        int shown;
    };
    // The first two cases share the power 6000 and differ only in the step, which isolates the
    // tutorial's condition. The last two share the power 30 and differ only in the first start,
    // which shows 50 soldiers instead of 1.
    for (const Case& c :
         {Case{8, 6000, false, 0}, Case{9, 6000, false, 200}, Case{9, 30, true, 50}, Case{9, 30, false, 1}}) {
        game().battlePower = c.power;
        game().firstStartGame = c.firstStart;
        build({.tutorialStatus = c.status, .drive = false, .run = false});
        EXPECT_EQ(shownIdleSoldiers(), c.shown) << c.status << " " << c.power;
        view_.reset();
    }
}

TEST_F(SoldiersTest, AfterTheFirstLaunchSoldiersAlreadyMarchWhenTheBattleOpens) {
    game().firstStartGame = false;
    game().battlePower = 1000;
    game().baseLevel[1] = 5;
    build({.tutorialStatus = 20, .drive = false});
    EXPECT_EQ(fieldSoldiersIn(CharAI::kMarching), 1000 / 50);
}

}  // namespace
