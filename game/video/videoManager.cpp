/*
 * Ties the god to the reward dialog: a frame steps both, and a touch inside the god's box shows
 * the dialog and sends him away. init has to run before videoProcess and onTouchBegan, which use
 * both objects unchecked; getVideoDialog and isShown may be called earlier.
 */
#include "game/video/videoManager.h"

#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "game/app/Game.h"
#include "game/video/videoDialog.h"
#include "game/video/videoMen.h"

videoManager::videoManager(VideoGodOwner& owner) : owner_(owner) {}

videoManager::~videoManager() = default;

void videoManager::init(engine::Node* battleLayer) {
    men = std::make_unique<videoMen>(owner_);
    men->init(battleLayer);
    dialog = std::make_unique<videoDialog>();
    dialog->init();
}

engine::Node* videoManager::getVideoDialog() const {
    return dialog ? dialog->rootNode.get() : nullptr;
}

void videoManager::videoProcess(float dt) {
    men->Process(dt);
    dialog->Process(dt);
}

bool videoManager::onTouchBegan(engine::Touch* touch, engine::Event*, float) {
    if (!men->godCreatedFlag()) return false;
    if (Game::getInstance()->dialogOpen) return false;
    const engine::Vec2 at = engine::Director::getInstance()->convertToGL(touch->getLocationInView());
    const engine::Vec2 god = men->getGodPos(0);
    const engine::Size size = men->getContentSize();
    // The position is the box's centre and the bounds are strict: 100 wide at x 500 takes 450 < x
    // < 550.
    if (god.x - size.width / 2 < at.x && at.x < god.x + size.width / 2 && god.y - size.height / 2 < at.y &&
        at.y < god.y + size.height / 2) {
        dialog->show();
        men->touchGod();
    }
    return true;
}

bool videoManager::isShown() const {
    return dialog && dialog->shown;
}
