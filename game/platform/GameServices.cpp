#include "game/platform/GameServices.h"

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

void RecordingGameServices::saveGameData(const std::string& name, const uint8_t* data, std::size_t length) {
    savedGames_.push_back({name, std::vector<uint8_t>(data, data + length)});
}
