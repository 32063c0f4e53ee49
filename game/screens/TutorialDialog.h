#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "game/screens/DialogFrame.h"

namespace engine {
class Node;
}  // namespace engine

// The tutorial's pages, as the main scene's tutorial driver opens them. A waiting page stores
// itself as the tutorial status and closes, for the player to do what it asks; the other pages
// show until the player moves on to the next one. For now a page is the dialog's frame alone, and
// a tap on it is the next button.
class TutorialDialog {
public:
    void init();
    void show(int32_t page);
    void ChangeTutorial(int32_t page);

    engine::RefPtr<engine::Node> rootNode;
    // A page is on screen.
    bool showing = false;
    int32_t step = -1;

private:
    void next();
    void close();

    DialogFrame frame_;
};
