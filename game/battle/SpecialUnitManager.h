#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}  // namespace engine
class SuperHero;

// The special-unit window: from a call for the cut-in's length plus 10 s, then until the unit
// has finished. The super hero (type 0) is the only kind; another type opens the window with no
// unit. Owned by LayerManager, which feeds it every frame; the rest of the game asks
// checkUsingSpUnit() what to block. Main thread only.
class SpecialUnitManager {
public:
    static constexpr int32_t kSuperHero = 0;
    static constexpr float kTappingTime = 10.0f;

    SpecialUnitManager();
    ~SpecialUnitManager();

    // Makes the hero and adds its root to the battle layer at z 12500.
    void init(engine::Node* battleLayer);
    void createSpUnit(int type, engine::Vec2 bossPos, engine::Size bossSize, float openingTime);
    // Every frame: the window's countdown, whose end brings the final blow and clears
    // Game::spUnitCalling, then the hero's step.
    void spUnitProcess(float dt);
    void moveUnitByBossAction(engine::Vec2 bossPos);
    // A tap on the monster; true when the hero struck. Always clears Game::spUnitCalling.
    bool ClickBoss();
    int64_t getSpUnitAttackScore() const;
    int32_t getSpUnitCombo() const;
    // True once after the final blow has landed.
    bool checkLastHitByUnit();
    bool checkUsingSpUnit() const;

    std::unique_ptr<SuperHero> hero;
    bool active = false;
    float timeLeft = 0;
    int32_t unitType = kSuperHero;
};
