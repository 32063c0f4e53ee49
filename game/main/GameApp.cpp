/*
 * Runs the app's start, departure and return in a fixed order. Launch shapes the view, starts the
 * Game record and flushes the store before the splash scene is created. Going to the background
 * stops animation and sound first and writes the data last; coming back starts them again and ends
 * by loading the data. The one state kept here is _appLaunchCount, which decides which returns
 * bring an interstitial.
 */
#include "game/main/GameApp.h"

#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/storage/FileAccess.h"
#include "engine/storage/KeyValueStore.h"
#include "game/ads/AdsManager.h"
#include "game/app/Game.h"
#include "game/battle/TitleScene.h"
#include "game/screens/MainSceneFactory.h"
#include "game/screens/SplashScene.h"
#include "game/services/AudioManager.h"
#include "game/services/NotificationManager.h"
#include "game/services/Trillion.h"

GameApp* GameApp::getInstance() {
    return engine::Singleton<GameApp>::get();
}

void GameApp::initSurfaceAttributes() {
    engine::View::setSurfaceAttributes(engine::SurfaceAttributes{8, 8, 8, 8, 24, 8});
}

bool GameApp::applicationDidFinishLaunching() {
    _appLaunchCount = 0;
    engine::Director* director = engine::Director::getInstance();
    engine::View* view = director->getView();
    if (view->getTitle().empty()) view->setTitle("ZivoroZ");
    const engine::Size frame = view->getFrameSize();
    // The design shape is 2:3, a ratio of 1.5. A 768 x 1024 frame (1.33) is wider than that and
    // keeps the full height; 1080 x 1920 (1.78) is narrower and keeps the full width.
    view->setDesignResolutionSize(640, 960,
                                  frame.height / frame.width < 1.5f ? engine::ResolutionPolicy::FIXED_HEIGHT
                                                                    : engine::ResolutionPolicy::FIXED_WIDTH);

    Game* game = Game::getInstance();
    {
        // The launch stores a few dozen first values: one commit for all of them.
        engine::KeyValueStore::Transaction launch;
        game->init();
    }
    // Comes after the transaction's scope has closed, so the launch values are no longer held in
    // an open transaction.
    engine::KeyValueStore::getInstance().flush();
    game->setMode(GameMode::Debug);

    director->setAnimationInterval(1.0 / 60);
    engine::FileAccess::addSearchPath("artworks");
    // Registered before the splash runs, so the factory is in place for any screen that leads on
    // to the main scene.
    setMainSceneFactory(&TitleScene::scene);

    if (auto* splash = SplashScene::create()) {
        director->runWithScene(splash);
    } else {
        // A missing splash is only logged; the launch still reports success.
        engine::log("app: the splash scene could not be built; no scene runs");
    }
    return true;
}

void GameApp::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    AudioManager::getInstance()->pauseAll(true);
    AdsManager::getInstance()->pause();
    Game* game = Game::getInstance();
    // The member can be null, and the time is stored ahead of the general save.
    if (game->trillion) game->trillion->saveLocalTime();
    game->saveData();
    // A phone may end the app, or lose power, while it is away.
    engine::KeyValueStore::getInstance().checkpoint();
}

void GameApp::applicationWillEnterForeground() {
    // Logs the count as it was before this return is added.
    engine::log("checkInter  _appLaunchCount:%d", _appLaunchCount);
    AdsManager& ads = *AdsManager::getInstance();
    TitleScene* main = TitleScene::getInstance();
    // The null test must come first, as the tutorial is asked through the scene. Returns while the
    // interstitial is paused are not counted.
    if (main && !ads.isInterstitialPaused() && main->isTutorialFinished()) {
        ++_appLaunchCount;
        // Both conditions together skip the fourth return: the interstitial comes at the 8th,
        // 12th, 16th and so on.
        if (_appLaunchCount > 4 && _appLaunchCount % 4 == 0) ads.showInterstitial(false, false);
    }
    engine::Director::getInstance()->startAnimation();
    AudioManager::getInstance()->resumeAll(true);
    Game* game = Game::getInstance();
    game->calcTrillionAfterSleep();
    game->showSocialMediaPromotion();
    NotificationManager::getInstance()->cancelAllNotifications();
    ads.resume();
    game->loadData();
}
