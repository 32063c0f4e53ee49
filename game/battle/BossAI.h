#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Lifeline.h"
#include "engine/base/Ref.h"
#include "engine/core/Sprite.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/text/Label.h"
#include "game/common/MonsterTables.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

class BattleOwner;

// The monster at the top of the battlefield: its tables, its nodes for the current monster
// number, damage in tenths, regeneration every 5 s, the 30-second kill chance, the mega-cannon
// kill and its reward; and its fireballs, the player's rockets and the attack layer that holds
// them (BossAIFireballs.cpp).
//
// One object per battlefield, reused for every monster: the battlefield's owner calls create,
// createShadow, createHpBar, createShield, PlayIdleAnimation and SetUpEnemyAttackMenu for each new
// monster and adds the returned nodes to its battle layer; only then do the nodes run. The object
// keeps a reference to each node it made, so a node the kill has taken off the layer stays valid
// until the next monster replaces it. HP, damage and pay count tenths of a point unless a name
// says points. Main thread only.
class BossAI final {
public:
    // The owner is asked whether the tutorial is over.
    explicit BossAI(BattleOwner& owner) : owner_(owner) {}
    BossAI(const BossAI&) = delete;
    BossAI& operator=(const BossAI&) = delete;

    // Per monster number 1..10, in whole points.
    static constexpr const auto& hpByLevel = monster_tables::hpByLevel;
    static constexpr const auto& regenByLevel = monster_tables::regenByLevel;
    static constexpr int64_t killRewardByLevel[10] = {
        100,        1'260,      12'060,      141'060,        1'047'000,
        12'408'000, 99'422'666, 948'373'333, 19'764'500'000, 311'075'250'000};
    // Damage and pay of one mega-cannon shot by mother-base level 0..3, in points.
    static constexpr int64_t cannonDamageByLevel[4] = {50, 5'000, 500'000, 50'000'000};

    // Per monster type 1..10.
    static constexpr int32_t hpBarOffsetYByType[10] = {80, 70, 55, 80, 80, 55, -20, 0, 20, 15};
    static constexpr int32_t shadowFramesByType[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    static constexpr int32_t walkFramesByType[10] = {4, 0, 2, 4, 0, 4, 4, 0, 2, 4};
    static constexpr int32_t idleFramesByType[10] = {1, 4, 1, 1, 3, 1, 1, 4, 1, 1};
    static constexpr int32_t attackAreaByType[10] = {130, 80, 110, 80, 60, 80, 60, 130, 130, 150};
    static constexpr float attackScaleYByType[10] = {2.5f, 2.55f, 3.2f,  3.5f,  3.53f,
                                                     3.2f, 4.01f, 4.02f, 2.72f, 3.8f};
    static constexpr int32_t layerOffsetYByType[10] = {23, 54, 62, 69, 70, 50, 6, -11, -10, -11};
    static constexpr int32_t fireballFramesByType[10] = {3, 4, 2, 2, 2, 2, 4, 2, 4, 4};
    static constexpr bool fireballShadowByType[10] = {true,  true, true, true,  true,
                                                      false, true, true, false, false};

    // The values of monster number n. Above 10 the endless forms grow from the tenth: HP by 1.05
    // and regeneration and reward by 1.2 per number, in single precision, stopping at the int64
    // limit. A number below 1 counts as 1.
    static int64_t maxHpOf(int32_t n);       // tenths
    static int64_t regenOf(int32_t n);       // points per regeneration
    static int64_t killRewardOf(int32_t n);  // points
    // Decimal text with "," every three digits.
    static std::string StrByHP(int64_t value);

    // Clears the fireball slots; returns this.
    BossAI* init();
    // Does nothing; the owner calls it every frame.
    virtual void update(float dt);

    // --- one monster ---------------------------------------------------------------------------
    // The monster sprite of number n: its type (stored per number), HP (stored per number, full
    // when absent or unreadable), scale and resting point; 1000 points above it when the number
    // makes its entrance.
    engine::Sprite* create(int n);
    engine::Sprite* createShadow(int n);
    // The HP frame with its bar, labels and kill-chance picture; starts the regeneration loop.
    engine::Sprite* createHpBar(int n);
    // The regeneration flash, transparent until a regeneration plays it.
    engine::Sprite* createShield(int n);
    void PlayIdleAnimation();
    // The entrance: a 1 s wait, a 1 s walk down to the resting point; 4 s after the start the
    // monster checks for the rate-us request.
    void moveToCreatePoint();
    // One wander step (out, pause, back) for the walking types; the owner calls it every 1.8 s.
    void MoveAction();

    // --- damage and pay ------------------------------------------------------------------------
    // d tenths of damage. A hit that leaves fewer than 10 tenths sets HP to 0 and opens the kill
    // chance: damage is ignored and regeneration waits 30 s. Ignored at HP 9 or less and while
    // the kill runs.
    void getAttack(int64_t d);
    // A mega-cannon shot has arrived: true for a hit (damage now, pay 0.5 s later), false when it
    // started the kill (HP below 1): the reward 0.5 s later, dead (L - 1) x 0.05 + 2.4 s later.
    // A shot while the kill runs does nothing (false).
    bool cannonAttack();
    // The super hero's damage, p points; pays nothing.
    void getAttackByUnit(int64_t p);
    // The super hero's pay, p points.
    void getCoinByUnit(int64_t p);
    // True when the touch lies on the monster, the battle view scrolled by offsetY.
    bool onTouchBossForSpecialUnit(engine::Touch* touch, float offsetY);
    // The screenshot-share bonus: 100 x attack power x morale factor points.
    void PressShareAddRecoveryPoint();
    // The rating bonus: 20,000 points, saved at once.
    void PressRateNow();

    int64_t NowBossHp() const { return hp; }
    int64_t NowBossMaxHp() const { return maxHp; }
    // The last change for the HUD, in points (positive: regenerated; negative: paid out), then 0.
    int64_t HpChangeByRecoveryOrCannon();
    // HP from outside (the catch-up of the time away): at most the maximum, no lower bound.
    void setBossHp(int64_t v);
    // True from the end of the kill until the next create.
    bool checkBossDead() const { return dead; }
    engine::Vec2 getPosition() const;
    // The monster sprite's content size times its scale.
    engine::Size getBossSpSize() const;
    int32_t AttackArea() const { return attackAreaByType[bossType - 1]; }
    float AttackScaleY() const { return attackScaleYByType[bossType - 1]; }
    int32_t AddLayerY() const { return layerOffsetYByType[bossType - 1]; }
    // The regeneration flash's y minus half its height, as made.
    int32_t getShieldY() const { return shieldEdgeY; }

    // --- fireballs and rockets (BossAIFireballs.cpp) --------------------------------------------
    // A new, empty attack layer for the owner to add; the old one goes with the old monster.
    engine::Node* SetUpEnemyAttackMenu();
    // Throws a fireball at row 1..9 from the first free slot of three; nothing when all fly.
    void AttackEnemy(int row);
    // True when the touch fell on a fireball in flight (the touch is then used up, whether or not
    // a rocket starts); offsetY is the battle view's scroll offset.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event, float offsetY);
    void onTouchMoved(engine::Touch* touch, engine::Event* event, float offsetY) {}
    void onTouchEnded(engine::Touch* touch, engine::Event* event, float offsetY) {}
    void onTouchCancelled(engine::Touch* touch, engine::Event* event, float offsetY) {}
    // A tap on the slot's fireball: a rocket when the fireball is still 126 points or more above
    // its target and not yet locked on.
    void EnemyTouch(engine::Vec2 target, int slot);
    bool isFireEnemy() const;
    // (0, y of the lowest fireball in flight - the screen centre's y); (0, 0) when none flies.
    engine::Vec2 myEnemyPoint() const;
    // Where the last rocket destroyed a fireball, then (0, 0).
    engine::Vec2 GetEnemyPoint();
    void removeEnemy(int slot);

    // --- action callbacks ------------------------------------------------------------------------
    void recoverHPCallback(engine::Ref* sender);
    void CannonAddCoinCallBack(engine::Ref* sender, bool hit);
    void removeAllCallBack(engine::Ref* sender);
    void removeLabelCallBack(engine::Ref* sender, engine::Label* label);
    void NendForNowBossCallBack(engine::Ref* sender);
    void disableAnCategoryCallBack(engine::Ref* sender, int row, int slot);
    void RemoveEnemyBtnCallback(engine::Ref* sender, engine::Sprite* rocket, int slot);
    void removeRocketCallBack(engine::Ref* sender, engine::Sprite* rocket, int slot);

    // A fireball has hit a row; the owner reads and clears it.
    bool enemyHit = false;
    // The mega cannon has started the kill; the main scene reads and clears it.
    bool killedByCannon = false;
    engine::RefPtr<engine::Sprite> bossSprite;
    engine::RefPtr<engine::Sprite> shadowSprite;
    // Parent of the bar, the labels, the kill-chance picture and the floating numbers.
    engine::RefPtr<engine::Sprite> hpFrame;
    engine::RefPtr<engine::Sprite> regenSprite;
    engine::RefPtr<engine::Sprite> killChanceSprite;
    // Also the node the regeneration timer runs on.
    engine::RefPtr<engine::ProgressBar> hpBar;
    engine::Vec2 homePos;
    float bossScale = 1;
    // The monster number, 1-based.
    int32_t level = 1;
    // 1..10: the pictures and the per-type tables.
    int32_t bossType = 1;
    int64_t hp = 0;
    int64_t maxHp = 0;
    int64_t hpChange = 0;
    // The idle frame loop runs; such a monster never wanders.
    bool idleAnimating = false;
    bool dead = false;
    engine::Vec2 interceptPoint;
    // The kill runs; damage is ignored.
    bool killing = false;
    int32_t shieldEdgeY = 0;
    engine::RefPtr<engine::Label> hpLabel;
    engine::RefPtr<engine::Label> hpCaption;
    engine::RefPtr<engine::Label> killHint;
    engine::RefPtr<engine::Node> attackLayer;
    engine::RefPtr<engine::Sprite> fireballs[3];
    engine::Vec2 fireballTargets[3];
    // A rocket is on its way to the slot's fireball.
    bool fireballLocked[3] = {};
    bool fireballInFlight[3] = {};
    engine::RefPtr<engine::Sprite> fireballShadows[3];

private:
    void showKillChance();
    void showNormalFrame();
    void showHp();
    void scheduleRecovery(float delay);
    void playRecoveryFlash();
    void addFloatingNumber(const std::string& image, const std::string& text, engine::Vec2 from,
                           engine::Vec2 to, engine::Vec2 anchor);
    void startKill();
    float hpFrameYAt(float monsterY) const;

    BattleOwner& owner_;
    // Guards every call-back this monster hands out (LayerManager.h, Lifetimes).
    engine::Lifeline lifeline{"the monster"};
};
