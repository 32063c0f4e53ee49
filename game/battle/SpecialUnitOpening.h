#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Node.h"

// The super hero's full-screen cut-in, 3.3 s of pictures over a blacked-out screen, after which
// the hero's music loops. The main scene owns it and adds its root at z 3500; the hero itself
// waits openingUseTime before it appears. Main thread only.
class SpecialUnitOpening {
public:
    static constexpr float kOpeningTime = 3.8f;

    // The empty root node, for the owner to add.
    engine::Node* init();
    // The cut-in of the type; Game::heroOpeningShown is set until it has played.
    void startOpening(int type);
    // The cut-in itself; only type 0, the super hero, has one.
    void superHero(int type);
    float getOpeningUseTime() const { return openingUseTime; }

    engine::RefPtr<engine::Node> rootNode;
    float openingUseTime = 0;
};
