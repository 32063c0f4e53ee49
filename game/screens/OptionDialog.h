#pragma once

#include "engine/base/Ref.h"
#include "game/screens/DialogFrame.h"

namespace engine {
class Node;
}  // namespace engine

// The options dialog, as the main scene opens it. For now the dialog is its frame alone: a tap
// closes it.
class OptionDialog {
public:
    void init();
    // Game::dialogOpen and Game::optionShown set, the window grows in.
    void show();

    engine::RefPtr<engine::Node> rootNode;

private:
    void close();

    DialogFrame frame_;
};
