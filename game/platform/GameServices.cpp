#include "game/platform/GameServices.h"

#include "engine/base/MainThreadQueue.h"

namespace {

RecordingGameServices& standIn() {
    static RecordingGameServices client;
    return client;
}

GameServices*& installed() {
    static GameServices* client = nullptr;
    return client;
}

}  // namespace

GameServices* GameServices::getInstance() {
    GameServices* client = installed();
    return client ? client : &standIn();
}

void GameServices::setInstance(GameServices* client) {
    installed() = client;
}

void RecordingGameServices::init() {
    calls_.add("init");
}

void RecordingGameServices::setListener(GameServicesListener* listener) {
    listener_ = listener;
}

void RecordingGameServices::signIn() {
    calls_.add("signIn");
}

void RecordingGameServices::signOut() {
    calls_.add("signOut");
}

bool RecordingGameServices::isSignedIn() {
    return signedIn_;
}

std::string RecordingGameServices::getPlayerId() {
    return playerId_;
}

std::string RecordingGameServices::getPlayerAccountField(const std::string& field) {
    auto found = accountFields_.find(field);
    return found != accountFields_.end() ? found->second : "";
}

void RecordingGameServices::submitScore(const std::string& board, long score) {
    calls_.add("submitScore", board, score);
}

void RecordingGameServices::getMyScore(const std::string& board, int timeSpan, int collection) {
    calls_.add("getMyScore", board, timeSpan, collection);
}

void RecordingGameServices::getPlayerCenteredScores(const std::string& board, int timeSpan, int collection,
                                                    int count) {
    calls_.add("getPlayerCenteredScores", board, timeSpan, collection, count);
}

void RecordingGameServices::showLeaderboard(const std::string& board) {
    calls_.add("showLeaderboard", board);
}

void RecordingGameServices::unlockAchievement(const std::string& name) {
    calls_.add("unlockAchievement", name);
}

void RecordingGameServices::incrementAchievement(const std::string& name, int steps) {
    calls_.add("incrementAchievement", name, steps);
}

void RecordingGameServices::showAchievements() {
    calls_.add("showAchievements");
}

void RecordingGameServices::saveGameData(const std::string& name, const uint8_t* data, std::size_t length) {
    savedGames_.push_back({name, std::vector<uint8_t>(data, data + length)});
}

void RecordingGameServices::deliver(std::function<void(GameServicesListener&)> report) {
    engine::MainThreadQueue::post([this, report = std::move(report)] {
        if (listener_) report(*listener_);
    });
}
