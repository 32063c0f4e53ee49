/*
 * Drives the splash scene and the opening story on the test driver and checks their timing, texts,
 * music and hand-over to the main scene. The fixture registers a factory that counts the scenes it
 * makes, so a test can tell that the story left once and not twice. Game data, music file and
 * factory must be in place before a scene runs, which is why start() prepares them. The tests then
 * step time forward and compare the running scene, the stored values and the story's own fields
 * with what is due at that moment.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Menu.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "game/screens/MainSceneFactory.h"
#include "game/screens/OpeningScene.h"
#include "game/screens/SplashScene.h"
#include "game/services/AudioManager.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

// Kept outside the fixture because the factory is registered as a plain function and has no
// fixture to count in. start() sets it back to zero, so a count belongs to one game.
int mainScenesMade = 0;

// The name given here is what onMainScene() compares, so the two strings must stay the same.
engine::Scene* makeTestMainScene() {
    ++mainScenesMade;
    auto* scene = engine::Scene::create();
    scene->setName("main scene");
    return scene;
}

// The splash and the opening story on the test driver, leading to a stand-in main scene.
class StoryTest : public game_test::GameFixture {
protected:
    // The base start comes first because driver() and game() are used right after it. The Japanese
    // test calls this a second time with its own options, so whatever a fresh game needs belongs
    // here.
    void start(const engine::testing::DriverOptions& options) override {
        GameFixture::start(options);
        game_test::writeMusic(driver(), {"OP3.mp3"});
        game().initData();
        mainScenesMade = 0;
        setMainSceneFactory(&makeTestMainScene);
    }
    void stop() override {
        // The registration is global, so it is cleared before the fixture goes down and does not
        // reach into the next test.
        setMainSceneFactory(nullptr);
        GameFixture::stop();
    }

    engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }
    // Without a running scene this is false, not a null access.
    bool onMainScene() { return running() && running()->getName() == "main scene"; }
    // Finds the story by type among the direct children of the running scene and gives null when
    // another scene is up. It needs a running scene.
    OpeningScene* opening() {
        for (engine::Node* child : running()->getChildren())
            if (auto* layer = dynamic_cast<OpeningScene*>(child)) return layer;
        return nullptr;
    }
    void runOpening() { driver().runScene(OpeningScene::scene()); }
    static std::string textOf(const engine::Label* label) { return label->getString(); }
};

TEST_F(StoryTest, TheSplashShowsThreeSecondsThenFadesToTheOpening) {
    driver().runScene(SplashScene::create());
    ASSERT_EQ(running()->getChildrenCount(), 1u);
    auto* splash = dynamic_cast<engine::Sprite*>(running()->getChildren()[0]);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->getPosition(), Game::SCREEN_CENTER);
    // runScene has already stepped one frame, so this stops one frame short of three seconds, with
    // the splash still running.
    stepSeconds(3 - 2 * game_test::kFrame);
    EXPECT_NE(dynamic_cast<SplashScene*>(running()), nullptr);
    // Crosses the three-second mark and leaves time for the fade to finish.
    stepSeconds(0.5);
    ASSERT_NE(opening(), nullptr) << "the fade has handed over to the opening";
    EXPECT_EQ(AudioManager::getInstance()->getBgmFile(), "sounds/BGM/OP3.mp3");
}

TEST_F(StoryTest, TheOpeningsFivePagesRunOnTheirTimingsAndEndInTheMainScene) {
    runOpening();
    OpeningScene& story = *opening();
    // The id is kept so that the check at the end asks about this same playback.
    const int music = AudioManager::getInstance()->getBgmId();
    EXPECT_EQ(engine::AudioEngine::getState(music), engine::AudioEngine::AudioState::PLAYING);
    EXPECT_EQ(textOf(story.firstLineLabel), "In Year 20xx.");
    EXPECT_EQ(textOf(story.secondLineLabel), "A girl made contact with an unknown creature: Darodo.");
    EXPECT_EQ(story.fontSize, 32);
    struct Moment {
        double at;
        int page;
        bool firstShown;
        bool secondShown;
    };
    // Seconds from the start; a line counts as shown once its fade-in is under way.
    const Moment moments[] = {{1.7, 0, false, false},  {2.0, 0, true, false},   {3.5, 0, true, true},
                              {9.4, 1, false, false},  {11.3, 1, true, false},  {12.8, 1, true, true},
                              {18.7, 2, false, false}, {28.0, 3, false, false}, {37.3, 4, false, false},
                              {37.7, 4, true, false},  {39.2, 4, true, true}};
    double now = game_test::kFrame;  // the frame runScene stepped
    for (const Moment& m : moments) {
        // Steps only the difference to the moment before: 1.7 s less one frame first, then 0.3 s
        // to reach 2.0 s. The moments must therefore stay in ascending order.
        stepSeconds(m.at - now);
        now = m.at;
        SCOPED_TRACE(testing::Message() << "at " << m.at << " s");
        EXPECT_EQ(story.pageIndex, m.page);
        EXPECT_EQ(story.firstLineLabel->getOpacity() > 0, m.firstShown);
        EXPECT_EQ(story.secondLineLabel->getOpacity() > 0, m.secondShown);
    }
    EXPECT_EQ(textOf(story.firstLineLabel), "One man is powerless, but one trillion will make different!");
    EXPECT_GT(story.pictures[4]->getOpacity(), 0) << "the last picture came in at 36 s";
    EXPECT_EQ(stored("OPENING_PLAYED"), "absent");

    // now is 39.2 here, so this steps 5.8 s and two frames, just past 45 s. That is the end of the
    // fifth page, as each page takes nine seconds and the last began at 36 s.
    stepSeconds(45.0 - now + 2 * game_test::kFrame);
    EXPECT_EQ(stored("OPENING_PLAYED"), "1");
    EXPECT_EQ(engine::AudioEngine::getState(music), engine::AudioEngine::AudioState::ERROR)
        << "the music stopped";
    stepSeconds(0.5);
    EXPECT_TRUE(onMainScene());
    EXPECT_EQ(mainScenesMade, 1);
}

TEST_F(StoryTest, SkipLeavesOnceEvenWhenPressedAgainOrAtTheLastPagesEnd) {
    runOpening();
    OpeningScene& story = *opening();
    stepSeconds(1);
    engine::Node* menu = nullptr;
    for (engine::Node* child : story.getChildren())
        if (dynamic_cast<engine::Menu*>(child)) menu = child;
    ASSERT_NE(menu, nullptr);
    auto* skip = dynamic_cast<engine::MenuItem*>(menu->getChildren()[0]);
    // Taps where the item's anchor point lies on screen, so the press goes through the real touch
    // path.
    driver().tap(skip->convertToWorldSpaceAR(engine::Vec2::ZERO));
    EXPECT_TRUE(story.skipped);
    // The second press and the timer's call are made by hand after the story has been left. With
    // the index on the last page, NextCallback stands for the end of the story. If either acted
    // again, the factory would count a second main scene.
    story.SkipBtnCallback(nullptr);
    story.pageIndex = OpeningScene::kPages - 1;
    story.NextCallback(nullptr);
    stepSeconds(0.5);
    EXPECT_TRUE(onMainScene());
    EXPECT_EQ(mainScenesMade, 1);
    EXPECT_EQ(stored("OPENING_PLAYED"), "1");
}

TEST_F(StoryTest, ALaterStartShowsNothingForThreeSecondsWithoutMusic) {
    // Stored before the scene is made, so that the opening finds the flag when it is built.
    data().saveData("OPENING_PLAYED", true);
    runOpening();
    EXPECT_EQ(opening()->getChildrenCount(), 0u);
    EXPECT_EQ(AudioManager::getInstance()->getBgmFile(), "");
    stepSeconds(3 - 2 * game_test::kFrame);
    EXPECT_EQ(mainScenesMade, 0);
    stepSeconds(0.5);
    EXPECT_TRUE(onMainScene());
}

TEST_F(StoryTest, JapaneseDevicesGetTheirLinesInTheSystemFont) {
    // Replaces the game made with the default options. The language has to be set before
    // runOpening(), because the labels are read straight after it.
    start({.language = engine::LanguageType::JAPANESE});
    runOpening();
    OpeningScene& story = *opening();
    EXPECT_EQ(story.fontSize, 22);
    EXPECT_EQ(textOf(story.firstLineLabel), "西暦20XX年…");
    EXPECT_EQ(story.firstLineLabel->getLetter(0), nullptr) << "a system-font label has no letters";
    EXPECT_EQ(textOf(story.secondLineLabel), "一人の少女が未知の生物：『raz』と接触した。");
}

TEST_F(StoryTest, WithoutAMainSceneRegisteredAnEmptySceneStandsIn) {
    setMainSceneFactory(nullptr);
    // Has to exist before makeMainScene() runs in order to catch its message.
    game_test::LogCapture log;
    engine::Scene* scene = makeMainScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_TRUE(log.saw("no main scene is registered"));
}

}  // namespace
