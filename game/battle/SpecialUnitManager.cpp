/*
 * Runs the timed window around the super hero and answers the battle's questions about it. A call
 * opens the window and hands the hero the monster's place; spUnitProcess() then spends timeLeft
 * frame by frame, and the frame after it runs out starts the final blow. The hero is stepped even
 * with no window open, because its last animations outlive the countdown. There is no hero before
 * init(), so the methods check for one.
 */
#include "game/battle/SpecialUnitManager.h"

#include "engine/core/Node.h"
#include "game/app/Game.h"
#include "game/bases/ZOrders.h"
#include "game/battle/SuperHero.h"

SpecialUnitManager::SpecialUnitManager() = default;
SpecialUnitManager::~SpecialUnitManager() = default;

void SpecialUnitManager::init(engine::Node* battleLayer) {
    hero = std::make_unique<SuperHero>();
    battleLayer->addChild(hero->init(), kZBattleSuperHero);
    active = false;
    timeLeft = 0;
}

void SpecialUnitManager::createSpUnit(int type, engine::Vec2 bossPos, engine::Size bossSize,
                                      float openingTime) {
    active = true;
    unitType = type;
    timeLeft = openingTime + kTappingTime;
    if (type != kSuperHero || !hero) return;
    // Must come before createSH(), which makes new nodes without removing those of an earlier call
    // and does not zero hitCount.
    hero->resetData();
    hero->createSH(bossPos, bossSize, openingTime);
}

void SpecialUnitManager::spUnitProcess(float dt) {
    if (!hero) return;
    if (active) {
        if (timeLeft > 0) {
            timeLeft -= dt;
        } else {
            hero->lastHitForTimeUp();
            active = false;
            // A window that ends without a tap on the monster must not keep the next call blocked.
            Game::getInstance()->spUnitCalling = false;
        }
    }
    hero->process(dt);
}

void SpecialUnitManager::moveUnitByBossAction(engine::Vec2 bossPos) {
    if (hero) hero->moveNodeByBossAction(bossPos);
}

bool SpecialUnitManager::ClickBoss() {
    if (unitType != kSuperHero || !hero) return false;
    Game::getInstance()->spUnitCalling = false;
    return hero->hitBoss();
}

int64_t SpecialUnitManager::getSpUnitAttackScore() const {
    return unitType == kSuperHero && hero ? hero->attackBossScore : 0;
}

int32_t SpecialUnitManager::getSpUnitCombo() const {
    return unitType == kSuperHero && hero ? hero->hitCount : 0;
}

bool SpecialUnitManager::checkLastHitByUnit() {
    return unitType == kSuperHero && hero && hero->getLastHitAttack();
}

bool SpecialUnitManager::checkUsingSpUnit() const {
    return (hero && hero->getIsRunningAllAction()) || active;
}
