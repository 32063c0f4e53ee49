/*
 * Checks the Game record: its defaults, how initData() loads and clamps stored text, how addCoin()
 * and SaveProcess() change and store the counters, and how screen, language and mode settings are
 * derived. Tests put text into the store, start or recreate the record, and then read its members.
 * The store outlives a destroyed record, which lets one test imitate a second launch, while
 * start() gives a table case a fresh store. Clock, UTC offset, frame and language come from the
 * driver's options and must be set before the record is created.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/core/Application.h"
#include "game/app/Game.h"
#include "game/services/Trillion.h"
#include "game/services/TrillionRes.h"
#include "tests/game/GameTestSupport.h"

using engine::LanguageType;
using engine::testing::DriverOptions;
using game_test::LogCapture;

namespace {

// The ceiling at which score, total score and the coin sums must stop instead of overflowing.
constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
// 9:05 on 2 March 2024 in a zone nine hours east of UTC.
constexpr int64_t kFirstLaunch = 1709337900;
// In seconds, as the driver's utcOffset expects: 32400.
constexpr int32_t kNineHoursEast = 9 * 3600;

class GameTest : public game_test::GameFixture {
protected:
    // Creates the record on first use, so options passed to start() take effect only if this is
    // called afterwards.
    Game& game() { return *Game::getInstance(); }
};

// Reads the record before initData(), so these are the members' own starting values. Some differ
// from what loading gives: rechargeTimeLeft is 0 here but 3600 after loading from an empty store.
TEST_F(GameTest, AFreshRecordHoldsItsDefaults) {
    Game& g = game();
    EXPECT_EQ(g.popupRequest, -1);
    EXPECT_EQ(g.incomeMultiplier, 2);
    EXPECT_EQ(g.enableLevel, 1);
    EXPECT_EQ(g.bossLevel, 1);
    EXPECT_EQ(g.cannonSizeLevel, 1);
    EXPECT_EQ(g.spUnitCount, 10);
    EXPECT_EQ(g.morale, 0) << "the main scene loads it";
    EXPECT_EQ(g.rechargeTimeLeft, 0) << "initData loads it";
    EXPECT_TRUE(g.offlineCatchUpDone);
    EXPECT_TRUE(g.firstStartGame);
    // Compared as a number because 5 lies past the named modes; a fresh record has no mode chosen
    // yet.
    EXPECT_EQ(static_cast<int32_t>(g.getMode()), 5);
    EXPECT_FALSE(g.initialized);
    EXPECT_FALSE(g.dialogOpen);
    EXPECT_FALSE(g.soundOn);
    EXPECT_FALSE(g.myPageReload);
    for (int64_t value : g.myPageValues)
        EXPECT_EQ(value, 0);
    EXPECT_EQ(g.commonListener, nullptr);
    EXPECT_EQ(g.webviewAdsNode, nullptr);
    EXPECT_TRUE(g.labelFont.empty());
}

// With nothing stored, loading must give usable defaults and write the three first-launch keys,
// but not the defaults themselves.
TEST_F(GameTest, InitDataOnAFreshStoreLoadsEveryDefaultAndStampsTheFirstLaunch) {
    DriverOptions options;
    options.clock = kFirstLaunch;
    options.utcOffset = kNineHoursEast;
    start(options);

    Game& g = game();
    // Raised beforehand so that the false expected below proves that initData() resets it.
    g.rateDialogRequest = true;
    g.initData();

    for (int n = 0; n < 11; ++n) {
        EXPECT_EQ(g.baseLevel[n], 0) << n;
        EXPECT_FALSE(g.categoryDisabled[n]) << n;
        EXPECT_EQ(g.repairCost[n], 0) << n;
        for (bool bought : g.upgradeBought[n])
            EXPECT_FALSE(bought) << n;
    }
    EXPECT_EQ(g.enableLevel, 1);
    EXPECT_EQ(g.bossLevel, 1);
    EXPECT_EQ(g.cannonSizeLevel, 1);
    EXPECT_EQ(g.battlePower, 0);
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(g.totalScore, 0);
    EXPECT_TRUE(g.offlineCatchUpDone);
    // Still true during this launch although the stored flag is already "0"; the next launch reads
    // that and is no longer the first.
    EXPECT_TRUE(g.firstStartGame);
    EXPECT_EQ(g.defenseLevel, 0);
    EXPECT_EQ(g.totalCasualties, 0);
    EXPECT_EQ(g.totalCannonAttack, 0);
    EXPECT_EQ(g.firstStartTime, kFirstLaunch);
    EXPECT_EQ(g.spUnitCount, 10);
    // A missing value means a full recharge period of one hour, not zero.
    EXPECT_EQ(g.rechargeTimeLeft, 3600);
    for (bool shown : g.coinShown)
        EXPECT_FALSE(shown);
    EXPECT_FALSE(g.rateDialogRequest);
    EXPECT_EQ(g.labelFont, "fonts/AGENCYR.TTF");
    EXPECT_EQ(g.textFont, "fonts/AGENCYB.TTF");
    EXPECT_EQ(g.titleFont, "fonts/Neoterique.ttf");

    EXPECT_EQ(store().getStringForKey("MY_FIRST_START_GAME_FLAG"), "0");
    EXPECT_EQ(store().getStringForKey("FIRST_START_GAME_TIME"), "1709337900");
    EXPECT_EQ(store().getStringForKey("SAVE_START_GAME_TIME"), "2024/03/02   09:05");
    // Keys that were loaded by default must stay absent. Writing them on load would turn a default
    // into a stored value.
    const char* untouched[] = {"DATA_SAVE_SCORE",    "DATA_SAVE_USER_ENABLED_LATER",   "IAP_COURT_TIME",
                               "TOTAL_CAN_USE_UNIT", "DATA_SAVE_USER_LATER_LEVEL_[0]", "COIN_MILLION_SHOWN"};
    for (const char* key : untouched)
        EXPECT_FALSE(store().hasKey(key)) << key;
}

// The text is built from the clock plus the UTC offset, so the date can differ from the UTC date:
// 00:05 on 2 March becomes 23:05 on 1 March one hour west.
TEST_F(GameTest, TheStartTextIsTheLocalDateAndTimeWithLeadingZeros) {
    struct Case {
        int64_t clock;
        int32_t utcOffset;
        const char* text;
    };
    // 1704067199 is the last second of 2023 in UTC, and its 59 seconds are cut off, not rounded up
    // to midnight. The last case has two digits in each part, so no zero may be added.
    const Case cases[] = {
        {kFirstLaunch, kNineHoursEast, "2024/03/02   09:05"},
        {kFirstLaunch, 0, "2024/03/02   00:05"},
        {kFirstLaunch, -3600, "2024/03/01   23:05"},
        {1704067199, 0, "2023/12/31   23:59"},
        {1731283200 + 13 * 3600 + 7 * 60, 0, "2024/11/11   13:07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DriverOptions options;
        options.clock = c.clock;
        options.utcOffset = c.utcOffset;
        // A fresh store is needed for each case, since the start text is written on a first launch
        // and kept from then on.
        start(options);
        game().initData();
        EXPECT_EQ(store().getStringForKey("SAVE_START_GAME_TIME"), c.text);
    }
}

TEST_F(GameTest, ALaterLaunchKeepsTheFirstStartAndIsNotTheFirst) {
    DriverOptions options;
    options.clock = kFirstLaunch;
    options.utcOffset = kNineHoursEast;
    start(options);
    game().initData();

    // Imitates closing and reopening the game: the record goes, the store stays.
    Game::destroyInstance();
    // One day later. A second stamping would store 1709424300 and the date 2024/03/03, so the
    // checks below would notice it.
    engine::Clock::set(kFirstLaunch + 86400);
    game().initData();
    EXPECT_FALSE(game().firstStartGame);
    EXPECT_EQ(game().firstStartTime, kFirstLaunch);
    EXPECT_EQ(store().getStringForKey("FIRST_START_GAME_TIME"), "1709337900");
    EXPECT_EQ(store().getStringForKey("SAVE_START_GAME_TIME"), "2024/03/02   09:05");
}

// Each case stores one text, loads it and checks both the member and the number of log lines that
// mention the key. The line count matters because some corrections are silent and others are
// reported.
TEST_F(GameTest, StoredValuesLoadWithTheirClamps) {
    struct Case {
        const char* key;
        std::string stored;
        // Reads the member under test after loading. The narrower members are widened to int64_t,
        // so one table can cover fields of different types.
        std::function<int64_t(const Game&)> member;
        int64_t expected;
        int logLines;
    };
    auto score = [](const Game& g) { return g.score; };
    auto totalScore = [](const Game& g) { return g.totalScore; };
    auto enableLevel = [](const Game& g) { return int64_t{g.enableLevel}; };
    auto motherLevel = [](const Game& g) { return int64_t{g.baseLevel[0]}; };
    auto rowFiveLevel = [](const Game& g) { return int64_t{g.baseLevel[5]}; };
    auto defenseLevel = [](const Game& g) { return int64_t{g.defenseLevel}; };
    auto spUnitCount = [](const Game& g) { return int64_t{g.spUnitCount}; };
    auto recharge = [](const Game& g) { return int64_t{g.rechargeTimeLeft}; };
    // Parsing skips leading spaces and stops at the first non-digit, so "  77xyz" gives 77 without
    // a log line. Text without a number, or a number past int64_t, is logged, the latter ending at
    // the nearest limit. Limits belong to the member: row 0 stops at level 3, while row 5 accepts
    // 270. A negative score becomes the largest value, yet a negative total score stays as stored.
    const Case cases[] = {
        {"DATA_SAVE_SCORE", "-5", score, kLargest, 0},
        {"DATA_SAVE_SCORE", "123456789012", score, 123456789012, 0},
        {"DATA_SAVE_SCORE", "  77xyz", score, 77, 0},
        {"DATA_SAVE_SCORE", "abc", score, 0, 1},
        {"DATA_SAVE_SCORE", "99999999999999999999", score, kLargest, 1},
        {"DATA_SAVE_TOTAL_SCORE", "-5", totalScore, -5, 0},
        {"DATA_SAVE_TOTAL_SCORE", "-9223372036854775808", totalScore, std::numeric_limits<int64_t>::min(), 0},
        {"DATA_SAVE_TOTAL_SCORE", "-99999999999999999999", totalScore, std::numeric_limits<int64_t>::min(),
         1},
        {"DATA_SAVE_USER_NEED_POWER_[3]", "-1", [](const Game& g) { return g.repairCost[3]; }, 1, 0},
        {"DATA_SAVE_USER_NEED_POWER_[10]", "250000", [](const Game& g) { return g.repairCost[10]; }, 250000,
         0},
        {"DATA_SAVE_USER_AddBossLv", "0", [](const Game& g) { return int64_t{g.bossLevel}; }, 1, 0},
        {"DATA_SAVE_USER_AddBossLv", "12", [](const Game& g) { return int64_t{g.bossLevel}; }, 12, 0},
        {"DATA_SAVE_USER_BATTLE_POWER", "4200", [](const Game& g) { return g.battlePower; }, 4200, 0},
        {"DATA_SAVE_USER_ENABLED_LATER", "7", enableLevel, 7, 0},
        {"DATA_SAVE_USER_ENABLED_LATER", "0", enableLevel, 1, 1},
        {"DATA_SAVE_USER_ENABLED_LATER", "11", enableLevel, 10, 1},
        {"DATA_SAVE_USER_ENABLED_LATER", "abc", enableLevel, 1, 2},  // unparsable, then clamped
        {"DATA_SAVE_USER_LATER_LEVEL_[0]", "3", motherLevel, 3, 0},
        {"DATA_SAVE_USER_LATER_LEVEL_[0]", "4", motherLevel, 3, 1},
        {"DATA_SAVE_USER_LATER_LEVEL_[0]", "-2", motherLevel, 0, 1},
        {"DATA_SAVE_USER_LATER_LEVEL_[5]", "270", rowFiveLevel, 270, 0},
        {"DATA_SAVE_USER_LATER_LEVEL_[5]", "-4", rowFiveLevel, 0, 1},
        {"DEFENSE_LEVEL", "10", defenseLevel, 10, 0},
        {"DEFENSE_LEVEL", "11", defenseLevel, 10, 1},
        {"DEFENSE_LEVEL", "-1", defenseLevel, 0, 1},
        {"TOTAL_CAN_USE_UNIT", "20", spUnitCount, 20, 0},
        {"TOTAL_CAN_USE_UNIT", "21", spUnitCount, 20, 1},
        {"TOTAL_CAN_USE_UNIT", "-3", spUnitCount, 0, 1},
        {"IAP_COURT_TIME", "1800", recharge, 1800, 0},
        {"IAP_COURT_TIME", "3601", recharge, 3600, 1},
        {"IAP_COURT_TIME", "-7", recharge, 0, 1},
        {"IAP_COURT_TIME", "junk", recharge, 0, 2},  // unparsable, then clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " stored as '" + c.stored + "'");
        start({});
        store().setStringForKey(c.key, c.stored);
        // Created after start() and before loading, so that the count covers the lines of
        // initData() and not those of the start.
        LogCapture log;
        game().initData();
        EXPECT_EQ(c.member(game()), c.expected);
        EXPECT_EQ(log.count(c.key), c.logLines);
    }
}

// Fills many keys at once with values unlike their defaults, to show that each reaches its own
// member and index and not a neighbour's.
TEST_F(GameTest, FlagsAndIndexedValuesLoadFromTheirKeys) {
    store().setStringForKey("DATA_UNLOCK_LIST_[4]_[2]", "1");
    store().setStringForKey("DATA_UNLOCK_LIST_[10]_[0]", "1");
    store().setStringForKey("DATA_UNLOCK_LIST_[0]_[0]", "1");
    store().setStringForKey("DATA_SAVE_USER_DISABLE_CATEGORY_[7]", "1");
    store().setStringForKey("DATA_SAVE_USER_LATER_LEVEL_[10]", "99");
    store().setStringForKey("MY_SAVED_TIME_GAME_FLAG", "0");
    store().setStringForKey("MY_FIRST_START_GAME_FLAG", "0");
    store().setStringForKey("COIN_BILLION_SHOWN", "1");
    store().setStringForKey("TOTAL_CASUALTIES_IN_THIS_BATTLE", "31337");
    store().setStringForKey("TOTAL_CANNON_ATTACK_IN_THIS_BATTLE", "12");
    store().setStringForKey("FIRST_START_GAME_TIME", "1600000000");
    store().setStringForKey("IAP_COURT_TIME", "17");

    Game& g = game();
    // Unlock entries are addressed as row and column: [4]_[2] sets upgradeBought[4][2] and leaves
    // [4][1] false. Row 0 stays false even though its key holds "1".
    g.initData();
    EXPECT_TRUE(g.upgradeBought[4][2]);
    EXPECT_TRUE(g.upgradeBought[10][0]);
    EXPECT_FALSE(g.upgradeBought[0][0]) << "row 0 is not loaded";
    EXPECT_FALSE(g.upgradeBought[4][1]);
    EXPECT_TRUE(g.categoryDisabled[7]);
    EXPECT_FALSE(g.categoryDisabled[6]);
    EXPECT_EQ(g.baseLevel[10], 99) << "the unused slot is loaded as stored";
    EXPECT_FALSE(g.offlineCatchUpDone);
    EXPECT_FALSE(g.firstStartGame);
    // The flags are indexed by milestone, million, billion, trillion, so COIN_BILLION_SHOWN
    // belongs to index 1.
    EXPECT_FALSE(g.coinShown[0]);
    EXPECT_TRUE(g.coinShown[1]);
    EXPECT_EQ(g.totalCasualties, 31337);
    EXPECT_EQ(g.totalCannonAttack, 12);
    EXPECT_EQ(g.firstStartTime, 1600000000);
    // The stored flag "0" says that this is a later launch, so no start text is written even
    // though none exists.
    EXPECT_FALSE(store().hasKey("SAVE_START_GAME_TIME"));
    EXPECT_EQ(g.rechargeTimeLeft, 17);
}

// Adds coins to a prepared record and checks the two sums, the three milestone flags and which
// flags were stored. The score is held in tenths of a point, so the milestones lie above 10^7,
// 10^10 and 10^13.
TEST_F(GameTest, AddCoinSaturatesAndMarksEachMilestoneOnce) {
    struct Case {
        const char* what;
        int64_t score;
        int64_t totalScore;
        // Values left out of the braces are false, so {true} means that just the million flag was
        // set.
        bool shownBefore[3];
        long long amount;
        int64_t expectedScore;
        int64_t expectedTotal;
        bool shownAfter[3];
        // Names the flags that this call must newly store. A flag that was already set is missing
        // here, as it is not written again.
        const char* savedKeys[3];
    };
    // The limits are exclusive: 10,000,000 marks nothing and 10,000,001 marks the million. The
    // score decides, not the total: in the billion case the total is 1 and the flag is still set.
    // Flags are judged one by one, so with the billion already marked the million is still caught
    // up. Near the limit, kLargest - 5 plus 10 stays at kLargest instead of turning negative.
    const Case cases[] = {
        {"exactly 1 million points", 0, 0, {}, 10'000'000, 10'000'000, 10'000'000, {}, {}},
        {"just past 1 million", 0, 5, {}, 10'000'001, 10'000'001, 10'000'006, {true}, {"COIN_MILLION_SHOWN"}},
        {"past 1 billion",
         10'000'000'000,
         0,
         {true},
         1,
         10'000'000'001,
         1,
         {true, true},
         {"COIN_BILLION_SHOWN"}},
        {"past 1 trillion at once",
         0,
         0,
         {},
         10'000'000'000'001,
         10'000'000'000'001,
         10'000'000'000'001,
         {true, true, true},
         {"COIN_MILLION_SHOWN", "COIN_BILLION_SHOWN", "COIN_TRILLION_SHOWN"}},
        {"the first flag set, the score below the second",
         0,
         0,
         {true},
         20'000'000,
         20'000'000,
         20'000'000,
         {true},
         {}},
        {"a flag set out of order",
         0,
         0,
         {false, true},
         20'000'000'000,
         20'000'000'000,
         20'000'000'000,
         {true, true},
         {"COIN_MILLION_SHOWN"}},
        {"past the largest int64",
         kLargest - 5,
         kLargest - 5,
         {},
         10,
         kLargest,
         kLargest,
         {true, true, true},
         {"COIN_MILLION_SHOWN", "COIN_BILLION_SHOWN", "COIN_TRILLION_SHOWN"}},
        {"the largest amount",
         1,
         0,
         {true, true, true},
         kLargest,
         kLargest,
         kLargest,
         {true, true, true},
         {}},
    };
    // Same order as coinShown, because the index i below is used for both.
    const char* flagKeys[] = {"COIN_MILLION_SHOWN", "COIN_BILLION_SHOWN", "COIN_TRILLION_SHOWN"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start({});
        Game& g = game();
        g.score = c.score;
        g.totalScore = c.totalScore;
        // Sets the flags in memory alone; their keys stay absent, so a key found afterwards was
        // written by addCoin().
        for (int i = 0; i < 3; ++i)
            g.coinShown[i] = c.shownBefore[i];

        g.addCoin(c.amount);
        EXPECT_EQ(g.score, c.expectedScore);
        EXPECT_EQ(g.totalScore, c.expectedTotal);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(g.coinShown[i], c.shownAfter[i]) << i;
            bool saved = false;
            // Unused entries are null and are passed over before a string is built from them;
            // std::string makes the comparison one of text, not of pointers.
            for (const char* key : c.savedKeys)
                saved = saved || (key && std::string(key) == flagKeys[i]);
            // The fallback "absent" tells a key that was never written from one stored with
            // another value.
            EXPECT_EQ(store().getStringForKey(flagKeys[i], "absent"), saved ? "1" : "absent") << flagKeys[i];
        }
        // addCoin() stores milestones only. The sums stay in memory until SaveProcess() writes
        // them.
        EXPECT_FALSE(store().hasKey("DATA_SAVE_SCORE"));
        EXPECT_FALSE(store().hasKey("DATA_SAVE_TOTAL_SCORE"));
    }
}

// Stores values that a narrower type or a clamp would change: 9876543210 does not fit in 32 bits,
// the score is the largest int64_t, and the negative total must be written as it is.
TEST_F(GameTest, SaveProcessStoresTheBattleCounters) {
    Game& g = game();
    g.totalCasualties = 123;
    g.score = kLargest;
    g.totalScore = -5;
    g.battlePower = 9876543210;
    g.rechargeTimeLeft = 1234;
    g.SaveProcess();
    EXPECT_EQ(store().getStringForKey("TOTAL_CASUALTIES_IN_THIS_BATTLE"), "123");
    EXPECT_EQ(store().getStringForKey("DATA_SAVE_SCORE"), "9223372036854775807");
    EXPECT_EQ(store().getStringForKey("DATA_SAVE_TOTAL_SCORE"), "-5");
    EXPECT_EQ(store().getStringForKey("DATA_SAVE_USER_BATTLE_POWER"), "9876543210");
    EXPECT_EQ(store().getStringForKey("IAP_COURT_TIME"), "1234");
}

// The switch lies between status 19 and 20: up to 19 the catch-up counts as done, from 20 on it is
// still owed. With no status stored, the tutorial counts as not over.
TEST_F(GameTest, LoadDataReplaysTheTimeAwayOnceTheTutorialIsOver) {
    struct Case {
        const char* status;
        bool catchUpDone;
    };
    // A damaged status counts as a tutorial over.
    const Case cases[] = {{nullptr, true}, {"19", true}, {"20", false}, {"23", false}, {"junk", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status ? c.status : "none");
        start({});
        if (c.status) store().setStringForKey("DATA_SAVE_TUTORIAL_STATUS", c.status);
        // Set to true first, so that a false afterwards can only come from loadData().
        game().offlineCatchUpDone = true;
        game().loadData();
        EXPECT_EQ(game().offlineCatchUpDone, c.catchUpDone);
    }
}

// A replaced idle-score table with a cap of millions of years, and a time of leaving at the oldest
// time there is: the credit stops at the table's most hours, and the launch at once.
TEST_F(GameTest, TheCreditOfAHugeTimeAwayEndsAtTheTablesMostHours) {
    Game& g = game();
    g.trillion = std::make_unique<Trillion>();
    // init() runs before the table is replaced further down, so the credit is worked out with the
    // fixture's table.
    g.trillion->init();
    auto table = std::make_unique<TrillionRes>();
    LogCapture log;
    table->loadXML(IDLE_SOURCE_DIR "/tests/game/services/fixtures/trillion_max_sleep_hour_past_range.xml");
    EXPECT_EQ(log.count("MaxSleepHour 2562047788015215"), 1);
    // Hands ownership to the record; the local pointer is empty from here on.
    g.trillion->table = std::move(table);
    // The smallest int64_t. Taking it from the present time gives more than int64_t can hold, so
    // the time away must be limited without the subtraction wrapping round.
    store().setStringForKey("TRILLION_KEY_LOCAL_TIME", "-9223372036854775808");
    g.calcTrillionAfterSleep();
    // At one point a second the score equals the seconds credited, so it shows directly that the
    // cap in hours was reached and not passed.
    EXPECT_EQ(g.trillion->score, TrillionRes::kMostSleepHours * 3600) << "a point a second";
    EXPECT_EQ(stored("TRILLION_KEY_LOCAL_TIME"), std::to_string(engine::Clock::now()));
}

// The design size of 640 x 960 is the least that stays visible: the frame is scaled by the smaller
// of its two ratios and the other side grows.
TEST_F(GameTest, ScreenMetricsFollowTheFrame) {
    struct Case {
        engine::Size frame;
        engine::Size screen;
        bool lessTallThan16By9;
    };
    // For 1536 x 2048 the ratios are 2.4 and about 2.133; the smaller gives 720 x 960. For 720 x
    // 1280 the height is 1137.8, rounded to 1138. The flag turns at 16:9, where a width of 640
    // needs about 1137.8: 1136 is below it, 1138 is not.
    const Case cases[] = {
        {{640, 1136}, {640, 1136}, true},  {{640, 1138}, {640, 1138}, false},
        {{1280, 2272}, {640, 1136}, true}, {{640, 960}, {640, 960}, true},
        {{1536, 2048}, {720, 960}, true},  {{720, 1280}, {640, 1138}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame.width) + " x " + std::to_string(c.frame.height));
        DriverOptions options;
        options.frameSize = c.frame;
        start(options);
        // Called for its effect: the static sizes are read below, so the record has to exist for
        // the new frame first.
        game();
        EXPECT_EQ(Game::SCREEN_SIZE, c.screen);
        EXPECT_EQ(Game::SCREEN_CENTER, engine::Vec2(c.screen.width / 2, c.screen.height / 2));
        EXPECT_EQ(Game::SCREEN_BASE_SIZE, engine::Size(640, 960));
        // This one keeps the frame's real size, unscaled, unlike SCREEN_SIZE.
        EXPECT_EQ(Game::SCREEN_GL_SIZE, c.frame);
        EXPECT_EQ(game().checkScreenSize(), c.lessTallThan16By9);
    }
}

// Three settings follow the language separately. Chinese has its own code but shares the default
// image and fonts, and languages without a code of their own, such as Korean, are given "en".
TEST_F(GameTest, LanguageChoosesCodeImagesAndFonts) {
    struct Case {
        LanguageType language;
        const char* code;
        const char* image;
        const char* titleFont;
    };
    const Case cases[] = {
        {LanguageType::ENGLISH, "en", "UI/btn_skip.png", "fonts/Neoterique.ttf"},
        {LanguageType::JAPANESE, "ja", "UI/btn_skip_jp.png", "fonts/Hiragino Kaku Gothic ProN W6.otf"},
        {LanguageType::CHINESE, "cn", "UI/btn_skip.png", "fonts/Neoterique.ttf"},
        {LanguageType::TRADITIONAL_CHINESE, "en", "UI/btn_skip.png", "fonts/Neoterique.ttf"},
        {LanguageType::KOREAN, "en", "UI/btn_skip.png", "fonts/Neoterique.ttf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        DriverOptions options;
        options.language = c.language;
        start(options);
        game().initData();
        EXPECT_EQ(game().getLanguage(), c.code);
        // The argument is the path without its ending; the function adds .png, with _jp before it
        // for Japanese.
        EXPECT_EQ(game().changeImageByLanguage("UI/btn_skip"), c.image);
        EXPECT_EQ(game().titleFont, c.titleFont);
        bool japanese = c.language == LanguageType::JAPANESE;
        EXPECT_EQ(game().labelFont, japanese ? "fonts/HiraPro W3.otf" : "fonts/AGENCYR.TTF");
        EXPECT_EQ(game().textFont, japanese ? "fonts/HiraPro W3.otf" : "fonts/AGENCYB.TTF");
    }
}

// The questions are independent: value 2 answers yes to both debug and cheat, while Release and
// unknown values answer no to all three.
TEST_F(GameTest, ModesAnswerTheirQuestions) {
    struct Case {
        int32_t value;
        const char* name;
        bool debug;
        bool cheat;
        bool hint;
    };
    const Case cases[] = {
        {0, "Cheat", false, true, false},        {1, "Debug", true, false, false},
        {2, "Debug & Cheat", true, true, false}, {3, "Hint", false, false, true},
        {4, "Release", false, false, false},     {5, "Unknown", false, false, false},
        {-1, "Unknown", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // The cast lets in numbers without a named mode. Both 5 and -1 must be kept as given, and
        // are logged as Unknown.
        game().setMode(static_cast<GameMode>(c.value));
        EXPECT_EQ(static_cast<int32_t>(game().getMode()), c.value);
        EXPECT_EQ(game().isDebugMode(), c.debug);
        EXPECT_EQ(game().isCheatMode(), c.cheat);
        EXPECT_EQ(game().isHintMode(), c.hint);
        EXPECT_EQ(log.count(std::string("mode ") + c.name), 1);
    }
}

// The sequence drawn after creation must equal the one obtained by seeding with the clock's time
// by hand.
TEST_F(GameTest, CreatingTheRecordSeedsTheRandomSourceWithTheTime) {
    DriverOptions options;
    options.clock = kFirstLaunch;
    // Unlike the clock's value on purpose: if creation did not seed again, the draws would follow
    // 99 and the comparison would fail.
    options.seed = 99;
    start(options);
    game();
    // Two draws are taken, since a single equal number could be chance. No other draw may come
    // between, or the sequences would shift.
    int first = engine::Random::next();
    int second = engine::Random::next();
    // Cast as the seed is unsigned; 1709337900 fits in 32 bits, so nothing is lost.
    engine::Random::seed(static_cast<unsigned>(kFirstLaunch));
    EXPECT_EQ(engine::Random::next(), first);
    EXPECT_EQ(engine::Random::next(), second);
}

}  // namespace
