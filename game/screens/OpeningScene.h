#pragma once

#include "game/screens/StoryLayer.h"

// The opening story: on the first start five pictures and five two-line pages over their own
// music for 45 s, with a skip button; at the end, or on skip, "OPENING_PLAYED" is stored and the
// story fades to the main scene. On every later start it shows nothing for 3 s and fades to the
// main scene.
class OpeningScene : public StoryLayer {
public:
    // A scene holding a new opening.
    static engine::Scene* scene();

    // Its last page comes 1.5 s early, under the last picture, which comes early too.
    OpeningScene() : StoryLayer(1.5f) {}

    bool init() override;
    void setDesc();
    void gotoMain() override;

private:
    void afterLeaving() override;
};
