/*
 * Builds a dialog's node tree once and then shows, hides and scales it. One of the two build
 * methods must run before open or shrinkAndClose, since both use window unchecked. Only the root's
 * visibility decides whether the dialog counts as open; the window's scale is just the animation.
 */
#include "game/screens/DialogFrame.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "game/app/Game.h"
#include "game/services/AudioManager.h"

namespace {

constexpr float kScaleTime = 0.5f;
constexpr float kEaseRate = 3;

engine::ActionInterval* scaleEased(float scale) {
    return engine::EaseInOut::create(engine::ScaleTo::create(kScaleTime, scale), kEaseRate);
}

}  // namespace

void DialogFrame::build(const char* windowPicture, std::function<void()> onTap) {
    rootNode = engine::Node::create();
    auto* backdrop = engine::LayerColor::create(engine::Color4B{0, 0, 0, 150});
    rootNode->addChild(backdrop, 0);
    window = windowPicture ? static_cast<engine::Node*>(engine::Sprite::create(windowPicture))
                           : engine::Node::create();
    window->setPosition(Game::SCREEN_CENTER);
    rootNode->addChild(window, 1);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, which makes the end of the touch arrive below and lets
    // swallowing keep it from the nodes underneath.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [onTap = std::move(onTap)](engine::Touch*, engine::Event*) {
        if (onTap) onTap();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  backdrop);
    rootNode->setVisible(false);
}

void DialogFrame::buildDimmed() {
    rootNode = engine::Node::create();
    engine::Sprite* dim = engine::Sprite::create("UI/bg_blackout.png");
    dim->setPosition(Game::SCREEN_CENTER);
    rootNode->addChild(dim, 0);
    window = engine::Node::create();
    window->setPosition(Game::SCREEN_CENTER);
    rootNode->addChild(window, 1);
    rootNode->setVisible(false);
}

void DialogFrame::open() {
    rootNode->setVisible(true);
    // Reopening during a shrink must drop that sequence, or two scalings would fight and its
    // endOfClose could still run on the open dialog.
    window->stopAllActions();
    window->setScale(0);
    window->runAction(scaleEased(1));
}

void DialogFrame::close() {
    // Does nothing before a build method has run. The window keeps its scale, which open resets.
    if (rootNode) rootNode->setVisible(false);
}

void DialogFrame::shrinkAndClose(std::function<void()> endOfClose) {
    playSfxOnce("sounds/SFX/menu_in_out.mp3");
    window->stopAllActions();
    // The root stays visible after the shrink, so endOfClose has to call close for isOpen to turn
    // false.
    window->runAction(
        engine::Sequence::create(scaleEased(0), engine::CallFunc::create(std::move(endOfClose))));
}

engine::MenuItemImage* DialogFrame::createCloseButton(engine::MenuItem::Callback callback) {
    auto* button =
        engine::MenuItemImage::create("UI/btn_open_close.png", "UI/btn_open_close.png", std::move(callback));
    button->setRotation(45);
    return button;
}
