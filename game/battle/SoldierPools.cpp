// LayerManager's soldier pools: 600 field records that spawn at the rows and the mother base and
// march to the monster, 500 idle records around the mother base.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "game/app/Game.h"
#include "game/bases/ForwardBaseRow.h"
#include "game/bases/ZOrders.h"
#include "game/battle/BattleSupport.h"
#include "game/battle/BossAI.h"
#include "game/battle/CharAI.h"
#include "game/battle/LayerManager.h"
#include "game/battle/MainLayer.h"
#include "game/common/FrameAnimation.h"
#include "game/services/StoredValues.h"

using engine::Vec2;

namespace {

using battle::rnd;

Game& game() {
    return *Game::getInstance();
}

}  // namespace

// Refills both pools from empty, which destroys the records of an earlier call. Each field record
// is pushed before the loop can skip it, so the pool reaches its full size even when few soldiers
// start on the field.
void LayerManager::buildSoldierPools() {
    Game& g = game();
    float centre = Game::SCREEN_CENTER.x;
    fieldSoldiers.clear();
    for (int i = 0; i < kFieldSoldiers; ++i) {
        fieldSoldiers.push_back(std::make_unique<CharAI>());
        // At most 200 soldiers start on the field, one per 50 points of battle power: with 1000
        // points, indexes 0 to 19 go on. A first-start game begins with none.
        if (g.firstStartGame || i >= g.battlePower / 50 || i > 199) continue;
        // Rows with bases, counted from the bottom whatever rows actually hold them.
        int withBases = 0;
        for (int n = 1; n <= 10; ++n)
            withBases += g.baseLevel[n] > 0 ? 1 : 0;
        // The remainder below would divide by zero with no base.
        if (withBases == 0) continue;
        int a = rnd() % withBases;
        // Both a = 0 and a = 1 give type 0, so type 1 is never created here; a = 2 gives type 2,
        // at a y of 780 to 1039.
        int type = a == 1 ? 0 : a;
        float x = centre - 50 + static_cast<float>(rnd() % 100);
        float y = static_cast<float>(a * 250 + rnd() % 260 + 280);
        CharAI& soldier = *fieldSoldiers.back();
        battleLayer->addChild(soldier.create(type, Vec2(x, y)), i + kZBattleDepthOrigin);
        soldier.MoveFrontAction(a + 1);
    }

    int status = tutorialStatus();
    float cannonW = GetCannonSizeW();
    float cannonH = GetCannonSizeH();
    baseSoldiers.clear();
    for (int i = 0; i < kBaseSoldiers; ++i) {
        baseSoldiers.push_back(std::make_unique<CharAI>());
        int r1 = rnd(), r2 = rnd(), r3 = rnd(), r4 = rnd();
        int e = r3 % 350;
        int f = r4 % 100;
        // The offset is e doubled or tripled, so e = 100 lands at centre - 150 or centre - 50.
        float x = centre - 350 + static_cast<float>(e + (1 + r1 % 2) * e);
        float y = static_cast<float>((1 + r2 % 3) * f + 200);
        // A spot that would fall behind the cannon moves 30 beyond its left or right edge, at the
        // same height.
        if (y < cannonH * 0.5f + 100 && centre - cannonW * 0.5f < x && x < centre + cannonW * 0.5f)
            x = static_cast<float>(rnd() % 2) * (cannonW + 60) + (centre - cannonW * 0.5f - 30);
        CharAI& soldier = *baseSoldiers.back();
        engine::Sprite* sprite = soldier.create(0, Vec2(x, y));
        battleLayer->addChild(sprite, i + kZBattleDepthOrigin);
        soldier.state = CharAI::kIdle;
        // Hidden soldiers still hold a sprite and a place in the pool; StatusCharMoveCallback
        // reveals them as battle power grows.
        bool shown = status > 8 && (i < g.battlePower / 30 || (i <= 49 && g.firstStartGame));
        sprite->setVisible(shown);
    }
}

LayerManager::SoldierLook LayerManager::loadSoldierLook(int type) {
    std::vector<std::string> frames;
    for (int i = 1; i <= 4; ++i)
        frames.push_back(engine::formatString("Char/%d_walk0%d.png", type, i));
    SoldierLook look;
    look.walk = animationOf(frames, 0.25f, true);
    look.still = engine::Director::getInstance()->getTextureCache()->addImage(frames.front());
    return look;
}

// Loads a type's pictures on its first request and serves later ones from soldierLooks_.
const LayerManager::SoldierLook& LayerManager::soldierLook(int type) {
    auto found = soldierLooks_.find(type);
    if (found == soldierLooks_.end()) found = soldierLooks_.emplace(type, loadSoldierLook(type)).first;
    return found->second;
}

int LayerManager::GetTotalForwardAdded() const {
    int total = 0;
    for (int n = 1; n <= 9; ++n)
        total += row(n)->GetEnableForward();
    return total;
}

// Maps a draw from 1 to GetTotalForwardAdded() to a row, weighted by each row's count. With counts
// 2, 0 and 3 in rows 1 to 3, draws 1 and 2 give row 1, draws 3 to 5 give row 3, and the empty row
// 2 is never picked.
int LayerManager::GetCategory(int r) const {
    if (r <= 0) return 0;
    for (int n = 1; n <= 8; ++n) {
        r -= row(n)->GetEnableForward();
        if (r <= 0) return n;
    }
    return 9;
}

Vec2 LayerManager::GetLayerPoint(int n) const {
    ForwardBaseRow* r = row(n);
    return r ? r->GetCharCreatePoint() : Vec2::ZERO;
}

// Returns the lowest free index, or -1 when none is free or the boss is dead, so a dead boss stops
// both spawners.
int LayerManager::freeFieldSoldier() const {
    // 420 records with one row open, all 600 with ten; a stage beyond the rule keeps to the pool.
    int limit = std::min(game().enableLevel * 20 + 399, static_cast<int>(fieldSoldiers.size()) - 1);
    for (int i = 0; i <= limit && !bossKilled; ++i)
        if (fieldSoldiers[static_cast<std::size_t>(i)]->state == CharAI::kFree) return i;
    return -1;
}

// The index serves as pool slot and as first z-order, which changeCharPosZ later replaces by one
// based on height.
void LayerManager::spawnFieldSoldier(int index, int type, Vec2 point, int rowNumber) {
    CharAI& soldier = *fieldSoldiers[static_cast<std::size_t>(index)];
    battleLayer->addChild(soldier.create(type, point), index + kZBattleDepthOrigin);
    soldier.MoveAction(rowNumber);
}

void LayerManager::CreateLayerCharByUpdate(float dt) {
    spawnCountdown -= dt;
    if (spawnCountdown > 0) return;
    // Set afresh rather than increased by 1, so an overshoot is dropped and a long frame still
    // brings only one round of spawns.
    spawnCountdown = 1;
    int bases = GetTotalForwardAdded();
    if (bases < 1) return;
    int passes = spawnPassesFor(bases);
    for (int pass = 0; pass < passes; ++pass) {
        int index = freeFieldSoldier();
        // With no free record left, the remaining passes would fail too.
        if (index < 0) return;
        int r = rnd() % bases + 1;
        int rowNumber = GetCategory(r);
        spawnFieldSoldier(index, rowNumber == 1 ? 0 : rowNumber, GetLayerPoint(rowNumber), rowNumber);
    }
}

// Queues itself again even when no record was free, so spawning picks up once one is. Each outside
// call starts another endless chain.
void LayerManager::CreateMainLayerCharCallback(engine::Ref*) {
    int index = freeFieldSoldier();
    if (index >= 0) spawnFieldSoldier(index, 0, mainLayer->GetAIVec2(rnd() % 6), 0);
    float interval = motherSpawnInterval(game().battlePower, game().enableLevel);
    battleLayer->runAction(engine::Sequence::create(
        engine::DelayTime::create(interval),
        engine::CallFunc::create(lifeline.guard([this] { CreateMainLayerCharCallback(nullptr); }))));
}

// Moves the even or the odd half of the base soldiers, then draws the next half at random, so the
// same half may move twice running.
void LayerManager::StatusCharMoveCallback(engine::Ref*, int parity) {
    int64_t shownBelow = game().battlePower / 30;
    for (std::size_t i = 0; i < baseSoldiers.size() && !bossKilled; ++i) {
        CharAI& soldier = *baseSoldiers[i];
        if (static_cast<int>(i % 2) == parity) soldier.statusMoveAction(false);
        // Only ever shows soldiers; a drop in battle power hides none.
        if (static_cast<int64_t>(i) < shownBelow) soldier.GetSprite()->setVisible(true);
    }
    bossAI->MoveAction();
    int next = rnd() % 2;
    battleLayer->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.8f),
        engine::CallFunc::create(lifeline.guard([this, next] { StatusCharMoveCallback(nullptr, next); }))));
}

void LayerManager::changeCharPosZ() {
    if (bossKilled) return;
    float depth = static_cast<float>(game().enableLevel * 250 + kZBattleSoldierDepth);
    auto sort = [depth](const std::unique_ptr<CharAI>& soldier) {
        if (soldier->state == CharAI::kFree) return;
        engine::Sprite* sprite = soldier->GetSprite();
        // The lower a soldier stands, the higher its order: one at y 300 gets 200 more than one at
        // y 500.
        sprite->setLocalZOrder(static_cast<int>(depth - (sprite->getPositionY() - kZBattleDepthOrigin)));
    };
    std::for_each(fieldSoldiers.begin(), fieldSoldiers.end(), sort);
    std::for_each(baseSoldiers.begin(), baseSoldiers.end(), sort);
    for (int n = 1; n <= 9; ++n)
        row(n)->ChangeForwardByZ();
}

void LayerManager::resumeAllCharAI() {
    for (auto& soldier : fieldSoldiers) {
        if (soldier->state == CharAI::kFree) continue;
        soldier->stopanimation(false);
        // Only marching field soldiers resume a move here; base soldiers get their next one from
        // StatusCharMoveCallback.
        if (soldier->state == CharAI::kMarching) soldier->ResumeMoveAction(0);
    }
    for (auto& soldier : baseSoldiers)
        if (soldier->state != CharAI::kFree) soldier->stopanimation(false);
}

void LayerManager::removeChar(engine::Sprite* sprite) {
    if (sprite) sprite->removeFromParentAndCleanup(true);
}
