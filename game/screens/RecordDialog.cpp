#include "game/screens/RecordDialog.h"

#include "game/ads/AdsManager.h"
#include "game/app/Game.h"
#include "game/services/DataManager.h"

void RecordDialog::init() {
    frame_.build(nullptr, [this] { close(); });
    rootNode = frame_.rootNode;
}

void RecordDialog::show() {
    closed = false;
    Game::getInstance()->dialogOpen = true;
    frame_.open();
    DataManager& data = *DataManager::getInstance();
    int shown = data.loadData("INTERSTITIAL_COUNT", 0) + 1;
    data.saveData("INTERSTITIAL_COUNT", shown);
    if (shown % 4 == 0) AdsManager::getInstance()->showInterstitial(false, false);
}

void RecordDialog::hide() {
    frame_.close();
    Game::getInstance()->dialogOpen = false;
}

void RecordDialog::close() {
    hide();
    closed = true;
    Game::getInstance()->recordShown = false;
}
