/*
 * Builds one popup with a sound switch and a close button, and keeps the button's pictures in step
 * with the audio state. init comes first, since it creates the button that soundBtnCallback later
 * hands to switchSound. The open state lives in Game, where show and hide set and clear it around
 * the frame's own opening and closing.
 */
#include "game/screens/OptionDialog.h"

#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "game/app/Game.h"
#include "game/screens/ZOrders.h"
#include "game/services/AudioManager.h"
#include "game/ui/TextLabel.h"

using engine::Vec2;

namespace {

struct SoundLook {
    const char* normal;
    const char* pressed;
};
constexpr SoundLook kSoundOn{"UI/btn_sound_on.png", "UI/btn_sound_on_press.png"};
constexpr SoundLook kSoundOff{"UI/btn_sound_off.png", "UI/btn_sound_off_press.png"};

// Both pictures change together, so pressing the button never shows the look of the other state.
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
    frame_.buildDimmed();
    rootNode = frame_.rootNode;
    panel = frame_.window;

    auto* window = engine::Sprite::create("UI/menu_popup_window_L.png");
    const engine::Size size = window->getContentSize();
    // With the anchor in its middle, the window's lower edge stays at y = -160 for any picture
    // height: one 400 high sits at 40.
    window->setPosition(0, size.height / 2 - 160);
    panel->addChild(window, 0);

    auto* title = engine::Label::createWithTTF("Sound Control", game.textFont, 28, engine::Size(420, 28),
                                               engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    title->setColor(kPanelHeadingColour);
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(-175, size.height / 2 - 60);
    panel->addChild(title, 1);

    engine::MenuItemImage* close =
        DialogFrame::createCloseButton([this](engine::Ref* sender) { cancelBtnCallback(sender); });
    close->setPosition(window->getPositionX() + size.width / 2, window->getPositionY() + size.height / 2);

    // The first look comes from AudioManager, the same state switchSound decides by, so the first
    // tap always flips what the button shows.
    const SoundLook& look = AudioManager::getInstance()->getAudio() ? kSoundOn : kSoundOff;
    soundButton = engine::MenuItemImage::create(look.normal, look.pressed,
                                                [this](engine::Ref* sender) { soundBtnCallback(sender); });
    // Level with the title.
    soundButton->setPosition(140, window->getPositionY() + 100);

    auto* menu = engine::Menu::create(close, soundButton);
    menu->setPosition(Vec2::ZERO);
    panel->addChild(menu, kZDialogMenu);
}

void OptionDialog::show() {
    Game& game = *Game::getInstance();
    game.dialogOpen = true;
    frame_.open();
    game.optionShown = true;
}

void OptionDialog::hide() {
    Game::getInstance()->dialogOpen = false;
    frame_.close();
}

void OptionDialog::cancelBtnCallback(engine::Ref*) {
    // optionShown is cleared only in this callback; calling hide by itself clears dialogOpen but
    // leaves optionShown set.
    frame_.shrinkAndClose([this] {
        hide();
        Game::getInstance()->optionShown = false;
    });
}

void OptionDialog::soundBtnCallback(engine::Ref*) {
    Game::getInstance()->soundOn = switchSound(soundButton);
}
