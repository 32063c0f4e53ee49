/*
 * Checks the figures, movement and exits of the victory screen over a battle with known counters.
 * Casualties, points spent, cannon shots and time are shown as differences between the game's
 * running totals and the OLD_ baselines in the store, and leaving the screen writes the next
 * baselines. The figures are worked out while the scene is made, so clock, counters and stored
 * texts must be set before pushVictory() or rows(). The tables of cases can read a scene that
 * never runs, while motion, taps and music need the pushed screen and stepped frames.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/storage/FileAccess.h"
#include "engine/text/Label.h"
#include "game/screens/EndingScene.h"
#include "game/screens/KillBossScene.h"
#include "game/services/AudioManager.h"
#include "tests/game/screens/ScreensTestSupport.h"

using engine::Vec2;
using game_test::kFrame;
using game_test::layerOf;
using Values = std::vector<std::string>;

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// A battle: the second monster (a Twin Tail) just killed, with what the game counted meanwhile.
class VictoryTest : public game_test::OverBattle<game_test::GameFixture> {
protected:
    void start(const engine::testing::DriverOptions& options) override {
        OverBattle::start(options);
        Game& g = game();
        // bossLevel is one past the monster whose victory is shown, so at 2 the screen reads the
        // type under MY_BOSS_TYPE_[1].
        g.bossLevel = 2;
        data().saveData("MY_BOSS_TYPE_[1]", 1);
        g.totalCasualties = 1234;
        // Scores are in tenths of a point, and the points spent are the total less what is left:
        // 50,000 - 10,000 = 40,000 tenths, shown as 4,000.
        g.totalScore = 50'000;
        g.score = 10'000;
        g.totalCannonAttack = 3;
        g.battlePower = 1000;
        g.morale = 125;
    }

    // The rows of a victory screen made now, without showing it.
    static Values rows() {
        // The texts are copied into the result, so callers do not depend on how long the scene
        // lives.
        KillBossScene* screen = layerOf<KillBossScene>(KillBossScene::scene(nullptr, 0));
        return Values(std::begin(screen->values), std::end(screen->values));
    }
    static Vec2 onScreen(engine::Node* node) { return node->convertToWorldSpaceAR(Vec2::ZERO); }
    static bool isPlaying(int music) {
        return engine::AudioEngine::getState(music) == engine::AudioEngine::AudioState::PLAYING;
    }
    static int64_t now() { return engine::Clock::now(); }
};

TEST_F(VictoryTest, AFirstVictoryCountsFromTheFirstStartAndFromNothing) {
    // 3725 s is 3600 + 2 * 60 + 5, hence 01:02:05. No finish time is stored yet, so the time runs
    // from firstStartTime.
    engine::Clock::set(game().firstStartTime + 3725);
    KillBossScene& screen = pushVictory();
    EXPECT_EQ(Values(std::begin(screen.captions), std::end(screen.captions)),
              (Values{"Monster Defeated:", "Total Casualties in this Battle:", "Total PTS Spent:",
                      "Current Attack Power:", "No. of Times of Cannon Fired:", "Total Battle Time:"}));
    // 4,000 points spent; 1000 attack power at 120 % morale.
    EXPECT_EQ(Values(std::begin(screen.values), std::end(screen.values)),
              (Values{"Twin Tail", "1,234", "4,000", "1,200", "3", "01:02:05"}));
    EXPECT_EQ(screen.battleCasualties, 1234);

    // Children of other kinds are skipped, but another label in resultGroup, or a changed order of
    // adding them, would fail the comparison below.
    Values shown;
    for (engine::Node* child : screen.resultGroup->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) shown.push_back(label->getString());
    Values expected;
    for (int i = 0; i < KillBossScene::kRows; ++i) {
        expected.push_back(screen.captions[i]);
        expected.push_back(screen.values[i]);
    }
    EXPECT_EQ(shown, expected) << "each row's caption, then its value";
    EXPECT_TRUE(isPlaying(AudioManager::getInstance()->getBgmId()));
    EXPECT_EQ(AudioManager::getInstance()->getBgmFile(), "sounds/BGM/victory02.mp3");
}

TEST_F(VictoryTest, TheBattleTimeShowsTwoDigitsAPartAndAllTheHours) {
    // Hours are neither wrapped at 24 nor cut to two digits, and a negative span stops at zero.
    const struct {
        int64_t seconds;
        const char* shown;
    } cases[] = {
        {123 * 3600 + 4 * 60 + 5, "123:04:05"},
        {5, "00:00:05"},
        {59 * 60 + 59, "00:59:59"},
        {-30, "00:00:00"},  // the device's clock set back since the last victory
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The finish time is stored as text, counted back from the current clock; -30 puts it 30
        // seconds ahead of now.
        data().saveData("OLD_BATTLE_FINISH_TIME", std::to_string(now() - c.seconds));
        EXPECT_EQ(rows()[5], c.shown);
    }
}

TEST_F(VictoryTest, AFinishTimeFarFromNowShowsTheNearestTimeTheScreenCanTell) {
    // The span is held between 0 and 2^31 - 1 seconds. Now less the smallest 64-bit number would
    // overflow, so the upper limit is shown: 596523 * 3600 + 14 * 60 + 7 = 2,147,483,647. The last
    // case equals 1,700,000,000 seconds and so depends on the time at which the fixture's clock
    // stands.
    const struct {
        const char* finish;
        const char* shown;
    } cases[] = {
        {"9223372036854775807", "00:00:00"},
        {"-9223372036854775808", "596523:14:07"},  // 2^31 - 1 seconds
        {"no digits", "472222:13:20"},             // since 1970, as a text without digits reads 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.finish);
        data().saveData("OLD_BATTLE_FINISH_TIME", c.finish);
        game_test::LogCapture log;
        EXPECT_EQ(rows()[5], c.shown);
    }
}

TEST_F(VictoryTest, PointsSpentShowWholePointsAndNeverANegativeNumber) {
    // Tenths left over are dropped, so 25 - 10 = 15 shows 1. In the third case nothing is spent in
    // total, and 0 - 1000 is held at 0. In the last, 500 less the smallest 64-bit number stops at
    // the largest one, 9,223,372,036,854,775,807 tenths, whose whole points are shown.
    const struct {
        int64_t totalScore;
        int64_t score;
        const char* baseline;
        const char* shown;
    } cases[] = {
        {25, 10, "0", "1"},  // 15 tenths
        {12'345'680, 10, "0", "1,234,567"},
        {kMax, kMax, "1000", "0"},  // both scores stopped at the limit since the last victory
        {500, 0, "no digits", "50"},
        {500, 0, "-9223372036854775808", "922,337,203,685,477,580"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.baseline);
        // The game is not restarted between cases, so each one sets both scores and the baseline.
        game().totalScore = c.totalScore;
        game().score = c.score;
        data().saveData("OLD_TOTAL_USED_COIN", c.baseline);
        EXPECT_EQ(rows()[2], c.shown);
    }
}

TEST_F(VictoryTest, ABaselineAboveItsTotalCountsNothingAndSaysSo) {
    // Both baselines exceed the fixture's totals of 1234 casualties and 3 shots, so the
    // differences would be -3766 and -6.
    data().saveData("OLD_TOTAL_CASUALTIES_IN_THIS_BATTLE", "5000");
    data().saveData("OLD_TOTAL_CANNON_ATTACK_IN_THIS_BATTLE", "9");
    // The capture has to exist before the screen is made, because the message is logged while the
    // figures are worked out.
    game_test::LogCapture log;
    KillBossScene& screen = pushVictory();
    EXPECT_EQ(screen.values[1], "0");
    EXPECT_EQ(screen.values[4], "0");
    EXPECT_EQ(screen.battleCasualties, 0);
    EXPECT_TRUE(log.saw("OLD_TOTAL_CASUALTIES_IN_THIS_BATTLE (5000) is above its total (1234)"));
}

TEST_F(VictoryTest, TheMonsterIsNamedByItsTypeAndATypeOutsideTheTableHasNoName) {
    // Types 1 to 10 have names. The case with nothing stored must come first, since a type saved
    // by an earlier case would still be in the store.
    const struct {
        const char* stored;  // nullptr: nothing stored
        const char* name;
    } cases[] = {
        {nullptr, ""}, {"1", "Twin Tail"}, {"7", "Darodo Otoshi"}, {"10", "Gorinyagon"}, {"0", ""},
        {"11", ""},    {"-3", ""},         {"not a type", ""},
    };
    // Monster 4 is the one just killed, which is why the cases write to index 4.
    game().bossLevel = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "nothing");
        if (c.stored) data().saveData("MY_BOSS_TYPE_[4]", c.stored);
        // A fresh capture for each case keeps a message from the case before out of the check.
        game_test::LogCapture log;
        EXPECT_EQ(rows()[0], c.name);
        // The message must appear exactly when the name is empty, so a valid type that logs fails
        // as well.
        EXPECT_EQ(log.saw("victory screen: monster 4 has type"), std::string(c.name).empty());
    }
}

TEST_F(VictoryTest, JapaneseDevicesGetTheirCaptionsAndNames) {
    // Starting again runs the fixture's set-up with the other language. That stores type 1 for the
    // monster, so type 9 can be saved only afterwards.
    start({.language = engine::LanguageType::JAPANESE});
    data().saveData("MY_BOSS_TYPE_[1]", 9);
    KillBossScene& screen = pushVictory();
    EXPECT_EQ(Values(std::begin(screen.captions), std::end(screen.captions)),
              (Values{"Destroyed Monster:", "Total Dead in Mission:", "Total Pts in Mission:",
                      "Current Attack Power:", "Mega Cannon:", "Total Battle Time:"}));
    EXPECT_EQ(screen.values[0], "ゴールデン・フェイスバディ");
    // The table is indexed from 0 by type - 1, so type 1 is at 0 and the ninth name above is at 8.
    EXPECT_EQ(screen.monsterNames[0], "ツインテイル");
}

TEST_F(VictoryTest, TheTitleAndThePanelSlideInAndComeToRestOnTheScreen) {
    KillBossScene& screen = pushVictory();
    // Times count from the showing of the screen. The title is already at its final x at 0.6 s and
    // then rises 200 units, while the panel has not moved by 0.99 s and is at rest by 1.6 s.
    const struct {
        double at;
        Vec2 title;
        Vec2 result;
    } moments[] = {
        {0.6, {-930, -200}, {0, 0}},
        {0.85, {-930, -100}, {0, 0}},  // half way up
        {0.99, {-930, 0}, {0, 0}},
        {1.6, {-930, 0}, {-930, 0}},
    };
    // One frame is taken as already run by pushVictory(), so the first step is shortened by it.
    double now = kFrame;
    for (const auto& m : moments) {
        stepSeconds(m.at - now);
        now = m.at;
        SCOPED_TRACE(testing::Message() << "at " << m.at << " s");
        EXPECT_NEAR(screen.titleGroup->getPositionX(), m.title.x, 0.5f);
        // The tolerance is wider for y because the title is sampled in mid-rise, where one frame
        // more or less shifts it.
        EXPECT_NEAR(screen.titleGroup->getPositionY(), m.title.y, 2.0f);
        EXPECT_NEAR(screen.resultGroup->getPositionX(), m.result.x, 0.5f);
    }
    // Resting at x -930, the groups show children laid out beyond the screen's right edge.
    // Checking positions in world space catches a wrong offset in a child as well as in its group.
    const engine::Rect visible{Vec2::ZERO, Game::SCREEN_SIZE};
    for (engine::Node* node :
         {static_cast<engine::Node*>(screen.closeButton), static_cast<engine::Node*>(screen.shareButton),
          static_cast<engine::Node*>(screen.bonusBadge)})
        EXPECT_TRUE(visible.containsPoint(onScreen(node))) << "within reach once at rest";
}

TEST_F(VictoryTest, TheBadgeShowsOnlyWhenTheShareCooldownHasRunOut) {
    // The badge needs a cooldown of zero or less; half a second left still hides it, so the value
    // must not be rounded down first.
    const struct {
        float cooldown;
        bool shown;
    } cases[] = {{0, true}, {-1, true}, {0.5f, false}, {3600, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cooldown);
        KillBossScene* screen = layerOf<KillBossScene>(KillBossScene::scene(nullptr, c.cooldown));
        EXPECT_EQ(screen->bonusBadge->isVisible(), c.shown);
    }
}

TEST_F(VictoryTest, EachSharePressCapturesTheScreenAgain) {
    KillBossScene& screen = pushVictory(3600);
    // The buttons arrive with the panel, which rests by 1.6 s; an earlier tap at the button's
    // position could miss it.
    stepSeconds(2);
    const std::string shot = engine::FileAccess::getWritablePath() + "captureScene.png";
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        // Removing the picture before each press makes its existence afterwards proof of a new
        // capture.
        engine::FileAccess::removeFile(shot);
        driver().tap(onScreen(screen.shareButton));
        step();
        EXPECT_TRUE(engine::FileAccess::isFileExist(shot));
    }
}

TEST_F(VictoryTest, LeavingStoresTheBaselinesThatTheNextScreenCountsFrom) {
    KillBossScene& screen = pushVictory();
    // The id is taken while the victory music plays, so the later check is about this track.
    const int music = AudioManager::getInstance()->getBgmId();
    game().killBossShown = true;
    stepSeconds(2);
    // Taken just before the tap, so that the comparison covers what leaving writes and fails on
    // any additional key.
    const auto before = game_test::storedValues();
    driver().tap(onScreen(screen.closeButton));
    EXPECT_FALSE(isPlaying(music)) << "the music stops at once";
    EXPECT_TRUE(game().resumeBattleBgm);
    EXPECT_FALSE(game().killBossShown);
    EXPECT_EQ(game_test::writtenSince(before), (std::map<std::string, std::string>{
                                                   {"OLD_TOTAL_CASUALTIES_IN_THIS_BATTLE", "1234"},
                                                   {"OLD_TOTAL_USED_COIN", "40000"},
                                                   {"OLD_TOTAL_CANNON_ATTACK_IN_THIS_BATTLE", "3"},
                                                   {"OLD_BATTLE_FINISH_TIME", std::to_string(now())},
                                               }));
    // The press stores the values and stops the music, but the scene is popped in the next frame.
    step();
    EXPECT_TRUE(onBattle());

    // The figures now start from the stored baselines: 1,239 more tenths spent give 123 whole
    // points, and 65 seconds give 00:01:05. The attack power is a current value, not a difference,
    // and stays at 1,200.
    stepSeconds(65);
    game().totalCasualties += 66;
    game().totalScore += 1239;
    game().totalCannonAttack += 2;
    EXPECT_EQ(rows(), (Values{"Twin Tail", "66", "123", "1,200", "2", "00:01:05"}));
}

TEST_F(VictoryTest, ASecondPressBeforeThePopLeavesOnce) {
    KillBossScene& screen = pushVictory();
    stepSeconds(2);
    driver().tap(onScreen(screen.closeButton));
    // Called directly between the tap and the next frame, while the first pop is pending. A second
    // pop would take the battle away too.
    screen.cancelBtnCallback(nullptr);
    step();
    EXPECT_TRUE(onBattle());
}

TEST_F(VictoryTest, OnlyLeavingTheTenthMonstersScreenOpensTheEnding) {
    // Level 11 means that the tenth monster has just been killed. Levels 12 and 21 make sure that
    // later victories do not open the ending again.
    const struct {
        int bossLevel;
        bool ending;
    } cases[] = {{10, false}, {11, true}, {12, false}, {21, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bossLevel);
        // Each case needs a new game, or the scene and the tutorial status left by the ending at
        // level 11 would spoil the case after it.
        start({});
        game().bossLevel = c.bossLevel;
        pushVictory().cancelBtnCallback(nullptr);
        step();
        EXPECT_EQ(layerOf<EndingScene>(running()) != nullptr, c.ending);
        EXPECT_EQ(director().getSceneStackSize(), c.ending ? 2u : 1u) << "over the battle";
        EXPECT_EQ(stored("DATA_SAVE_TUTORIAL_STATUS"), c.ending ? "21" : "absent");
        // Stopping the music does not clear the file name, so without an ending the victory track
        // is still the one named.
        EXPECT_EQ(AudioManager::getInstance()->getBgmFile(),
                  c.ending ? "sounds/BGM/ED.mp3" : "sounds/BGM/victory02.mp3");
    }
}

}  // namespace
