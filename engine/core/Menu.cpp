/*
 * Builds pressable items and the layer that drives them with one finger at a time. Setting up the
 * layer registers a swallowing touch listener; a touch that begins on an item moves the layer from
 * WAITING to TRACKING_TOUCH, moves shift the selection, and the lift activates whatever is
 * selected then. Items keep the callback and the enabled and selected flags, and the sprite kinds
 * turn those flags into the one image child that shows. A callback may remove its item or the
 * whole menu, so the lift holds references while it calls out.
 */
#include "engine/core/Menu.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Sprite.h"
#include "engine/core/Touch.h"

namespace engine {
namespace {
// Tags for the image children. They differ so that getChildByTag on an item can tell the three
// looks apart.
constexpr int kNormalTag = 0x1;
constexpr int kSelectedTag = 0x2;
constexpr int kDisabledTag = 0x3;
constexpr float kDefaultPadding = 5;
}  // namespace

// --- MenuItem -------------------------------------------------------------------------------

MenuItem::MenuItem() {
    // An item's position is its centre. The align methods rely on this: they place children by
    // their centres.
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

MenuItem* MenuItem::create(Callback callback) {
    return createWithInit<MenuItem>(&MenuItem::initWithCallback, std::move(callback));
}

// An item set up this way has no callback, so activate does nothing until setCallback supplies
// one.
bool MenuItem::init() {
    return initWithCallback(nullptr);
}

bool MenuItem::initWithCallback(Callback callback) {
    callback_ = std::move(callback);
    enabled_ = true;
    selected_ = false;
    return true;
}

void MenuItem::activate() {
    if (enabled_ && callback_) {
        // The callback may remove this item; keep it alive until the call returns.
        RefPtr<MenuItem> hold(this);
        // The callback may call setCallback on this item, which would destroy the function while
        // it runs. The copy outlives that.
        Callback callback = callback_;
        callback(this);
    }
}

void MenuItem::selected() {
    selected_ = true;
}
void MenuItem::unselected() {
    selected_ = false;
}
void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

// At position (100, 50) with size 80 x 40 and a middle anchor this gives (60, 30, 80, 40). Touches
// are not tested against it: getItemForTouch uses hitTest, which also follows scale and rotation.
Rect MenuItem::rect() const {
    const Size& size = getContentSize();
    const Vec2& anchor = getAnchorPoint();
    return {getPosition().x - size.width * anchor.x, getPosition().y - size.height * anchor.y, size.width,
            size.height};
}

// --- MenuItemSprite -------------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    auto* item = new MenuItemSprite();
    // The result needs no check, because initWithNormalSprite has no failing path; missing images
    // just leave their slots null.
    item->initWithNormalSprite(normal, selected, disabled, std::move(callback));
    item->autorelease();
    return item;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Callback callback) {
    // Goes first: it resets the enabled and selected flags, which the image setters below read to
    // decide what to show.
    initWithCallback(std::move(callback));
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    if (normal_) setContentSize(normal_->getContentSize());
    // The looks are child nodes, so a tint or fade set on the item reaches them only through
    // cascading.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// Puts image in the slot, a reference to one of the three member pointers, and drops the old one.
// A null image just empties the slot.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    // Without this, setting the same image again would add nothing, as it already has a parent,
    // and then remove it, leaving the slot pointing at a released node.
    if (image == slot) return;
    if (image) {
        addChild(image, 0, tag);
        // With this anchor an image at position (0, 0) starts at the item's own lower left corner,
        // so it lines up with the content box that takes the touches.
        image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    }
    if (slot) removeChild(slot, true);
    slot = image;
    // Must follow the assignment, since it reads the slots.
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image, kNormalTag);
    // The touch area follows the normal image. Clearing that image keeps the last size.
    if (normal_) setContentSize(normal_->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image, kSelectedTag);
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image, kDisabledTag);
}

// Hides all the looks, then shows at most one: disabled first, then selected, then normal. A
// disabled item without a disabled image falls through to the other two, and an item with no
// fitting image shows nothing.
void MenuItemSprite::updateImagesVisibility() {
    if (normal_) normal_->setVisible(false);
    if (selectedImage_) selectedImage_->setVisible(false);
    if (disabled_) disabled_->setVisible(false);
    if (!isEnabled() && disabled_) {
        disabled_->setVisible(true);
    } else if (isSelected() && selectedImage_) {
        selectedImage_->setVisible(true);
    } else if (normal_) {
        normal_->setVisible(true);
    }
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    if (isEnabled() == enabled) return;
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// --- MenuItemImage --------------------------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     Callback callback) {
    return create(normal, selected, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    auto* item = new MenuItemImage();
    item->initWithFiles(normal, selected, disabled, std::move(callback));
    item->autorelease();
    return item;
}

bool MenuItemImage::initWithFiles(const std::string& normal, const std::string& selected,
                                  const std::string& disabled, Callback callback) {
    // An empty name becomes a null node, which leaves that slot unused and lets
    // updateImagesVisibility fall back to another look.
    Node* normalSprite = normal.empty() ? nullptr : Sprite::create(normal);
    Node* selectedSprite = selected.empty() ? nullptr : Sprite::create(selected);
    Node* disabledSprite = disabled.empty() ? nullptr : Sprite::create(disabled);
    return initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, std::move(callback));
}

// --- Menu -----------------------------------------------------------------------------------

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    // The menu has not been autoreleased at this point, so it is deleted directly.
    delete menu;
    return nullptr;
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    enabled_ = true;
    Size win = Director::getInstance()->getWinSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(win);
    // Position (0, 0) inside the menu lands on this point. In a 960 x 640 window the ignored
    // anchor adds (480, 320) to the position and the transform takes it off again at scale 1,
    // leaving the origin at (480, 320).
    setPosition(win.width / 2, win.height / 2);
    int z = 0;
    for (MenuItem* item : items) {
        // Null entries are skipped without using up a z value: {a, null, b} gives a 0 and b 1.
        // Later items lie in front and are hit first.
        if (item) addChild(item, z++);
    }
    selectedItem_ = nullptr;
    state_ = State::WAITING;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    // The handlers are virtual, so a subclass that overrides them is called through these lambdas.
    // They capture a bare this; the node's destructor removes its listeners, which ends their use.
    touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touchListener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    touchListener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_,
                                                                                          this);
    return true;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // One finger at a time: a second touch is refused while the first is tracked. The enabled flag
    // is tested here but not in the later handlers, so disabling the menu during a touch does not
    // stop that touch.
    if (state_ != State::WAITING || !isVisible() || !enabled_) return false;
    for (Node* p = getParent(); p; p = p->getParent()) {
        if (!p->isVisible()) return false;
    }
    selectedItem_ = getItemForTouch(touch);
    // A touch that misses the items is not claimed and goes on to other listeners.
    if (!selectedItem_) return false;
    state_ = State::TRACKING_TOUCH;
    selectedItem_->selected();
    return true;
}

void Menu::onTouchEnded(Touch*, Event*) {
    // The callback may release the menu, and state_ is still written after it.
    RefPtr<Menu> hold(this);
    if (selectedItem_) {
        RefPtr<MenuItem> item(selectedItem_);
        // Unselected before the callback runs, so the callback finds the item back in its
        // unpressed look.
        item->unselected();
        item->activate();
    }
    // Set after the callback, so a touch that begins while the callback is still running is
    // refused.
    state_ = State::WAITING;
}

// Also what a menu hears when it leaves the stage while a finger is on it.
void Menu::onTouchCancelled(Touch*, Event*) {
    if (selectedItem_) selectedItem_->unselected();
    // Dropped without activate: a cancelled touch is not a press.
    selectedItem_ = nullptr;
    state_ = State::WAITING;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    // Null when the finger is off the items. Then nothing stays selected and lifting there
    // activates nothing, while sliding onto another item makes that one the item to be activated.
    MenuItem* current = getItemForTouch(touch);
    if (current == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = current;
    if (selectedItem_) selectedItem_->selected();
}

MenuItem* Menu::getItemForTouch(Touch* touch) {
    Vec2 location = touch->getLocation();
    const auto& children = getChildren();
    // getChildren is sorted back to front, so walking it in reverse meets the front-most item
    // first. Children that are not menu items are passed over by the cast.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->hitTest(location)) return item;
    }
    return nullptr;
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Cleared before the item can be released, so a later move or lift does not reach it. Bulk
    // removal also passes through this override.
    if (child == selectedItem_) selectedItem_ = nullptr;
    Layer::removeChild(child, cleanup);
}

void Menu::alignItemsVertically() {
    alignItemsVerticallyWithPadding(kDefaultPadding);
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const auto& children = getChildren();
    // Starts at minus one padding because the loop adds one per child, one more than there are
    // gaps. Heights 40 and 40 with padding 5 give 85.
    float height = -padding;
    for (Node* child : children)
        height += child->getContentSize().height * child->getScaleY() + padding;
    // Starts at the top edge and works down in child order. In that example y begins at 42.5, the
    // centres land at 22.5 and -22.5, and the column is centred on the menu's origin.
    float y = height / 2;
    for (Node* child : children) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally() {
    alignItemsHorizontallyWithPadding(kDefaultPadding);
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const auto& children = getChildren();
    float width = -padding;
    for (Node* child : children)
        width += child->getContentSize().width * child->getScaleX() + padding;
    // Starts at the left edge. Widths 100 and 60 with padding 10 total 170, so x begins at -85 and
    // the centres land at -35 and 55.
    float x = -width / 2;
    for (Node* child : children) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

}  // namespace engine
