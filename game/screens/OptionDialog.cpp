#include "game/screens/OptionDialog.h"

#include "game/app/Game.h"

void OptionDialog::init() {
    frame_.build(nullptr, [this] { close(); });
    rootNode = frame_.rootNode;
}

void OptionDialog::show() {
    Game& game = *Game::getInstance();
    game.dialogOpen = true;
    game.optionShown = true;
    frame_.open();
}

void OptionDialog::close() {
    frame_.close();
    Game& game = *Game::getInstance();
    game.dialogOpen = false;
    game.optionShown = false;
}
