/*
 * Puts one picture on screen and, through a delay started in onEnter rather than init, moves on by
 * itself: the 3 s count from the scene's entry, not from its loading, and then gotoTitle swaps the
 * scene.
 */
#include "game/screens/SplashScene.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/Transition.h"
#include "game/app/Game.h"
#include "game/screens/OpeningScene.h"
#include "game/services/AudioManager.h"
#include "game/services/NotificationManager.h"

bool SplashScene::init() {
    if (!Scene::init()) return false;
    NotificationManager::getInstance()->grantPermission();
    AudioManager::getInstance()->preloadFile("sounds/SFX/Video_god.mp3");
    auto* splash = engine::Sprite::create("splash.png");
    splash->setPosition(Game::SCREEN_CENTER);
    addChild(splash);
    return true;
}

void SplashScene::onEnter() {
    Scene::onEnter();
    // Each call of onEnter starts its own wait, so entering twice would queue two scene changes.
    runAction(engine::Sequence::create(engine::DelayTime::create(3),
                                       engine::CallFunc::create([this] { gotoTitle(); })));
}

void SplashScene::gotoTitle() {
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(0.3f, OpeningScene::scene()));
}
