/*
 * Builds a scrolling page of to-do items and turns taps on them into a popup that it owns. init
 * makes the whole node tree and must run before show, hide, update or a tap, which use the nodes
 * and the popup without checking for them. An accepted tap sets Game::dialogOpen and shows the
 * popup, whose closed flag the owner reads and resets through this class. The finish marks are set
 * in init and follow later changes only when updateBuyItem is called again.
 */
#include "game/screens/ListNode.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Menu.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "game/app/Game.h"
#include "game/screens/ZOrders.h"
#include "game/ui/ScrollMenu.h"

using engine::Size;
using engine::Vec2;

namespace {

// kFirstRowY and kTotalY are heights within content this tall. The 26 items fill 9 rows of three,
// which puts the last row at 1710 - 8 * 200 = 110; a tenth would fall to -90, so more rows need
// all three heights raised.
constexpr float kContentHeight = 2010;
constexpr float kViewBottom = 302;
constexpr float kColumnStep = 200;
constexpr float kRowStep = 200;
constexpr float kFirstRowY = 1710;
constexpr float kTotalY = 1870;

engine::MenuItemImage* imageButton(const std::string& picture, engine::MenuItem::Callback callback,
                                   const Vec2& position) {
    engine::MenuItemImage* item = engine::MenuItemImage::create(picture, picture, std::move(callback));
    item->setPosition(position);
    return item;
}

}  // namespace

listNode::~listNode() {
    // The scroll view holds a plain pointer to this object and may outlive it with the scene.
    // rootNode is still held here, which keeps scrollView valid for the call.
    if (scrollView) scrollView->setDelegate(nullptr);
    // Without a director no frame runs, and asking for one would make a new one.
    if (rootNode && engine::Director::hasInstance()) rootNode->cleanup();
}

void listNode::init() {
    const Vec2 c = Game::SCREEN_CENTER;
    const Size screen = Game::SCREEN_SIZE;
    rootNode = engine::Node::create();

    engine::Sprite* background = engine::Sprite::create("1.home/bg_home_top.png");
    const float h = background->getContentSize().height;
    // Taller screens stretch the picture further to reach their top.
    if (screen.height <= 960) {
        background->setPosition(c.x, c.y + h / 3.7f - 8);
        background->setScaleY(1.85f);
    } else {
        background->setPosition(c.x, c.y + h / 4.4f - 8);
        background->setScaleY(2.2f);
    }
    rootNode->addChild(background, 0);

    engine::Layer* layer = engine::Layer::create();
    engine::Sprite* total = engine::Sprite::create("4.mypage/obj_total_mental.png");
    total->setPosition(c.x - 150, kTotalY);
    layer->addChild(total);
    const Size totalSize = total->getContentSize();
    heartLabel = PopupDialogForList::createHeartLabel();
    // Anchored at its right end, the number grows to the left and keeps its gap of 15 to the
    // picture's edge.
    heartLabel->setAnchorPoint({1, 0.5f});
    heartLabel->setPosition(
        total->getPositionX() + totalSize.width / 2 - 15,
        total->getPositionY() - totalSize.height / 2 + heartLabel->getContentSize().height + 8);
    layer->addChild(heartLabel);

    // Added before the loop, so to-do item i is found at items[i + 1].
    items.push_back(imageButton("4.mypage/btn_srws.png",
                                [this](engine::Ref* sender) { CarBtnCallback(sender); },
                                {c.x + 150, total->getPositionY()}));
    for (int i = 0; i < todo_items::kCount; ++i) {
        // The remainder picks the column and the quotient the row: item 7 is in column 1, row 2,
        // at the screen's centre x and y 1710 - 400 = 1310.
        const Vec2 place{c.x - kColumnStep + kColumnStep * static_cast<float>(i % 3),
                         kFirstRowY - kRowStep * static_cast<float>(i / 3)};
        // The index is captured by value because the tap comes after the loop has ended.
        items.push_back(imageButton(
            engine::formatString("3.todolist/obj_todo_image_%d.png", i + 1),
            [this, i](engine::Ref* sender) { ItemBtnCallback(sender, i); }, place));
        finishMarks[i] = engine::Sprite::create("3.todolist/obj_todo_finish.png");
        finishMarks[i]->setPosition(place);
        layer->addChild(finishMarks[i], kZToDoFinishMark);
    }
    itemMenu = ScrollMenu::createWithArray(items);
    itemMenu->setPosition(Vec2::ZERO);
    layer->addChild(itemMenu);

    scrollView = engine::ScrollView::create({screen.width, screen.height - 310}, layer);
    scrollView->setAnchorPoint({0.5f, 0});
    scrollView->setDirection(engine::ScrollView::Direction::VERTICAL);
    scrollView->setContentSize({screen.width, kContentHeight});
    scrollView->setPosition(0, kViewBottom);
    scrollView->setContentOffset({0, screen.height - 604 - 1590 - 200}, false);
    scrollView->setBounceable(false);
    scrollView->setDelegate(this);
    rootNode->addChild(scrollView, 1);

    popup = std::make_unique<PopupDialogForList>();
    popup->init();
    // A borrowed pointer to a tree separate from rootNode, so hiding the page does not hide the
    // popup.
    popupRoot = popup->rootNode.get();
    // Has to wait until the loop has made the marks, since it sets each one's visibility.
    updateBuyItem();
}

void listNode::show() {
    // Drops whatever position the player had scrolled to. The offset is negative to draw the tall
    // content down until its upper end shows: a screen 1136 high gives 1136 - 2410 = -1274.
    scrollView->setContentOffset({0, Game::SCREEN_SIZE.height - 620 - 1590 - 200}, false);
    rootNode->setVisible(true);
}

void listNode::hide() {
    rootNode->setVisible(false);
}

void listNode::ItemBtnCallback(engine::Ref*, int index) {
    if (index < 0 || index >= todo_items::kCount) {
        engine::log("to-do page: no item %d (0 to %d); tap ignored", index, todo_items::kCount - 1);
        return;
    }
    Game& game = *Game::getInstance();
    if (todo_items::isFinished(index) || game.dialogOpen) return;
    // Set before the popup opens, so a further tap is dropped by the check above. This class does
    // not clear the flag itself.
    game.dialogOpen = true;
    popup->show(index);
}

void listNode::updateBuyItem() {
    for (int i = 0; i < todo_items::kCount; ++i)
        finishMarks[i]->setVisible(todo_items::isFinished(i));
}

bool listNode::checkClickCloseDialog() const {
    // Stays true until setDialogClose(false), so an owner that does not reset it sees the same
    // closing again.
    return popup->closed;
}

void listNode::setDialogClose(bool closed) {
    popup->closed = closed;
}

void listNode::setTouchEnable(bool enable) {
    // Passes on real changes only, so repeated calls with the same value cost nothing.
    if (scrollView->isTouchEnabled() != enable) scrollView->setTouchEnabled(enable);
}

void listNode::update(float) {
    // The popup gets its frame step from here, so it stands still if the owner stops calling
    // update.
    popup->updateForChangeMenu();
}

// The hearts button is wired to this empty handler, so a tap on it does nothing.
void listNode::CarBtnCallback(engine::Ref*) {}

void listNode::NullCallback(engine::Ref*) {}

void listNode::scrollViewDidScroll(engine::ScrollView*) {}

void listNode::scrollViewDidZoom(engine::ScrollView*) {}
