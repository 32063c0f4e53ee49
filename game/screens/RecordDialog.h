#pragma once

#include "engine/base/Ref.h"
#include "game/screens/DialogFrame.h"

namespace engine {
class Node;
}  // namespace engine

// The play record and the monster encyclopedia, as the main scene opens and closes it. For now
// the dialog is its frame alone: a tap closes it.
class RecordDialog {
public:
    void init();
    // Opens it: closed false, Game::dialogOpen set; counts "INTERSTITIAL_COUNT" (the interstitial
    // asked for every fourth time never shows while ads are off).
    void show();
    // Hides it at once and clears Game::dialogOpen; closed stays as it was.
    void hide();
    // Every frame while the root is visible.
    void update() {}

    engine::RefPtr<engine::Node> rootNode;
    // Closed and ready to open; false while open or closing.
    bool closed = true;
    // The share button was pressed; the main scene shares and clears it.
    bool shareRequest = false;

private:
    void close();

    DialogFrame frame_;
};
