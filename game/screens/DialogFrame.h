#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/core/Menu.h"
#include "engine/core/Node.h"

// The frame the main scene's plain dialogs share: a root node, hidden until shown, holding a
// backdrop and a window that grows from nothing when the dialog opens.
//
// Two backdrops: build's dimmed full-screen layer swallows every touch while the dialog is up and
// runs the dialog's tap handler; buildDimmed's is the picture "UI/bg_blackout.png", which takes no
// touch, for the dialogs that close by their own close button (createCloseButton and
// shrinkAndClose).
class DialogFrame {
public:
    // Builds the nodes hidden. The window shows the picture, when one is named.
    void build(const char* windowPicture, std::function<void()> onTap);
    // The dim picture at the screen's centre (z 0) and an empty window there (z 1), hidden.
    void buildDimmed();
    // Root visible, the window scaled from 0 to 1 in 0.5 s (ease in-out, rate 3).
    void open();
    // Root hidden at once.
    void close();
    // The close button's part: "sounds/SFX/menu_in_out.mp3" once, the window shrinks to nothing
    // in 0.5 s (ease in-out, rate 3), then endOfClose runs. A second call starts the shrinking
    // afresh, so the end comes once.
    void shrinkAndClose(std::function<void()> endOfClose);
    bool isOpen() const { return rootNode && rootNode->isVisible(); }

    // "UI/btn_open_close.png" in both looks, turned 45 degrees into a cross.
    static engine::MenuItemImage* createCloseButton(engine::MenuItem::Callback callback);

    engine::RefPtr<engine::Node> rootNode;
    engine::Node* window = nullptr;
};
