/*
 * Runs the battle: it owns the monster, the base rows, the soldiers and the hero's manager, and
 * ties them together in one tick. update first sums the bases' attack into battlePower, and the
 * hit and coin ticks at its end turn that power into damage and income. A kill is recorded once in
 * KilledBoss, which raises the level and sets bossKilled; the battle view reads that flag after
 * update and asks for the next monster. Slower events, such as the monster's attacks, are delayed
 * actions on the battle layer, so cleaning up that layer stops them. init must run before
 * addLayerByScene, which needs the pieces that init makes.
 */
#include "game/battle/LayerManager.h"

#include <cmath>
#include <cstdlib>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "game/app/Game.h"
#include "game/bases/ForwardBaseRow.h"
#include "game/bases/Level10.h"
#include "game/bases/ZOrders.h"
#include "game/battle/BattleOwner.h"
#include "game/battle/BattleSupport.h"
#include "game/battle/BossAI.h"
#include "game/battle/CharAI.h"
#include "game/battle/MainLayer.h"
#include "game/battle/SpecialUnitManager.h"
#include "game/common/Int64Math.h"
#include "game/services/DataManager.h"
#include "game/services/StoredValues.h"
#include "game/ui/PagedScrollView.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::MoveTo;
using engine::Sequence;
using engine::Vec2;

namespace {

// Not an owner: init sets it and the destructor clears it, so it is null outside an instance's
// life.
LayerManager* g_instance = nullptr;

using battle::rnd;

Game& game() {
    return *Game::getInstance();
}

// The sparkles' last leg runs at one screen height a second.
float sparkleClimb(float from, float to) {
    return (to - from) / Game::SCREEN_SIZE.height;
}

}  // namespace

LayerManager::LayerManager(BattleOwner& owner) : owner_(owner) {}

LayerManager::~LayerManager() {
    // If another instance has registered itself in the meantime, its entry stays.
    if (g_instance == this) g_instance = nullptr;
    // Without a director no frame runs, and asking for one would make a new one.
    if (battleLayer && engine::Director::hasInstance()) battleLayer->cleanup();
}

LayerManager* LayerManager::getInstance() {
    return g_instance;
}

// --- the rules ----------------------------------------------------------------------------------

int64_t LayerManager::damageOfTick(int64_t power, int32_t morale) {
    // The product is a float, exact for whole numbers up to 16,777,216; a larger power loses its
    // lowest digits here.
    return truncateToInt64(static_cast<float>(power) * Game::moraleFactorOf(morale));
}

int64_t LayerManager::incomeOfTick(int64_t power, int32_t morale, int64_t multiplier) {
    // Everything is multiplied before the conversion, so fractions still count: power 3 at factor
    // 0.5 with multiplier 2 gives 3, where rounding down after the first step would give 2.
    return truncateToInt64(static_cast<float>(power) * Game::moraleFactorOf(morale) *
                           static_cast<float>(multiplier));
}

int LayerManager::spawnPassesFor(int bases) {
    // Integer division makes this round up to whole tens: 0 bases give 0 passes, 1 to 10 give 1,
    // 11 gives 2 and 300 gives 30. Above 300 it rounds the other way: 309 still gives 30 and 310
    // gives 31.
    return 30 - (300 - bases) / 10;
}

float LayerManager::motherSpawnInterval(int64_t power, int32_t stage) {
    // More power and a higher stage both shorten the wait. Power 1000 at stage 5 gives 1 - 0.5 +
    // 0.1 = 0.6 s. From a power of about 2000 the sum would reach zero or less, so 0.05 s is the
    // floor.
    float interval = 1.0f - static_cast<float>(power) / 2000.0f + static_cast<float>(10 - stage) * 0.02f;
    return interval < 0.05f ? 0.05f : interval;
}

int64_t LayerManager::finalBlowOf(int64_t perTap, int32_t combo) {
    // The combo counts twice, as the number of hits and as a bonus of one per cent each: 100 per
    // tap with combo 50 gives 5000 x 1.5 = 7500. A combo of 0 gives no blow at all.
    float hits = static_cast<float>(multiplySaturating(perTap, combo));
    return truncateToInt64(hits * (static_cast<float>(combo) / 100.0f + 1.0f));
}

// --- life cycle ---------------------------------------------------------------------------------

void LayerManager::init() {
    if (mainLayer) {
        engine::log("battle: the battlefield's owner is made already; a second init is refused");
        return;
    }
    // Registered before the pieces are made, so that whatever they run in their own init can
    // already reach this object through getInstance.
    g_instance = this;
    mainLayer = std::make_unique<MainLayer>();
    popUpDialog = std::make_unique<PopUpDialogForLayer>();
    popUpDialog->owner = this;
    popUpDialog->init();
    bossAI = std::make_unique<BossAI>(owner_);
    bossAI->init();
    spUnitManager = std::make_unique<SpecialUnitManager>();
    level1 = std::make_unique<Level1>();
    level2 = std::make_unique<Level2>();
    level3 = std::make_unique<Level3>();
    level4 = std::make_unique<Level4>();
    level5 = std::make_unique<Level5>();
    level6 = std::make_unique<Level6>();
    level7 = std::make_unique<Level7>();
    level8 = std::make_unique<Level8>();
    level9 = std::make_unique<Level9>();
    topWall = std::make_unique<Level10>();
    // Borrowed pointers; the unique_ptr members own the rows. Index 0 holds row 1. The top wall is
    // not in the list, so loops over rows_ skip it and methods that concern it call it separately.
    rows_ = {level1.get(), level2.get(), level3.get(), level4.get(), level5.get(),
             level6.get(), level7.get(), level8.get(), level9.get()};
    for (ForwardBaseRow* r : rows_)
        r->owner = this;
    // hitProcess and coinProcess return at once while their switches are false, so the full
    // countdowns below do not start to run yet.
    bossKilled = false;
    hitEnabled = false;
    coinEnabled = false;
    hitCountdown = kTickPeriod;
    coinCountdown = kTickPeriod;
}

bool LayerManager::isRestPopupShown() const {
    return owner_.isRestPopupShown();
}

ForwardBaseRow* LayerManager::row(int n) const {
    // Numbers outside 1 to 9 give null. The loops in these methods stay inside that range and use
    // the result unchecked.
    return n >= 1 && n <= 9 ? rows_[static_cast<std::size_t>(n - 1)] : nullptr;
}

void LayerManager::addLayerByScene(engine::Layer* layer) {
    // Refused rather than rebuilt: a teardown would take nodes off a scene that may still show
    // them, and the pieces (the monster, the rows, the soldiers' records) keep state tied to their
    // nodes. Refusing frees nothing and leaves the running battlefield as it was.
    if (battleLayer) {
        engine::log("battle: the battlefield is built already; a second build is refused");
        return;
    }
    // Stored before anything else is built, because AddBossByLv adds its nodes and actions to this
    // member.
    battleLayer = layer;
    mainLayer->init(layer, 0);
    for (int n = 1; n <= 9; ++n)
        row(n)->init(layer, n);
    topWall->init(layer, 10);
    AddBossByLv(game().bossLevel);
    spUnitManager->init(layer);
    buildSoldierPools();
    // At the tutorial's first steps neither the loops nor the attacks start here; tutorialHooks
    // starts them when the tutorial gets that far. The wait before an attack is a minute plus a
    // random part, always below 120 s.
    int status = tutorialStatus();
    if (status > 1) {
        startBattleLoops();
        if (status > 19) scheduleMonsterAttack(static_cast<float>(60 + rnd() % 60));
    }
    // The rows must have been through their init before their visibility is set.
    EnableCatByLv();
    disableCategoryByLayer(false);
}

void LayerManager::startBattleLoops() {
    int parity = rnd() % 10;
    // As an action, the first call comes at the layer's next action step and not inside this
    // method. The same holds for the other loops below.
    battleLayer->runAction(
        CallFunc::create(lifeline.guard([this, parity] { StatusCharMoveCallback(nullptr, parity); })));
    battleLayer->runAction(Sequence::create(
        DelayTime::create(5), CallFunc::create(lifeline.guard([this] { HitBossProcessCallBack(nullptr); }))));
    battleLayer->runAction(CallFunc::create(lifeline.guard([this] { updatePowerProcessCallBack(nullptr); })));
    battleLayer->runAction(Sequence::create(DelayTime::create(0), CallFunc::create(lifeline.guard([this] {
                                                CreateMainLayerCharCallback(nullptr);
                                            }))));
}

void LayerManager::scheduleMonsterAttack(float delay) {
    // Plans a single attack. The call-back plans the next one itself, so the chain goes on just as
    // long as each step renews it.
    battleLayer->runAction(Sequence::create(DelayTime::create(delay), CallFunc::create(lifeline.guard([this] {
                                                randBossAttackOrShieldCallBack(nullptr);
                                            }))));
}

// --- the battle tick ----------------------------------------------------------------------------

void LayerManager::update(float dt) {
    mainLayer->update(dt);
    // The sum is taken before the hit and coin ticks, so both work with this frame's power.
    getScore();
    changeCharPosZ();
    CreateLayerCharByUpdate(dt);
    bossAI->update(dt);
    popUpDialog->update();
    // True on each frame while the monster is dead; KilledBoss sorts out the repeats. Damage dealt
    // further down in this tick is noticed here in the next frame.
    if (bossAI->checkBossDead()) KilledBoss();
    // Called every frame, but it returns without sparkles while the monster reports a zero point.
    createPTSeffect(false, false);
    disableCategoryByLayer(true);
    Game& g = game();
    // Zero or more asks for a dialog, and -1 means no request. Resetting it makes each request
    // open the dialog once.
    if (g.popupRequest >= 0) {
        popUpDialog->show(g.popupRequest);
        g.popupRequest = -1;
    }
    if (g.cannonFired) {
        // A shot that lands while the kill runs is ignored, sparkles and all.
        bool ignored = bossAI->killing;
        // killing was read above, before this call, so a change that the shot itself makes cannot
        // suppress its own sparkles.
        bool damaged = bossAI->cannonAttack();
        if (!ignored) createPTSeffect(damaged, true);
        // Cleared for an ignored shot too; otherwise it would be fired again in the next frame.
        g.cannonFired = false;
    }
    spUnitManager->spUnitProcess(dt);
    if (!bossAI->checkBossDead()) spUnitManager->moveUnitByBossAction(bossAI->getPosition());
    if (spUnitManager->checkLastHitByUnit()) {
        // The hero's closing blow takes the combo into account, and the same amount serves for
        // damage and for coins.
        int64_t blow = finalBlowOf(spUnitManager->getSpUnitAttackScore(), spUnitManager->getSpUnitCombo());
        bossAI->getAttackByUnit(blow);
        bossAI->getCoinByUnit(blow);
    }
    tutorialHooks();
    hitProcess(dt);
    coinProcess(dt);
}

void LayerManager::tutorialHooks() {
    int status = tutorialStatus();
    if (status == TutorialStatus::WaitKillChance) {
        // A tutorial status lasts for many frames, so each branch keeps a flag to start its
        // actions just once.
        if (!battleLoopsStarted) {
            battleLoopsStarted = true;
            startBattleLoops();
        }
        if (bossAI->NowBossHp() <= 0) saveTutorialStatus(TutorialStatus::SoldiersExploded);
    } else if (status == TutorialStatus::WaitBaseAttack || status == TutorialStatus::WaitShootDown) {
        if (!tutorialAttackScheduled) {
            // One flag serves both statuses, so moving from one to the other does not plan a
            // second attack.
            tutorialAttackScheduled = true;
            battleLayer->runAction(Sequence::create(
                DelayTime::create(3),
                CallFunc::create(lifeline.guard([this] { randBossAttackOrShieldCallBack(nullptr); }))));
        }
    } else if (status == TutorialStatus::WaitFinish && !attackScheduleStarted) {
        // Here the regular attacks take over from the tutorial's own one, with the first of them
        // planned by this branch.
        attackScheduleStarted = true;
        scheduleMonsterAttack(static_cast<float>(60 + rnd() % 60));
        game().dialogOpen = false;
        saveTutorialStatus(TutorialStatus::Finished);
        owner_.PrepareDialogAds();
    }
}

void LayerManager::getScore() {
    // The sum saturates instead of overflowing.
    int64_t sum = mainLayer->getAttackBySecond();
    for (ForwardBaseRow* r : rows_)
        sum = addSaturating(sum, r->getAttackBySecond());
    // A sum of zero leaves the previous power in place.
    if (sum != 0) game().battlePower = sum;
}

void LayerManager::hitProcess(float dt) {
    if (!hitEnabled) return;
    // The frame that brings the countdown to zero or below still returns, and the hit falls in the
    // next one. The countdown then starts full again without carrying over the rest, so hits lie
    // slightly further apart than kTickPeriod.
    if (hitCountdown > 0) {
        hitCountdown -= dt;
        return;
    }
    hitCountdown = kTickPeriod;
    // Set by AddBossByLv: a new monster is spared the first tick that comes due and is hit one
    // period later.
    if (skipNextHit) {
        skipNextHit = false;
        return;
    }
    bossAI->getAttack(damageOfTick(game().battlePower, game().morale));
}

void LayerManager::coinProcess(float dt) {
    // Income has its own switch and countdown, and unlike the hits it does not skip a tick for a
    // new monster.
    if (!coinEnabled) return;
    if (coinCountdown > 0) {
        coinCountdown -= dt;
        return;
    }
    coinCountdown = kTickPeriod;
    Game& g = game();
    g.addCoin(incomeOfTick(g.battlePower, g.morale, g.incomeMultiplier));
}

// --- the monster --------------------------------------------------------------------------------

void LayerManager::AddBossByLv(int n) {
    skipNextHit = true;
    float stage = static_cast<float>(game().enableLevel);
    engine::Sprite* monster = bossAI->create(n);
    float h = monster->getContentSize().height;
    // The stage terms cancel out: what remains is the two depth constants - 805 + h / 2 +
    // AddLayerY(). A monster 100 points taller is therefore drawn 50 steps higher at any stage.
    // The health bar's z below does grow, by 250 a stage.
    float z = (stage * 250 + kZBattleMonsterDepth) - ((stage * 250 + 805 - h * 0.5f) - kZBattleDepthOrigin) +
              static_cast<float>(bossAI->AddLayerY());
    battleLayer->addChild(monster, static_cast<int>(z));
    battleLayer->addChild(bossAI->createShadow(n), kZBattleMonsterShadow);
    battleLayer->addChild(bossAI->createHpBar(n), game().enableLevel * 250 + kZBattleMonsterHpFrame);
    battleLayer->addChild(bossAI->createShield(n), static_cast<int>(z + kZBattleMonsterFlash));
    bossAI->PlayIdleAnimation();
    battleLayer->addChild(bossAI->SetUpEnemyAttackMenu(), kZBattleMonsterAttack);
    battleLayer->runAction(Sequence::create(
        DelayTime::create(5), CallFunc::create(lifeline.guard([this] { HitBossProcessCallBack(nullptr); }))));
    // Each monster level has its own key, which is read with true as the fallback and then stored
    // as false. moveToCreatePoint thus runs the first time a level's monster is made and not when
    // the same monster is built again later.
    std::string key = indexedKey("MY_BOSS_Created_BY_LEVEL", n);
    DataManager* data = DataManager::getInstance();
    if (data->loadData(key, true)) bossAI->moveToCreatePoint();
    data->saveData(key, false);
}

void LayerManager::KilledBoss() {
    // update calls this on each frame that finds the monster dead. Without this line the levels
    // would rise once per frame until the next monster stands.
    if (bossKilled) return;
    bossKilled = true;
    // Soldiers at the monster are blown away; the others on the field are paused where they are,
    // and the view calls resumeAllCharAI a second later. Records marked kFree are skipped, as they
    // have no sprite to act on.
    for (auto& soldier : fieldSoldiers) {
        if (soldier->state == CharAI::kNearMonster || soldier->state == CharAI::kCharging) {
            soldier->explosionCharAI();
        } else if (soldier->state != CharAI::kFree) {
            soldier->stopanimation(true);
        }
    }
    for (auto& soldier : baseSoldiers)
        if (soldier->state != CharAI::kFree) soldier->stopanimation(true);
    Game& g = game();
    // The stage stops at 10 while the monster's level goes on rising; its own limit keeps the
    // increment from overflowing.
    if (g.enableLevel < 10) ++g.enableLevel;
    if (g.bossLevel < INT32_MAX) ++g.bossLevel;
    // Both numbers are saved in the frame of the kill, before the victory screen appears.
    DataManager::getInstance()->saveData("DATA_SAVE_USER_ENABLED_LATER", g.enableLevel);
    DataManager::getInstance()->saveData("DATA_SAVE_USER_AddBossLv", g.bossLevel);
}

void LayerManager::randBossAttackOrShieldCallBack(engine::Ref*) {
    // A step that finds the monster dead throws nothing but keeps the schedule alive: in the
    // frame of a kill the next monster is made only after the actions have run.
    if (!bossAI->checkBossDead() && !spUnitManager->checkUsingSpUnit()) {
        // Targets are rows that have been built and are not disabled. With none the attack is
        // dropped, but the schedule goes on.
        std::vector<int> targets;
        for (int k = 1; k <= 9; ++k)
            if (game().baseLevel[k] > 0 && !row(k)->isDisableCategory()) targets.push_back(k);
        if (!targets.empty()) {
            int r = rnd();
            // The random number picks by remainder: with rows 2, 5 and 7 as targets, 10 % 3 = 1
            // picks row 5.
            if (bossAI->NowBossHp() > 0)
                bossAI->AttackEnemy(targets[static_cast<std::size_t>(r) % targets.size()]);
        }
    }
    // Up to and including WaitFinish the tutorial plans the attacks, so its own one must not begin
    // a chain here.
    if (tutorialStatus() > TutorialStatus::WaitFinish)
        scheduleMonsterAttack(static_cast<float>(60 + rnd() % 60));
}

// --- points sparkles ----------------------------------------------------------------------------

engine::Sprite* LayerManager::addSparkle(Vec2 at, int distance, Vec2* burst) const {
    auto* sparkle = engine::Sprite::create("effects/pts_effect.png");
    sparkle->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Invisible at first: the callers add a fade-in, in some cases after a delay, and until then
    // the sparkle must not show.
    sparkle->setOpacity(0);
    sparkle->setPosition(at);
    battleLayer->addChild(sparkle, kZBattlePointsSparkles);
    sparkle->setScale(static_cast<float>(rnd() % 30 + 20) / 100.0f);
    // A whole number of radians, as the game has always drawn it.
    float angle = static_cast<float>(rnd() % 90);
    int dx = static_cast<int>(std::sin(angle) * static_cast<float>(distance));
    if (rnd() % 2 == 0) dx = -dx;
    // The absolute value keeps the burst point level with the start or below it, while x goes to
    // either side. With angle 1 and distance 150 from (320, 1000), the steps are 126 and 81, so
    // the burst lies at x 194 or 446 and y 919.
    int dy = std::abs(static_cast<int>(std::cos(angle) * static_cast<float>(distance)));
    *burst = Vec2(at.x - static_cast<float>(dx), at.y - static_cast<float>(dy));
    return sparkle;
}

// Turns the top edge of the screen into battlefield coordinates, plus half a sparkle so that it is
// just out of sight. Were the screen 960 high, offset -1000 and a sparkle 20 high would give 960 +
// 1000 + 10 = 1970.
Vec2 LayerManager::visibleTopFor(const engine::Sprite* sparkle, float offsetY) const {
    float half = sparkle->getContentSize().height * 0.5f;
    return Vec2(Game::SCREEN_CENTER.x,
                static_cast<float>(static_cast<int>(Game::SCREEN_SIZE.height - offsetY + half)));
}

void LayerManager::createPTSeffect(bool damageShot, bool fromMonster) {
    // The battlefield's full height, by the same formula that the view uses for its content size.
    float top = static_cast<float>(game().enableLevel * 250 + 1155);
    float offset = scrollView ? scrollView->getContentOffset().y : 0;
    // The flight shared by two of the three cases: fade in, burst outwards, rush to the visible
    // top, then climb to the battlefield's top and be removed. The offset is read once, so
    // scrolling during the flight does not change the path.
    auto climb = [&](engine::Sprite* sparkle, Vec2 burst, float delay) {
        Vec2 screenTop = visibleTopFor(sparkle, offset);
        Vec2 end(Game::SCREEN_CENTER.x, top + sparkle->getContentSize().height * 0.5f);
        std::vector<engine::FiniteTimeAction*> steps;
        if (delay > 0) steps.push_back(DelayTime::create(delay));
        steps.push_back(engine::FadeIn::create(0.1f));
        steps.push_back(engine::EaseExponentialOut::create(MoveTo::create(0.5f, burst)));
        steps.push_back(engine::EaseExponentialIn::create(MoveTo::create(0.5f, screenTop)));
        steps.push_back(MoveTo::create(sparkleClimb(screenTop.y, top), end));
        steps.push_back(
            CallFunc::create(lifeline.guard([this, sparkle] { removeSpriteCallBack(nullptr, sparkle); })));
        sparkle->runAction(Sequence::create(steps));
    };

    if (!fromMonster) {
        Vec2 from = bossAI->GetEnemyPoint();
        // A zero point means there is nothing to sparkle from; this is the way out on ordinary
        // frames.
        if (from.isZero()) return;
        for (int i = 0; i < 6; ++i) {
            Vec2 burst;
            engine::Sprite* sparkle = addSparkle(from, rnd() % 30 + 150, &burst);
            climb(sparkle, burst, 0);
        }
        return;
    }
    Vec2 from = bossAI->getPosition();
    // With no monster sprite the distance starts from 20 points instead of from half its height.
    float half = bossAI->bossSprite ? bossAI->bossSprite->getContentSize().height * 0.5f : 0;
    auto distance = [half] { return static_cast<int>(half + 20 + static_cast<float>(rnd() % 120)); };
    if (damageShot) {
        for (int i = 0; i < 20; ++i) {
            Vec2 burst;
            engine::Sprite* sparkle = addSparkle(from, distance(), &burst);
            climb(sparkle, burst, 0.5f);
        }
        return;
    }
    // The case where cannonAttack returned false. The start is later at higher stages, from 1.4 s
    // at stage 1 to 1.85 s at stage 10, and the 40 sparkles follow each other 0.01 s apart. They
    // do not use climb but go on in ptsEffectCollitionCallback.
    float start = 1.4f + static_cast<float>(game().enableLevel - 1) * 0.05f;
    for (int i = 0; i < 40; ++i) {
        Vec2 burst;
        engine::Sprite* sparkle = addSparkle(from, distance(), &burst);
        sparkle->runAction(Sequence::create(
            DelayTime::create(start + static_cast<float>(i) * 0.01f), engine::FadeIn::create(0.1f),
            engine::EaseExponentialOut::create(MoveTo::create(0.5f, burst)),
            CallFunc::create(
                lifeline.guard([this, sparkle, i] { ptsEffectCollitionCallback(nullptr, sparkle, i); }))));
    }
}

void LayerManager::ptsEffectCollitionCallback(engine::Ref*, engine::Sprite* sparkle, int) {
    // The lowest offset is used, not the current one, so these sparkles fly to the top of the
    // whole battlefield wherever the view happens to be.
    float highest = scrollView ? scrollView->minContainerOffset().y : 0;
    sparkle->runAction(Sequence::create(
        engine::EaseExponentialIn::create(MoveTo::create(0.5f, visibleTopFor(sparkle, highest))),
        CallFunc::create(lifeline.guard([this, sparkle] { removeSpriteCallBack(nullptr, sparkle); }))));
}

void LayerManager::removeSpriteCallBack(engine::Ref*, engine::Sprite* sprite) {
    // The last step of a sparkle's sequence. Without it the finished sparkles would pile up on the
    // layer.
    battleLayer->removeChild(sprite, true);
}

// --- rows and the mother base -------------------------------------------------------------------

void LayerManager::EnableCatByLv() {
    int stage = game().enableLevel;
    // Above stage 10 the rows and the wall keep the visibility they have.
    if (stage > 10) return;
    for (ForwardBaseRow* r : rows_)
        r->setVisableByEnableLevel(stage);
    topWall->setVisableByEnableLevel(stage);
}

void LayerManager::updateLayerInfo() {
    // Two passes on purpose: isBuild has run for all nine rows before the first BuildForward,
    // which merging the loops would change. The top wall takes part in the second pass alone.
    for (ForwardBaseRow* r : rows_)
        r->isBuild();
    for (ForwardBaseRow* r : rows_)
        r->BuildForward();
    topWall->BuildForward();
}

void LayerManager::changeCannonByLevel(int cannonType) {
    mainLayer->ChangeCannon(cannonType);
}

float LayerManager::GetCannonSizeH() const {
    return mainLayer->GetCannonSizeH();
}

float LayerManager::GetCannonSizeW() const {
    return mainLayer->GetCannonSizeW();
}

void LayerManager::setTouchEnable(bool enable) {
    mainLayer->setTouchEnable(enable);
    for (ForwardBaseRow* r : rows_)
        r->setTouchEnable(enable);
    topWall->setTouchEnable(enable);
}

void LayerManager::disableCategoryByLayer(bool sound) {
    Game& g = game();
    // A hit is handled once: the flag falls below whether or not a dialog was hidden. The rows'
    // own disableCategory runs on each call, hit or no hit.
    if (bossAI->enemyHit) {
        for (int category = 0; category <= 10; ++category) {
            if (g.categoryDisabled[category] && g.popupRequest == category) {
                popUpDialog->hide();
                break;
            }
        }
    }
    bossAI->enemyHit = false;
    for (ForwardBaseRow* r : rows_)
        r->disableCategory(sound);
}

// --- touch and the hero -------------------------------------------------------------------------

bool LayerManager::onTouchBegan(engine::Touch* touch, engine::Event* event, float offsetY) {
    // ClickBoss is asked just for touches that land on the monster. A hero's tap does not use up
    // the touch, which goes on to the checks below.
    if (bossAI->onTouchBossForSpecialUnit(touch, offsetY) && spUnitManager->ClickBoss())
        bossAI->getAttackByUnit(spUnitManager->getSpUnitAttackScore());
    // A touch that the monster takes does not reach the rows.
    if (bossAI->onTouchBegan(touch, event, offsetY)) return true;
    for (ForwardBaseRow* r : rows_)
        r->onTouchBegan(touch, event, offsetY);
    return true;
}

void LayerManager::onTouchMoved(engine::Touch* touch, engine::Event* event, float offsetY) {
    // Moves, ends and cancels go to the monster and to every row, even if the monster took the
    // touch at its beginning. A row must therefore cope with an end whose beginning it never
    // received.
    bossAI->onTouchMoved(touch, event, offsetY);
    for (ForwardBaseRow* r : rows_)
        r->onTouchMoved(touch, event, offsetY);
}

void LayerManager::onTouchEnded(engine::Touch* touch, engine::Event* event, float offsetY) {
    bossAI->onTouchEnded(touch, event, offsetY);
    for (ForwardBaseRow* r : rows_)
        r->onTouchEnded(touch, event, offsetY);
}

void LayerManager::onTouchCancelled(engine::Touch* touch, engine::Event* event, float offsetY) {
    bossAI->onTouchCancelled(touch, event, offsetY);
    for (ForwardBaseRow* r : rows_)
        r->onTouchCancelled(touch, event, offsetY);
}

void LayerManager::addSpUnit(int type, float delay) {
    // Position and size are those of the monster at this moment; update later passes its position
    // on through moveUnitByBossAction while it lives.
    spUnitManager->createSpUnit(type, bossAI->getPosition(), bossAI->getBossSpSize(), delay);
}
