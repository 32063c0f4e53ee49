/*
 * Plays the ending over a running battle and checks its text, its timeline, its music and the
 * return to the battle. pushEnding puts the scene on the stack, runs one frame and keeps a
 * reference to the layer, so the layer can be examined after it has left. Time moves just through
 * the frames the test steps, which lets it look closely at both sides of a change. Leaving takes
 * two stages: the layer stops its music and asks for the battle's at once, and the battle is on
 * the screen after the next step.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "game/screens/EndingScene.h"
#include "game/services/AudioManager.h"
#include "tests/game/screens/ScreensTestSupport.h"

using engine::AudioEngine;
using game_test::kFrame;
using game_test::layerOf;

namespace {

// The ending pushed over the battle, as the tenth victory screen pushes it.
class EndingTest : public game_test::OverBattle<game_test::GameFixture> {
protected:
    // Lets go of the layer before the base class stops the game, so that the test's reference does
    // not keep it alive beyond that.
    void stop() override {
        ending_.reset();
        OverBattle::stop();
    }
    // Held, so the test can still read it once it has left.
    EndingScene& pushEnding() {
        director().pushScene(EndingScene::scene());
        // The pushed scene becomes the running one in this frame; the layer is looked up after it.
        step();
        ending_ = layerOf<EndingScene>(running());
        return *ending_;
    }
    static AudioManager& audio() { return *AudioManager::getInstance(); }
    // Asks about one sound by its id, so a test can note the id before leaving and check later
    // that this very sound has stopped.
    static bool isPlaying(int music) {
        return AudioEngine::getState(music) == AudioEngine::AudioState::PLAYING;
    }
    void skip() {
        for (engine::Node* child : ending_->getChildren())
            if (auto* menu = dynamic_cast<engine::Menu*>(child)) {
                auto* button = menu->getChildren()[0];
                // The item's anchor point in world coordinates, so the tap goes through the normal
                // touch handling instead of calling the callback directly.
                driver().tap(button->convertToWorldSpaceAR(engine::Vec2::ZERO));
                return;
            }
        ADD_FAILURE() << "no skip button";
    }
    // Back on the battle, which is asked to play its music again.
    void expectBackOnTheBattle() {
        EXPECT_TRUE(onBattle());
        EXPECT_TRUE(game().resumeBattleBgm);
        EXPECT_TRUE(game().endingShown) << "the ending stays seen";
    }

    engine::RefPtr<EndingScene> ending_;
};

TEST_F(EndingTest, TheFirstLineTellsTheWarsLengthSinceTheFirstStart) {
    const struct {
        engine::LanguageType language;
        const char* line;
        int fontSize;
    } cases[] = {
        {engine::LanguageType::ENGLISH, "After the war of 100 hours 00 minutes 07 seconds...", 32},
        {engine::LanguageType::JAPANESE, "100時間00分07秒の戦いの後…", 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        start({.language = c.language});
        // 100 * 3600 + 7 is 360007 seconds. The hours are not split into days, and minutes and
        // seconds are filled up to two digits, which gives 100, 00 and 07.
        engine::Clock::set(game().firstStartTime + 100 * 3600 + 7);
        EndingScene& ending = pushEnding();
        EXPECT_EQ(ending.firstLineLabel->getString(), c.line);
        EXPECT_EQ(ending.fontSize, c.fontSize);
        EXPECT_TRUE(game().endingShown);
    }
    // After the loop the held layer is that of the last case, the Japanese one.
    EXPECT_EQ(ending_->secondLineLabel->getString(), "世界に再び夜明けが来た。");
    EXPECT_EQ(ending_->firstLines[4], "『raz』は、自らを複製し、増殖を開始していたのだ…");
}

TEST_F(EndingTest, FivePagesAndPicturesRunFortySixAndAHalfSecondsThenTheBattleIsBack) {
    EndingScene& ending = pushEnding();
    EXPECT_EQ(audio().getBgmFile(), "sounds/BGM/ED.mp3");
    EXPECT_TRUE(isPlaying(audio().getBgmId()));
    // Times count in seconds from the push. The table fits five pages of 9.3 s: 9.2 is still page
    // 0, 9.4 is page 1, and 5 * 9.3 gives the full 46.5.
    struct Moment {
        double at;
        int page;
        bool firstShown;  // its fade-in under way
        int picture;      // the picture on top, 0-based; -1 none yet
        const char* music;
    };
    // The timeline's edges: lines and pictures fade out for 1.5 s before the next ones come.
    const Moment moments[] = {
        {0.2, 0, false, -1, "ED"},
        {0.4, 0, false, 0, "ED"},
        {1.9, 0, true, 0, "ED"},
        {9.2, 0, true, 0, "ED"},
        {9.4, 1, false, -1, "ED"},
        {11.2, 1, true, 1, "ED"},
        {18.7, 2, false, -1, "ED"},
        {20.5, 2, true, 2, "ED"},
        {28.1, 3, false, 2, "ED"},
        {28.3, 3, false, 3, "disc_scratch"},
        {29.8, 3, true, 3, "disc_scratch"},
        {37.3, 4, false, -1, "disc_scratch"},
        {39.1, 4, true, 4, "disc_scratch"},
        {46.4, 4, true, 4, "disc_scratch"},
    };
    // pushEnding has already run one frame, so the clock starts there and not at 0.
    double now = kFrame;
    for (const Moment& m : moments) {
        // Steps just the difference to the previous moment, so the rows must be in rising order of
        // time.
        stepSeconds(m.at - now);
        now = m.at;
        SCOPED_TRACE(testing::Message() << "at " << m.at << " s");
        EXPECT_EQ(running(), ending.getParent());
        EXPECT_EQ(ending.pageIndex, m.page);
        EXPECT_EQ(ending.firstLineLabel->getOpacity() > 0, m.firstShown);
        int top = -1;
        // Keeps the highest visible index. At 28.3 s the third picture is still fading below the
        // fourth, and the fourth one counts.
        for (int k = 0; k < EndingScene::kPages; ++k)
            if (ending.pictures[k]->getOpacity() > 0) top = k;
        EXPECT_EQ(top, m.picture);
        EXPECT_EQ(audio().getBgmFile(), std::string("sounds/BGM/") + m.music + ".mp3");
    }
    EXPECT_EQ(ending.pictures[2]->getOpacity(), 0) << "the third picture vanished at 29.4 s";
    // Noted before the ending leaves, because the manager may have another current music
    // afterwards.
    const int scratch = audio().getBgmId();
    EXPECT_TRUE(isPlaying(scratch));
    EXPECT_FALSE(game().resumeBattleBgm);

    // From the last moment, 46.4 s, this goes 0.1 s and one more frame, just past the end.
    stepSeconds(46.5 - now + kFrame);
    EXPECT_FALSE(isPlaying(scratch));
    EXPECT_EQ(ending.getChildrenCount(), 0u) << "everything removed on leaving";
    step();
    expectBackOnTheBattle();
}

TEST_F(EndingTest, SkippingStopsWhicheverMusicPlaysAtOnce) {
    const struct {
        // One moment before the music changes at about 28 s and one after it, so both tracks are
        // stopped once.
        double at;
        const char* music;
    } cases[] = {{1, "sounds/BGM/ED.mp3"}, {30, "sounds/BGM/disc_scratch.mp3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        start({});
        pushEnding();
        stepSeconds(c.at);
        const int music = audio().getBgmId();
        ASSERT_EQ(audio().getBgmFile(), c.music);
        skip();
        EXPECT_TRUE(ending_->skipped);
        EXPECT_FALSE(isPlaying(music));
        // Already true before the next frame, while the return to the battle needs the step below.
        EXPECT_TRUE(game().resumeBattleBgm);
        step();
        expectBackOnTheBattle();
    }
}

TEST_F(EndingTest, SkipInTheFrameTheLastPageEndsLeavesOnce) {
    EndingScene& ending = pushEnding();
    stepSeconds(46.4);
    // Searches frame by frame for the one in which the last page ends, as that also sets skipped.
    // The limit of 30 keeps a scene that does not end from looping forever.
    for (int frame = 0; frame < 30 && !ending.skipped; ++frame)
        step();
    ASSERT_TRUE(ending.skipped) << "the last page has ended";
    ASSERT_EQ(running(), ending.getParent()) << "and is still on the screen in that frame";
    // Called directly so that both land in the same frame as the natural end. Leaving a second
    // time could take the battle off the stack as well, which the check below would notice.
    ending.SkipBtnCallback(nullptr);
    ending.NextCallback(nullptr);
    step();
    expectBackOnTheBattle();
}

}  // namespace
