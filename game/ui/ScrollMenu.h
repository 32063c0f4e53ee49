#pragma once

#include <initializer_list>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/core/Menu.h"

// The engine's menu made fit for a scrollable area: it lets every touch go on to the nodes below
// it, and a touch that has travelled 10 points or more from where it began is a drag, so lifting
// the finger cancels the item instead of activating it (even if the finger came back).
class ScrollMenu : public engine::Menu {
public:
    // The items up to the first null, in order, e.g. create(a, b) or create(a, b, nullptr).
    template <class... Items>
    static ScrollMenu* create(Items... items) {
        return createWithItems({static_cast<engine::MenuItem*>(items)...});
    }
    static ScrollMenu* createWithItems(std::initializer_list<engine::MenuItem*> items);
    // Each item's z is its index in the list. Null when initialisation fails.
    static ScrollMenu* createWithArray(const std::vector<engine::MenuItem*>& items);
    bool initWithArray(const std::vector<engine::MenuItem*>& items) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

protected:
    ~ScrollMenu() override = default;

private:
    // The current touch has moved 10 points or more from its start.
    bool dragged = false;
    // Where the current touch began, in view points.
    engine::Vec2 touchStart;
};
