/*
 * Runs the main scene frame by frame and checks its HUD, morale, loading screen, cannon cut-in,
 * saving, dialogs, tutorial and music. Tests write to game(), the store or the tutorial status,
 * step, and read the scene's nodes, since the scene picks up changes and requests in its per-frame
 * update. Values meant for the build must be stored before build(), which runs the first frame
 * itself; buildPastLoading() goes on to frame 300, after which one more step enables the main
 * menu. The audio checks rely on the sound files that start() writes into the temporary folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Menu.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/storage/FileAccess.h"
#include "engine/text/Label.h"
#include "engine/webview/WebView.h"
#include "game/ads/AdsManager.h"
#include "game/battle/BossAI.h"
#include "game/battle/GameNode.h"
#include "game/battle/LayerManager.h"
#include "game/battle/MainLayer.h"
#include "game/battle/SpecialUnitManager.h"
#include "game/battle/TitleScene.h"
#include "game/platform/GameServices.h"
#include "game/screens/OptionDialog.h"
#include "game/screens/RecordDialog.h"
#include "game/screens/TutorialDialog.h"
#include "game/services/AudioManager.h"
#include "game/services/Settings.h"
#include "game/ui/PagedScrollView.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/battle/MainSceneFixture.h"

using battle_test::kLoadingFrames;
using engine::Vec2;
using game_test::kFrame;
using game_test::LogCapture;

namespace {

constexpr const char* kStartMusic = "sounds/BGM/Battle BGM start.mp3";
constexpr const char* kLoopMusic = "sounds/BGM/Battle BGM loop.mp3";
constexpr const char* kVictoryMusic = "sounds/BGM/victory02.mp3";
constexpr const char* kCutInSound = "sounds/SFX/cannon_ready_cutin.mp3";
constexpr const char* kDialogSound = "sounds/SFX/menu_in_out.mp3";

// The main scene with its music and the cut-in's sound as files it can play.
class TitleSceneTest : public battle_test::MainSceneFixture {
protected:
    void start(const engine::testing::DriverOptions& options) override {
        MainSceneFixture::start(options);
        // The music, the cut-in's and the dialogs' sounds as files of the temporary folder, so the null audio
        // plays them (a minute long each).
        for (const char* file : {kStartMusic, kLoopMusic, kVictoryMusic, kCutInSound, kDialogSound}) {
            const std::string path = driver().tempDir() + "/" + file;
            // The path is cut after its last slash, which leaves the folder, for example
            // sounds/BGM/ under the temporary folder. It has to exist before the file is written.
            engine::FileAccess::createDirectory(path.substr(0, path.rfind('/') + 1));
            engine::FileAccess::writeDataToFile(std::vector<uint8_t>(16000 * 60, 0), path);
        }
        // Lets the game's relative names, such as sounds/BGM/victory02.mp3, resolve to the files
        // just written.
        engine::FileAccess::addSearchPath(driver().tempDir());
    }

    // The main menu's items in the order they are built: focus, back to bottom, screenshot,
    // record, option, social, back to top.
    static engine::MenuItem* menuItem(int index) {
        // The cast is unchecked, so the index has to name a menu item. It follows the build order
        // given above, and a new item put in between would shift the indices used in the tests.
        return static_cast<engine::MenuItem*>(scene().mainMenu->getChildren().at(index));
    }
    // Counts the manager's current effects with this file name, so a sound started twice gives 2.
    static int effectsOf(const std::string& file) {
        int count = 0;
        for (const AudioManager::Effect& effect : AudioManager::getInstance()->getEffects())
            count += effect.file == file;
        return count;
    }
};

TEST_F(TitleSceneTest, NumbersGetACommaBetweenGroupsOfThree) {
    struct Case {
        long long value;
        const char* text;
    };
    // The rows sit on both sides of the first comma, 999 and 1000, and the largest value makes
    // seven groups with a single leading digit.
    const Case cases[] = {{0, "0"},
                          {999, "999"},
                          {1000, "1,000"},
                          {123456, "123,456"},
                          {1234567, "1,234,567"},
                          {std::numeric_limits<long long>::max(), "9,223,372,036,854,775,807"}};
    for (const Case& c : cases)
        EXPECT_EQ(TitleScene::GetStringByScore(c.value), c.text) << c.value;
}

TEST_F(TitleSceneTest, TheHudShowsAttackPowerByMoraleAndIncomeAndThePointsWithPtsBehind) {
    TitleScene& s = build();
    // Half a second on, away from the morale tick (it came at the build and comes 6 s later).
    step(29);
    struct Case {
        int morale;
        int64_t power;
        int64_t score;  // tenths
        const char* attack;
        const char* points;
    };
    // The rows follow power x 2 x morale with its last digit dropped, over 100, cut to a whole
    // number: 7 at morale 149 is 7 x 2 x 1.4 = 19.6, shown as 19, and 59 counts as 0.5, so 1000
    // stays 1,000. The points drop the tenth: 12,345,678 gives 1,234,567.
    const Case cases[] = {{150, 1000, 0, "3,000", "0"},
                          {59, 1000, 9, "1,000", "0"},
                          {100, 1000, 12'345'678, "2,000", "1,234,567"},
                          {149, 7, 10'000'000'000, "19", "1,000,000,000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "morale " << c.morale << ", power " << c.power);
        // The HUD is refreshed before the battle tick recomputes the power in the same frame.
        game().morale = c.morale;
        game().battlePower = c.power;
        game().score = c.score;
        step();
        EXPECT_EQ(s.attackLabel->getString(), c.attack);
        EXPECT_EQ(s.scoreLabel->getString(), c.points);
        // Half of each label's width plus 10 puts the unit to the right of the number with a gap
        // of 10, so it has to move whenever the number's width changes.
        EXPECT_FLOAT_EQ(s.ptsLabel->getPositionX(), s.scoreLabel->getPositionX() +
                                                        s.scoreLabel->getContentSize().width / 2 +
                                                        s.ptsLabel->getContentSize().width / 2 + 10);
    }
    EXPECT_GT(s.ptsLabel->getPositionX(), s.scoreLabel->getPositionX() + 80) << "behind the widest value";
}

TEST_F(TitleSceneTest, TheUnderPoweredBadgeShowsUntilPowerByMoralePassesAFifthOfTheStagesNeed) {
    TitleScene& s = build();
    step(29);
    struct Case {
        int stage;
        int morale;
        int64_t power;
        bool shown;
    };
    // By the HUD's reckoning stage 2 turns between 10 and 11: 5 at morale 100 and 10 at morale 59
    // both make 10 and keep the badge, while 6 makes 12 and 11 makes 11. At stage 4 and morale
    // 150, 133 makes 399 and 134 makes 402.
    const Case cases[] = {{1, 100, 0, true},           {1, 100, 1, false},   {2, 100, 5, true},
                          {2, 100, 6, false},          {2, 59, 10, true},    {2, 59, 11, false},
                          {4, 150, 133, true},         {4, 150, 134, false}, {10, 150, 10'000'000, true},
                          {10, 150, 10'000'001, false}};
    for (const Case& c : cases) {
        game().enableLevel = c.stage;
        game().morale = c.morale;
        game().battlePower = c.power;
        step();
        EXPECT_EQ(s.underPoweredBadge->isVisible(), c.shown)
            << "stage " << c.stage << ", morale " << c.morale << ", power " << c.power;
    }
}

TEST_F(TitleSceneTest, TheShakeMovesTheBattleViewAndAShakeEndingInAFrameLeavesItAtTheOrigin) {
    TitleScene& s = build();
    engine::Node& root = *s.gameNode->rootNode;
    // Two and a half frames: after two steps half a frame is left and the view is still displaced,
    // and the third step takes the time below zero. That step must put the view back itself, or
    // the last offset would stay.
    game().shakeTime = 2.5f * kFrame;
    for (int frame = 0; frame < 2; ++frame) {
        step();
        const Vec2 at = root.getPosition();
        EXPECT_NE(at, Vec2::ZERO) << "frame " << frame;
        EXPECT_TRUE(at.x >= -30 && at.x < 30 && at.y >= -30 && at.y < 30) << at.x << ", " << at.y;
    }
    step();
    EXPECT_LE(game().shakeTime, 0);
    EXPECT_EQ(root.getPosition(), Vec2::ZERO);
    step();
    EXPECT_EQ(root.getPosition(), Vec2::ZERO);
}

TEST_F(TitleSceneTest, TheLoadingScreenHoldsTheGameFiveSecondsWhileItsDotsCycle) {
    TitleScene& s = build(std::nullopt);
    // The references keep both nodes alive after the scene lets go of them, so their missing
    // parent can be checked once the loading screen has gone.
    const engine::RefPtr<engine::Node> splash(s.splashSprite);
    const engine::RefPtr<engine::Node> label(s.loadingLabel);
    // A 0.2 s countdown of 1/60 s frames runs out on the thirteenth frame.
    const int cycle[] = {2, 3, 4, 5, 6, 1};
    for (int frame = 0; frame < kLoadingFrames - 1; ++frame) {
        if (frame > 0) step();
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        ASSERT_TRUE(s.loading);
        EXPECT_TRUE(game().dialogOpen);
        EXPECT_FALSE(s.mainMenu->isEnabled());
        EXPECT_FALSE(s.tutorialDialog->showing) << "the tutorial driver waits";
        EXPECT_TRUE(s.mainMenu->isVisible());
        // Thirteen frames to a step and six steps to a round: frames 0 to 12 show two dots, 13 to
        // 25 three, 65 to 77 one, and frame 78 starts again with two. Frame 0 is the build's own,
        // so the loop steps from frame 1 on.
        const int dots = cycle[frame / 13 % 6];
        EXPECT_EQ(s.loadingLabel->getString(), "Connecting to Central Command Interface" +
                                                   std::string(static_cast<std::size_t>(dots), '.'));
    }
    step();
    EXPECT_FALSE(s.loading);
    EXPECT_EQ(splash->getParent(), nullptr);
    EXPECT_EQ(label->getParent(), nullptr);
    EXPECT_EQ(s.splashSprite, nullptr);
    EXPECT_EQ(s.loadingLabel, nullptr);
    EXPECT_TRUE(s.tutorialDialog->showing) << "a first start's page 0 follows at once";
    EXPECT_EQ(stored("KEY_ADS_COUNT"), "1");
}

TEST_F(TitleSceneTest, TheLoadingScreenEndsWithTheGameFree) {
    TitleScene& s = buildPastLoading();
    EXPECT_FALSE(s.loading);
    EXPECT_FALSE(game().dialogOpen);
    // The menu comes on a frame after dialogOpen falls, which is why tests that tap it step once
    // more after the loading.
    step();
    EXPECT_TRUE(s.mainMenu->isEnabled());
}

TEST_F(TitleSceneTest, PastTheTutorialMoraleRisesEachSecondTo100ThenEverySixSeconds) {
    data().saveData("MY_MORALE_SPEED", 50);
    TitleScene& s = build();
    // The first rise comes with the build, then one a second: fifty rises in 49 s.
    for (int rise = 0; rise < 50; ++rise) {
        if (rise > 0) step(60);
        const int morale = 51 + rise;
        ASSERT_EQ(game().morale, morale) << "rise " << rise;
        EXPECT_EQ(stored("MY_MORALE_SPEED"), std::to_string(morale));
        // The bar maps morale 50 to 150 onto 5 to 100 percent: 51 gives 5.95 and 100 gives 52.5.
        // The icon name takes the hundreds and tens digits, so 57 shows UI/morale_05x.png.
        EXPECT_FLOAT_EQ(s.moraleBar->getPercentage(), static_cast<float>(morale - 50) / 100 * 95 + 5);
        EXPECT_TRUE(
            shows(s.moraleIcon, engine::formatString("UI/morale_%d%dx.png", morale / 100, morale / 10 % 10)))
            << morale;
    }
    // From 100 on the next rise needs 360 frames: 359 leave the value alone and one more brings
    // 101.
    step(359);
    EXPECT_EQ(game().morale, 100);
    step();
    EXPECT_EQ(game().morale, 101);
    EXPECT_EQ(stored("MY_MORALE_SPEED"), "101");
}

// 170 is cut to 150. 20 is raised to 50 and the text counts as 50 too, and the rise that comes
// with the build then makes 51.
TEST_F(TitleSceneTest, AStoredMoraleOutsideItsRangeIsBroughtIntoItWithALogLine) {
    struct Case {
        const char* stored;
        int morale;
    };
    for (const Case& c : {Case{"170", 150}, Case{"20", 51}, Case{"junk", 51}}) {
        start({});
        data().saveData("MY_MORALE_SPEED", std::string(c.stored));
        // Made before the build, which is when the stored value is read and the line logged.
        LogCapture log;
        TitleScene& s = build();
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(game().morale, c.morale);
        EXPECT_EQ(log.count("MY_MORALE_SPEED is stored as"), 1);
        EXPECT_TRUE(shows(s.moraleIcon,
                          engine::formatString("UI/morale_%d%dx.png", c.morale / 100, c.morale / 10 % 10)));
    }
}

TEST_F(TitleSceneTest, AtFullMoraleTheTickComesEverySecondAndChangesNothing) {
    data().saveData("MY_MORALE_SPEED", 170);
    TitleScene& s = build();
    EXPECT_EQ(game().morale, 150);
    EXPECT_EQ(s.attackLabel->getColor(), TitleScene::myLabelColor(150));
    for (int second = 1; second <= 3; ++second) {
        // Black is not a colour that morale gives, so a return to the colour for 150 shows that a
        // tick has run even though the number stays the same.
        s.attackLabel->setColor(engine::Color3B{0, 0, 0});
        step(59);
        EXPECT_EQ(s.attackLabel->getColor(), engine::Color3B(0, 0, 0)) << second;
        step();
        EXPECT_EQ(s.attackLabel->getColor(), TitleScene::myLabelColor(150)) << second;
        EXPECT_EQ(game().morale, 150);
    }
}

// Status 6 lies inside the tutorial, where the tick still comes but adds nothing. Its period
// depends on the morale: 60 frames at 95, 360 at 120.
TEST_F(TitleSceneTest, DuringTheTutorialMoraleStaysButItsIconAndBarRefresh) {
    struct Case {
        int morale;
        int period;  // frames between ticks
    };
    for (const Case& c : {Case{95, 60}, Case{120, 360}}) {
        start({});
        data().saveData("MY_MORALE_SPEED", c.morale);
        TitleScene& s = build(6);
        // Spoiled after the build's own refresh, so that correct values later on must come from
        // the next tick.
        s.moraleBar->setPercentage(0);
        s.moraleIcon->setTexture("UI/morale_05x.png");
        step(c.period - 1);
        EXPECT_EQ(s.moraleBar->getPercentage(), 0) << c.morale;
        step();
        EXPECT_EQ(game().morale, c.morale);
        EXPECT_FLOAT_EQ(s.moraleBar->getPercentage(), static_cast<float>(c.morale - 50) / 100 * 95 + 5);
        EXPECT_TRUE(shows(s.moraleIcon,
                          engine::formatString("UI/morale_%d%dx.png", c.morale / 100, c.morale / 10 % 10)));
        EXPECT_EQ(stored("MY_MORALE_SPEED"), std::to_string(c.morale));
    }
}

TEST_F(TitleSceneTest, TheAttackValuesColourFollowsMoralesFirstDecimal) {
    const engine::Color3B red{190, 13, 13}, paleBlue{206, 232, 253}, blue{65, 181, 255}, green{95, 225, 141},
        paleYellow{255, 252, 166};
    struct Case {
        int morale;
        engine::Color3B colour;
    };
    // The bands change at 100, 120, 140 and 150, and the tens digit decides: 119 counts as 1.1 and
    // still has the colour of 100.
    const Case cases[] = {{50, red},   {99, red},    {100, paleBlue}, {119, paleBlue},  {120, blue},
                          {139, blue}, {140, green}, {149, green},    {150, paleYellow}};
    for (const Case& c : cases)
        EXPECT_EQ(TitleScene::myLabelColor(c.morale), c.colour) << c.morale;
}

TEST_F(TitleSceneTest, TheCutInHoldsTheShotForItsRunAndSetsTheShakeAfterTheBaseHasOpened) {
    struct Case {
        int cannonType;
        float openTime;
        double shakeAt;  // seconds after the cut-in starts
        float shake;
    };
    // The shake is due after the cut-in, the opening and 0.6 s more: 1.65 + 0.7 + 0.6 = 2.95 s for
    // type 1 and 1.65 + 1.5 + 0.6 = 3.75 s for type 4.
    for (const Case& c : {Case{1, 0.7f, 2.95, 0.2f}, Case{4, 1.5f, 3.75, 1.2f}}) {
        SCOPED_TRACE(testing::Message() << "cannon type " << c.cannonType);
        start({});
        data().saveData("DATA_SAVE_USER_CANNON_TYPE", c.cannonType);
        // Kept in step with the stored type, as the type is the base level plus 1.
        game().baseLevel[0] = c.cannonType - 1;
        TitleScene& s = buildPastLoading();
        step();
        MainLayer& base = *field().mainLayer;
        for (int tap = 0; tap < 20; ++tap)
            driver().tap(onScreen(base.cannonButton));
        ASSERT_TRUE(game().cannonCutIn) << "the full charge asks for the cut-in";
        EXPECT_FLOAT_EQ(game().cannonOpenTime, c.openTime);

        step();
        EXPECT_TRUE(s.cutInLayer->isVisible()) << "at once";
        EXPECT_TRUE(s.cutInStarted);
        const int end = static_cast<int>(std::lround(1.65 * 60));
        for (int frame = 1; frame < end; ++frame) {
            step();
            ASSERT_TRUE(s.cutInLayer->isVisible()) << "frame " << frame;
            ASSERT_TRUE(game().cannonCutIn);
            // cannonCutIn stays raised for the whole run, so cutInStarted is what keeps the scene
            // from starting the animation and its sound again on the next frame.
            ASSERT_EQ(s.cutInMain->getNumberOfRunningActions(), 1u) << "started once, frame " << frame;
            ASSERT_EQ(effectsOf(kCutInSound), 1);
            ASSERT_EQ(base.cannonState, 0) << "the base waits for the cut-in";
        }
        step();
        EXPECT_FALSE(s.cutInLayer->isVisible());
        EXPECT_FALSE(game().cannonCutIn) << "the shot is released";
        EXPECT_FALSE(s.cutInStarted);
        step();
        EXPECT_EQ(base.cannonState, 1) << "the base opens";

        const int shakeFrame = static_cast<int>(std::lround(c.shakeAt * 60));
        // Frames are counted from the step that started the cut-in. It ended on frame 99 and the
        // base opened on frame 100, so for type 1 the 177 - 99 - 2 = 76 steps stop at frame 176,
        // one before the shake.
        step(shakeFrame - end - 2);
        EXPECT_LE(game().shakeTime, 0);
        step();
        // The frame that sets the shake also takes its own length off it, hence 0.2 s less one
        // frame for type 1.
        EXPECT_NEAR(game().shakeTime, c.shake - kFrame, 1e-4);
    }
}

// Needs cutInStarted to be cleared at the end of the first run; left true, it would make the scene
// pass over the second request. The wait of 1.7 s ends just beyond the 1.65 s run.
TEST_F(TitleSceneTest, TheNextRequestPlaysTheCutInAgain) {
    TitleScene& s = buildPastLoading();
    game().cannonCutIn = true;
    step();
    stepSeconds(1.7);
    ASSERT_FALSE(s.cutInLayer->isVisible());
    game().cannonCutIn = true;
    step();
    EXPECT_TRUE(s.cutInLayer->isVisible());
    EXPECT_TRUE(s.cutInStarted);
}

TEST_F(TitleSceneTest, TheGameIsSavedFiveSecondsAfterTheBuildAndThenEveryFiveSeconds) {
    build();
    const std::string hpKey = indexedKey("MY_BOSS_HP_BY_LEVEL", 1);
    const std::string builtHp = stored(hpKey);
    std::vector<int> saves;
    // Sixteen seconds hold the saves at about 5, 10 and 15 s and end before a fourth at 20.
    for (int frame = 1; frame <= 16 * 60; ++frame) {
        const std::string before = stored("DATA_SAVE_SCORE");
        step();
        // The first save may write the same score that is stored already, so until one save is
        // noted a change in the boss's stored hit points counts as well.
        if (stored("DATA_SAVE_SCORE") != before || (saves.empty() && stored(hpKey) != builtHp)) {
            saves.push_back(frame);
            EXPECT_EQ(stored("DATA_SAVE_SCORE"), std::to_string(game().score));
            EXPECT_EQ(stored(hpKey), std::to_string(field().bossAI->NowBossHp()));
        }
    }
    ASSERT_EQ(saves.size(), 3u);
    EXPECT_NEAR(saves[0], 5 * 60, 2);
    EXPECT_NEAR(saves[1] - saves[0], 5 * 60, 2);
    EXPECT_NEAR(saves[2] - saves[1], 5 * 60, 2);
}

TEST_F(TitleSceneTest, TheShareCooldownIsStoredEveryFrameWhileItRunsAndTheBadgeWaitsForIt) {
    // The cooldown runs during the loading too: 6.5 s less those 5 s leave 1.5 s, or 90 frames.
    // Sixty steps leave half a second, and 31 more pass zero.
    data().saveData("SCREEN_CAPTURE_COURT", 6.5f);
    TitleScene& s = buildPastLoading();
    for (int frame = 0; frame < 60; ++frame) {
        step();
        ASSERT_NEAR(data().loadData("SCREEN_CAPTURE_COURT", 0.0f), s.captureCooldown, 1e-5);
        ASSERT_GT(s.captureCooldown, 0);
        ASSERT_FALSE(s.captureBadge->isVisible());
    }
    step(31);
    EXPECT_LE(s.captureCooldown, 0);
    EXPECT_TRUE(s.captureBadge->isVisible());
    const std::string last = stored("SCREEN_CAPTURE_COURT");
    // The default is 1, so a missing key would fail here too.
    EXPECT_LE(data().loadData("SCREEN_CAPTURE_COURT", 1.0f), 0);
    step(60);
    EXPECT_EQ(stored("SCREEN_CAPTURE_COURT"), last) << "stored no more";
}

TEST_F(TitleSceneTest, TheRecordButtonOpensTheRecordOnlyWhenNothingIsOpenAndItIsClosed) {
    TitleScene& s = buildPastLoading();
    step();
    RecordDialog& record = *s.recordDialog;
    driver().tap(onScreen(menuItem(3)));
    EXPECT_FALSE(record.closed);
    EXPECT_TRUE(record.rootNode->isVisible());
    EXPECT_TRUE(game().dialogOpen);
    EXPECT_TRUE(game().recordShown);
    EXPECT_EQ(stored("INTERSTITIAL_COUNT"), "1");

    // Called directly, since the main menu is switched off while a dialog is open and would not
    // pass a tap on.
    s.recordBtnCallback(nullptr);
    EXPECT_EQ(stored("INTERSTITIAL_COUNT"), "1") << "ignored while a dialog is open";
    // hide() frees the game but leaves closed false; that flag rises when the shrink after the
    // close button has ended. Both conditions have to hold before the record button works.
    record.hide();
    ASSERT_FALSE(game().dialogOpen);
    s.recordBtnCallback(nullptr);
    EXPECT_FALSE(record.rootNode->isVisible()) << "ignored while the record is not closed";
    EXPECT_EQ(stored("INTERSTITIAL_COUNT"), "1");

    record.show();
    stepSeconds(0.5);
    // The close button, then its half-second shrink.
    driver().tap(onScreen(record.menu->getChildren().at(1)));
    EXPECT_FALSE(record.closed);
    stepSeconds(0.55);
    ASSERT_TRUE(record.closed);
    step();
    game().dialogOpen = true;
    s.recordBtnCallback(nullptr);
    EXPECT_TRUE(record.closed) << "ignored while another dialog holds the game";
    game().dialogOpen = false;
    step();
    driver().tap(onScreen(menuItem(3)));
    // Three openings were counted: the first tap, the direct show() and this tap. The ignored
    // presses added nothing.
    EXPECT_EQ(stored("INTERSTITIAL_COUNT"), "3");
}

TEST_F(TitleSceneTest, TheOptionButtonOpensTheOptionsUnlessADialogIsOpen) {
    TitleScene& s = buildPastLoading();
    step();
    game().dialogOpen = true;
    s.optionBtnCallback(nullptr);
    EXPECT_FALSE(s.optionDialog->rootNode->isVisible());
    EXPECT_FALSE(game().optionShown);
    game().dialogOpen = false;
    step();
    driver().tap(onScreen(menuItem(4)));
    EXPECT_TRUE(s.optionDialog->rootNode->isVisible());
    EXPECT_TRUE(game().optionShown);
    EXPECT_TRUE(game().dialogOpen);
}

TEST_F(TitleSceneTest, TheOptionsSwitchTheSoundAndCloseWithTheirAnimation) {
    TitleScene& s = buildPastLoading();
    step(2);
    AudioManager& audio = *AudioManager::getInstance();
    ASSERT_EQ(audio.getBgmFile(), kLoopMusic);
    OptionDialog& options = *s.optionDialog;
    EXPECT_TRUE(
        shows(static_cast<engine::Sprite*>(options.soundButton->getNormalImage()), "UI/btn_sound_on.png"));
    driver().tap(onScreen(menuItem(4)));
    // The panel is at scale 0 right after the tap and reaches full size half a second later; the
    // extra frame below is slack.
    EXPECT_EQ(options.panel->getScale(), 0);
    stepSeconds(0.5 + kFrame);
    EXPECT_FLOAT_EQ(options.panel->getScale(), 1);
    EXPECT_FALSE(s.mainMenu->isEnabled()) << "the main menu waits for the dialog";

    // Off: every sound stops at once, and the switch is stored.
    driver().tap(onScreen(options.soundButton));
    EXPECT_FALSE(audio.getAudio());
    EXPECT_FALSE(store().getBoolForKey("KEY_AUDIO", true));
    EXPECT_FALSE(game().soundOn);
    EXPECT_NE(engine::AudioEngine::getState(audio.getBgmId()), engine::AudioEngine::AudioState::PLAYING);
    EXPECT_TRUE(
        shows(static_cast<engine::Sprite*>(options.soundButton->getNormalImage()), "UI/btn_sound_off.png"));
    EXPECT_TRUE(shows(static_cast<engine::Sprite*>(options.soundButton->getSelectedImage()),
                      "UI/btn_sound_off_press.png"));
    // A dialog built with the sound off shows the off switch.
    OptionDialog rebuilt;
    // init() picks the image from the current state of the sound, so a new dialog agrees with the
    // switch without a press.
    rebuilt.init();
    EXPECT_TRUE(
        shows(static_cast<engine::Sprite*>(rebuilt.soundButton->getNormalImage()), "UI/btn_sound_off.png"));

    // On: the battle music is back within two frames.
    driver().tap(onScreen(options.soundButton));
    EXPECT_TRUE(audio.getAudio());
    EXPECT_TRUE(game().soundOn);
    step(2);
    EXPECT_EQ(audio.getBgmFile(), kLoopMusic);
    EXPECT_EQ(engine::AudioEngine::getState(audio.getBgmId()), engine::AudioEngine::AudioState::PLAYING);

    // The close button: its sound, the panel shrinks, and only then is the game free again.
    const int closeSounds = effectsOf(kDialogSound);
    options.cancelBtnCallback(nullptr);
    EXPECT_EQ(effectsOf(kDialogSound), closeSounds + 1);
    stepSeconds(0.4);
    EXPECT_TRUE(game().dialogOpen);
    stepSeconds(0.1 + 2 * kFrame);
    EXPECT_FALSE(options.rootNode->isVisible());
    EXPECT_FALSE(game().dialogOpen);
    EXPECT_FALSE(game().optionShown);
}

TEST_F(TitleSceneTest, TheShareBonusIsPaidOncePerHour) {
    TitleScene& s = buildPastLoading();
    struct Case {
        float cooldown;
        bool paid;
    };
    // Zero counts as run out: 0 and -5 pay, 1 does not.
    for (const Case& c : {Case{0, true}, Case{-5, true}, Case{1, false}, Case{3599, false}}) {
        s.captureCooldown = c.cooldown;
        s.onSocialShareSuccess();
        EXPECT_EQ(game().shareBonusPending, c.paid) << c.cooldown;
        step();
        if (c.paid) {
            // Exactly 3600: the step that starts the hour does not also take a frame off it.
            EXPECT_FLOAT_EQ(s.captureCooldown, 3600) << "the bonus starts the hour";
            EXPECT_FALSE(game().shareBonusPending);
        }
    }
    // Two shares in a row: the first pays and starts the hour, the second finds it running.
    s.captureCooldown = 0;
    s.onSocialShareSuccess();
    // This step turns the pending bonus into the running hour. Without it the cooldown would still
    // be 0 at the second share.
    step();
    s.onSocialShareSuccess();
    EXPECT_FALSE(game().shareBonusPending);
}

TEST_F(TitleSceneTest, TheRateUsDialogComesOverAnOpenRecordAndLeavesItUsable) {
    TitleScene& s = buildPastLoading();
    step();
    s.recordBtnCallback(nullptr);
    ASSERT_FALSE(s.recordDialog->closed);
    game().rateDialogRequest = true;
    step();
    EXPECT_TRUE(s.rateDialogRoot->isVisible());
    EXPECT_FALSE(s.recordDialog->rootNode->isVisible());
    // The flag has to rise as well as the record being hidden; with hide() alone the record button
    // would stay without effect after the rate dialog has gone.
    EXPECT_TRUE(s.recordDialog->closed);
    EXPECT_FALSE(game().recordShown);
    EXPECT_FALSE(game().dialogOpen);
    EXPECT_TRUE(game().rateDialogShown);
    EXPECT_EQ(s.rateDialogWindow->getScale(), 0);
    // The window waits 0.2 s and then grows for 0.5 s.
    stepSeconds(0.2 + 0.5 + 2 * kFrame);
    EXPECT_FLOAT_EQ(s.rateDialogWindow->getScale(), 1);

    // The close button: the window shrinks; half a second later the screen is the player's again.
    s.cancelRateBtnCallback(nullptr);
    stepSeconds(0.4);
    EXPECT_TRUE(s.rateDialogRoot->isVisible());
    stepSeconds(0.1 + 2 * kFrame);
    EXPECT_FALSE(s.rateDialogRoot->isVisible());
    EXPECT_FALSE(game().rateDialogShown);
    s.recordBtnCallback(nullptr);
    EXPECT_FALSE(s.recordDialog->closed) << "the record opens again";
    // Puts the record away by hand, without its shrink, so that the next part starts with the game
    // free.
    s.recordDialog->hide();
    s.recordDialog->closed = true;

    // The rate button opens the store page and the dialog goes at once.
    std::vector<std::string> opened;
    engine::Application::setOpenURLHandler([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    game().rateDialogRequest = true;
    step();
    stepSeconds(0.8);
    ASSERT_TRUE(s.rateDialogRoot->isVisible());
    s.rateItBtnCallback(nullptr);
    EXPECT_FALSE(s.rateDialogRoot->isVisible());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("/store/apps/details?id="), std::string::npos) << opened[0];

    // A later request shows the whole dialog again.
    game().rateDialogRequest = true;
    step();
    stepSeconds(0.8);
    EXPECT_TRUE(s.rateDialogRoot->isVisible());
    EXPECT_TRUE(s.rateDialogWindow->isVisible());
    // The handler holds a reference to the local list, so it must be removed before the test
    // returns.
    engine::Application::setOpenURLHandler(nullptr);
}

TEST_F(TitleSceneTest, TheSocialButtonOpensOnlyAWebPage) {
    TitleScene& s = buildPastLoading();
    std::vector<std::string> opened;
    engine::Application::setOpenURLHandler([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    s.applipromotionBtnCallback(nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://www.zentravio.example/social/");

    writeWritableFile("settings.json", R"({"social_page": "file:///etc/passwd"})");
    // Drops the settings read so far, so that the next use takes them from the file just written.
    // The second reset below keeps that page from staying loaded afterwards.
    Settings::resetForTests();
    LogCapture log;
    s.applipromotionBtnCallback(nullptr);
    EXPECT_EQ(opened.size(), 1u) << "refused";
    EXPECT_EQ(log.count("not an http or https link"), 1);
    Settings::resetForTests();
    engine::Application::setOpenURLHandler(nullptr);
}

// Bound to nothing in this game; a later binding finds them doing what they are for.
TEST_F(TitleSceneTest, TheUnboundHandlersShowTheMoreAppsPageTheRankingAndCloseTheRestPopup) {
    TitleScene& s = buildPastLoading();
    RecordingGameServices services;
    // The instance is a local object, so it is taken out again with nullptr before the test ends.
    GameServices::setInstance(&services);
    using Calls = std::vector<std::string>;

    s.restTimer = 9;
    s.gameCenterBtnCallback(nullptr);
    // takeCalls() also empties the record, so the next look shows just what came after this one.
    EXPECT_EQ(services.takeCalls(), Calls{"signIn"}) << "not signed in: a sign-in first";
    services.setSignedIn(true);
    s.gameCenterBtnCallback(nullptr);
    EXPECT_EQ(services.takeCalls(), Calls{"showLeaderboard|score_ranking"});
    EXPECT_EQ(s.restTimer, 0);
    for (auto handler : {&TitleScene::achievementBtnCallback, &TitleScene::signInBtnCallback,
                         &TitleScene::signOutBtnCallback, &TitleScene::myPageBtnCallback,
                         &TitleScene::toDoListBtnCallback, &TitleScene::GameBtnCallback})
        (s.*handler)(nullptr);
    EXPECT_TRUE(services.takeCalls().empty());
    GameServices::setInstance(nullptr);

    AdsManager& ads = *AdsManager::getInstance();
    s.moreAppsBtnCallback(nullptr);
    EXPECT_EQ(ads.getMoreAppView(), nullptr) << "no more-apps page made, nothing shown";
    ads.createMoreApp("http://127.0.0.1:9/apps");
    s.moreAppsBtnCallback(nullptr);
    ASSERT_NE(ads.getMoreAppView(), nullptr);
    EXPECT_EQ(ads.getMoreAppView()->getParent(), &s);
    EXPECT_EQ(ads.getMoreAppView()->getLocalZOrder(), 10000);
    EXPECT_TRUE(ads.getMoreAppView()->isVisible());

    // A plain node is enough as the popup: the handler hides it, forgets the pointer and resets
    // the timer. The test reads popup afterwards, so closing has to leave the node with the scene
    // and not release it.
    auto* popup = engine::Node::create();
    s.addChild(popup);
    s.restDialog = popup;
    ASSERT_TRUE(s.isRestPopupShown());
    s.restTimer = 9;
    s.dialogAdsRestCloseBtnCallback(nullptr);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(s.restDialog, nullptr);
    EXPECT_FALSE(s.isRestPopupShown());
    EXPECT_EQ(s.restTimer, 0);
    s.dialogAdsRestCloseBtnCallback(nullptr);
    EXPECT_EQ(s.restDialog, nullptr) << "closing no popup does nothing";

    driver().pressBack();
    step();
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), s.getParent())
        << "the back key changes nothing";
}

TEST_F(TitleSceneTest, TheFocusButtonShowsWhileAFireballFliesAndHidesTheBackToTopButton) {
    TitleScene& s = buildPastLoading();
    step();
    EXPECT_FALSE(s.focusButton->isVisible());
    EXPECT_TRUE(s.backToTopButton->isVisible()) << "the view is at the bottom";
    EXPECT_FALSE(s.warningGlowTop->isVisible());

    // The scene reacts to the fireball on the next frame. The view has not moved from the bottom,
    // so it is the fireball and not the offset that takes the back-to-top button away.
    field().bossAI->AttackEnemy(1);
    step();
    EXPECT_TRUE(s.focusButton->isVisible());
    EXPECT_FALSE(s.backToTopButton->isVisible());
    EXPECT_TRUE(s.warningGlowLeft->isVisible());
    driver().tap(onScreen(s.focusButton));
    EXPECT_NE(view().focusDirection, 0) << "the view goes to the fireball";

    stepSeconds(3);
    ASSERT_FALSE(game().enemyOnScreen) << "the fireball has landed";
    EXPECT_FALSE(s.focusButton->isVisible());
    EXPECT_FALSE(s.warningGlowBottom->isVisible());
}

TEST_F(TitleSceneTest, TheScrollButtonsShowByTheViewsDistanceFromTheBottomAndTheTop) {
    game().enableLevel = 2;
    TitleScene& s = buildPastLoading();
    ASSERT_EQ(view().GetMinOffsetY(), -790);
    struct Case {
        float offset;
        bool toBottom;
        bool toTop;
    };
    // Offsets run from 0 at the bottom to -790 at the top. The button to the top hides less than
    // 300 from it: -490 is 300 away, -491 is 299. The button to the bottom shows more than 500 up,
    // from -501. Between the two limits neither shows.
    const Case cases[] = {{0, false, true},     {-490, false, true}, {-491, false, false},
                          {-500, false, false}, {-501, true, false}, {-790, true, false}};
    for (const Case& c : cases) {
        view().scrollView->setContentOffset(Vec2(0, c.offset));
        step();
        ASSERT_EQ(view().GetOffsetY(), c.offset);
        EXPECT_EQ(s.backToBottomButton->isVisible(), c.toBottom) << c.offset;
        EXPECT_EQ(s.backToTopButton->isVisible(), c.toTop) << c.offset;
    }
    // The view still stands at -790, where the button was shown a moment ago, so it is the hero
    // that hides it.
    field().addSpUnit(0, 3.8f);
    step();
    EXPECT_FALSE(s.backToBottomButton->isVisible()) << "not while the hero works";
}

TEST_F(TitleSceneTest, AFirstStartShowsPageZeroOnceLoadedWithTheHudHiddenUntilTheTutorialEnds) {
    TitleScene& s = build(std::nullopt);
    // build() has run the first frame, so these 298 steps reach frame 299, the last with the
    // loading screen up.
    step(kLoadingFrames - 2);
    EXPECT_FALSE(s.tutorialDialog->showing);
    step();
    EXPECT_TRUE(s.tutorialDialog->showing);
    EXPECT_EQ(s.tutorialDialog->step, 0);
    EXPECT_TRUE(s.tutorialDialog->rootNode->isVisible());
    EXPECT_TRUE(game().dialogOpen);
    EXPECT_FALSE(s.mainMenu->isVisible());
    EXPECT_FALSE(s.captureBadge->isVisible());
    EXPECT_FALSE(s.heroNode->isVisible());
    EXPECT_FALSE(s.isTutorialFinished());

    for (int status : {2, 8, 19}) {
        setTutorialStatus(status);
        step();
        EXPECT_FALSE(s.mainMenu->isVisible()) << status;
    }
    setTutorialStatus(20);
    step();
    EXPECT_TRUE(s.mainMenu->isVisible());
    EXPECT_TRUE(s.captureBadge->isVisible());
    EXPECT_TRUE(s.heroNode->isVisible());
    EXPECT_TRUE(s.isTutorialFinished());
}

TEST_F(TitleSceneTest, EachStatusOpensItsPageOnceLoadedAndHoldsTheGameWhereItAsksToWatch) {
    struct Case {
        int status;
        int page;  // -1: none
        bool dialogOpen;
    };
    // Statuses 2 and 11 open no page yet hold the game. Where a page opens, its number equals the
    // status; 99 opens nothing and leaves the game free.
    const Case cases[] = {{0, 0, true},    {2, -1, true},   {3, 3, true},    {7, 7, true},
                          {9, 9, true},    {11, -1, true},  {12, 12, true},  {14, 14, true},
                          {16, 16, true},  {21, 21, true},  {1, -1, false},  {10, -1, false},
                          {20, -1, false}, {23, -1, false}, {24, -1, false}, {99, -1, false}};
    for (const Case& c : cases) {
        start({});
        TitleScene& s = build(c.status);
        step(kLoadingFrames - 2);
        // Raised one frame before the loading ends, so that status 14 is seen to clear it while
        // the other statuses leave it alone.
        field().tutorialAttackScheduled = true;
        step();
        SCOPED_TRACE(testing::Message() << "status " << c.status);
        EXPECT_EQ(s.tutorialDialog->showing, c.page >= 0);
        if (c.page >= 0) {
            EXPECT_EQ(s.tutorialDialog->step, c.page);
        }
        EXPECT_EQ(game().dialogOpen, c.dialogOpen);
        EXPECT_EQ(s.mainMenu->isVisible(), c.status >= 20);
        EXPECT_FALSE(game().fingerShown);
        EXPECT_EQ(field().tutorialAttackScheduled, c.status != 14);
    }
}

TEST_F(TitleSceneTest, StatusTwoScrollsToTheTopOncePerBuildAndHoldsTheGameEveryFrame) {
    for (int launch = 0; launch < 2; ++launch) {
        start({});
        buildPastLoading(2);
        stepSeconds(0.6);
        EXPECT_EQ(view().GetOffsetY(), view().GetMinOffsetY()) << "launch " << launch;
        // Both effects are undone by hand. The next frame takes the game again, but the view stays
        // at the bottom, so the scroll is not repeated.
        view().scrollView->setContentOffset(Vec2::ZERO);
        game().dialogOpen = false;
        step();
        EXPECT_TRUE(game().dialogOpen);
        stepSeconds(1);
        EXPECT_EQ(view().GetOffsetY(), 0) << "once, launch " << launch;
    }
}

TEST_F(TitleSceneTest, ARestartInAWaitingStatusStartsItsFingerHintFromTheFirstPhase) {
    const engine::Size screen = Game::SCREEN_SIZE;
    const Vec2 mid = Game::SCREEN_CENTER;
    struct Case {
        int status;
        int subStep;
        float scaleX;
        double wait;
        bool startRight;  // starts a finger's width right of the screen
    };
    const Case cases[] = {
        {6, 1, 1, 0.7, true}, {8, 2, -1, 1.3, false}, {13, 2, -1, 1.3, false}, {15, 1, 1, 3.5, false}};
    for (const Case& c : cases) {
        start({});
        TitleScene& s = buildPastLoading(c.status);
        SCOPED_TRACE(testing::Message() << "status " << c.status);
        engine::Sprite& finger = *s.tapFinger;
        const float w = finger.getContentSize().width;
        const float h = finger.getContentSize().height;
        const Vec2 targets[] = {Vec2(mid.x + w, h + 120), Vec2(mid.x + 230, 655), Vec2(mid.x - w / 2, 655),
                                Vec2(mid.x + w / 2, std::trunc(mid.y - 260))};
        // Picks the target by the row's position; this works because c is a reference into cases
        // and not a copy.
        const Vec2 target = targets[&c - cases];
        EXPECT_TRUE(game().fingerShown);
        EXPECT_EQ(game().tutorialSubStep, c.subStep);
        EXPECT_EQ(finger.getPosition(), Vec2(c.startRight ? screen.width + w : screen.width, -h));
        EXPECT_EQ(finger.getScaleX(), c.scaleX);
        EXPECT_EQ(finger.getOpacity(), 0);
        step();
        EXPECT_TRUE(finger.isVisible());
        // The finger waits and then glides for 0.9 s: at status 6 it arrives after 0.7 + 0.9 = 1.6
        // s, and the two frames are slack.
        stepSeconds(c.wait + 0.9 + 2 * kFrame);
        EXPECT_NEAR(finger.getPositionX(), target.x, 0.01);
        EXPECT_NEAR(finger.getPositionY(), target.y, 0.01);
        EXPECT_EQ(finger.getOpacity(), 255);
        EXPECT_EQ(game().tutorialSubStep, c.subStep) << "no later phase by itself";
    }
}

TEST_F(TitleSceneTest, TheBuildAndRepairHintsGlideOnAsTheRowsMenusAdvanceThem) {
    const Vec2 mid = Game::SCREEN_CENTER;
    struct Case {
        int status;
        int phase;
        int next;
        bool down;  // to the middle of the screen, else to the row's menu
    };
    for (const Case& c : {Case{8, 3, 4, false}, Case{8, 5, 6, true}, Case{13, 3, 4, true}}) {
        start({});
        TitleScene& s = buildPastLoading(c.status);
        SCOPED_TRACE(testing::Message() << "status " << c.status << ", phase " << c.phase);
        engine::Sprite& finger = *s.tapFinger;
        const float w = finger.getContentSize().width;
        const float h = finger.getContentSize().height;
        // Sets the phase as the row's menus would; the scene answers on the next frame by moving
        // to the following number and starting a 0.3 s glide.
        game().tutorialSubStep = c.phase;
        step();
        EXPECT_EQ(game().tutorialSubStep, c.next);
        stepSeconds(0.3 + kFrame);
        // The first row ends at the menu, half the finger's height below y 655; the other two end
        // 150 below the middle of the screen.
        const Vec2 to = c.down ? Vec2(mid.x - w / 2, mid.y - 150) : Vec2(mid.x - w / 2, 655 - h / 2);
        EXPECT_NEAR(finger.getPositionX(), to.x, 0.01);
        EXPECT_NEAR(finger.getPositionY(), to.y, 0.01);
    }
}

TEST_F(TitleSceneTest, PastTheTutorialTheHeroButtonHidesNearTheBottomWithTheBasesMenuClosed) {
    game().enableLevel = 2;
    TitleScene& s = buildPastLoading();
    struct Case {
        float offset;
        bool menuClosed;
        bool shown;
    };
    // With the base's menu closed, the hero button hides while the view is less than 500 up: -499
    // hides it, -500 shows it. With the menu open it shows at 0 and at -600 alike.
    const Case cases[] = {{0, true, false},   {0, false, true},   {-499, true, false},
                          {-500, true, true}, {-600, true, true}, {-600, false, true}};
    for (const Case& c : cases) {
        view().scrollView->setContentOffset(Vec2(0, c.offset));
        game().motherMenuClosed = c.menuClosed;
        step();
        EXPECT_EQ(s.heroNode->isVisible(), c.shown) << c.offset << (c.menuClosed ? " closed" : " open");
        EXPECT_TRUE(s.mainMenu->isVisible());
    }
    // The last row left the view at -600 with the menu open, where the button shows, so the
    // working hero is what hides it.
    field().addSpUnit(0, 3.8f);
    step();
    ASSERT_TRUE(field().spUnitManager->checkUsingSpUnit());
    EXPECT_FALSE(s.heroNode->isVisible()) << "not while the hero works";
}

TEST_F(TitleSceneTest, TheStartMusicGivesWayToTheBattleLoopOnTheFirstFrame) {
    // Building the scene is enough to start the opening music; the switch to the loop waits for
    // the first frame, which runScene runs.
    auto* made = TitleScene::scene();
    AudioManager& audio = *AudioManager::getInstance();
    EXPECT_EQ(audio.getBgmFile(), kStartMusic);
    const int startId = audio.getBgmId();
    EXPECT_EQ(engine::AudioEngine::getState(startId), engine::AudioEngine::AudioState::PLAYING);
    driver().runScene(made);
    EXPECT_EQ(audio.getBgmFile(), kLoopMusic);
    EXPECT_EQ(engine::AudioEngine::getState(audio.getBgmId()), engine::AudioEngine::AudioState::PLAYING);
    // ERROR for the old id shows that the start music was ended and not left paused under the
    // loop.
    EXPECT_EQ(engine::AudioEngine::getState(startId), engine::AudioEngine::AudioState::ERROR);
}

TEST_F(TitleSceneTest, AResumeRequestResumesTheAudioAndRestartsTheLoopOnTheNextFrame) {
    TitleScene& s = build();
    AudioManager& audio = *AudioManager::getInstance();
    // As the victory screen leaves: its music paused under it, the request raised.
    audio.playBgm(kVictoryMusic, true);
    const int victory = audio.getBgmId();
    audio.pauseAll(true);
    game().resumeBattleBgm = true;
    // The change takes two frames: the first resumes the paused music, lowers the request and
    // clears bgmLoopStarted; the second finds that flag down and starts the loop, which ends the
    // victory music.
    step();
    EXPECT_FALSE(game().resumeBattleBgm);
    EXPECT_FALSE(s.bgmLoopStarted);
    EXPECT_EQ(engine::AudioEngine::getState(victory), engine::AudioEngine::AudioState::PLAYING) << "resumed";
    EXPECT_EQ(audio.getBgmFile(), kVictoryMusic);
    step();
    EXPECT_EQ(audio.getBgmFile(), kLoopMusic);
    EXPECT_EQ(engine::AudioEngine::getState(audio.getBgmId()), engine::AudioEngine::AudioState::PLAYING);
    EXPECT_EQ(engine::AudioEngine::getState(victory), engine::AudioEngine::AudioState::ERROR);
}

}  // namespace
