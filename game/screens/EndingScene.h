#pragma once

#include "game/screens/StoryLayer.h"

// The ending story, pushed over the main scene when the player leaves the tenth monster's victory
// screen: five pictures and five two-line pages over its own music for 46.5 s, the music turning
// to a second piece at the fourth picture, the first line telling how long the war has lasted.
// At its end, or on skip, it pops back to the battle and asks for the battle music again.
class EndingScene : public StoryLayer {
public:
    // A scene holding a new ending.
    static engine::Scene* scene();

    // Its last page keeps the others' timings.
    EndingScene() : StoryLayer(0) {}

    bool init() override;
    // The lines, the first telling the war's length since the first start.
    void setDesc();
    void gotoMain() override;
};
