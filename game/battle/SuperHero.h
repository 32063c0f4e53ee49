#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Lifeline.h"
#include "engine/base/Ref.h"
#include "engine/core/Action.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"

// The super hero on the battlefield: it appears beside the monster once the cut-in is over,
// dashes to its side and strikes at every tap; when the tapping window closes it dashes up,
// charges and lands the final blow, whose damage the battlefield's owner applies. Every position
// is computed from where the monster stood when the hero was called; the root follows the
// monster's wandering, and the overlay (the hit counter, the dim screen) stays put.
//
// States: 0 none, 1 appearing, 2 dashing, 3 ready, 4 striking (0.5 s a strike), 5 final dash,
// 6 final blow, 7 finished (counts as not running) until the reset 0.2 s later. The step from one
// animated state to the next happens in the first process() after the hero's actions have
// ended. Owned by SpecialUnitManager; its nodes belong to the battle layer. Main thread only.
class SuperHero {
public:
    // The root node, for the owner to add to the battle layer.
    engine::Node* init();
    void createSH(engine::Vec2 bossPos, engine::Size bossSize, float openingTime);
    // Removes the hero and its effects, back to state 0.
    void resetData();
    void process(float dt);
    void moveNodeByBossAction(engine::Vec2 bossPos);
    // A tap on the monster: a strike in states 3 and 4, else refused.
    bool hitBoss();
    // The tapping window has closed: the final dash, and one hit more.
    void lastHitForTimeUp();
    // True once after the final blow has landed.
    bool getLastHitAttack();
    bool getIsRunningAllAction() const { return state != 0 && state != 7; }

    engine::RefPtr<engine::Node> rootNode;
    engine::Vec2 bossStartPos;
    // Kept, not used.
    engine::Size bossSize;
    engine::Vec2 dashTarget;
    engine::RefPtr<engine::Sprite> heroSprite;
    engine::RefPtr<engine::Sprite> tapSprite;
    engine::RefPtr<engine::Sprite> dimSprite;
    engine::RefPtr<engine::Sprite> hitCountFrame;
    std::vector<engine::RefPtr<engine::Sprite>> effects;
    engine::RefPtr<engine::Label> hitCountLabel;
    float tapWaitTime = 0;
    int32_t hitCount = 0;
    // The last strike pose 1..7, 0 before the first strike ever.
    int32_t pose = 0;
    // Per tap, in points: the attack power scaled by morale, plus 50.
    int64_t attackBossScore = 0;
    // The hero works from the right of the monster.
    bool side = false;
    bool tapWaiting = false;
    bool lastHitReady = false;
    int32_t state = 0;
    engine::RefPtr<engine::Node> overlayNode;

private:
    void move();
    void waitTap();
    void attack();
    void attackAction();
    void attackDash();
    void createAttackEffect(bool onHero);
    void createHitCourtFrame();
    void setHitCourtAnimation();
    void setHitCourtText(int n);
    void lastHitMove();
    void lastHitAction();
    void createLastHitEffect();
    void faceSide();
    float heroWidth() const;
    engine::FiniteTimeAction* dashTo(engine::Vec2 target) const;
    // Guards every call-back this hero hands out (LayerManager.h, Lifetimes).
    engine::Lifeline lifeline{"the super hero"};
};
