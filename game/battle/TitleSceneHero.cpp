// The hero button in the lower left corner: the calls held, the countdown to the next one, the
// hero-use dialog whose activate button spends a call and sends the super hero to the monster.

#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "game/app/Game.h"
#include "game/battle/GameNode.h"
#include "game/battle/LayerManager.h"
#include "game/battle/SpecialUnitManager.h"
#include "game/battle/SpecialUnitOpening.h"
#include "game/battle/TitleScene.h"
#include "game/battle/ZOrders.h"
#include "game/common/Device.h"
#include "game/services/DataManager.h"

using engine::Vec2;

namespace {

// The recharge stops at this count, and spending from it starts the countdown again.
constexpr int32_t kMostCalls = 20;
// In seconds, one tick of the hero timer each: an hour for a call.
constexpr int32_t kRechargePeriod = 3600;
constexpr float kTickPeriod = 1.0f;
constexpr float kDialogAnimationTime = 0.5f;
constexpr float kDialogEaseRate = 3;
constexpr engine::Color3B kLabelColour{46, 54, 57};
constexpr const char* kButtonOn = "UI/btn_super_hero.png";
constexpr const char* kButtonOff = "UI/btn_super_hero_off.png";

Game& game() {
    return *Game::getInstance();
}

DataManager& data() {
    return *DataManager::getInstance();
}

// Minutes and seconds, two digits each: 3600 reads 60:00.
std::string timeText(int32_t seconds) {
    // Split into single digits to keep the leading zeros: 125 seconds reads 02:05, 59 reads 00:59.
    const int32_t minutes = seconds / 60;
    const int32_t rest = seconds - 60 * minutes;
    return engine::formatString("%d%d:%d%d", minutes / 10, minutes % 10, rest / 10, rest % 10);
}

std::string countText() {
    return engine::formatString("%d", game().spUnitCount);
}

engine::Label* heroLabel(const std::string& text, Vec2 at) {
    auto* label = engine::Label::createWithTTF(text, game().titleFont, 26);
    label->setColor(kLabelColour);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(at);
    return label;
}

engine::ActionInterval* dialogScaleTo(float scale) {
    return engine::EaseInOut::create(engine::ScaleTo::create(kDialogAnimationTime, scale), kDialogEaseRate);
}

}  // namespace

// Builds the button and its texts from the count and the time already held in Game, so both must
// be loaded before this runs. The other hero methods use the nodes made here without testing them.
void TitleScene::spUnitInit() {
    const bool japanese = isJapaneseDevice();
    const bool hasCalls = game().spUnitCount >= 1;
    heroNode = engine::Node::create();

    heroButton = engine::MenuItemImage::create(
        hasCalls ? kButtonOn : kButtonOff, hasCalls ? kButtonOn : kButtonOff,
        lifeline.guard([this](engine::Ref* sender) { spUnitBtnCallBack(sender); }));
    const engine::Size button = heroButton->getContentSize();
    // A button 120 wide and 130 high is centred at 50, 200, or at 120, 180 on a screen wider than
    // 640.
    Vec2 at(button.width / 2 - 10, button.height + 70);
    // A wider screen has room to set the button further in from the corner.
    if (Game::SCREEN_SIZE.width > 640) at += Vec2(70, -20);
    heroButton->setPosition(at);
    heroMenu = engine::Menu::create(heroButton);
    heroMenu->setPosition(Vec2::ZERO);
    heroNode->addChild(heroMenu, kZHeroButtonMenu);

    heroGlow = engine::Sprite::create("UI/btn_super_hero_glow.png");
    heroGlow->setPosition(at);
    heroGlow->setVisible(game().spUnitCount != 0);
    // The blink repeats endlessly, 1.6 seconds a round, so the rest of the code only switches the
    // glow's visibility.
    heroGlow->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeIn::create(0.8f), engine::FadeOut::create(0.8f))));
    heroNode->addChild(heroGlow, 10);

    // Japanese devices get slightly different heights for the two texts, here and at the time
    // label.
    heroCountLabel = heroLabel(countText(), Vec2(at.x, at.y + (japanese ? 61 : 66)));
    heroNode->addChild(heroCountLabel, kZHeroButtonTexts);

    heroRechargeFrame = engine::Sprite::create("UI/btn_super_hero_recharge_frame.png");
    heroRechargeFrame->setPosition(at.x, at.y - button.height / 2 + 10);
    heroNode->addChild(heroRechargeFrame, 10);

    heroTimeLabel = heroLabel("00:00", heroRechargeFrame->getPosition() - Vec2(0, japanese ? 5 : 0));
    heroNode->addChild(heroTimeLabel, kZHeroButtonTexts);
    heroTimeLabel->setString(timeText(game().rechargeTimeLeft));

    addChild(heroNode, kZMainHeroButton);
}

void TitleScene::setHeroButtonImage(const std::string& file) {
    // Two sprites of the same file, because a node can have only one parent and the menu item
    // takes one for each state.
    heroButton->setNormalImage(engine::Sprite::create(file));
    heroButton->setSelectedImage(engine::Sprite::create(file));
}

void TitleScene::spUnitBtnCallBack(engine::Ref*) {
    Game& g = game();
    // A tap is ignored while a special unit is out, a dialog is open or the cannon is busy. Such
    // taps do not reset the rest timer either, while a tap with no calls left does.
    if (gameNode->layerManager->spUnitManager->checkUsingSpUnit() || g.dialogOpen || g.cannonBusy) return;
    resetRestTimer();
    if (g.spUnitCount < 1) return;
    showSPUnitDialog();
}

void TitleScene::showSPUnitDialog() {
    // The last dialog may still be shrinking. Removing it with cleanup also stops that shrink,
    // whose callback would otherwise fire later and remove the new dialog instead.
    if (heroDialog) heroDialog->removeFromParentAndCleanup(true);

    heroDialog = engine::ui::Button::create("UI/bg_blackout.png");
    heroDialog->setAnchorPoint(Vec2(0.5f, 0.5f));
    heroDialog->setPosition(Game::SCREEN_CENTER);
    heroDialog->setClickCallback(lifeline.guard([this](engine::Ref* sender) { btnEmptyCallBack(sender); }));
    addChild(heroDialog, kZMainDialogs);

    // The window is a child of the backdrop, whose coordinates start at its lower left corner, so
    // half the backdrop's size centres it.
    const engine::Size backdrop = heroDialog->getBoundingBox().size;
    heroDialogWindow = engine::Sprite::create(game().changeImageByLanguage("UI/menu_hero_use"));
    heroDialogWindow->setAnchorPoint(Vec2(0.5f, 0.5f));
    heroDialogWindow->setPosition(backdrop.width / 2, backdrop.height / 2);
    heroDialog->addChild(heroDialogWindow, 1);
    const engine::Size window = heroDialogWindow->getContentSize();

    auto* activate = engine::ui::Button::create(game().changeImageByLanguage("UI/btn_activate"),
                                                game().changeImageByLanguage("UI/btn_activate_press"));
    activate->setAnchorPoint(Vec2(0.5f, 0.5f));
    activate->setPosition(Vec2(window.width / 2, 50));
    activate->setClickCallback(lifeline.guard([this](engine::Ref* sender) { btnCallSpUnit(sender); }));
    activate->setEnabled(game().spUnitCount >= 1);
    activate->setName("activate");
    heroDialogWindow->addChild(activate, 1);

    auto* close = engine::ui::Button::create("UI/btn_open_close.png");
    close->setAnchorPoint(Vec2(0.5f, 0.5f));
    close->setPosition(Vec2(window.width, window.height));
    close->setRotation(45);
    close->setClickCallback(lifeline.guard([this](engine::Ref* sender) { btnCloseSpUnit(sender); }));
    close->setName("close");
    heroDialogWindow->addChild(close);

    // Starts from nothing and grows to full size in half a second.
    heroDialogWindow->setScale(0);
    heroDialogWindow->runAction(dialogScaleTo(1));
}

void TitleScene::hideSPUnitDialog() {
    // Nothing is open, so there is nothing to close. The pointer stays set during the shrink and
    // is cleared only when that ends.
    if (!heroDialogWindow) return;
    heroDialogWindow->runAction(
        engine::Sequence::create(dialogScaleTo(0), engine::CallFunc::create(lifeline.guard([this] {
                                     // The window goes with the backdrop it hangs on. Both
                                     // pointers must be cleared here, as they are what tells the
                                     // other methods whether a dialog exists.
                                     heroDialog->removeFromParentAndCleanup(true);
                                     heroDialog = nullptr;
                                     heroDialogWindow = nullptr;
                                 }))));
}

void TitleScene::btnCloseSpUnit(engine::Ref*) {
    resetRestTimer();
    hideSPUnitDialog();
}

void TitleScene::btnCallSpUnit(engine::Ref*) {
    Game& g = game();
    // The dialog can still be tapped while it shrinks; this flag keeps a second tap from spending
    // another call.
    if (g.spUnitCalling) return;
    resetRestTimer();
    hideSPUnitDialog();
    // Runs on the scene and not on the dialog, whose actions end when it is removed. The delay
    // matches kDialogAnimationTime, so the hero comes when the window is gone; change the two
    // together.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                       engine::CallFunc::create(lifeline.guard([this] { callSpUnit(); }))));
    // The super hero frees the button again once its window is over or a tap has reached it.
    g.spUnitCalling = true;
}

void TitleScene::callSpUnit() {
    Game& g = game();
    if (g.spUnitCount < 1) return;
    // Below 20 the countdown is already running; from 20 the next call is a full period away.
    if (g.spUnitCount == kMostCalls) {
        g.rechargeTimeLeft = kRechargePeriod;
        data().saveData("IAP_COURT_TIME", g.rechargeTimeLeft);
    }
    g.spUnitCount -= 1;
    data().saveData("TOTAL_CAN_USE_UNIT", g.spUnitCount);
    heroCountLabel->setString(countText());

    spUnitOpening->startOpening(SpecialUnitManager::kSuperHero);
    // The length of the opening is passed along with the unit, so the layer knows how long the
    // opening started above takes.
    gameNode->layerManager->addSpUnit(SpecialUnitManager::kSuperHero, spUnitOpening->getOpeningUseTime());

    const bool hasCalls = g.spUnitCount >= 1;
    heroGlow->setVisible(hasCalls);
    setHeroButtonImage(hasCalls ? kButtonOn : kButtonOff);
}

// The timer is tested before it is decreased, so the ticks come a frame more than a second apart.
void TitleScene::spUnitprocess(float dt) {
    // Not ticking means either full or not yet started. When full, the countdown is hidden on each
    // frame and the count rewritten, so a count changed elsewhere still shows. Once a call is
    // spent, the next frame finds fewer than 20 and starts the ticks; callSpUnit need not do so.
    if (!heroTicking) {
        if (game().spUnitCount >= kMostCalls) {
            heroRechargeFrame->setVisible(false);
            heroTimeLabel->setVisible(false);
            heroCountLabel->setString(countText());
        } else {
            heroRechargeFrame->setVisible(true);
            heroTimeLabel->setVisible(true);
            heroTicking = true;
            heroTickTimer = kTickPeriod;
        }
    } else if (heroTickTimer < 0) {
        // The tick itself does the counting; this method only decides when it comes.
        unitTimeCourtCallback(nullptr);
        heroTickTimer = kTickPeriod;
    } else {
        heroTickTimer -= dt;
    }
}

// One tick of the countdown. It lowers the time, turns a finished period into a call and stops the
// ticks at 20.
void TitleScene::unitTimeCourtCallback(engine::Ref*) {
    Game& g = game();
    resetRestTimer();
    if (g.rechargeTimeLeft > 0 && g.spUnitCount < kMostCalls) {
        // Only Game's copy changes here. In this file the stored time is written when a new period
        // starts, not on every tick.
        g.rechargeTimeLeft -= 1;
        heroTimeLabel->setString(timeText(g.rechargeTimeLeft));
        heroCountLabel->setString(countText());
    }
    // Reached in the same tick that counts 1 down to 0, so 00:00 is followed at once by the new
    // call. With 7 held, the count becomes 8 and the time goes back to 3600.
    if (g.rechargeTimeLeft == 0) {
        g.spUnitCount += 1;
        data().saveData("TOTAL_CAN_USE_UNIT", g.spUnitCount);
        heroCountLabel->setString(countText());
        // The count may have been 0, with the glow hidden and the button in its off picture.
        heroGlow->setVisible(true);
        setHeroButtonImage(kButtonOn);
        // The call that makes 20 leaves the time at 0: spending from 20 starts a full period.
        if (g.spUnitCount < kMostCalls) {
            g.rechargeTimeLeft = kRechargePeriod;
            data().saveData("IAP_COURT_TIME", g.rechargeTimeLeft);
        }
    }
    const bool full = g.spUnitCount == kMostCalls;
    heroRechargeFrame->setVisible(!full);
    heroTimeLabel->setVisible(!full);
    // Hands the display back to the idle branch of spUnitprocess, which waits there for the next
    // call to be spent.
    if (full) heroTicking = false;
}
