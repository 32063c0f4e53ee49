// A player's process killed at any moment: each round a child opens the game on the same store,
// plays on fixed frames (the periodic saves, departures to the background and returns hours later)
// and is killed by SIGKILL while it plays. After each kill the store must be whole, hold nothing
// older than what the child last saw written, and the next child's start must credit a time away
// only if no process credited it before.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/testing/Driver.h"
#include "engine/testing/LogCapture.h"
#include "game/app/Game.h"
#include "game/battle/TitleScene.h"
#include "game/main/GameApp.h"
#include "game/services/DataManager.h"
#include "game/services/StoredValues.h"

namespace {

constexpr int kRoundsPerCase = 25;
constexpr int kFramesPerSave = 300;  // the main scene saves every 5 s of play

// What the file holds, read without the game.
struct OnFile {
    bool whole = false;
    std::optional<std::string> score;
    std::optional<std::string> caughtUp;  // "MY_SAVED_TIME_GAME_FLAG"
};

OnFile readFile(const std::string& path) {
    OnFile file;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return file;
    }
    auto text = [db](const char* sql) -> std::optional<std::string> {
        sqlite3_stmt* statement = nullptr;
        std::optional<std::string> result;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            result = value ? value : "";
        }
        sqlite3_finalize(statement);
        return result;
    };
    file.whole = text("PRAGMA integrity_check") == "ok";
    file.score = text("SELECT value FROM kv WHERE key = 'DATA_SAVE_SCORE'");
    file.caughtUp = text("SELECT value FROM kv WHERE key = 'MY_SAVED_TIME_GAME_FLAG'");
    sqlite3_close(db);
    return file;
}

// The child: one line a frame on `out`, until it is killed.
//   start <score loaded> <replays of a time away at start>
//   frame <number> <score on file as the store last wrote it> <score in play>
[[noreturn]] void play(const std::string& dir, int64_t clock, unsigned seed, FILE* out) {
    engine::testing::Driver driver({.clock = clock, .seed = seed, .dataDir = dir});
    engine::testing::LogCapture log;
    std::mt19937 random(seed);
    DataManager& data = *DataManager::getInstance();
    data.saveData("OPENING_PLAYED", true);
    saveTutorialStatus(TutorialStatus::Finished);
    GameApp& app = *GameApp::getInstance();
    if (!app.applicationDidFinishLaunching()) _exit(3);
    Game& game = *Game::getInstance();
    const int64_t loaded = game.score;
    // Splash, opening and loading screen in tenths of a second; the catch-up runs on the way.
    for (int frames = 0; frames < 200 && !(TitleScene::getInstance() && !TitleScene::getInstance()->loading);
         ++frames)
        driver.step(1, 0.1f);
    if (!TitleScene::getInstance()) _exit(4);
    driver.step(2);
    std::fprintf(out, "start %lld %d\n", static_cast<long long>(loaded), log.count(" s away"));
    std::fflush(out);

    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    for (long frame = 0;; ++frame) {
        if (random() % 700 == 0) {
            app.applicationDidEnterBackground();
            engine::Clock::advance(static_cast<double>(3600 + random() % (6 * 3600)));
            app.applicationWillEnterForeground();
        }
        driver.step();
        std::fprintf(out, "frame %ld %s %lld\n", frame, store.getStringForKey("DATA_SAVE_SCORE").c_str(),
                     static_cast<long long>(game.score));
        std::fflush(out);
    }
}

struct Report {
    std::optional<int64_t> startLoaded;
    int startReplays = 0;
    std::vector<int64_t> fileScores;  // per frame
    std::vector<int64_t> playScores;
    long frames = 0;
};

class KillTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(KillTest, EveryKillLeavesAWholeStoreAndNoTimeAwayIsCreditedTwice) {
    const unsigned seed = GetParam();
    char pattern[] = "/tmp/idle-kill-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string file = dir + "/data/store.sqlite";
    std::mt19937 random(seed);
    int64_t clock = 1'700'000'000 + seed * 1'000'000;

    OnFile before;
    for (int round = 0; round < kRoundsPerCase; ++round) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", round " << round);
        int lines[2];
        ASSERT_EQ(pipe(lines), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(lines[0]);
            play(dir, clock, seed * 1000 + static_cast<unsigned>(round), fdopen(lines[1], "w"));
        }
        close(lines[1]);
        FILE* in = fdopen(lines[0], "r");
        Report report;
        const long killAt = static_cast<long>(random() % 2400);
        char buffer[256];
        while (report.frames <= killAt && std::fgets(buffer, sizeof buffer, in)) {
            std::istringstream line(buffer);
            std::string kind;
            line >> kind;
            if (kind == "start") {
                int64_t loaded = 0;
                line >> loaded >> report.startReplays;
                report.startLoaded = loaded;
            } else if (kind == "frame") {
                long frame = 0;
                int64_t onFile = 0, inPlay = 0;
                line >> frame >> onFile >> inPlay;
                report.fileScores.push_back(onFile);
                report.playScores.push_back(inPlay);
                report.frames = frame + 1;
            }
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        std::fclose(in);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;
        ASSERT_TRUE(report.startLoaded.has_value()) << "killed before it started";

        // This child's start checks the state the previous kill left.
        if (before.score) {
            EXPECT_EQ(*report.startLoaded, std::stoll(*before.score)) << "the start loads the file";
        }
        // A departure on file is replayed once, by the start that follows it.
        if (before.caughtUp == "1") {
            EXPECT_EQ(report.startReplays, 0) << "a time away already credited is credited again";
        } else if (before.caughtUp == "0") {
            EXPECT_EQ(report.startReplays, 1) << "the time away of the last departure is not credited";
        }

        // The kill's own state.
        OnFile after = readFile(file);
        ASSERT_TRUE(after.whole) << "integrity check";
        ASSERT_TRUE(after.score.has_value());
        const int64_t onFile = std::stoll(*after.score);
        if (!report.fileScores.empty()) {
            EXPECT_GE(onFile, report.fileScores.back()) << "the file lost a write it had made";
            // At most the last 5 s of play are lost: the file held a score of play at most a save
            // period before the kill.
            const std::size_t n = report.playScores.size();
            const std::size_t window = n > kFramesPerSave + 2 ? n - (kFramesPerSave + 2) : 0;
            EXPECT_GE(onFile, report.playScores[window]) << "more than a save period of play lost";
        }
        before = after;
        // Past every departure the child may have made (at most about 7 hours each).
        clock += 48 * 3600;
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

INSTANTIATE_TEST_SUITE_P(Seeds, KillTest, ::testing::Range(1u, 9u));

}  // namespace
