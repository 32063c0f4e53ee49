#include "game/platform/GameServices.h"

GameServices* GameServices::getInstance() {
    return PlatformClient<GameServices, RecordingGameServices>::get();
}

void GameServices::setInstance(GameServices* client) {
    PlatformClient<GameServices, RecordingGameServices>::install(client);
}

void RecordingGameServices::init() {
    record("init");
}

void RecordingGameServices::setListener(GameServicesListener* listener) {
    setRecordedListener(listener);
}

void RecordingGameServices::signIn() {
    record("signIn");
}

void RecordingGameServices::signOut() {
    record("signOut");
}

bool RecordingGameServices::isSignedIn() {
    return signedIn_;
}

std::string RecordingGameServices::getPlayerId() {
    return playerId_;
}

std::string RecordingGameServices::getPlayerAccountField(const std::string& field) {
    // Looking up with find rather than operator[] means that asking for an unset field gives an
    // empty string and adds no entry to the map.
    auto found = accountFields_.find(field);
    return found != accountFields_.end() ? found->second : "";
}

void RecordingGameServices::submitScore(const std::string& board, long score) {
    record("submitScore", board, score);
}

void RecordingGameServices::getMyScore(const std::string& board, int timeSpan, int collection) {
    record("getMyScore", board, timeSpan, collection);
}

void RecordingGameServices::getPlayerCenteredScores(const std::string& board, int timeSpan, int collection,
                                                    int count) {
    record("getPlayerCenteredScores", board, timeSpan, collection, count);
}

void RecordingGameServices::showLeaderboard(const std::string& board) {
    record("showLeaderboard", board);
}

void RecordingGameServices::unlockAchievement(const std::string& name) {
    record("unlockAchievement", name);
}

void RecordingGameServices::incrementAchievement(const std::string& name, int steps) {
    record("incrementAchievement", name, steps);
}

void RecordingGameServices::showAchievements() {
    record("showAchievements");
}

void RecordingGameServices::saveGameData(const std::string& name, const uint8_t* data, std::size_t length) {
    // Copies the bytes, so the caller may free its buffer on return. Saving the same name twice
    // keeps both entries, oldest first.
    savedGames_.push_back({name, std::vector<uint8_t>(data, data + length)});
}
