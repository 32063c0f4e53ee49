/*
 * Tests the app's entry points: the launch, the departure to the background and the return from
 * it. The fixture's helpers reach the app, director and view through their singletons, and each
 * test launches before it sends the app away or back. The effects are then read from the view, the
 * game's fields and the stored values, with frames stepped where a scene has to come on stage.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/storage/FileAccess.h"
#include "game/battle/TitleScene.h"
#include "game/main/GameApp.h"
#include "game/screens/MainSceneFactory.h"
#include "game/screens/SplashScene.h"
#include "game/services/AudioManager.h"
#include "game/services/Trillion.h"
#include "tests/game/GameTestSupport.h"

using engine::ResolutionPolicy;

namespace {

class GameAppTest : public game_test::GameFixture {
protected:
    GameApp& app() { return *GameApp::getInstance(); }
    engine::Director& director() { return *engine::Director::getInstance(); }
    engine::View& view() { return *director().getView(); }
    // A failed ASSERT returns only from this helper, so the calling test records the failure and
    // still runs on.
    void launch() { ASSERT_TRUE(app().applicationDidFinishLaunching()); }
    // The main scene built as the opening story builds it, on stage.
    TitleScene& runMainScene() {
        driver().runScene(makeMainScene());
        // The instance is dereferenced unchecked, so it may be read only once makeMainScene() has
        // built the scene.
        return *TitleScene::getInstance();
    }
};

TEST_F(GameAppTest, TheFramesShapeChoosesTheDesignPolicy) {
    struct Case {
        engine::Size frame;
        ResolutionPolicy policy;
    };
    // The notes give height over width: 1280 / 720 is 1.78, and 960 / 640 sits exactly on the 1.5
    // boundary, which belongs to the width side.
    const Case cases[] = {
        {{720, 1280}, ResolutionPolicy::FIXED_WIDTH},    // 1.78
        {{1536, 2048}, ResolutionPolicy::FIXED_HEIGHT},  // 1.33
        {{640, 960}, ResolutionPolicy::FIXED_WIDTH},     // exactly 1.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << " x " << c.frame.height);
        start({.frameSize = c.frame});
        // No case expects SHOW_ALL, so a launch that left the policy alone would fail every row.
        view().setDesignResolutionSize(640, 960, ResolutionPolicy::SHOW_ALL);
        launch();
        EXPECT_EQ(view().getResolutionPolicy(), c.policy);
        EXPECT_EQ(Game::SCREEN_BASE_SIZE.width, 640);
    }
}

TEST_F(GameAppTest, LaunchStartsTheGameAndRunsTheSplash) {
    // Emptied first, so that the single "artworks" entry expected below can only come from the
    // launch.
    engine::FileAccess::setSearchPaths({});
    launch();
    EXPECT_EQ(view().getTitle(), "ZivoroZ");
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(engine::FileAccess::getSearchPaths(), std::vector<std::string>{"artworks"});
    EXPECT_TRUE(game().initialized);
    EXPECT_EQ(game().getMode(), GameMode::Debug);
    ASSERT_NE(game().trillion, nullptr);
    step();
    EXPECT_NE(dynamic_cast<SplashScene*>(director().getRunningScene()), nullptr);
    EXPECT_EQ(app()._appLaunchCount, 0);

    engine::Scene* main = makeMainScene();
    ASSERT_EQ(main->getChildrenCount(), 1u) << "the main scene is registered for the opening story";
    EXPECT_NE(dynamic_cast<TitleScene*>(main->getChildren()[0]), nullptr);
}

TEST_F(GameAppTest, LeavingPausesAndSavesAndComingBackCatchesUp) {
    launch();
    step();
    game().score = 12340;
    engine::Clock::set(1'700'000'000);
    app().applicationDidEnterBackground();
    EXPECT_FALSE(director().isAnimating());
    EXPECT_EQ(stored("DATA_SAVE_SCORE"), "12340");
    EXPECT_EQ(stored("TRILLION_KEY_LOCAL_TIME"), "1700000000");
    {
        // What a power cut while away leaves: the database file without its log.
        std::string mainFile = driver().tempDir() + "/main-file.sqlite";
        // The copy has a new name and no log beside it, so SQLite can read only what had already
        // reached the main file.
        std::filesystem::copy_file(game_test::storePath(), mainFile);
        EXPECT_EQ(game_test::storedValues(mainFile)["DATA_SAVE_SCORE"], "12340");
    }

    // Ten hours away: the idle score is credited its capped share (2 h + 8 h / 4 at one a second).
    int64_t before = game().trillion->score;
    // The score was read after the departure, so the difference holds the return's credit alone:
    // 7,200 + 28,800 / 4 = 14,400.
    engine::Clock::set(1'700'000'000 + 36'000);
    app().applicationWillEnterForeground();
    EXPECT_TRUE(director().isAnimating());
    EXPECT_EQ(game().trillion->score - before, 4 * 3600);
    EXPECT_TRUE(game().offlineCatchUpDone) << "during the tutorial there is no catch-up";
    // The flag is true at this point, so finding it false below shows that the second trip cleared
    // it.
    setTutorialStatus(20);
    app().applicationDidEnterBackground();
    app().applicationWillEnterForeground();
    EXPECT_FALSE(game().offlineCatchUpDone) << "past it, the time away is replayed once";
}

TEST_F(GameAppTest, TheResumeCounterCountsOnlyInTheMainSceneWithTheTutorialOver) {
    launch();
    step();
    app().applicationWillEnterForeground();
    EXPECT_EQ(app()._appLaunchCount, 0) << "no main scene yet";
    TitleScene& main = runMainScene();
    app().applicationWillEnterForeground();
    EXPECT_EQ(app()._appLaunchCount, 0) << "the tutorial is not over";
    main.tutorialStatus = 20;
    // The two earlier returns added nothing, so the count runs from 1 to 9 in step with the loop.
    for (int returns = 1; returns <= 9; ++returns) {
        app().applicationWillEnterForeground();
        EXPECT_EQ(app()._appLaunchCount, returns);
    }
}

}  // namespace
