/*
 * Tells a tap on a menu item from a drag that began on it. The start of a touch clears the flag
 * and records the point, a move may set the flag, and the end reads it to choose between the
 * engine's end and cancel handling.
 */
#include "game/ui/ScrollMenu.h"

#include "engine/core/Event.h"
#include "engine/core/Touch.h"

namespace {
constexpr float kDragDistance = 10;
}  // namespace

ScrollMenu* ScrollMenu::createWithItems(std::initializer_list<engine::MenuItem*> items) {
    // Held while collecting, as the caller's items may still be waiting in the autorelease pool.
    std::vector<engine::RefPtr<engine::MenuItem>> held;
    for (engine::MenuItem* item : items) {
        if (!item) break;
        held.emplace_back(item);
    }
    std::vector<engine::MenuItem*> list;
    for (const auto& item : held)
        list.push_back(item.get());
    // held still owns a reference to each item here and lets go only once the menu is built.
    return createWithArray(list);
}

ScrollMenu* ScrollMenu::createWithArray(const std::vector<engine::MenuItem*>& items) {
    auto* menu = new ScrollMenu();
    if (menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    // Not autoreleased yet, so the reference from new has to be given up here.
    menu->release();
    return nullptr;
}

bool ScrollMenu::initWithArray(const std::vector<engine::MenuItem*>& items) {
    if (!Menu::initWithArray(items)) return false;
    // The scroll view under the menu must see the same touch.
    touchListener_->setSwallowTouches(false);
    return true;
}

bool ScrollMenu::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    dragged = false;
    touchStart = touch->getLocationInView();
    return Menu::onTouchBegan(touch, event);
}

void ScrollMenu::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    // Both points are in view coordinates, so content scrolling under the finger adds nothing to
    // the distance.
    if (touch->getLocationInView().distance(touchStart) >= kDragDistance) dragged = true;
    Menu::onTouchMoved(touch, event);
}

void ScrollMenu::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (dragged) {
        Menu::onTouchCancelled(touch, event);
    } else {
        Menu::onTouchEnded(touch, event);
    }
}
