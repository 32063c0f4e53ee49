#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "game/screens/TodoItems.h"

namespace engine {
class Label;
class Menu;
class Node;
class Ref;
class Sprite;
}  // namespace engine

// The to-do item's popup: the item's title and the hearts it needs, over a dimmed screen. Only the
// locked item's buttons show, and both close it; the open item's do-it button is built but never
// shown. A plain object that the to-do page makes and keeps; its owner adds rootNode to the scene.
class PopupDialogForList {
public:
    PopupDialogForList() = default;
    // The scene may keep rootNode: its buttons call back into this object, so they stop here.
    ~PopupDialogForList();
    PopupDialogForList(const PopupDialogForList&) = delete;
    PopupDialogForList& operator=(const PopupDialogForList&) = delete;

    // Builds the popup hidden. Hiding clears Game::dialogOpen, so making a popup while another
    // dialog is up lets taps through to the page behind; no page is made in this game, so it
    // never happens.
    void init();
    void setNeedHeart();
    // Item 0..25; another index is logged and shows nothing.
    void show(int index);
    // Clears Game::dialogOpen.
    void hide();
    // Both close buttons: closed stays set until the page clears it.
    void cancelBtnCallback(engine::Ref* sender);
    // The do-it button.
    void ItemBtnCallback(engine::Ref* sender);
    void updateForChangeMenu();

    // The glyph number the page and the popup count hearts in: "0", anchor at the middle.
    static engine::Label* createHeartLabel();

    engine::RefPtr<engine::Node> rootNode;
    bool closed = false;
    int32_t index = 0;
    engine::Sprite* title = nullptr;
    engine::Sprite* window = nullptr;
    engine::Sprite* heartIcon = nullptr;
    engine::Label* heartLabel = nullptr;
    engine::Menu* lockMenu = nullptr;
    engine::Menu* openMenu = nullptr;
    int64_t needHeart[todo_items::kCount] = {};

private:
    // Just right of the number, which grows with the digits.
    void placeHeartIcon();
};
