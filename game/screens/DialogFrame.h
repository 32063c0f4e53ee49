#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/core/Node.h"

namespace engine {
class Sprite;
}  // namespace engine

// The frame the main scene's plain dialogs share: a root node, hidden until shown, with a dimmed
// full-screen backdrop that swallows every touch while the dialog is up (so nothing behind it is
// tapped), and a window that grows from nothing when the dialog opens. A tap on the backdrop runs
// the dialog's tap handler.
class DialogFrame {
public:
    // Builds the nodes hidden. The window shows the picture, when one is named.
    void build(const char* windowPicture, std::function<void()> onTap);
    // Root visible, the window scaled from 0 to 1 in 0.5 s (ease in-out, rate 3).
    void open();
    // Root hidden at once.
    void close();
    bool isOpen() const { return rootNode && rootNode->isVisible(); }

    engine::RefPtr<engine::Node> rootNode;
    engine::Node* window = nullptr;
};
