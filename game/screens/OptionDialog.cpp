#include "game/screens/OptionDialog.h"

#include "engine/actions/Actions.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "game/app/Game.h"
#include "game/services/AudioManager.h"

using engine::Vec2;

namespace {

constexpr float kAnimationTime = 0.5f;
constexpr float kEaseRate = 3;

struct SoundLook {
    const char* normal;
    const char* pressed;
};
constexpr SoundLook kSoundOn{"UI/btn_sound_on.png", "UI/btn_sound_on_press.png"};
constexpr SoundLook kSoundOff{"UI/btn_sound_off.png", "UI/btn_sound_off_press.png"};

void showLook(engine::MenuItemImage* button, const SoundLook& look) {
    button->setNormalImage(engine::Sprite::create(look.normal));
    button->setSelectedImage(engine::Sprite::create(look.pressed));
}

}  // namespace

bool switchSound(engine::MenuItemImage* button) {
    AudioManager& audio = *AudioManager::getInstance();
    if (audio.getAudio()) {
        showLook(button, kSoundOff);
        audio.stopAll();
        audio.setAudio(false);
        return false;
    }
    showLook(button, kSoundOn);
    audio.setAudio(true);
    Game::getInstance()->resumeBattleBgm = true;
    return true;
}

void OptionDialog::init() {
    const Game& game = *Game::getInstance();
    rootNode = engine::Node::create();
    panel = engine::Node::create();

    auto* blackout = engine::Sprite::create("UI/bg_blackout.png");
    blackout->setPosition(Game::SCREEN_CENTER);
    rootNode->addChild(blackout, 0);

    auto* window = engine::Sprite::create("UI/menu_popup_window_L.png");
    const engine::Size size = window->getContentSize();
    window->setPosition(0, size.height / 2 - 160);
    panel->addChild(window, 0);

    auto* title = engine::Label::createWithTTF("Sound Control", game.textFont, 28, engine::Size(420, 28),
                                               engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    title->setColor(engine::Color3B{210, 248, 255});
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(-175, size.height / 2 - 60);
    panel->addChild(title, 1);

    auto* close = engine::MenuItemImage::create("UI/btn_open_close.png", "UI/btn_open_close.png",
                                                [this](engine::Ref* sender) { cancelBtnCallback(sender); });
    close->setPosition(window->getPositionX() + size.width / 2, window->getPositionY() + size.height / 2);
    close->setRotation(45);

    const SoundLook& look = AudioManager::getInstance()->getAudio() ? kSoundOn : kSoundOff;
    soundButton = engine::MenuItemImage::create(look.normal, look.pressed,
                                                [this](engine::Ref* sender) { soundBtnCallback(sender); });
    // Level with the title.
    soundButton->setPosition(140, window->getPositionY() + 100);

    auto* menu = engine::Menu::create(close, soundButton);
    menu->setPosition(Vec2::ZERO);
    panel->addChild(menu, 2500);

    panel->setPosition(Game::SCREEN_CENTER);
    rootNode->addChild(panel);
    rootNode->setVisible(false);
}

void OptionDialog::show() {
    Game& game = *Game::getInstance();
    game.dialogOpen = true;
    rootNode->setVisible(true);
    panel->setScale(0);
    panel->runAction(engine::EaseInOut::create(engine::ScaleTo::create(kAnimationTime, 1), kEaseRate));
    game.optionShown = true;
}

void OptionDialog::hide() {
    Game::getInstance()->dialogOpen = false;
    rootNode->setVisible(false);
}

void OptionDialog::cancelBtnCallback(engine::Ref*) {
    playSfxOnce("sounds/SFX/menu_in_out.mp3");
    panel->runAction(engine::Sequence::create(
        engine::EaseInOut::create(engine::ScaleTo::create(kAnimationTime, 0), kEaseRate),
        engine::CallFunc::create([this] {
            hide();
            Game::getInstance()->optionShown = false;
        })));
}

void OptionDialog::soundBtnCallback(engine::Ref*) {
    Game::getInstance()->soundOn = switchSound(soundButton);
}
