#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The plug-in SDK's game-services client, as far as the game hands it saved games. The SDK's
// sign-in, leaderboard and listener calls join it when the listeners are built.
class GameServices {
public:
    virtual ~GameServices() = default;

    // The client the game talks to. Until a real one is installed, a process-wide
    // RecordingGameServices stands in, since this platform has no such SDK.
    static GameServices* getInstance();
    // Not owned; nullptr puts the stand-in back.
    static void setInstance(GameServices* client);

    virtual void saveGameData(const std::string& name, const uint8_t* data, std::size_t length) = 0;
};

// Keeps every saved game handed to it, in order, so tests and the desktop host can look at them.
class RecordingGameServices : public GameServices {
public:
    struct SavedGame {
        std::string name;
        std::vector<uint8_t> data;
    };

    void saveGameData(const std::string& name, const uint8_t* data, std::size_t length) override;

    const std::vector<SavedGame>& savedGames() const { return savedGames_; }

private:
    std::vector<SavedGame> savedGames_;
};
