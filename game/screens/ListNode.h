#pragma once

#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scrollview/ScrollView.h"
#include "game/screens/PopupDialogForList.h"
#include "game/screens/TodoItems.h"

namespace engine {
class Label;
class MenuItem;
class Node;
class Ref;
class Sprite;
}  // namespace engine
class ScrollMenu;

// The to-do list: a scrolling page of the 26 items in three columns under the player's hearts
// total, each finished one marked. A tap on an item that is not finished opens its popup, unless a
// dialog is already up. A plain object whose owner adds rootNode and then popupRoot to its scene,
// shows the page with show and calls update every frame; no scene of this game makes one.
class listNode : public engine::ScrollViewDelegate {
public:
    listNode() = default;
    // The scene may keep rootNode: the page's buttons and scroll view call back into this object,
    // so they stop here.
    ~listNode() override;
    listNode(const listNode&) = delete;
    listNode& operator=(const listNode&) = delete;

    void init();
    // At the top of the list.
    void show();
    void hide();
    // Item 0..25; a finished item, or any while Game::dialogOpen is set, is ignored, and another
    // index is logged and ignored.
    void ItemBtnCallback(engine::Ref* sender, int index);
    // Each finish mark shows exactly when its item is finished.
    void updateBuyItem();
    // Whether the popup was closed since the page last cleared it.
    bool checkClickCloseDialog() const;
    void setDialogClose(bool closed);
    void setTouchEnable(bool enable);
    void update(float dt);
    void CarBtnCallback(engine::Ref* sender);
    void NullCallback(engine::Ref* sender);

    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;

    std::unique_ptr<PopupDialogForList> popup;
    engine::RefPtr<engine::Node> rootNode;
    engine::Node* popupRoot = nullptr;
    engine::ScrollView* scrollView = nullptr;
    ScrollMenu* itemMenu = nullptr;
    // The hearts button first, then the items in order.
    std::vector<engine::MenuItem*> items;
    engine::Label* heartLabel = nullptr;
    engine::Sprite* finishMarks[todo_items::kCount] = {};
};
