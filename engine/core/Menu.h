#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;

// A button. Its callback gets the item itself when the finger lifts on it.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = nullptr);
    bool init() override;
    bool initWithCallback(Callback callback);

    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // The unscaled box in the parent's space (position and anchor only).
    Rect rect() const;

    MenuItem();

protected:
private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// A button drawn with sprites for its normal, selected and disabled looks.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Callback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void updateImagesVisibility();
    void replaceImage(Node*& slot, Node* image, int tag);

    Node* normal_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

// A sprite button made from image files; an empty name means no image for that look.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected, Callback callback);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Callback callback);
    bool initWithFiles(const std::string& normal, const std::string& selected, const std::string& disabled,
                       Callback callback);
};

// A layer of menu items: the item under the finger is selected while the finger is on it and
// activated when it lifts there. Swallows the touches it takes.
class Menu : public Layer {
public:
    enum class State { WAITING, TRACKING_TOUCH };

    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    template <class... Items>
    static Menu* create(Items*... items) {
        return createWithArray(std::vector<MenuItem*>{items...});
    }
    bool init() override;
    virtual bool initWithArray(const std::vector<MenuItem*>& items);

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    State getState() const { return state_; }
    MenuItem* getSelectedItem() const { return selectedItem_; }

    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);

    void removeChild(Node* child, bool cleanup = true) override;

protected:
    // The front-most enabled, visible item under the touch.
    MenuItem* getItemForTouch(Touch* touch);
    // The touch listener; menus that let touches through turn swallowing off.
    EventListenerTouchOneByOne* touchListener_ = nullptr;
    State state_ = State::WAITING;
    MenuItem* selectedItem_ = nullptr;
    bool enabled_ = false;
};

}  // namespace engine
