// The main scene's social side: the screenshot share with its hourly bonus, the rate-us dialog that
// the third monster brings, the social button and the sound switch.

#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/nodes/ScreenCapture.h"
#include "engine/ui/Button.h"
#include "game/app/Game.h"
#include "game/battle/TitleScene.h"
#include "game/battle/ZOrders.h"
#include "game/common/Device.h"
#include "game/common/WebLink.h"
#include "game/screens/GameShare.h"
#include "game/screens/OptionDialog.h"
#include "game/services/LocaleManager.h"
#include "game/services/Settings.h"

using engine::Vec2;

namespace {

constexpr float kAnimationTime = 0.5f;
constexpr float kEaseRate = 3;
constexpr float kRateDialogDelay = 0.2f;

Game& game() {
    return *Game::getInstance();
}

}  // namespace

// The capture finishes later, so the callback holds no pointer to this scene and looks up the
// current one when it runs.
void TitleScene::tweetBtnCallback(engine::Ref*) {
    resetRestTimer();
    engine::captureScreen(
        [](bool succeeded, const std::string& file) {
            // The scene may have gone by the time the frame is written.
            if (TitleScene* scene = TitleScene::getInstance()) scene->shareCapscreen(succeeded, file);
        },
        "capscreen.png");
}

void TitleScene::shareCapscreen(bool succeeded, const std::string&) {
    // A failed capture ends the share quietly: no share is opened and no bonus is raised.
    if (!succeeded) return;
    shareGame(LocaleManager::getInstance()->getString("IMAGE_SHARE", ""));
}

void TitleScene::shareBtnCallback(engine::Ref*) {
    shareGame(LocaleManager::getInstance()->getString("IMAGE_SHARE", ""), false);
}

void TitleScene::onSocialShareSuccess() {
    // Only raises a flag. runTheShareCooldown pays the bonus in the next update and starts the
    // hour again; a share made while the cooldown still runs earns nothing.
    if (captureCooldown <= 0) game().shareBonusPending = true;
}

// Builds the dialog once and leaves it hidden. The root carries the backdrop, the tap catcher and
// the window, so its visibility switches everything, while the window alone is scaled for the
// opening and closing.
void TitleScene::initAppiraterDialog() {
    rateDialogRoot = engine::Node::create();
    addChild(rateDialogRoot, kZMainDialogs);
    rateDialogRoot->setVisible(false);

    auto* blackout = engine::Sprite::create("UI/bg_blackout.png");
    blackout->setPosition(Game::SCREEN_CENTER);
    rateDialogRoot->addChild(blackout, 0);
    // Takes every tap while the dialog is up, so nothing behind it is touched.
    auto* catcher = engine::ui::Button::create("bg_gray_dot.png", "", "");
    catcher->setScale(Game::SCREEN_SIZE.width, Game::SCREEN_SIZE.height);
    // Fully transparent but still visible to the touch handling, which is why opacity is used and
    // not setVisible.
    catcher->setOpacity(0);
    catcher->setPosition(Game::SCREEN_CENTER);
    catcher->setClickCallback(lifeline.guard([this](engine::Ref* sender) { blankCallback(sender); }));
    rateDialogRoot->addChild(catcher);

    // A plain node at the screen's centre: the window scales around that point and its parts are
    // placed relative to it, such as the rate button 140 below.
    rateDialogWindow = engine::Node::create();
    rateDialogWindow->setPosition(Game::SCREEN_CENTER);
    rateDialogRoot->addChild(rateDialogWindow);
    auto* window = engine::Sprite::create(game().changeImageByLanguage("UI/menu_rate_us"));
    rateDialogWindow->addChild(window);

    auto* rate = engine::MenuItemImage::create(
        game().changeImageByLanguage("UI/btn_rate_now"),
        game().changeImageByLanguage("UI/btn_rate_now_press"),
        lifeline.guard([this](engine::Ref* sender) { rateItBtnCallback(sender); }));
    rate->setPosition(0, -140);
    auto* close = engine::MenuItemImage::create(
        "UI/btn_open_close.png", "UI/btn_open_close.png",
        lifeline.guard([this](engine::Ref* sender) { cancelRateBtnCallback(sender); }));
    const engine::Size size = window->getContentSize();
    // The window picture is centred on the node, so half its size leads to the upper right corner.
    close->setPosition(size.width / 2, size.height / 2);
    close->setRotation(45);
    auto* menu = engine::Menu::create(rate, close);
    menu->setPosition(Vec2::ZERO);
    rateDialogWindow->addChild(menu, kZRateDialogMenu);
}

void TitleScene::showAppiraterDialog() {
    // Must be reset on each showing, since the last one left the window at another scale and the
    // growth would not be seen.
    rateDialogWindow->setScale(0);
    // A rating hides the window with the root; a later request must bring both back.
    rateDialogWindow->setVisible(true);
    rateDialogRoot->setVisible(true);
    rateDialogWindow->runAction(engine::Sequence::create(
        engine::DelayTime::create(kRateDialogDelay),
        engine::EaseInOut::create(engine::ScaleTo::create(kAnimationTime, 1), kEaseRate)));
    game().rateDialogShown = true;
}

void TitleScene::hideAppiraterDialog() {
    // Stops an opening or closing that is still under way, so it does not go on scaling the hidden
    // window.
    rateDialogWindow->stopAllActions();
    rateDialogWindow->setVisible(false);
    rateDialogRoot->setVisible(false);
}

void TitleScene::rateItBtnCallback(engine::Ref*) {
    resetRestTimer();
    // The dialog stays up here; onStoreReviewSuccess is what hides it.
    game().review();
}

void TitleScene::cancelRateBtnCallback(engine::Ref*) {
    rateDialogWindow->runAction(
        engine::EaseInOut::create(engine::ScaleTo::create(kAnimationTime, 0), kEaseRate));
    // The window shrinks while the root waits for the same time, so the backdrop and the catcher
    // stay until the window is gone and taps are still caught meanwhile.
    rateDialogRoot->runAction(engine::Sequence::create(engine::DelayTime::create(kAnimationTime),
                                                       engine::CallFunc::create(lifeline.guard([this] {
                                                           rateDialogRoot->setVisible(false);
                                                           Game& g = game();
                                                           g.rateDialogShown = false;
                                                           // Input comes back with the next update, which reads
                                                           // this flag.
                                                           g.dialogOpen = false;
                                                       }))));
}

void TitleScene::onStoreReviewSuccess() {
    hideAppiraterDialog();
}

void TitleScene::applipromotionBtnCallback(engine::Ref*) {
    // Each language group has its own settings key, with an address to fall back on. The choice
    // follows the device's language test, not a setting in the game.
    const std::string page = isJapaneseDevice()
                                 ? Settings::get("social_page_ja", "https://www.zentravio.example/social/ja/")
                                 : Settings::get("social_page", "https://www.zentravio.example/social/");
    // The page comes from the settings: only a web page may open from here.
    if (!isWebLink(page)) {
        engine::log("social button: the page set is not an http or https link; nothing opens");
        return;
    }
    engine::Application::getInstance()->openURL(page);
}

void TitleScene::soundBtnCallback(engine::Ref*) {
    resetRestTimer();
    switchSound(soundButton.get());
}
