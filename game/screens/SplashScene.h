#pragma once

#include "engine/core/Scene.h"

// The first scene: asks for notification permission, preloads the video god's sound, shows
// "splash.png" for 3 s and fades to the opening story.
class SplashScene : public engine::Scene {
public:
    static SplashScene* create() { return engine::createAutoreleased<SplashScene>(); }

    bool init() override;
    void onEnter() override;
    void gotoTitle();
};
