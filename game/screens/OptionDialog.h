#pragma once

#include "engine/base/Ref.h"
#include "game/screens/DialogFrame.h"

namespace engine {
class MenuItemImage;
class Node;
class Ref;
}  // namespace engine

// Switches the game's master sound and shows it on `button`: off stops every sound at once; on lets
// the main scene bring the battle music back (Game::resumeBattleBgm). Answers the new state.
bool switchSound(engine::MenuItemImage* button);

// The options dialog: the master sound switch and a close button, over a blackout. The main scene
// builds it once, adds rootNode and opens it from its options button.
class OptionDialog {
public:
    // Builds the dialog hidden.
    void init();
    // Game::dialogOpen and Game::optionShown set, the panel grows in.
    void show();
    // Game::dialogOpen cleared, the root hidden.
    void hide();
    void cancelBtnCallback(engine::Ref* sender);
    void soundBtnCallback(engine::Ref* sender);

    engine::RefPtr<engine::Node> rootNode;
    engine::Node* panel = nullptr;
    engine::MenuItemImage* soundButton = nullptr;

private:
    DialogFrame frame_;
};
