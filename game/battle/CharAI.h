#pragma once

#include <cstdint>

#include "engine/actions/Animation.h"
#include "engine/base/Geometry.h"
#include "engine/base/Lifeline.h"
#include "engine/base/Ref.h"

namespace engine {
class Sprite;
}  // namespace engine

// One soldier: a record of the battlefield's pools, reused for soldier after soldier. A soldier
// appears at a base, walks to the middle lane, marches to the front line under the monster and
// then charges it and explodes (a casualty) or mills about near it; idle soldiers shuffle around
// the mother base. Soldiers are decoration and a counter: they deal no damage and take no input.
//
// Every "then" of a soldier's life is an action sequence on its sprite; the record only keeps the
// state. The sprite belongs to the battle layer (the owner adds it after create); the record's
// pointer goes null when the soldier is removed, which frees the record. The monster and the
// battle geometry come from LayerManager's instance. Main thread only.
class CharAI {
public:
    // The states; other values do not occur.
    static constexpr int32_t kFree = 0;
    static constexpr int32_t kToLane = 1;
    static constexpr int32_t kMarching = 2;
    static constexpr int32_t kNearMonster = 3;
    static constexpr int32_t kCharging = 5;
    static constexpr int32_t kIdle = 6;

    // The soldier's sprite "Char/<type>_walk01.png" at the point, with its walk cycle. The state
    // does not change: the caller adds the sprite and starts a movement.
    engine::Sprite* create(int type, engine::Vec2 point);
    engine::Sprite* GetSprite() const { return sprite; }

    // From a base of the row (0 the mother base): fade in while walking most of the way to the
    // lane centre, then march.
    void MoveAction(int row);
    // A soldier placed at battle start: shown at once, marching.
    void MoveFrontAction(int row);
    // After a level-up: a new march to the new front line, keeping state and facing.
    void ResumeMoveAction(int row);
    // True pauses every action of the sprite, false resumes them.
    void stopanimation(bool pause);
    // An idle soldier's shuffle step, at the next action step.
    void statusMoveAction(bool unused);
    // The kill blows the soldier away, upside down and outwards; no casualty.
    void explosionCharAI();
    // The explosion: a casualty counted at once, the record freed 1 s later.
    void setCharDead();

    // Action callbacks.
    void MoveFrontCallback(engine::Ref* sender);
    // Mode 0 after the march, 1 after circling or wandering: charge, or circle (0) / wander (1).
    void randomActionCallBack(engine::Ref* sender, int mode);
    void aroundBossCallBack(engine::Ref* sender);
    void StatusMoveActionCallBack(engine::Ref* sender);
    void attackCallBack(engine::Ref* sender);
    void DeadCallBack(engine::Ref* sender);
    void RemoveCallBack(engine::Ref* sender);
    // Whole walk cycles, one after the other, while cycles >= 1.
    void runMoveAnimationCallback(engine::Ref* sender, float cycles);
    void statusMoveCallBack(engine::Ref* sender, bool unused);

    // tanh(dx / dy) x 100 radians, the heading of a charge or a blow-away. A soldier level with
    // its aim and straight below it (both differences zero) gets 0 rather than tanh of 0 / 0.
    static float headingOf(float dx, float dy);

    int32_t state = kFree;
    engine::Sprite* sprite = nullptr;
    engine::Vec2 spawnPoint;
    engine::RefPtr<engine::Animation> walkAnimation;
    // One run is one walk cycle of 1 s; released when the soldier is removed.
    engine::RefPtr<engine::Animate> walkAnimate;
    // The picture set: 0 for the mother base and row 1, else the row 2..9.
    int32_t type = 0;

private:
    void face(float targetX);
    void march(float duration);
    // Guards every call-back this soldier hands out (LayerManager.h, Lifetimes).
    engine::Lifeline lifeline{"a soldier"};
};
