#include "game/screens/DialogFrame.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "game/app/Game.h"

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
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [onTap = std::move(onTap)](engine::Touch*, engine::Event*) {
        if (onTap) onTap();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  backdrop);
    rootNode->setVisible(false);
}

void DialogFrame::open() {
    rootNode->setVisible(true);
    window->stopAllActions();
    window->setScale(0);
    window->runAction(engine::EaseInOut::create(engine::ScaleTo::create(0.5f, 1), 3));
}

void DialogFrame::close() {
    if (rootNode) rootNode->setVisible(false);
}
