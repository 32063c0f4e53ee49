#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BattleTestSupport.h"
#include "MainSceneFixture.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Menu.h"
#include "game/bases/ZOrders.h"
#include "game/battle/CharAI.h"
#include "game/battle/SpecialUnitManager.h"
#include "game/battle/SuperHero.h"

using battle_test::kFrame;
using battle_test::LogCapture;
using engine::Vec2;

namespace {

// What a case may use of the battle it sets going.
struct Battle {
    LayerManager& field;
    // Null when the battlefield stands without a battle view.
    GameNode* view;
    // Runs the battle that many seconds, driven as its owner drives it.
    std::function<void(double)> run;
};

// One row of the table. The starters are plain function pointers, so the lambdas in the table
// can't capture; whatever they need has to come in through the Battle argument.
struct InFlight {
    const char* name;
    void (*start)(Battle& battle);
    bool needsView = false;
};

Game& game() {
    return *Game::getInstance();
}

// A soldier at the end of the field pool, where no spawn reaches at stage 1.
CharAI& placeSoldier(LayerManager& field, int index, Vec2 at, int32_t state) {
    // The slot's record is reused rather than made here, so two calls with the same index would
    // share one soldier. The state is written after create, so the caller's value stands whatever
    // create left there.
    CharAI& soldier = *field.fieldSoldiers[static_cast<std::size_t>(index)];
    field.battleLayer->addChild(soldier.create(0, at), index + 2500);
    soldier.state = state;
    return soldier;
}

// A tap adds 5 percent, so twenty taps take an empty gauge to 100 and request the shot. The
// callback is called directly, which needs no position on the screen and no enabled button.
void chargeTheCannon(MainLayer& base) {
    for (int i = 0; i < 20; ++i)
        base.CannonbtnCallback(nullptr);
    // The main scene's cut-in is over: the next step of the base opens it.
    game().cannonCutIn = false;
    base.update(kFrame);
}

// Damage equal to the HP left brings the monster to 0, where a shot kills instead of wounding.
// Nothing dies inside this call: the raised flag is picked up by a later tick, so a caller that
// wants the kill in progress must run the battle on.
void startTheKill(Battle& battle) {
    battle.field.bossAI->getAttack(battle.field.bossAI->NowBossHp());
    game().cannonFired = true;
}

// Every kind of call-back the battle sets going, each caught in flight. The battle's own start
// (its loops, the first tick's wait, the monster's regeneration) runs under every case.
const InFlight kInFlight[] = {
    {"TheBattlesOwnStart", [](Battle&) {}},
    {"SoldiersMarchingExplodingAndBlownAway",
     [](Battle& battle) {
         placeSoldier(battle.field, 590, Vec2(300, 600), CharAI::kMarching).MoveFrontAction(1);
         placeSoldier(battle.field, 591, Vec2(300, 700), CharAI::kCharging).setCharDead();
         placeSoldier(battle.field, 592, Vec2(320, 900), CharAI::kNearMonster).explosionCharAI();
     }},
    {"FireballsInTheAirAndARocketOnItsWay",
     [](Battle& battle) {
         BossAI& boss = *battle.field.bossAI;
         // Two fireballs are launched so that one stays in flight while the other is the rocket's
         // target.
         boss.AttackEnemy(1);
         boss.AttackEnemy(1);
         boss.EnemyTouch(boss.fireballTargets[1], 1);
     }},
    {"TheCannonChargingAndOpeningAndThePanelSliding",
     [](Battle& battle) {
         chargeTheCannon(*battle.field.mainLayer);
         battle.field.mainLayer->EnableMenubtnCallback(nullptr);
     }},
    {"ACannonShotInTheAir",
     [](Battle& battle) {
         chargeTheCannon(*battle.field.mainLayer);
         // A type 1 base opens in 0.7 s and fires 0.5 s after that, so 1.3 s stops just behind the
         // shot at 1.2 s.
         battle.run(1.3);
     }},
    {"TheHerosFinalBlowAfterItsCutInAndTappingWindow",
     [](Battle& battle) {
         battle.field.addSpUnit(SpecialUnitManager::kSuperHero, 3.8f);
         battle.run(6);
         SuperHero& hero = *battle.field.spUnitManager->hero;
         hero.hitBoss();
         hero.lastHitForTimeUp();
         battle.run(1.5);
     }},
    {"ThePointsSparkles",
     [](Battle& battle) {
         battle.field.createPTSeffect(true, true);
         battle.field.createPTSeffect(false, true);
     }},
    {"TheRowsFadeInsSlidesAndDamageFires",
     [](Battle& battle) {
         game().baseLevel[1] = 3;
         battle.field.updateLayerInfo();
         battle.field.row(3)->EnableMenubtnCallback(nullptr);
         game().categoryDisabled[2] = true;
         battle.field.row(2)->disableCategory(false);
     }},
    {"TheBaseDialogOpeningAndClosing",
     [](Battle& battle) {
         battle.field.popUpDialog->show(1);
         // The dialog is cancelled 0.2 s after being shown, well inside the 0.5 s the tap test
         // below allows for opening.
         battle.run(0.2);
         battle.field.popUpDialog->cancelBtnCallback(nullptr);
     }},
    {"TheMonstersEntranceRegenerationAndFloatingNumbers",
     [](Battle& battle) {
         BossAI& boss = *battle.field.bossAI;
         boss.moveToCreatePoint();
         boss.recoverHPCallback(nullptr);
         boss.getAttackByUnit(10);
     }},
    {"TheKillsExplosions",
     [](Battle& battle) {
         startTheKill(battle);
         // A kill lasts at least 2.4 s, so one second in, its effects are still running when the
         // owner goes.
         battle.run(1);
     }},
    {"TheVictoryDelayAfterAKill",
     [](Battle& battle) {
         startTheKill(battle);
         // With one row enabled the kill ends after 2.4 s. Three frames more land just behind that
         // end, in the wait that follows it; a shorter run would repeat the case above.
         battle.run(2.4 + 3 * kFrame);
     }},
    {"AMoveToTheTop", [](Battle& battle) { battle.view->moveToTop(); }, true},
};

// Drops the rows that dereference the view pointer, which is null in the suite that builds a
// battlefield alone. A new row that uses battle.view must set needsView or it will crash there.
std::vector<InFlight> withoutTheView() {
    std::vector<InFlight> cases;
    for (const InFlight& c : kInFlight)
        if (!c.needsView) cases.push_back(c);
    return cases;
}

// GoogleTest accepts only letters, digits and underscores in a parameter's name and wants each
// name once per suite, so the table's names have to keep to that.
std::string caseName(const ::testing::TestParamInfo<InFlight>& info) {
    return info.param.name;
}

// Counts over the director's whole action manager, not one node's actions, so an action left by
// anything in the scene makes the expectations of 0 fail.
std::size_t runningActions() {
    return engine::Director::getInstance()->getActionManager()->getNumberOfRunningActions();
}

// The battle view goes while the main scene still holds its root node.
class ViewGoesTest : public battle_test::BattlefieldTest, public ::testing::WithParamInterface<InFlight> {};
using BattleViewLifetimeTest = battle_test::BattlefieldTest;

TEST_P(ViewGoesTest, WhatTheSceneStillHoldsCallsIntoNothing) {
    build();
    Battle battle{lm(), &view(), [this](double seconds) { stepSeconds(seconds); }};
    GetParam().start(battle);
    // From here on the battle variable refers to destroyed objects, so nothing below may use it.
    dropView();
    // Six seconds outlast the monster's 5 s regeneration interval, so a timer still armed would
    // come round at least once before the count is taken.
    stepSeconds(6);
    EXPECT_EQ(runningActions(), 0u) << "the battlefield left on the scene stands still";
}

INSTANTIATE_TEST_SUITE_P(InFlight, ViewGoesTest, ::testing::ValuesIn(kInFlight), caseName);

TEST_F(BattleViewLifetimeTest, ASecondInitIsRefusedWithALogLineAndFreesNothing) {
    build();
    const LayerManager* field = &lm();
    engine::Node* root = view().rootNode.get();
    LogCapture logs;
    view().init();
    EXPECT_EQ(logs.count("battle: the battle view is built already; a second init is refused"), 1);
    EXPECT_EQ(&lm(), field);
    EXPECT_EQ(view().rootNode.get(), root);
    // Comparing pointers shows that nothing was replaced; the move shows that the kept view still
    // works, since its offset has to arrive at the minimum.
    view().moveToTop();
    stepSeconds(1);
    EXPECT_EQ(view().GetOffsetY(), view().GetMinOffsetY()) << "the view goes on as it was";
}

// The battlefield's owner goes while the scene still holds its battle layer and its dialog.
class LoneBattlefieldTest : public battle_test::BattleTest {
protected:
    // A battlefield afresh, from Game as it is now, past the tutorial and ticked by its owner.
    void build() {
        setTutorialStatus(20);
        buildField();
        startOwnerTick();
        step();
    }
    void dropTheOwner() {
        // The tick stops first because it works on the field that the next line destroys.
        stopOwnerTick();
        field_.reset();
    }
};

class FieldGoesTest : public LoneBattlefieldTest, public ::testing::WithParamInterface<InFlight> {};

TEST_P(FieldGoesTest, WhatTheSceneStillHoldsCallsIntoNothing) {
    build();
    Battle battle{field(), nullptr, [this](double seconds) { stepSeconds(seconds); }};
    GetParam().start(battle);
    dropTheOwner();
    stepSeconds(6);
    EXPECT_EQ(runningActions(), 0u) << "the battlefield left on the scene stands still";
}

INSTANTIATE_TEST_SUITE_P(InFlight, FieldGoesTest, ::testing::ValuesIn(withoutTheView()), caseName);

TEST_F(LoneBattlefieldTest, TapsOnTheMenusLeftBehindReachNothing) {
    struct Case {
        const char* button;
        bool dialogOpen;
    };
    for (const Case& c : {Case{"the cannon", false}, Case{"the dialog's close button", true}}) {
        build();
        // The place is worked out while the owner lives, because the button is reached through
        // mainLayer, which goes with it. Afterwards the tap needs just the coordinates.
        Vec2 at = field().mainLayer->cannonButton->convertToWorldSpaceAR(Vec2::ZERO);
        if (c.dialogOpen) {
            field().popUpDialog->show(0);
            // The close button's position is read after the opening has had time to finish, so the
            // tap lands where the button rests.
            stepSeconds(0.5);
            auto* close = static_cast<engine::MenuItem*>(field().popUpDialog->mainMenu->getChildren()[0]);
            at = close->convertToWorldSpaceAR(Vec2::ZERO);
        }
        dropTheOwner();
        driver().tap(at);
        step();
        EXPECT_EQ(runningActions(), 0u) << c.button;
        // In the dialog's case the flag must stay true: a close button that still worked would
        // have cleared it.
        EXPECT_EQ(game().dialogOpen, c.dialogOpen) << c.button << ": the tap changed nothing";
    }
}

TEST_F(LoneBattlefieldTest, ASecondBuildIsRefusedWithALogLineAndFreesNothing) {
    struct Case {
        const char* call;
        void (*again)(LayerManager& field, engine::Layer* layer);
        const char* line;
    };
    const Case cases[] = {
        {"init", [](LayerManager& field, engine::Layer*) { field.init(); },
         "battle: the battlefield's owner is made already; a second init is refused"},
        {"addLayerByScene", [](LayerManager& field, engine::Layer* layer) { field.addLayerByScene(layer); },
         "battle: the battlefield is built already; a second build is refused"},
    };
    for (const Case& c : cases) {
        // Soldiers march from the start: their records are what a second build would free.
        game().firstStartGame = false;
        game().battlePower = 1000;
        game().baseLevel[1] = 5;
        build();
        LayerManager& owner = field();
        const CharAI* marching = owner.fieldSoldiers[0].get();
        ASSERT_EQ(marching->state, CharAI::kMarching);
        const MainLayer* base = owner.mainLayer.get();
        std::size_t nodes = layer()->getChildrenCount();
        // Capturing starts after the first build, so the count of 1 belongs to the repeated call
        // alone.
        LogCapture logs;
        c.again(owner, layer());
        EXPECT_EQ(logs.count(c.line), 1) << c.call;
        EXPECT_EQ(owner.fieldSoldiers[0].get(), marching) << c.call;
        EXPECT_EQ(owner.mainLayer.get(), base) << c.call;
        EXPECT_EQ(layer()->getChildrenCount(), nodes) << c.call << ": nothing built twice";
        stepSeconds(6);
        // A refused build must not freeze the battle either: within six seconds the first soldier
        // has to leave the marching state by its own progress.
        EXPECT_NE(owner.fieldSoldiers[0]->state, CharAI::kMarching) << c.call << ": the march went on";
    }
}

// A piece that breaks the rule: it goes while a call-back into it still waits on a node of the
// battle layer, which the scene keeps. The guard turns the late call into a log line; without it
// the call would run into the freed piece (a use-after-free under the sanitizers).
struct Orphan {
    const char* name;
    // As the log line names the piece.
    const char* piece;
    // Builds the piece on the layer, sets a call-back into it going and lets the piece go.
    void (*leave)(engine::Layer* layer, engine::testing::Driver& driver);
    // Until the call-back is due.
    double wait;
};

const Orphan kOrphans[] = {
    {"TheMotherBasesGaugeWaitingToDrain", "the mother base",
     [](engine::Layer* layer, engine::testing::Driver&) {
         auto base = std::make_unique<MainLayer>();
         base->init(layer, 0);
         base->CannonbtnCallback(nullptr);
     },
     3.1},
    {"ATapOnTheMotherBasesCannon", "the mother base",
     [](engine::Layer* layer, engine::testing::Driver& driver) {
         auto base = std::make_unique<MainLayer>();
         base->init(layer, 0);
         Vec2 cannon = base->cannonButton->convertToWorldSpaceAR(Vec2::ZERO);
         base.reset();
         driver.tap(cannon);
     },
     0},
    {"ASoldiersWalkCycleOnItsMarch", "a soldier",
     [](engine::Layer* layer, engine::testing::Driver&) {
         auto soldier = std::make_unique<CharAI>();
         layer->addChild(soldier->create(0, Vec2(300, 600)), kZBattleDepthOrigin);
         soldier->MoveFrontAction(1);
     },
     1.1},
};

std::string orphanName(const ::testing::TestParamInfo<Orphan>& info) {
    return info.param.name;
}

class OrphanTest : public battle_test::BattleTest, public ::testing::WithParamInterface<Orphan> {};

TEST_P(OrphanTest, ACallBackIntoAPieceThatIsGoneDoesNothingButLogALine) {
    LogCapture logs;
    GetParam().leave(layer(), driver());
    stepSeconds(GetParam().wait);
    step();
    EXPECT_EQ(logs.count(std::string("lifeline: a call-back into ") + GetParam().piece +
                         " came after it was gone and did nothing"),
              1);
}

INSTANTIATE_TEST_SUITE_P(Lifeline, OrphanTest, ::testing::ValuesIn(kOrphans), orphanName);

// The game record outlives the main scene: the share and review results the Java part reports
// through it later, and the web-view ad slot, find no scene to reach.
using MainSceneLifetimeTest = battle_test::MainSceneFixture;

TEST_F(MainSceneLifetimeTest, TheGameRecordForgetsAMainSceneThatIsGone) {
    build();
    ASSERT_EQ(game().socialShareListener, &scene());
    driver().runScene(engine::Scene::create());
    step();
    ASSERT_EQ(TitleScene::getInstance(), nullptr) << "the main scene is gone";
    EXPECT_EQ(game().socialShareListener, nullptr);
    EXPECT_EQ(game().storeReviewListener, nullptr);
    EXPECT_EQ(game().webviewAdsNode, nullptr);
    Game::onCommonCallback("GameShare", "1");
    game().onReviewRate();
    EXPECT_FALSE(game().shareBonusPending);
}

}  // namespace
