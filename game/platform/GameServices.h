#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/platform/PlatformClient.h"

// A saved game as the game-services client keeps it.
struct SavedGame {
    std::string name;
    std::vector<uint8_t> data;
};

// What the plug-in SDK's game-services client reports. Every call arrives on the main thread: a
// client whose SDK answers on a thread of its own hands each report to the main-thread queue first.
// Each report does nothing unless the listener overrides it.
class GameServicesListener {
public:
    virtual void onConnectionStatusChanged(int status) {}
    // The three flags tell whether the score is a new best of the day, the week and all time.
    virtual void onScoreSubmitted(const std::string& board, long score, bool bestToday, bool bestThisWeek,
                                  bool bestAllTime) {}
    virtual void onMyScore(const std::string& board, int timeSpan, int collection, long score) {}
    virtual void onMyScoreError(const std::string& board, int timeSpan, int collection, int errorCode,
                                const std::string& error) {}
    // The scores around the player's own, as a JSON array of entries.
    virtual void onPlayerCenteredScores(const std::string& board, int timeSpan, int collection,
                                        const std::string& json) {}
    virtual void onPlayerCenteredScoresError(const std::string& board, int timeSpan, int collection,
                                             int errorCode, const std::string& error) {}
    virtual void onIncrementalAchievementUnlocked(const std::string& name) {}
    virtual void onIncrementalAchievementStep(const std::string& name, double steps) {}
    virtual void onIncrementalAchievementStepError(const std::string& name, double steps, int errorCode,
                                                   const std::string& error) {}
    virtual void onAchievementUnlocked(const std::string& name, bool newlyUnlocked) {}
    virtual void onAchievementUnlockError(const std::string& name, int errorCode, const std::string& error) {}
    virtual void onAchievementsLoaded(bool reloaded, const std::string& json) {}
    virtual void onSetSteps(const std::string& name, double steps) {}
    virtual void onReveal(const std::string& name) {}
    virtual void onGameDataSaved(bool success) {}
    // An empty error means the saved game was read.
    virtual void onGameDataLoaded(const SavedGame& savedGame, const std::string& error) {}

protected:
    ~GameServicesListener() = default;
};

// The plug-in SDK's game-services client: sign-in, leaderboards, achievements and saved games.
class GameServices {
public:
    virtual ~GameServices() = default;

    // The client the game talks to. Until a real one is installed, a RecordingGameServices stands
    // in, since this platform has no such SDK.
    static GameServices* getInstance();
    // Not owned; nullptr puts the stand-in back.
    static void setInstance(GameServices* client);

    virtual void init() = 0;
    // Not owned; nullptr silences the reports.
    virtual void setListener(GameServicesListener* listener) = 0;
    virtual void signIn() = 0;
    virtual void signOut() = 0;
    virtual bool isSignedIn() = 0;
    virtual std::string getPlayerId() = 0;
    virtual std::string getPlayerAccountField(const std::string& field) = 0;
    virtual void submitScore(const std::string& board, long score) = 0;
    virtual void getMyScore(const std::string& board, int timeSpan, int collection) = 0;
    virtual void getPlayerCenteredScores(const std::string& board, int timeSpan, int collection,
                                         int count) = 0;
    // An empty board name shows every leaderboard.
    virtual void showLeaderboard(const std::string& board) = 0;
    virtual void unlockAchievement(const std::string& name) = 0;
    virtual void incrementAchievement(const std::string& name, int steps) = 0;
    virtual void showAchievements() = 0;
    virtual void saveGameData(const std::string& name, const uint8_t* data, std::size_t length) = 0;
};

// Records every request (queries are answered, not recorded), keeps every saved game handed to it,
// and hands reports to the listener the way an SDK thread would, so tests and the desktop host can
// drive it.
class RecordingGameServices : public GameServices, public RecordingClient<GameServicesListener> {
public:
    using SavedGame = ::SavedGame;

    void init() override;
    void setListener(GameServicesListener* listener) override;
    void signIn() override;
    void signOut() override;
    bool isSignedIn() override;
    std::string getPlayerId() override;
    std::string getPlayerAccountField(const std::string& field) override;
    void submitScore(const std::string& board, long score) override;
    void getMyScore(const std::string& board, int timeSpan, int collection) override;
    void getPlayerCenteredScores(const std::string& board, int timeSpan, int collection, int count) override;
    void showLeaderboard(const std::string& board) override;
    void unlockAchievement(const std::string& name) override;
    void incrementAchievement(const std::string& name, int steps) override;
    void showAchievements() override;
    void saveGameData(const std::string& name, const uint8_t* data, std::size_t length) override;

    const std::vector<SavedGame>& savedGames() const { return savedGames_; }
    void setSignedIn(bool signedIn) { signedIn_ = signedIn; }
    void setPlayerId(const std::string& id) { playerId_ = id; }
    void setAccountField(const std::string& field, const std::string& value) {
        accountFields_[field] = value;
    }

private:
    std::vector<SavedGame> savedGames_;
    bool signedIn_ = false;
    std::string playerId_;
    std::map<std::string, std::string> accountFields_;
};
