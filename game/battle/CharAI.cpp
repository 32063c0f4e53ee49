/*
 * Runs a soldier as a chain of sprite actions in which each call-back starts the next step: walk
 * to the lane, march to the front line, then charge the monster or roam near it until a charge
 * ends in his explosion. create has to come first, because the movement methods work on the sprite
 * and the walk animation it sets up. The monster is looked up again at each step that needs it,
 * and the chain stops there when it is dead or absent. Both ways out, the explosion and being
 * flung away, finish in RemoveCallBack, which hands the sprite to LayerManager.
 */
#include "game/battle/CharAI.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Sprite.h"
#include "game/app/Game.h"
#include "game/battle/BattleSupport.h"
#include "game/battle/BossAI.h"
#include "game/battle/LayerManager.h"
#include "game/services/StoredValues.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::MoveTo;
using engine::Sequence;
using engine::Vec2;

namespace {

using battle::rnd;

// Read afresh on each call, so a march started after a row opens heads for the new front line at
// level * 250 + 450.
float level() {
    return static_cast<float>(Game::getInstance()->enableLevel);
}

BossAI* monster() {
    LayerManager* owner = LayerManager::getInstance();
    return owner ? owner->bossAI.get() : nullptr;
}

// Also true when there is no layer manager or no monster sprite yet. Callers test it before they
// dereference monster().
bool monsterDead() {
    BossAI* boss = monster();
    return !boss || !boss->bossSprite || boss->checkBossDead();
}

float monsterHeight(const BossAI& boss) {
    return boss.bossSprite->getContentSize().height;
}

}  // namespace

// Returns a value from -100 to 100 that callers pass to sin and cos. The first test avoids 0 / 0,
// which would give NaN; dy = 0 alone gives plus or minus 100.
float CharAI::headingOf(float dx, float dy) {
    if (dx == 0 && dy == 0) return 0;
    return std::tanh(dx / dy) * 100.0f;
}

engine::Sprite* CharAI::create(int t, Vec2 point) {
    type = t;
    spawnPoint = point;
    LayerManager* owner = LayerManager::getInstance();
    const LayerManager::SoldierLook look = owner ? owner->soldierLook(t) : LayerManager::loadSoldierLook(t);
    walkAnimation = look.walk;
    // Kept as a pattern: each walk runs a clone, so several walks can follow one another or be
    // repeated.
    walkAnimate = engine::Animate::create(walkAnimation.get());
    // Made as a sprite of the file makes it: the whole picture.
    sprite = look.still ? engine::Sprite::createWithTexture(look.still.get())
                        : engine::Sprite::create(engine::formatString("Char/%d_walk01.png", t));
    sprite->setPosition(point);
    return sprite;
}

// The pictures look left, so a target to the right needs the mirrored scale.
void CharAI::face(float targetX) {
    sprite->setScaleX(targetX > sprite->getPositionX() ? -1.0f : 1.0f);
}

void CharAI::MoveAction(int row) {
    sprite->setOpacity(0);
    rnd();
    state = kToLane;
    Vec2 at = sprite->getPosition();
    // Moves him part of the way to the centre line. In row 0 the share is 540 / 630, so a soldier
    // 210 points left of the centre goes 180 to the right.
    float share = static_cast<float>(row * 250 + 540);
    float dx = (Game::SCREEN_CENTER.x - at.x) / static_cast<float>(row * 250 + 630) * share;
    face(at.x + dx);
    float targetY = 540;
    float delay = 0;
    // Outside row 0 he keeps his height and starts up to 0.9 s late, which spreads a group out.
    if (row != 0) {
        targetY = static_cast<float>(static_cast<int>(at.y));
        delay = static_cast<float>(rnd() % 10) / 10.0f;
    }
    sprite->runAction(
        Sequence::create(DelayTime::create(delay), engine::FadeIn::create(0.5f),
                         engine::Spawn::create(engine::Repeat::create(walkAnimate->clone(), 2),
                                               MoveTo::create(2, Vec2(at.x + dx, targetY))),
                         CallFunc::create(lifeline.guard([this] { MoveFrontCallback(nullptr); }))));
}

// The walk frames and the movement run side by side as two actions. The duration can be negative
// for a soldier well past the front line, hence the lower bound of 0 for the move.
void CharAI::march(float duration) {
    runMoveAnimationCallback(nullptr, duration);
    Vec2 front(sprite->getPositionX(), level() * 250 + 450);
    sprite->runAction(
        Sequence::create(MoveTo::create(std::max(duration, 0.0f), front),
                         CallFunc::create(lifeline.guard([this] { randomActionCallBack(nullptr, 0); }))));
}

namespace {

// 1 s plus 1.5 s for every 250 points to the front line.
float marchTime(float y) {
    // At level 3 the front line is at 1200: from y = 700 this gives 4.5 + 1 - 1.5 = 4 s, and on
    // the line itself 1 s. It drops below 0 about 167 points beyond the line.
    return level() * 1.5f + 1 - ((y - 450) / 250) * 1.5f;
}

}  // namespace

void CharAI::MoveFrontCallback(engine::Ref*) {
    state = kMarching;
    float y = sprite->getPositionY();
    rnd();
    float duration = marchTime(y);
    // The march goes straight up, so the side he faces is left to chance.
    sprite->setScaleX(rnd() % 2 == 1 ? 1.0f : -1.0f);
    march(duration);
}

// Starts the march without the walk to the lane, so the sprite is made opaque here instead of by
// the fade-in.
void CharAI::MoveFrontAction(int) {
    sprite->setOpacity(255);
    state = kMarching;
    float duration = marchTime(sprite->getPositionY());
    sprite->setScaleX(rnd() % 2 == 1 ? 1.0f : -1.0f);
    march(duration);
}

void CharAI::ResumeMoveAction(int) {
    // Without this the old movement would go on beside the new march, and its call-back would
    // start a second chain.
    sprite->stopAllActions();
    rnd();
    march(marchTime(sprite->getPositionY()));
}

void CharAI::stopanimation(bool pause) {
    if (pause) {
        sprite->pause();
    } else {
        sprite->resume();
    }
}

void CharAI::statusMoveAction(bool unused) {
    // Queued as an action, so the step is taken when the sprite's actions run, not inside this
    // call.
    sprite->runAction(
        CallFunc::create(lifeline.guard([this, unused] { statusMoveCallBack(nullptr, unused); })));
}

void CharAI::statusMoveCallBack(engine::Ref*, bool) {
    // Each axis moves back, stays or moves forward by 20 to 79 points: r1 = 5 and r3 = 130 give (2
    // - 1) * 30, so 30 to the right.
    int r1 = rnd(), r2 = rnd(), r3 = rnd(), r4 = rnd();
    float dx = static_cast<float>(r3 % 60 + 20);
    float dy = static_cast<float>(r4 % 60 + 20);
    Vec2 at = sprite->getPosition();
    Vec2 to(at.x + static_cast<float>(r1 % 3 - 1) * dx, at.y + static_cast<float>(r2 % 3 - 1) * dy);
    // A step that would leave the area is cancelled for that axis only.
    if (to.y > 514 || to.y < sprite->getContentSize().height * 0.5f) to.y = at.y;
    if (to.x < -50 || to.x > Game::SCREEN_SIZE.width + 50) to.x = at.x;
    LayerManager* owner = LayerManager::getInstance();
    float cannonW = owner ? owner->GetCannonSizeW() : 0;
    float cannonH = owner ? owner->GetCannonSizeH() : 0;
    float centre = Game::SCREEN_CENTER.x;
    // Keeps him off the cannon at the bottom centre by moving the goal 30 points beyond its nearer
    // side. Without a layer manager the width is 0 and the test cannot succeed.
    if (to.y < cannonH * 0.5f + 100 && centre - cannonW * 0.5f < to.x && to.x < centre + cannonW * 0.5f)
        to.x = to.x < centre ? centre - cannonW * 0.5f - 30 : centre + cannonW * 0.5f + 30;
    face(to.x);
    float delay = static_cast<float>(rnd() % 10) / 10.0f;
    // No call-back follows, so the next step needs another call.
    sprite->runAction(Sequence::create(DelayTime::create(delay),
                                       engine::Spawn::create(walkAnimate->clone(), MoveTo::create(1, to))));
}

void CharAI::randomActionCallBack(engine::Ref*, int mode) {
    // Up to this tutorial stage he charges without a draw; the test relies on the order of the
    // status values.
    if (tutorialStatus() <= TutorialStatus::SoldiersExploded) {
        attackCallBack(nullptr);
        return;
    }
    int r = rnd() % 100;
    // Type 0 charges in 30 of 100 draws, the other types in 70. Otherwise mode 0, used on arrival
    // at the front, sends him to the monster, and mode 1 makes him wander there.
    int threshold = type == 0 ? 30 : 70;
    if (r < threshold) {
        attackCallBack(nullptr);
    } else if (mode == 0) {
        aroundBossCallBack(nullptr);
    } else if (mode == 1) {
        StatusMoveActionCallBack(nullptr);
    }
}

void CharAI::aroundBossCallBack(engine::Ref*) {
    state = kNearMonster;
    if (monsterDead()) return;
    BossAI& boss = *monster();
    // Picks a point on the lower half of a flattened circle around the monster's foot. With a =
    // 200 and c = 120 he stands 160 to one side and 60 below the point that lies 50 above its
    // lower edge. c stays below a, so the root is never taken of a negative number.
    int a = rnd() % 50 + 200;
    int n = rnd() % 3 + 1;
    int c = rnd() % a;
    float w = std::sqrt(static_cast<float>(a * a - c * c));
    int offset = static_cast<int>(w);
    if (rnd() % 2 == 0) offset = -offset;
    Vec2 p = boss.getPosition();
    Vec2 to(p.x + static_cast<float>(offset),
            p.y - monsterHeight(boss) * 0.5f + 50 - static_cast<float>(c / 2));
    face(to.x);
    runMoveAnimationCallback(nullptr, static_cast<float>(n));
    sprite->runAction(
        Sequence::create(MoveTo::create(static_cast<float>(n), to), DelayTime::create(1),
                         CallFunc::create(lifeline.guard([this] { randomActionCallBack(nullptr, 1); }))));
}

void CharAI::StatusMoveActionCallBack(engine::Ref*) {
    if (monsterDead()) return;
    BossAI& boss = *monster();
    int r1 = rnd(), r2 = rnd(), r3 = rnd(), r4 = rnd();
    float dx = static_cast<float>(r3 % 60 + 20);
    float dy = static_cast<float>(r4 % 60 + 20);
    Vec2 at = sprite->getPosition();
    Vec2 to(at.x + static_cast<float>(r1 % 3 - 1) * dx, at.y + static_cast<float>(r2 % 3 - 1) * dy);
    // Stays at least 90 points above the front line and no higher than half his own height above
    // the monster's centre.
    if (to.y > boss.getPosition().y + sprite->getContentSize().height * 0.5f || to.y < level() * 250 + 540)
        to.y = at.y;
    if (to.x < 0 || to.x > Game::SCREEN_SIZE.width) to.x = at.x;
    face(to.x);
    runMoveAnimationCallback(nullptr, 1);
    sprite->runAction(
        Sequence::create(MoveTo::create(1, to), DelayTime::create(1),
                         CallFunc::create(lifeline.guard([this] { randomActionCallBack(nullptr, 1); }))));
}

void CharAI::attackCallBack(engine::Ref*) {
    state = kCharging;
    if (monsterDead()) return;
    BossAI& boss = *monster();
    int area = boss.AttackArea();
    float scaleY = boss.AttackScaleY();
    Vec2 p = boss.getPosition();
    float bottom = p.y - monsterHeight(boss) * 0.5f;
    Vec2 at = sprite->getPosition();
    float angle = headingOf(p.x - at.x, p.y - at.y);
    int sx = static_cast<int>(std::sin(angle) * static_cast<float>(area));
    int cy = static_cast<int>(std::cos(angle) * static_cast<float>(area));
    // The heading is no exact angle, so sine and cosine can come out with the wrong sign; these
    // two lines make them point from the soldier to the monster again.
    if ((p.x - at.x > 0 && sx < 0) || (p.x - at.x < 0 && sx > 0)) sx = -sx;
    if ((bottom - at.y > 0 && cy < 0) || (bottom - at.y < 0 && cy > 0)) cy = -cy;
    int t = static_cast<int>(static_cast<float>(cy) / scaleY);
    // Ends on the near side of an ellipse around the monster. For type 1 (area 130, scale 2.5) a
    // soldier straight below has sx = 0 and cy = 130, so 52 is taken off and added again and he
    // stops at the lower edge.
    Vec2 to(p.x - static_cast<float>(sx), bottom - static_cast<float>(t) + static_cast<float>(area) / scaleY);
    sprite->setScaleX(sx > 0 ? -1.0f : 1.0f);
    runMoveAnimationCallback(nullptr, 1);
    sprite->runAction(Sequence::create(MoveTo::create(1, to),
                                       CallFunc::create(lifeline.guard([this] { DeadCallBack(nullptr); }))));
}

void CharAI::DeadCallBack(engine::Ref*) {
    setCharDead();
    // Shifts the explosion up by 0 to 9 points, so that soldiers who reach the same spot do not
    // line up exactly.
    sprite->setPositionY(sprite->getPositionY() + static_cast<float>(rnd() % 10));
}

void CharAI::setCharDead() {
    // Ends the walk loop, which would otherwise replace the explosion picture, and drops any step
    // still pending.
    sprite->stopAllActions();
    sprite->setTexture(engine::formatString("effects/soldier_explode0%d.png", rnd() % 3 + 1));
    sprite->runAction(Sequence::create(
        engine::FadeOut::create(1), CallFunc::create(lifeline.guard([this] { RemoveCallBack(nullptr); }))));
    Game* game = Game::getInstance();
    // Stops at the limit, because overflow of a signed integer is undefined.
    if (game->totalCasualties < INT64_MAX) ++game->totalCasualties;
}

void CharAI::RemoveCallBack(engine::Ref*) {
    state = kFree;
    // The pointer is copied and the members are emptied first; removeChar comes last, and nothing
    // of this object is used after it.
    engine::Sprite* gone = sprite;
    sprite = nullptr;
    walkAnimate.reset();
    walkAnimation.reset();
    LayerManager::removeChar(gone);
}

void CharAI::runMoveAnimationCallback(engine::Ref*, float cycles) {
    // Each call plays one cycle and passes on one less, so a fraction is dropped: 4.5 plays four
    // cycles. Values below 1, negative ones included, play none.
    if (cycles < 1) return;
    sprite->runAction(Sequence::create(walkAnimate->clone(), CallFunc::create(lifeline.guard([this, cycles] {
                                           runMoveAnimationCallback(nullptr, cycles - 1);
                                       }))));
}

void CharAI::explosionCharAI() {
    Vec2 at = sprite->getPosition();
    float centre = Game::SCREEN_CENTER.x;
    float angle = headingOf(centre - at.x, level() * 250 + 805 - at.y);
    int sx = static_cast<int>(std::sin(angle) * Game::SCREEN_SIZE.width);
    int cy = static_cast<int>(std::cos(angle) * Game::SCREEN_SIZE.height);
    sprite->stopAllActions();
    sprite->setTexture(engine::formatString("Char/%d_fly_away.png", type));
    sprite->setScaleY(-1);
    // The sign sends him outwards: from the right half he lands right of the centre, otherwise
    // left of it, and always lower or level. This way out does not count as a casualty.
    sx = at.x > centre ? -std::abs(sx) : std::abs(sx);
    sprite->setScaleX(sx > 0 ? -1.0f : 1.0f);
    Vec2 to(centre - static_cast<float>(sx), at.y - static_cast<float>(std::abs(cy)));
    sprite->runAction(
        Sequence::create(engine::EaseOut::create(MoveTo::create(1, to), 1.5f),
                         CallFunc::create(lifeline.guard([this] { RemoveCallBack(nullptr); }))));
}
