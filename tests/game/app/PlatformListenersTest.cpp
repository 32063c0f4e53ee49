/*
 * Feeds platform reports into the one Game and checks which listener calls, client requests, log
 * lines and stored values come out. In the first fixture Game sits between recording doubles and a
 * Listeners object that turns each call into a line of text; delivered reports wait until the
 * driver steps a frame, while the common callback answers at once. The second fixture checks the
 * promotion dialog and the store page through the Java double, the store, the clock and the URL
 * handler. Tests are mostly tables whose rows share one Game, so each row must set its listeners
 * and empty the recorders.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/core/Application.h"
#include "engine/storage/KeyValueStore.h"
#include "game/ads/AdsManager.h"
#include "game/app/Listeners.h"
#include "game/platform/GameServices.h"
#include "game/platform/ReviewPrompt.h"
#include "game/services/LocaleManager.h"
#include "tests/game/JvmGameFixture.h"

using bridge_test::answer;
using engine::LanguageType;
using game_test::bridgeCalls;
using game_test::LogCapture;
using Events = std::vector<std::string>;

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The game's four listeners in one, noting every call it gets.
class Listeners : public SocialShareListener,
                  public StoreReviewListener,
                  public GameCenterListener,
                  public CommonListener {
public:
    void onSocialShareSuccess() override { note("share success"); }
    void onSocialShareFailed() override { note("share failed"); }
    void onStoreReviewSuccess() override { note("review success"); }
    void onStoreReviewFailed() override { note("review failed"); }
    void connectionStatusChanged(int status) override { note("status " + std::to_string(status)); }
    // The three flags become digits in the order today, week, all: true, false, true ends the line
    // with " 101".
    void scoreSubmitted(const std::string& board, long score, bool today, bool week, bool all) override {
        note("submitted " + board + " " + std::to_string(score) + flags(today, week, all));
    }
    void myScoreReceived(const std::string& board, int timeSpan, int collection, long score) override {
        note("my score " + board + " " + std::to_string(timeSpan) + " " + std::to_string(collection) + " " +
             std::to_string(score));
    }
    void rankReceived(const std::string& key, int rank) override {
        note("rank " + key + " " + std::to_string(rank));
    }
    void incrementalAchievementUnlocked(const std::string& name) override {
        note("incremental unlocked " + name);
    }
    void incrementalAchievementStepped(const std::string& name, int steps) override {
        note("stepped " + name + " " + std::to_string(steps));
    }
    void achievementUnlocked(const std::string& name, bool newly) override {
        note("unlocked " + name + (newly ? " new" : " old"));
    }
    void onCommonEvent(const std::string& key, const std::string& value) override {
        note("common " + key + "=" + value);
    }

    // Swapping leaves events_ empty, so a case sees just the calls made since the last take and
    // nothing left by the case before it.
    Events take() {
        Events taken;
        taken.swap(events_);
        return taken;
    }

private:
    static std::string flags(bool a, bool b, bool c) {
        return std::string(" ") + (a ? "1" : "0") + (b ? "1" : "0") + (c ? "1" : "0");
    }
    void note(std::string event) { events_.push_back(std::move(event)); }

    Events events_;
};

// Puts the recording doubles in place of the platform clients and makes Game their listener, so a
// report travels from the double through Game to listeners.
class PlatformListenersTest : public ::testing::Test {
protected:
    // Old singletons go first, so that no Game from an earlier test is reused. The doubles must be
    // installed before Game is registered with them and before a test sends a request.
    void SetUp() override {
        game_test::forgetGameSingletons();
        driver.emplace();
        GameServices::setInstance(&gameServices);
        ReviewPrompt::setInstance(&reviewPrompt);
        gameServices.setListener(&game());
        reviewPrompt.setListener(&game());
    }
    // The doubles are members of the fixture, so the static pointers to them are cleared before
    // they are destroyed. The driver goes last, after the singletons that ran under it.
    void TearDown() override {
        GameServices::setInstance(nullptr);
        ReviewPrompt::setInstance(nullptr);
        game_test::forgetGameSingletons();
        driver.reset();
    }

    static Game& game() { return *Game::getInstance(); }

    // Sets all four on each call, with null for the ones not wanted, so a listener from an earlier
    // case can't stay behind and take an event.
    void setListeners(bool share, bool review, bool gameCenter, bool common) {
        game().setSocialShareListener(share ? &listeners : nullptr);
        game().setStoreReviewListener(review ? &listeners : nullptr);
        game().setGameCenterListener(gameCenter ? &listeners : nullptr);
        game().setCommonListener(common ? &listeners : nullptr);
    }

    // Optional so that SetUp can build it after the old singletons are gone and TearDown can end
    // it at a chosen point, ahead of the other members.
    std::optional<engine::testing::Driver> driver;
    RecordingGameServices gameServices;
    RecordingReviewPrompt reviewPrompt;
    Listeners listeners;
};

TEST_F(PlatformListenersTest, TheCommonCallbackGoesToShareThenRankThenTheCommonListener) {
    struct Case {
        const char* what;
        const char* set;  // the listeners set: s share, g game services, c common
        const char* key;
        const char* value;
        Events events;
    };
    const char* rank = "GameCenter_Rank";
    // The order of the checks decides the listener. "GameShare_GameCenter_Rank" matches both names
    // and goes to share; with no share listener, a plain "GameShare" falls through to common. Only
    // the exact value "1" is a success, so "10" fails. Ranks are read as leading digits: "  +7 th"
    // gives 7, "first" gives 0, and 99999999999 stops at 2147483647.
    const Case cases[] = {
        {"a share that worked", "sgc", "GameShare", "1", {"share success"}},
        {"GameShare anywhere in the key", "s", "onGameShareResult", "1", {"share success"}},
        {"a share that failed", "sgc", "GameShare", "0", {"share failed"}},
        {"an empty share value", "s", "GameShare", "", {"share failed"}},
        {"a value that only starts with 1", "s", "GameShare", "10", {"share failed"}},
        {"no share listener", "gc", "GameShare", "1", {"common GameShare=1"}},
        {"a share key that names the rank too", "sgc", "GameShare_GameCenter_Rank", "1", {"share success"}},
        {"a rank", "sgc", "GameCenter_Rank_board", "42", {"rank GameCenter_Rank_board 42"}},
        {"a rank after blanks and a sign", "g", rank, "  +7 th", {"rank GameCenter_Rank 7"}},
        {"a negative rank", "g", rank, "-3", {"rank GameCenter_Rank -3"}},
        {"a rank that is no number", "g", rank, "first", {"rank GameCenter_Rank 0"}},
        {"a rank past int", "g", rank, "99999999999", {"rank GameCenter_Rank 2147483647"}},
        {"no rank listener", "sc", rank, "4", {"common GameCenter_Rank=4"}},
        {"any other key", "sgc", "Other", "x", {"common Other=x"}},
        {"no listener at all", "", "GameShare", "1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string set = c.set;
        setListeners(set.find('s') != std::string::npos, false, set.find('g') != std::string::npos,
                     set.find('c') != std::string::npos);
        // Runs the listeners before it returns, so the events are taken with no driver step in
        // between.
        Game::onCommonCallback(c.key, c.value);
        EXPECT_EQ(listeners.take(), c.events);
    }
}

TEST_F(PlatformListenersTest, ThePlayerCentredScoresGiveTheRankOfTheOneEntry) {
    struct Case {
        const char* what;
        std::string json;
        Events events;
    };
    // The one entry, 2 levels, with a member nesting arrays to the depth asked for.
    auto nestedTo = [](int depth) {
        // The outer array and its object are two levels, so depth - 2 arrays go inside: 62 pairs
        // of brackets for 64 and 63 for 65. A depth under 2 would wrap to a huge length.
        return R"([{"rank": 7, "deep": )" + std::string(depth - 2, '[') + std::string(depth - 2, ']') + "}]";
    };
    // 64 levels is the deepest text still read. The 200,000 opening brackets must be turned down
    // without using up the stack. A number is truncated, so 3.9 gives 3, but 1e12 gives no event
    // at all, unlike the common callback, which stops at the largest int.
    const Case cases[] = {
        {"a rank of 12.0", R"([{"rank": 12.0, "name": "me"}])", {"rank GameCenter_Rank_weekly 12"}},
        {"64 levels deep", nestedTo(64), {"rank GameCenter_Rank_weekly 7"}},
        {"65 levels deep", nestedTo(65), {}},
        {"200,000 levels deep", std::string(200'000, '['), {}},
        {"a fractional rank truncates", R"([{"rank": 3.9}])", {"rank GameCenter_Rank_weekly 3"}},
        {"no rank member counts as 0", R"([{"name": "me"}])", {"rank GameCenter_Rank_weekly 0"}},
        {"a rank as text", R"([{"rank": "12"}])", {}},
        {"a rank past int", R"([{"rank": 1e12}])", {}},
        {"an entry that is no object", "[12]", {}},
        {"two entries", R"([{"rank": 1}, {"rank": 2}])", {}},
        {"no entry", "[]", {}},
        {"an object at the root", R"({"rank": 1})", {}},
        {"not JSON", "rank 1", {}},
    };
    setListeners(false, false, true, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so lines logged by an earlier one don't count in the check at
        // the end.
        LogCapture log;
        gameServices.deliver(
            [&](GameServicesListener& l) { l.onPlayerCenteredScores("weekly", 2, 2, c.json); });
        // The report may come from another thread, so it is queued first. An event already here
        // would mean that the listener ran outside the main thread's frame.
        EXPECT_TRUE(listeners.take().empty()) << "nothing runs before the main thread's next frame";
        driver->step();
        EXPECT_EQ(listeners.take(), c.events);
        // Each case ends in exactly one of two ways: a rank is passed on and nothing is logged, or
        // no rank is passed on and something is logged.
        EXPECT_EQ(log.lines().empty(), !c.events.empty());
    }
}

TEST_F(PlatformListenersTest, TheClientsReportsReachTheGamesListenersOnlyWhenSet) {
    using Report = std::function<void(GameServicesListener&)>;
    struct Case {
        const char* what;
        Report report;
        Events events;
    };
    // Steps arrive as a double and leave as an int. In C++ converting a double outside int's range
    // is undefined, so the infinities and 1e10 must be held to the limits first; within range the
    // fraction is dropped toward zero, 4.99 to 4 and -4.99 to -4.
    const Case cases[] = {
        {"connection", [](GameServicesListener& l) { l.onConnectionStatusChanged(3); }, {"status 3"}},
        {"score submitted",
         [](GameServicesListener& l) { l.onScoreSubmitted("all", 900, true, false, true); },
         {"submitted all 900 101"}},
        {"own score", [](GameServicesListener& l) { l.onMyScore("all", 1, 0, 77); }, {"my score all 1 0 77"}},
        {"incremental unlock",
         [](GameServicesListener& l) { l.onIncrementalAchievementUnlocked("a1"); },
         {"incremental unlocked a1"}},
        {"steps truncate",
         [](GameServicesListener& l) { l.onIncrementalAchievementStep("a2", 4.99); },
         {"stepped a2 4"}},
        {"negative steps truncate toward zero",
         [](GameServicesListener& l) { l.onIncrementalAchievementStep("a2", -4.99); },
         {"stepped a2 -4"}},
        {"infinite steps stop at the largest int",
         [](GameServicesListener& l) { l.onIncrementalAchievementStep("a2", kInfinity); },
         {"stepped a2 2147483647"}},
        {"negative infinite steps stop at the smallest int",
         [](GameServicesListener& l) { l.onIncrementalAchievementStep("a2", -kInfinity); },
         {"stepped a2 -2147483648"}},
        {"steps past int stop at the largest int",
         [](GameServicesListener& l) { l.onIncrementalAchievementStep("a2", 1e10); },
         {"stepped a2 2147483647"}},
        {"unlock", [](GameServicesListener& l) { l.onAchievementUnlocked("a3", true); }, {"unlocked a3 new"}},
        {"an error goes nowhere",
         [](GameServicesListener& l) { l.onMyScoreError("all", 1, 0, 7, "denied"); },
         {}},
        {"achievements loaded go nowhere",
         [](GameServicesListener& l) { l.onAchievementsLoaded(true, "[]"); },
         {}},
    };
    // The second round sends the same reports while Game has no listener set. Game still receives
    // them from the client and has to drop them without calling through null.
    for (bool listening : {true, false}) {
        setListeners(false, false, listening, false);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (listening ? "" : ", no listener"));
            gameServices.deliver(c.report);
            driver->step();
            EXPECT_EQ(listeners.take(), listening ? c.events : Events{});
        }
    }
}

// NaN fails every comparison, so limits alone would not catch it before the conversion to int. It
// needs its own branch, which gives 0 steps and leaves one line in the log.
TEST_F(PlatformListenersTest, NaNStepsCountAsNoneAndAreLoggedOnce) {
    setListeners(false, false, true, false);
    LogCapture log;
    gameServices.deliver([](GameServicesListener& l) { l.onIncrementalAchievementStep("a2", std::nan("")); });
    driver->step();
    EXPECT_EQ(listeners.take(), Events{"stepped a2 0"});
    // Has to be an ASSERT: front() on an empty vector below would be undefined.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines().front().find("a2"), std::string::npos) << log.lines().front();
}

TEST_F(PlatformListenersTest, TheReviewPromptsChoicesReachTheReviewListener) {
    using Report = std::function<void(ReviewPromptListener&)>;
    // Three choices fold into two results: only rating is a success, while declining and asking to
    // be reminded both count as failed. Showing the prompt is no choice yet, so it reports
    // nothing.
    const std::pair<Report, Events> cases[] = {
        {[](ReviewPromptListener& l) { l.onReviewRate(); }, {"review success"}},
        {[](ReviewPromptListener& l) { l.onReviewDecline(); }, {"review failed"}},
        {[](ReviewPromptListener& l) { l.onReviewRemindLater(); }, {"review failed"}},
        {[](ReviewPromptListener& l) { l.onReviewPromptDisplayed(); }, {}},
    };
    for (bool listening : {true, false}) {
        setListeners(false, listening, false, false);
        for (const auto& [report, events] : cases) {
            reviewPrompt.deliver(report);
            driver->step();
            EXPECT_EQ(listeners.take(), listening ? events : Events{});
        }
    }
}

TEST_F(PlatformListenersTest, ASavedGameLoadedWithoutErrorBecomesTheCloudDocument) {
    gameServices.deliver([](GameServicesListener& l) {
        l.onGameDataLoaded({"TestCloud", {'{', '"', 'A', '"', ':', '"', '1', '"', '}'}}, "");
    });
    // Arrives after the good document and before the same frame. If a load with an error were
    // accepted, B would replace A in the document sent below.
    gameServices.deliver([](GameServicesListener& l) {
        l.onGameDataLoaded({"TestCloud", {'{', '"', 'B', '"', ':', '"', '2', '"', '}'}}, "not signed in");
    });
    driver->step();
    // The mode has to be Cloud before the save, because the check below looks for the result among
    // the saved games sent to the client.
    DataManager::getInstance()->setStorageMode(StorageMode::Cloud);
    DataManager::getInstance()->saveData("C", "3");
    ASSERT_FALSE(gameServices.savedGames().empty());
    const std::vector<uint8_t>& sent = gameServices.savedGames().back().data;
    // A comes from the loaded document and C from saveData, so the save adds to what was loaded
    // and sends the whole document, not just the new key.
    EXPECT_EQ(std::string(sent.begin(), sent.end()), R"({"A":"1","C":"3"})");
}

TEST_F(PlatformListenersTest, RequestsThatNeedAPlayerSignInWhenThereIsNone) {
    using Request = std::function<void(Game&)>;
    struct Case {
        const char* what;
        Request request;
        std::vector<std::string> signedIn;
        std::vector<std::string> signedOut;
    };
    // Own score, the leaderboards and the achievements list turn into a lone signIn when nobody is
    // signed in; the request itself is not sent as well. Submitting, unlocking, incrementing and
    // the ranking go to the client either way.
    const Case cases[] = {
        {"sign in", [](Game& g) { g.signInGameCenter(); }, {"signIn"}, {"signIn"}},
        {"sign out", [](Game& g) { g.signOutGameCenter(); }, {"signOut"}, {"signOut"}},
        {"submit",
         [](Game& g) { g.submitScore("all", 123); },
         {"submitScore|all|123"},
         {"submitScore|all|123"}},
        {"own score", [](Game& g) { g.retrieveScore("all", 1, 0); }, {"getMyScore|all|1|0"}, {"signIn"}},
        {"one leaderboard",
         [](Game& g) { g.showLeaderboard("all", false); },
         {"showLeaderboard|all"},
         {"signIn"}},
        {"every leaderboard",
         [](Game& g) { g.showLeaderboard("all", true); },
         {"showLeaderboard|"},
         {"signIn"}},
        {"unlock",
         [](Game& g) { g.unlockAchievement("a1"); },
         {"unlockAchievement|a1"},
         {"unlockAchievement|a1"}},
        {"increment",
         [](Game& g) { g.incrementAchievement("a2", 3); },
         {"incrementAchievement|a2|3"},
         {"incrementAchievement|a2|3"}},
        {"achievements", [](Game& g) { g.showAchievements(); }, {"showAchievements"}, {"signIn"}},
        {"ranking",
         [](Game& g) { g.retrieveRanking("all"); },
         {"getPlayerCenteredScores|all|2|2|1"},
         {"getPlayerCenteredScores|all|2|2|1"}},
    };
    for (bool signedIn : {true, false}) {
        gameServices.setSignedIn(signedIn);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (signedIn ? ", signed in" : ", signed out"));
            c.request(game());
            // The lists must match exactly, so an extra call, such as a signIn sent beside the
            // request, fails the case too.
            EXPECT_EQ(gameServices.takeCalls(), signedIn ? c.signedIn : c.signedOut);
        }
    }
    gameServices.setPlayerId("player-1");
    gameServices.setAccountField("name", "Rook");
    EXPECT_EQ(game().getGameCenterAccountId(), "player-1");
    EXPECT_EQ(game().getGameCenterAccountInfo("name"), "Rook");
    EXPECT_EQ(game().getGameCenterAccountInfo("email"), "");

    // The flag has to reach the prompt unchanged, so the two calls use different values.
    game().showReview(true);
    game().showSignificantEventReview(false);
    EXPECT_EQ(reviewPrompt.takeCalls(),
              (std::vector<std::string>{"show|true", "reportSignificantEvent|false"}));
}

// The store page and the promotion dialog go through the Java part's recording double.
class StoreAndPromotionTest : public game_test::JvmGameFixture {
protected:
    // The handler set by a test holds references to that test's local variables, so it must not
    // stay installed. The environment variable belongs to the whole process and would change the
    // store address for later tests.
    void TearDown() override {
        engine::Application::setOpenURLHandler(nullptr);
        unsetenv("IDLEBATTLE_STORE_HOST");
        JvmGameFixture::TearDown();
    }

    static engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }

    // The dialog the Java part was asked to show, if any, and what is stored afterwards.
    std::string returnAt(int64_t seconds) {
        // The clock is set first because the promotion decides by the current time.
        engine::Clock::set(seconds);
        Game::getInstance()->showSocialMediaPromotion();
        std::vector<std::string> calls = bridgeCalls();
        return calls.empty() ? "" : calls.front();
    }
};

// The wait grows with the count of dialogs shown: 24 hours at 0, 48 at 1, 72 at 2, and none after
// 3. The first call only stores its time, and each dialog moves the stamp to its own time, so the
// next wait is measured from there.
TEST_F(StoreAndPromotionTest, ThePromotionShowsOneDayThenTwoThenThreeDaysLaterAndNeverAgain) {
    constexpr int64_t start = 1'700'000'000;
    constexpr int64_t hour = 3600;
    const std::string dialog = "showDialogAds|Zentravio|" +
                               LocalizedString("TEXT_SOCIAL_MEDIA_PROMOTION_MESSAGE", "") + "|" +
                               LocalizedString("TEXT_CANCEL", "") + "|" + LocalizedString("TEXT_OK", "") +
                               "|" + LocalizedString("URL_SOCIAL_MEDIA_PROMOTION_PAGE", "");
    struct Step {
        int64_t at;
        bool shows;
        int count;
        int64_t stamp;
    };
    // With start at 1700000000 the dialogs fall at 1700086400, 1700259200 and 1700518400. The
    // steps ask an hour before each of these times, where nothing may show or be stored, and then
    // exactly on it.
    const int64_t first = start + 24 * hour;
    const int64_t second = first + 48 * hour;
    const int64_t third = second + 72 * hour;
    const Step steps[] = {
        {start, false, 0, start},  {start + 23 * hour, false, 0, start},
        {first, true, 1, first},   {first + 47 * hour, false, 1, first},
        {second, true, 2, second}, {second + 71 * hour, false, 2, second},
        {third, true, 3, third},   {third + 1000 * hour, false, 3, third},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at - start);
        EXPECT_EQ(returnAt(step.at), step.shows ? dialog : "");
        EXPECT_EQ(store().getIntegerForKey("KEY_SOCIAL_MEDIA_PROMOTION_SHOW_COUNT", 0), step.count);
        // The default of -1 can't be mistaken for a stamp, so a missing key fails here.
        EXPECT_EQ(store().getIntegerForKey("KEY_SOCIAL_MEDIA_PROMOTION_TIME", -1), step.stamp);
    }
    // The expected dialog is itself built from looked-up texts, so this ties the button label and
    // the start of the link to fixed words.
    EXPECT_NE(dialog.find("|OK|https://"), std::string::npos) << dialog;
}

TEST_F(StoreAndPromotionTest, ThePromotionNeverShowsOnAJapaneseDeviceOrPastACountOfThree) {
    struct Case {
        const char* what;
        LanguageType language;
        std::optional<int> storedCount;
    };
    // The stored 7 shows that the limit is "3 or more" and not "equal to 3".
    const Case cases[] = {
        {"a Japanese device", LanguageType::JAPANESE, {}},
        {"a count of 3", LanguageType::ENGLISH, 3},
        {"a count past 3", LanguageType::ENGLISH, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start({.language = c.language});
        if (c.storedCount) store().setIntegerForKey("KEY_SOCIAL_MEDIA_PROMOTION_SHOW_COUNT", *c.storedCount);
        // Thirty days is far beyond the longest wait of three, so a promotion that was merely
        // delayed would show up here.
        for (int64_t day = 0; day < 30; ++day)
            EXPECT_EQ(returnAt(1'700'000'000 + day * 86400), "");
        // The time isn't stamped either, so the language and the count are checked before the
        // waiting period is started.
        EXPECT_FALSE(store().hasKey("KEY_SOCIAL_MEDIA_PROMOTION_TIME"));
    }
}

TEST_F(StoreAndPromotionTest, AReviewCountsOnlyWhenTheStorePageOpened) {
    struct Case {
        const char* what;
        const char* host;
        bool opens;
        bool listening;
        std::string url;
        Events events;
    };
    const std::string page = "https://play.google.com/store/apps/details?id=com.example.idle";
    const std::string otherPage = "https://store.test/store/apps/details?id=com.example.idle";
    const Case cases[] = {
        {"opened", nullptr, true, true, page, {"review success"}},
        {"not opened", nullptr, false, true, page, {}},
        {"no listener", nullptr, true, false, page, {}},
        {"another host", "store.test", true, true, otherPage, {"review success"}},
    };
    Listeners listeners;
    // The outcome needs both conditions: the page opened and a listener is set. An opened page
    // without a listener gives no event and no log line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The variable replaces only the host; the path and the package id stay the same. It is
        // removed for the other rows so that they see the default host.
        if (c.host) {
            setenv("IDLEBATTLE_STORE_HOST", c.host, 1);
        } else {
            unsetenv("IDLEBATTLE_STORE_HOST");
        }
        // The id at the end of the expected address is the package name that the Java part answers
        // with.
        answer("getPackageName", "com.example.idle");
        std::vector<std::string> opened;
        // Stands in for the system's URL opener: it notes the address and returns the result the
        // case wants. It refers to this round's opened and c, so each round installs its own.
        engine::Application::setOpenURLHandler([&](const std::string& url) {
            opened.push_back(url);
            return c.opens;
        });
        Game::getInstance()->setStoreReviewListener(c.listening ? &listeners : nullptr);
        LogCapture log;
        Game::getInstance()->review();
        // Exactly one attempt is made, even when it fails: no retry and no second address.
        EXPECT_EQ(opened, std::vector<std::string>{c.url});
        EXPECT_EQ(listeners.take(), c.events);
        EXPECT_EQ(log.saw("did not open"), !c.opens);
    }
}

}  // namespace
