/*
 * Builds a popup of a title picture, a heart number and two button menus once, then refills it for
 * each item asked for. init creates the whole tree under rootNode, fills the heart table and ends
 * hidden, so it must run before show. show swaps the number and the title picture in place. The
 * close buttons end in hide, which leaves the tree standing for the next show.
 */
#include "game/screens/PopupDialogForList.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/text/Label.h"
#include "game/app/Game.h"
#include "game/screens/ZOrders.h"

using engine::Vec2;

namespace {

// Indexed by item from 0. The type must stay 64 bits wide: item 20 still fits in an int32 with
// 2000000000, item 21 with 5000000000 does not. A missing entry would silently become 0.
constexpr int64_t kNeedHeart[todo_items::kCount] = {
    10,         50,          100,         1000,         10000,         100000,     500000,
    800000,     1000000,     1500000,     2000000,      3000000,       5000000,    10000000,
    50000000,   100000000,   500000000,   800000000,    1000000000,    1500000000, 2000000000,
    5000000000, 10000000000, 50000000000, 100000000000, 1000000000000,
};

engine::MenuItemImage* button(const char* normal, const char* pressed, engine::MenuItem::Callback callback,
                              const Vec2& position) {
    engine::MenuItemImage* item = engine::MenuItemImage::create(normal, pressed, std::move(callback));
    item->setPosition(position);
    return item;
}

engine::Menu* menuAtOrigin(engine::MenuItem* first, engine::MenuItem* second) {
    engine::Menu* menu = engine::Menu::create(first, second);
    menu->setPosition(Vec2::ZERO);
    return menu;
}

}  // namespace

// rootNode is empty when init never ran, hence the first test.
PopupDialogForList::~PopupDialogForList() {
    // Without a director no frame runs, and asking for one would make a new one.
    if (rootNode && engine::Director::hasInstance()) rootNode->cleanup();
}

engine::Label* PopupDialogForList::createHeartLabel() {
    // The picture is cut into cells 24 wide and 30 high, the first being '.', so by character code
    // '0' is the third cell.
    engine::Label* label = engine::Label::createWithCharMap("3.todolist/tx_popup.png", 24, 30, '.');
    label->setString("0");
    return label;
}

void PopupDialogForList::init() {
    const Vec2 c = Game::SCREEN_CENTER;
    rootNode = engine::Node::create();
    auto add = [this](engine::Node* node, const Vec2& position) {
        node->setPosition(position);
        rootNode->addChild(node, 0);
    };
    add(engine::Sprite::create("1.home/bg_blackout.png"), c);
    window = engine::Sprite::create("1.home/obj_popup_category_lock.png");
    // w is the window's height; the vertical places below are measured from half of it.
    const float w = window->getContentSize().height;
    // This puts the window's lower edge at c.y - 50 whatever its height; the line and the title
    // below go by the same half height.
    add(window, {c.x, c.y + w / 2 - 50});
    title = engine::Sprite::create("3.todolist/tx_1.png");
    add(title, {c.x, c.y + w / 2 + 30});
    add(engine::Sprite::create("3.todolist/obj_line.png"), {c.x, c.y + w / 2});

    const float windowY = window->getPositionY();
    auto close = [this](engine::Ref* sender) { cancelBtnCallback(sender); };
    const Vec2 corner{c.x + 240, windowY + w / 2};
    engine::MenuItemImage* lockedClose =
        button("1.home/btn_close_lock_off.png", "1.home/btn_close_lock_on.png", close, corner);
    engine::MenuItemImage* plainClose =
        button("1.home/btn_close_off.png", "1.home/btn_close_on.png", close, corner);
    // Created at zero and moved afterwards, because its place depends on its own height. The do-it
    // button shares that place, as the two sit in different menus.
    engine::MenuItemImage* closeAction =
        button("3.todolist/btn_doit_close_off.png", "3.todolist/btn_doit_close_on.png", close, Vec2::ZERO);
    const Vec2 bottom{c.x, windowY - w / 2 + closeAction->getContentSize().height};
    closeAction->setPosition(bottom);
    engine::MenuItemImage* doIt = button(
        "3.todolist/btn_doit_off.png", "3.todolist/btn_doit_on.png",
        [this](engine::Ref* sender) { ItemBtnCallback(sender); }, bottom);

    heartLabel = createHeartLabel();
    add(heartLabel, {c.x - 50, windowY});
    heartIcon = engine::Sprite::create("1.home/obj_tx_mental.png");
    // Only the y is final here; placeHeartIcon sets the x from the label's width.
    add(heartIcon, {0, windowY - 5});
    placeHeartIcon();

    lockMenu = menuAtOrigin(lockedClose, closeAction);
    rootNode->addChild(lockMenu, kZDialogMenu);
    openMenu = menuAtOrigin(plainClose, doIt);
    openMenu->setVisible(false);
    rootNode->addChild(openMenu, kZDialogMenu);

    setNeedHeart();
    hide();
}

void PopupDialogForList::setNeedHeart() {
    std::copy(std::begin(kNeedHeart), std::end(kNeedHeart), needHeart);
}

void PopupDialogForList::show(int item) {
    if (item < 0 || item >= todo_items::kCount) {
        engine::log("to-do popup: no item %d (0 to %d); nothing shown", item, todo_items::kCount - 1);
        return;
    }
    index = item;
    heartLabel->setString(engine::formatString("%lld", static_cast<long long>(needHeart[item])));
    // Pictures are numbered from 1 and items from 0: item 0 uses tx_1.png, item 25 uses tx_26.png.
    // If the picture fails to load, the popup still opens and keeps the title it had.
    const std::string picture = engine::formatString("3.todolist/tx_%d.png", item + 1);
    if (engine::Texture2D* texture = engine::Director::getInstance()->getTextureCache()->addImage(picture)) {
        title->setTexture(texture);
        // The new picture may differ in size, so the visible part is reset to all of it; otherwise
        // the former title's rectangle would crop it.
        title->setTextureRect({Vec2::ZERO, texture->getContentSize()});
    }
    rootNode->setVisible(true);
    placeHeartIcon();
}

// The label is anchored at its middle, so half its width leads to its right edge, and half the
// icon's width puts the icon's left edge there. For a number 72 wide and an icon 40 wide the
// icon's x is 36 + 20 = 56 past the label's. Call it again after each change of the number.
void PopupDialogForList::placeHeartIcon() {
    heartIcon->setPositionX(heartLabel->getPositionX() + heartLabel->getContentSize().width / 2 +
                            heartIcon->getContentSize().width / 2);
}

void PopupDialogForList::hide() {
    Game::getInstance()->dialogOpen = false;
    rootNode->setVisible(false);
}

void PopupDialogForList::cancelBtnCallback(engine::Ref*) {
    // Set here and not in hide, so the hide at the end of init does not look like a tap on a close
    // button.
    closed = true;
    hide();
}

void PopupDialogForList::ItemBtnCallback(engine::Ref*) {}

void PopupDialogForList::updateForChangeMenu() {}
