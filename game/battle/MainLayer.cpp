/*
 * Builds the mother base on the battle layer and runs its cannon from tap to shot to closing. Taps
 * fill charge, and a full gauge sets firePending, which update turns into an opening animation or,
 * with the base already open, a short pause. setFireCallback then launches a bullet or a beam and
 * schedules the check that closes the base. cannonState ties these steps together: 0 at rest, 1
 * preparing a shot, 2 fired, 3 closing, 4 held open by a new charge. The Game singleton carries
 * requests and flags to the rest of the battle, such as cannonFired, cannonCutIn and popupRequest.
 */
#include "game/battle/MainLayer.h"

#include <algorithm>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/text/Label.h"
#include "game/app/Game.h"
#include "game/bases/ZOrders.h"
#include "game/battle/ZOrders.h"
#include "game/common/Device.h"
#include "game/common/FrameAnimation.h"
#include "game/common/NumberText.h"
#include "game/platform/CommonFunction.h"
#include "game/services/AudioManager.h"
#include "game/services/DataManager.h"
#include "game/services/StoredValues.h"
#include "game/ui/ScrollMenu.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::formatString;
using engine::MoveTo;
using engine::Sequence;
using engine::Spawn;
using engine::Vec2;

namespace {

const engine::Color3B kTitleColour{210, 248, 255};
const engine::Color3B kMissileColour{150, 43, 11};
const engine::Color3B kTextColour{119, 166, 208};
// Used for both the normal and the pressed picture of the cannon button; the base itself is drawn
// by baseSprite.
constexpr const char* kDetectImage = "MotherBase/mother_base_detect.png";
// Inside the mother base panel's rounded border.
constexpr float kPanelTextMargin = 4;

DataManager& data() {
    return *DataManager::getInstance();
}

float centreX() {
    return Game::SCREEN_CENTER.x;
}

// Extra seconds a shot takes as the field grows, 0.05 for each level above the first: level 1
// gives 0, level 9 gives 0.4. The bullet's flight, the explosion's wait and the close check all
// add it, so they stay in step.
float openingLevelDelay() {
    return static_cast<float>(Game::getInstance()->enableLevel - 1) * 0.05f;
}

// The anchor decides which way a label grows when its text changes: (0, 0.5) keeps the left edge
// fixed, (1, 0.5) the right edge.
engine::Label* panelLabel(const std::string& text, const std::string& font, float size, Vec2 anchor,
                          const engine::Color3B& colour) {
    engine::Label* label = engine::Label::createWithTTF(text, font, size);
    label->setAnchorPoint(anchor);
    label->setColor(colour);
    return label;
}

// The stored type indexes the cannon tables: one outside 1..4 (only a damaged store holds one)
// gives way to the level the game record keeps for the mother base.
int storedCannonType() {
    int stored = data().loadData("DATA_SAVE_USER_CANNON_TYPE", 1);
    if (stored >= 1 && stored <= 4) return stored;
    // baseLevel[0] counts from 0 and the types from 1, so a level of 2 gives type 3, and 4 or more
    // is held at 4. The store isn't rewritten here; init's closing ChangeCannon saves the type
    // that stands in.
    int type = std::clamp(Game::getInstance()->baseLevel[0] + 1, 1, 4);
    engine::log("battle: DATA_SAVE_USER_CANNON_TYPE is stored as %d, not a cannon type; type %d stands in",
                stored, type);
    return type;
}

}  // namespace

std::string MainLayer::GetStringByScore(long long value) {
    return groupedNumberText(value);
}

// Puts the current type into the picture's name: for type 3, "_light.png" becomes
// MotherBase/mother_base03_light.png. cannonType_ must already be set, or the name belongs to the
// previous type.
std::string MainLayer::baseFile(const char* rest) const {
    return formatString("MotherBase/mother_base0%d%s", cannonType_, rest);
}

// The order matters: the type and the tables of SetAIPos come first, Upgrade creates the panel's
// labels and outlines, then the damage table is filled. ChangeCannon runs last because it touches
// the gauge, the base, the labels and that table. The second argument is ignored.
void MainLayer::init(engine::Layer* layer, int) {
    battleLayer = layer;
    gauge = engine::Node::create();
    effectLayer = engine::Node::create();
    baseNode = engine::Node::create();
    charge = 0;
    float cx = centreX();

    cannonMenu = ScrollMenu::create();
    cannonMenu->setPosition(0, 0);
    cannonButton = engine::MenuItemImage::create(
        kDetectImage, kDetectImage,
        lifeline.guard([this](engine::Ref* sender) { CannonbtnCallback(sender); }));
    cannonButton->setPosition(cx, cannonButton->getContentSize().height / 2 + 120);
    cannonMenu->addChild(cannonButton, 1);
    baseNode->addChild(cannonMenu, kZMotherBaseCannonMenu);

    // Type 1 pictures serve for the first layout whatever type is stored; ChangeCannon swaps them
    // and moves the base, its light and the gauge to suit the real type.
    baseSprite = engine::Sprite::create("MotherBase/mother_base01_idle01.png");
    float baseHeight = baseSprite->getContentSize().height;
    baseSprite->setPosition(cx, baseHeight / 2 + 120);
    baseNode->addChild(baseSprite, 1);
    baseLight = engine::Sprite::create("MotherBase/mother_base01_light.png");
    baseLight->setPosition(baseSprite->getPosition());
    baseNode->addChild(baseLight, 1);
    // A blink of 1.3 s: fade out in 0.3 s, back on at once, then lit for 1 s.
    baseLight->runAction(engine::RepeatForever::create(
        Sequence::create(engine::FadeOut::create(0.3f), engine::FadeIn::create(0), DelayTime::create(1.0f))));

    gaugeFrame = engine::Sprite::create("UI/cannon_power_frame.png");
    gaugeFrame->setPosition(cx, baseHeight + 120 + gaugeFrame->getContentSize().height / 2);
    gauge->addChild(gaugeFrame, 0);
    gaugeFull = engine::Sprite::create("UI/cannon_power_bar_full.png");
    gaugeFull->setPosition(gaugeFrame->getPosition());
    gaugeFull->setVisible(false);
    gauge->addChild(gaugeFull, 1);
    gaugeBar = engine::ProgressBar::create(engine::Sprite::create("UI/cannon_power_bar.png"));
    // Midpoint 0 with a change rate along x alone makes the bar grow from its left end to the
    // right at full height.
    gaugeBar->setMidpoint(Vec2(0, 0));
    gaugeBar->setBarChangeRate(Vec2(1, 0));
    gaugeBar->setPosition(gaugeFrame->getPositionX() + 15, gaugeFrame->getPositionY());
    gaugeBar->setPercentage(0);
    gauge->addChild(gaugeBar, 2);
    gauge->setVisible(false);

    // The gauge sits 10 above the base, and effectLayer, added further down at z - 1, sits just
    // below it, so shots seem to come out from behind the base.
    int z = static_cast<int>(kZBattleMotherBase + baseHeight / 2);
    battleLayer->addChild(baseNode, z);
    battleLayer->addChild(gauge, z + 10);

    setCannonType(storedCannonType());
    SetAIPos();
    Upgrade();

    // Both tables are indexed by type - 1: type 2 has 5,000 for a shot and 500 a second. The
    // panel's ATTACK POWER shows the shot's figure.
    const int64_t damage[4] = {50, 5'000, 500'000, 50'000'000};
    const int64_t power[4] = {1, 500, 33'333, 2'500'000};
    std::copy(damage, damage + 4, shotDamage);
    std::copy(power, power + 4, attackPerSecond);
    menuClosed = false;
    attackLabel->setString("ATTACK POWER: " + GetStringByScore(shotDamage[cannonType_ - 1]));

    battleLayer->addChild(effectLayer, z - 1);
    ChangeCannon(cannonType_);
}

// Fills the tables indexed by type - 1. A frame count must match the numbered open pictures on
// disk, since update and DisableCannonCallback build file names from it: type 1 runs from 01 to
// 07. openOffset shifts the base while it is open, and muzzleOffset lowers the point a shot starts
// from.
void MainLayer::SetAIPos() {
    const int frames[4] = {7, 11, 12, 15};
    const Vec2 open[4] = {{0, 72}, {0, 61}, {0, 2}, {0, 30}};
    const Vec2 muzzle[4] = {{0, 162}, {0, 62}, {0, 162}, {0, 168}};
    std::copy(frames, frames + 4, openFrames);
    std::copy(open, open + 4, openOffset);
    std::copy(muzzle, muzzle + 4, muzzleOffset);
    std::fill(cannonSizeOffset, cannonSizeOffset + 4, 10.0f);
    float cx = centreX();
    // The six places that GetAIVec2 hands out, from left to right around the screen's centre.
    const Vec2 points[6] = {{cx - 225, 400}, {cx - 135, 350}, {cx - 55, 300},
                            {cx + 45, 300},  {cx + 135, 350}, {cx + 225, 400}};
    std::copy(points, points + 6, soldierPoints);
}

// The pictures come first because the labels and buttons take their places from the background and
// currentOutline. The menu is made after both of its buttons exist. Tablets shift the panel by 80
// and the toggle by half of that.
void MainLayer::Upgrade() {
    const bool japanese = isJapaneseDevice();
    const float tablet = CommonFunction::getInstance()->isTablet() ? 80.0f : 0.0f;
    menuPanel = engine::Node::create();
    menuPanel->setPosition(0, 0);
    battleLayer->addChild(menuPanel, kZBattleMenuPanel);
    const engine::Sprite* background = addPanelPictures(tablet);
    addLevelAndAttackLabels(*background, japanese);
    engine::MenuItem* plus = addMissilePart(*background, japanese);
    addLevelUpButton(*background);
    engine::Menu* panelMenu = engine::Menu::create(plus, levelUpButton);
    panelMenu->setPosition(0, 0);
    menuPanel->addChild(panelMenu, 0);
    addMenuToggle(tablet);
}

// The common left edge of the panel's texts, 110 left of the current outline's centre;
// addPanelPictures must have run.
float MainLayer::panelLabelX() const {
    return currentOutline->getPositionX() - 110;
}

const engine::Sprite* MainLayer::addPanelPictures(float tablet) {
    engine::Sprite* background = engine::Sprite::create("UI/menu_mother_base.png");
    engine::Size bg = background->getContentSize();
    background->setPosition(bg.width + 100 + tablet, 350);
    menuPanel->addChild(background, 0);

    currentOutline = engine::Sprite::create("UI/mother base outline/base01_idle.png");
    currentOutline->setPosition(bg.width + 40 + (tablet > 0 ? 30 : 0), 425);
    menuPanel->addChild(currentOutline, 0);
    nextOutline = engine::Sprite::create("UI/mother base outline/base02_idle.png");
    nextOutline->setPosition(currentOutline->getPositionX() + bg.width / 4 +
                                 nextOutline->getContentSize().width / 2 + (tablet > 0 ? 70 : 0),
                             425);
    menuPanel->addChild(nextOutline, 0);
    return background;
}

// The texts set here are placeholders: ChangeCannon writes the real level and ChangeCannonSp the
// real attack power before init returns.
void MainLayer::addLevelAndAttackLabels(const engine::Sprite& background, bool japanese) {
    const Game* game = Game::getInstance();
    const Vec2 left(0, 0.5f);
    const float bgY = background.getPositionY();
    levelLabel = panelLabel(japanese ? "マザーベース LV.1" : "MOTHER BASE LV.1", game->titleFont, 26, left,
                            kTitleColour);
    levelLabel->setPosition(panelLabelX(), bgY - (japanese ? 45 : 40));
    menuPanel->addChild(levelLabel, 1);
    attackLabel = panelLabel("ATTACK POWER: 0", game->titleFont, 26, left, kTitleColour);
    attackLabel->setPosition(panelLabelX(),
                             bgY + background.getContentSize().height / 2 - (japanese ? 30 : 26));
    menuPanel->addChild(attackLabel, 1);
}

// Lays the part out from the plus button leftwards: first "/10", then the count, both anchored on
// the right so that a longer count grows away from the slash. Returns the button, which Upgrade
// puts into the panel's menu.
engine::MenuItem* MainLayer::addMissilePart(const engine::Sprite& background, bool japanese) {
    const Game* game = Game::getInstance();
    const Vec2 left(0, 0.5f);
    const Vec2 right(1, 0.5f);
    const float labelX = panelLabelX();
    auto* plus = engine::MenuItemImage::create(
        "UI/btn_add.png", "UI/btn_add_press.png",
        lifeline.guard([this](engine::Ref* sender) { AutoDefenseBtnCallback(sender); }));
    float plusWidth = plus->getContentSize().width;
    plus->setPosition(background.getPositionX() + background.getContentSize().width / 2 - plusWidth - 80,
                      currentOutline->getPositionY() - 222);
    Vec2 plusAt = plus->getPosition();

    engine::Label* slash = panelLabel("/10", game->titleFont, 26, right, kMissileColour);
    slash->setPosition(plusAt.x - plusWidth / 2 + 10, plusAt.y - 8);
    menuPanel->addChild(slash, 1);

    engine::Label* missileTitle = panelLabel(japanese ? "自動防衛ミサイル" : "AUTO DEFENSE MISSILES",
                                             game->titleFont, 20, right, kTitleColour);
    // Anchored on the right, at the level label's x plus its own width: left-aligned with it.
    missileTitle->setPosition(labelX + missileTitle->getContentSize().width, plusAt.y + 22);
    menuPanel->addChild(missileTitle, 1);

    float textSize = japanese ? 20 : 26;
    engine::Label* line1 = panelLabel(
        japanese ? "モンスターからの攻撃を自動的に迎撃し、" : "Automatically counter the attack from",
        game->labelFont, textSize, left, kTextColour);
    line1->setPosition(labelX, missileTitle->getPositionY() - 20);
    menuPanel->addChild(line1, 1);
    engine::Label* line2 = panelLabel(japanese ? "各施設への被害を防ぎます。" : "the monster.",
                                      game->labelFont, textSize, left, kTextColour);
    line2->setPosition(labelX, line1->getPositionY() - 24);
    menuPanel->addChild(line2, 1);
    // The panel ends at the screen's edge, and in the fallback face the Japanese first line would
    // run past both.
    const float panelRight = background.getPositionX() + background.getContentSize().width / 2;
    for (engine::Label* line : {line1, line2})
        line->setWidthToKeep(panelRight - kPanelTextMargin - labelX);

    missileCountLabel = panelLabel("0", game->titleFont, 40, right, kMissileColour);
    // Moved left by the slash's own width, so that the count ends where "/10" begins. The number
    // itself is refreshed by update.
    missileCountLabel->setPosition(plusAt.x - plusWidth / 2 - slash->getContentSize().width + 10,
                                   plusAt.y - 5);
    menuPanel->addChild(missileCountLabel, 1);
    return plus;
}

void MainLayer::addLevelUpButton(const engine::Sprite& background) {
    const Game* game = Game::getInstance();
    levelUpButton = engine::MenuItemImage::create(
        game->changeImageByLanguage("UI/btn_base_lv_up"),
        game->changeImageByLanguage("UI/btn_base_lv_up_press"),
        lifeline.guard([this](engine::Ref* sender) { UpgradeBtnCallback(sender); }));
    levelUpButton->setPosition(background.getPositionX() + background.getContentSize().width / 2 -
                                   levelUpButton->getContentSize().width,
                               currentOutline->getPositionY() - 120);
}

// The toggle has its own menu on the battle layer instead of sitting in menuPanel. Otherwise it
// would slide off the screen with the panel and couldn't bring it back.
void MainLayer::addMenuToggle(float tablet) {
    menuToggleButton = engine::MenuItemImage::create(
        "UI/btn_open_close.png", "UI/btn_open_close.png",
        lifeline.guard([this](engine::Ref* sender) { EnableMenubtnCallback(sender); }));
    menuToggleButton->setPosition(centreX() + 280 + tablet / 2, 350);
    menuToggleMenu = engine::Menu::create(menuToggleButton);
    menuToggleMenu->setPosition(0, 0);
    battleLayer->addChild(menuToggleMenu, kZBattleMenuToggle);
}

// Keeps cannonType_ within 1..4, which the table lookups by cannonType_ - 1 rely on. A 0 quietly
// becomes 1; other values are clamped with a log line, so 7 shows type 4.
void MainLayer::setCannonType(int type) {
    cannonType_ = type == 0 ? 1 : std::clamp(type, 1, 4);
    if (type != cannonType_ && type != 0)
        engine::log("battle: cannon type %d is out of range; the base shows type %d", type, cannonType_);
}

// Saves the type, then redraws base, light, gauge and panel for it and drops any charge. What
// follows setCannonType works with the clamped cannonType_, not with the argument.
void MainLayer::ChangeCannon(int type) {
    data().saveData("DATA_SAVE_USER_CANNON_TYPE", type);
    setCannonType(type);

    float cx = centreX();
    // The new picture goes on first because restingPlace and the gauge's height are computed from
    // the sprite's current size.
    baseSprite->setTexture(baseFile("_idle01.png"));
    Vec2 rest = restingPlace();
    baseSprite->setPosition(rest);

    gaugeFrame->setPosition(
        cx, baseSprite->getContentSize().height + 120 + gaugeFrame->getContentSize().height / 2);
    gaugeFull->setPosition(gaugeFrame->getPosition());
    gaugeBar->setPosition(gaugeFrame->getPositionX() + 15, gaugeFrame->getPositionY());

    baseLight->setTexture(baseFile("_light.png"));
    baseLight->setPosition(rest);

    levelLabel->setString(
        formatString(isJapaneseDevice() ? "マザーベース LV.%d" : "MOTHER BASE LV.%d", cannonType_));
    ChangeCannonSp(cannonType_);

    charge = 0;
    gaugeBar->setPercentage(0);
    // Stops the pending hold or drain step too, so that it can't run on for a charge that has just
    // been cleared.
    gauge->stopAllActions();
    gauge->setVisible(false);
}

// Shows the current outline beside the next one. Type 4 has no successor, so the level-up button
// and the next outline are hidden and LEVEL MAX takes their place.
void MainLayer::ChangeCannonSp(int type) {
    currentOutline->setTexture(formatString("UI/mother base outline/base0%d_idle.png", type));
    bool top = type == 4;
    levelUpButton->setVisible(!top);
    nextOutline->setVisible(!top);
    // The label is created the first time type 4 is reached and kept from then on; later calls
    // just show or hide it.
    if (top && !levelMaxLabel) {
        bool japanese = isJapaneseDevice();
        levelMaxLabel = panelLabel("LEVEL MAX", Game::getInstance()->labelFont, japanese ? 40 : 60,
                                   Vec2(0, 0.5f), kTitleColour);
        levelMaxLabel->setPosition(nextOutline->getPositionX() - levelMaxLabel->getContentSize().width / 2,
                                   nextOutline->getPositionY() - (japanese ? 10 : 0));
        menuPanel->addChild(levelMaxLabel, 1);
    }
    if (levelMaxLabel) levelMaxLabel->setVisible(top);
    if (!top) nextOutline->setTexture(formatString("UI/mother base outline/base0%d_idle.png", type + 1));
    attackLabel->setString("ATTACK POWER: " + GetStringByScore(shotDamage[cannonType_ - 1]));
}

// One tap adds 5, so 20 taps from empty fill the gauge. Taps are dropped while a dialog is open,
// while the button is disabled, and while the base prepares a shot (1) or closes (3). States 2 and
// 4 accept them, which is how a further shot is charged with the base still open.
void MainLayer::CannonbtnCallback(engine::Ref*) {
    Game* game = Game::getInstance();
    if (game->dialogOpen || !cannonButton->isEnabled() || cannonState == 1 || cannonState == 3) return;
    playSfxOnce("sounds/SFX/cannon_charge_press.mp3");
    gauge->setVisible(true);

    // Back to the origin before shaking, so quick taps don't start from a half-finished shake. A
    // drawn 17 gives 17 % 10 - 4 = 3 units. The gauge is not under baseNode and stays still.
    baseNode->setPosition(0, 0);
    baseNode->stopAllActions();
    int a = engine::Random::next();
    int b = engine::Random::next();
    baseNode->runAction(Sequence::create(
        MoveTo::create(0.05f, Vec2(static_cast<float>(a % 10 - 4), static_cast<float>(b % 10 - 4))),
        MoveTo::create(0.05f, Vec2(0, 0))));

    // Every tap holds the charge for another 3 s before it starts to drain.
    gauge->stopAllActions();
    gauge->runAction(Sequence::create(DelayTime::create(3.0f), CallFunc::create(lifeline.guard([this] {
                                          setLoopCannonCourtCallback(nullptr);
                                      }))));

    charge += 5;
    if (charge < 100) {
        gaugeBar->setPercentage(static_cast<float>(charge));
        return;
    }
    // No more taps until the shot lands: addExplosion enables the button again at the moment of
    // impact.
    cannonButton->setEnabled(false);
    gaugeBar->setPercentage(100);
    gaugeBar->setVisible(false);
    gaugeBar->setPercentage(0);
    gaugeFull->setVisible(true);
    // The shot isn't started here, because the first one after opening has to wait for the cut-in;
    // update starts it once cannonCutIn is false.
    firePending = true;
    // In seconds, at the 0.1 s a frame that the opening animation uses: 7 frames give 0.7.
    game->cannonOpenTime = static_cast<float>(openFrames[cannonType_ - 1]) / 10;
    // The cut-in belongs to the first shot of an opening. shotsSinceOpen returns to 0 in
    // IdleCannonCallback, so follow-up shots fired before the base closes skip it.
    if (shotsSinceOpen == 0) game->cannonCutIn = true;
    shotsSinceOpen += 1;
    menuToggleMenu->setEnabled(false);
    game->cannonBusy = true;
    if (game->tutorialSubStep == 1) {
        game->tutorialSubStep = 7;
        game->fingerShown = false;
    }
}

// The drain: takes 1 off and schedules itself again every 0.5 s until the charge is gone, then
// hides the gauge. A single tap's 5 points begin to fall after the 3 s hold, reach 0 two seconds
// later, and the gauge disappears half a second after that. A new tap cancels the waiting step.
void MainLayer::setLoopCannonCourtCallback(engine::Ref*) {
    if (charge < 1) {
        gauge->stopAllActions();
        gauge->setVisible(false);
        return;
    }
    charge -= 1;
    gaugeBar->setPercentage(static_cast<float>(charge));
    gauge->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create(lifeline.guard([this] {
                                          setLoopCannonCourtCallback(nullptr);
                                      }))));
}

void MainLayer::update(float) {
    Game* game = Game::getInstance();
    // The flag is cleared at once so that a full gauge yields one shot, however many frames the
    // animation takes.
    if (!game->cannonCutIn && firePending) {
        firePending = false;
        if (cannonState == 0) {
            playSfxOnce("sounds/SFX/mother_base_transform.mp3");
            gaugeFull->setVisible(false);
            gauge->setVisible(false);
            baseSprite->setTexture(baseFile("_open01.png"));
            // The open pictures need a different height on screen, for example 72 more for type 1.
            // IdleCannonCallback undoes this by computing the resting place afresh.
            baseSprite->setPosition(baseSprite->getPosition() + openOffset[cannonType_ - 1]);
            std::vector<std::string> frames;
            // Two separate digits give the zero-padded number in the file names: 7 becomes
            // "_open07.png" and 12 becomes "_open12.png".
            for (int i = 1; i <= openFrames[cannonType_ - 1]; ++i)
                frames.push_back(baseFile(formatString("_open%d%d.png", i / 10, i % 10).c_str()));
            baseSprite->runAction(Sequence::create(
                engine::Animate::create(animationOf(frames, 0.1f, false)), DelayTime::create(0.5f),
                CallFunc::create(lifeline.guard([this] { setFireCallback(nullptr, false); }))));
        } else {
            // The base is already open, so there is nothing to animate: the shot follows after 0.5
            // s, and the full gauge stays visible until setFireCallback hides it.
            baseSprite->runAction(Sequence::create(
                DelayTime::create(0.5f),
                CallFunc::create(lifeline.guard([this] { setFireCallback(nullptr, true); }))));
        }
        gaugeBar->setVisible(true);
        // Charge and state change together. With the charge at 0 and the state left at 4, the
        // check at the end of update would close the base under the shot being prepared.
        charge = 0;
        cannonState = 1;
        baseLight->setVisible(false);
        game->totalCannonAttack += 1;
        saveStoredCounter("TOTAL_CANNON_ATTACK_IN_THIS_BATTLE", game->totalCannonAttack);
    }
    // A base held open by a charge closes once that charge has drained away. DisableCannonCallback
    // moves the state to 3, so this doesn't repeat on the next frame.
    if (cannonState == 4 && shotsSinceOpen > 0 && charge < 1) DisableCannonCallback(nullptr);
    missileCountLabel->setString(formatString("%d", game->defenseLevel));
}

// Fires and moves to state 2, in which taps count again once the button is enabled. The close
// check comes 1.6 s after the shot plus the level's delay; since a bullet lands at 0.5 s plus the
// same delay, the player has 1.1 s to begin the next charge and keep the base open.
void MainLayer::setFireCallback(engine::Ref*, bool repeated) {
    cannonState = 2;
    AddCannonFire();
    if (repeated) {
        // The first shot's shake comes from the cut-in.
        Game::getInstance()->shakeTime = 0.2f;
        gaugeFull->setVisible(false);
        gauge->setVisible(false);
    }
    // Every shot schedules its own close check; they do not cancel each other.
    baseSprite->runAction(
        Sequence::create(DelayTime::create(openingLevelDelay() + 1.6f),
                         CallFunc::create(lifeline.guard([this] { DisableCannonCallback(nullptr); }))));
}

// Effects share one layer, so closing the base can clear them together; z orders them among
// themselves alone.
engine::Sprite* MainLayer::addEffect(const std::string& file, Vec2 position, int z) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    sprite->setPosition(position);
    effectLayer->addChild(sprite, z);
    return sprite;
}

// Called at the end of the sprite's own action sequence, so the sprite is still there when its
// pointer is used.
void MainLayer::RemoveSpriteCallback(engine::Ref*, engine::Sprite* sprite) {
    effectLayer->removeChild(sprite, true);
}

void MainLayer::AddCannonFire() {
    int level = Game::getInstance()->enableLevel;
    // Measured on the picture shown now, the open one, less the type's offset: an open type 2
    // picture 400 high gives 400 + 100 - 62 = 438.
    float muzzle = baseSprite->getContentSize().height + 100 - muzzleOffset[cannonType_ - 1].y;
    // The target rises by 250 a level, with the explosion 100 above the end of the shot: level 3
    // gives 1405 and 1505.
    float end = static_cast<float>(level * 250 + 655);
    float impact = static_cast<float>(level * 250 + 755);
    if (cannonType_ <= 2) {
        addBullet(muzzle, end, impact);
    } else {
        addBeam(muzzle, end, impact);
    }
}

// Created at once but invisible; after wait seconds it sounds, enables the cannon button and plays
// for 1 s. The caller passes the time of impact as wait.
void MainLayer::addExplosion(float impact, float wait) {
    engine::Sprite* explosion =
        addEffect(formatString("effects/Cannoneffects/explosion0%d.png", engine::Random::next() % 2 + 1),
                  Vec2(centreX(), impact), 1);
    explosion->setScale(0.1f);
    explosion->setOpacity(0);
    explosion->runAction(Sequence::create(
        DelayTime::create(wait), CallFunc::create(lifeline.guard([this] {
            cannonButton->setEnabled(true);
            playSfxOnce("sounds/SFX/explosion_big.mp3");
        })),
        engine::FadeIn::create(0.1f), engine::ScaleTo::create(0.2f, 0.8f),
        engine::ScaleTo::create(0.4f, 1.0f), engine::FadeOut::create(0.3f),
        CallFunc::create(lifeline.guard([this, explosion] { RemoveSpriteCallback(nullptr, explosion); }))));
}

// Flight time grows with the level: 0.5 s at level 1, 0.9 s at level 9. The explosion gets the
// same time and so begins as the bullet arrives.
void MainLayer::addBullet(float muzzle, float end, float impact) {
    playSfxOnce("sounds/SFX/cannon1-2_fire.mp3");
    float cx = centreX();
    engine::Sprite* flameA = addEffect("effects/Cannoneffects/fire_side_flame.png", Vec2(cx - 6, muzzle), 0);
    engine::Sprite* flameB = addEffect("effects/Cannoneffects/fire_side_flame.png", Vec2(cx + 8, muzzle), 0);
    // Taken before the anchors change below; the smoke and the bullet both start from here.
    float flameTop = flameB->getPositionY() + flameB->getContentSize().height / 2 - 5;
    engine::Sprite* smoke = addEffect("effects/Cannoneffects/fire_smoke.png", Vec2(cx + 1, flameTop), 0);
    flameA->setAnchorPoint(Vec2(1, 0));
    flameB->setAnchorPoint(Vec2(1, 0));
    smoke->setAnchorPoint(Vec2(0.5f, 0));
    for (engine::Sprite* sprite : {flameA, flameB, smoke})
        sprite->setScale(0, 0);

    engine::Sprite* bullet =
        addEffect(formatString("effects/Cannoneffects/bullet0%d.png", cannonType_), Vec2(cx, flameTop), 0);
    float flight = openingLevelDelay() + 0.5f;
    addExplosion(impact, flight);
    bullet->runAction(Sequence::create(
        MoveTo::create(flight, Vec2(cx, end)), engine::FadeOut::create(0.5f),
        CallFunc::create(lifeline.guard([this, bullet] { RemoveSpriteCallback(nullptr, bullet); }))));
    // A bullet's damage reaches the monster on the next battle tick.
    Game::getInstance()->cannonFired = true;

    // Grows the sprite from nothing to 0.8 in 0.1 s, then to full size while it fades, and removes
    // it after 1.3 s. A direction of -1 makes the x scale negative, which mirrors the second flame
    // from the same picture.
    auto puff = [this](engine::Sprite* sprite, float direction) {
        sprite->runAction(Sequence::create(
            engine::FadeIn::create(0), engine::ScaleTo::create(0.1f, 0.8f * direction, 0.8f),
            Spawn::create(engine::ScaleTo::create(0.8f, direction, 1), engine::FadeOut::create(1.2f)),
            CallFunc::create(lifeline.guard([this, sprite] { RemoveSpriteCallback(nullptr, sprite); }))));
    };
    puff(smoke, 1);
    puff(flameA, 1);
    puff(flameB, -1);
}

// Builds a column from a start piece, as many middle pieces as fit, and an end piece. The delayed
// cannonFired action runs on effectLayer itself and not on a beam sprite, so removing the sprites
// doesn't cancel the damage.
void MainLayer::addBeam(float muzzle, float end, float impact) {
    playSfxOnce("sounds/SFX/cannon3-4_fire.mp3");
    float cx = centreX();
    // Types 3 and 4 use the pictures numbered beam1 and beam2.
    int beam = cannonType_ - 2;
    auto piece = [this, beam, cx](const char* kind, float y) {
        engine::Sprite* sprite =
            addEffect(formatString("effects/Cannoneffects/beam%d_%s01.png", beam, kind), Vec2(cx, y), 0);
        sprite->setAnchorPoint(Vec2(0.5f, 0));
        // Starts with no width and opens to full width in 0.2 s, then stays for 0.8 s. The flicker
        // added below runs beside this sequence and has no end of its own; removing the sprite
        // ends it.
        sprite->setScale(0, 1);
        sprite->runAction(Sequence::create(
            engine::ScaleTo::create(0.2f, 1), DelayTime::create(0.8f),
            CallFunc::create(lifeline.guard([this, sprite] { RemoveSpriteCallback(nullptr, sprite); }))));
        std::vector<std::string> frames = {formatString("effects/Cannoneffects/beam%d_%s01.png", beam, kind),
                                           formatString("effects/Cannoneffects/beam%d_%s02.png", beam, kind)};
        sprite->runAction(
            engine::RepeatForever::create(engine::Animate::create(animationOf(frames, 0.1f, true))));
        return sprite;
    };

    engine::Sprite* start = piece("start", muzzle);
    float startTop = start->getPositionY() + start->getContentSize().height / 2;
    // Rounded down: with startTop at 300 and end at 905, (905 - 387) / 175 = 2.96 gives 2 pieces.
    // When the gap is too short the loop adds none, and start and end alone form the beam.
    int pieces = static_cast<int>((end - (startTop + 87)) / 175);
    for (int i = 0; i < pieces; ++i) {
        // Placed at 0 first because the piece's height is known only once its picture is loaded;
        // the next lines stack it.
        engine::Sprite* middle = piece("mid", 0);
        float height = middle->getContentSize().height;
        middle->setPositionY(startTop + height / 2 + static_cast<float>(i) * height);
    }
    engine::Sprite* last = piece("end", 0);
    last->setPositionY(end - last->getContentSize().height / 2);

    engine::Sprite* hit =
        addEffect(formatString("effects/Cannoneffects/beam%d_hit.png", beam), Vec2(cx, impact), -1);
    hit->setOpacity(0);
    hit->runAction(Sequence::create(
        engine::FadeIn::create(0.5f), DelayTime::create(1.0f),
        CallFunc::create(lifeline.guard([this, hit] { RemoveSpriteCallback(nullptr, hit); }))));
    addExplosion(impact, openingLevelDelay() + 0.8f);
    // A beam's damage reaches the monster 1.0 s after it starts.
    effectLayer->runAction(Sequence::create(
        DelayTime::create(1.0f), CallFunc::create([] { Game::getInstance()->cannonFired = true; })));
}

// The close check, reached from a shot's timer or from update. Any charge left keeps the base open
// in state 4; otherwise the opening frames play backwards, from 07 to 01 for type 1, and
// IdleCannonCallback finishes the job.
void MainLayer::DisableCannonCallback(engine::Ref*) {
    if (charge >= 1) {
        // The player is charging again: the base stays open.
        cannonState = 4;
        return;
    }
    cannonState = 3;
    std::vector<std::string> frames;
    for (int i = openFrames[cannonType_ - 1]; i >= 1; --i)
        frames.push_back(baseFile(formatString("_open%d%d.png", i / 10, i % 10).c_str()));
    baseSprite->runAction(
        Sequence::create(engine::Animate::create(animationOf(frames, 0.1f, false)),
                         CallFunc::create(lifeline.guard([this] { IdleCannonCallback(nullptr); }))));
    effectLayer->removeAllChildrenWithCleanup(false);
    cannonMenu->setEnabled(true);
}

// Ends the cycle: taps open the base from the start again, the next shot gets its cut-in, and the
// menu toggle that the full gauge disabled works once more.
void MainLayer::IdleCannonCallback(engine::Ref*) {
    baseLight->setVisible(true);
    cannonState = 0;
    shotsSinceOpen = 0;
    // Has to come before restingPlace below, which measures the picture on show.
    baseSprite->setTexture(baseFile("_idle01.png"));
    menuToggleMenu->setEnabled(true);
    Game::getInstance()->cannonBusy = false;
    // Back to where the current type rests: a level-up while the base stood open has already
    // moved it there, and taking an open offset off again would sink it.
    baseSprite->setPosition(restingPlace());
}

// Half the picture's height above a floor of 120, with type 3 raised by 20, cut to a whole number:
// a height of 301 gives 270, or 290 for type 3.
Vec2 MainLayer::restingPlace() const {
    int y = static_cast<int>(baseSprite->getContentSize().height / 2 + 120) + (cannonType_ == 3 ? 20 : 0);
    return Vec2(centreX(), static_cast<float>(y));
}

// Some tutorial steps overrule the argument: step 6 keeps the cannon usable even when false is
// passed, and steps 8 and 13 keep both menus off even for true.
void MainLayer::setTouchEnable(bool enable) {
    switch (tutorialStatus()) {
        case 6:  // waiting for the cannon kill
            cannonMenu->setEnabled(true);
            menuToggleMenu->setEnabled(false);
            break;
        case 8:  // waiting for a build or a repair in the base dialog
        case 13:
            cannonMenu->setEnabled(false);
            menuToggleMenu->setEnabled(false);
            break;
        default:
            cannonMenu->setEnabled(enable);
            // Away from rest the toggle is left alone: it was disabled when the gauge filled, and
            // IdleCannonCallback gives it back when the base has closed.
            if (cannonState == 0) menuToggleMenu->setEnabled(enable);
            break;
    }
}

// Slides the panel in or out in 0.5 s and turns the cannon off while the panel is hidden. The
// toggle is disabled until the slide ends, so a second tap can't start a move in the middle of the
// first.
void MainLayer::setEnableMenu(bool show) {
    playSfxOnce("sounds/SFX/menu_in_out.mp3");
    menuToggleButton->setEnabled(false);
    Game::getInstance()->motherMenuClosed = !show;
    menuPanel->runAction(
        Sequence::create(engine::EaseInOut::create(MoveTo::create(0.5f, Vec2(show ? 0.0f : -930.0f, 0)), 3),
                         CallFunc::create(lifeline.guard([this] { EnableMenuFinishCallback(nullptr); }))));
    menuClosed = !show;
    cannonMenu->setEnabled(show);
    // The panel moves to a fixed place but the toggle moves by 205 relative to where it stands, so
    // calls must alternate between show and hide; two in a row with the same value would carry it
    // 205 further.
    menuToggleButton->runAction(Spawn::create(
        engine::RotateTo::create(0.5f, show ? 0.0f : 45.0f),
        engine::EaseInOut::create(engine::MoveBy::create(0.5f, Vec2(0, show ? -205.0f : 205.0f)), 3)));
}

void MainLayer::EnableMenuFinishCallback(engine::Ref*) {
    menuToggleButton->setEnabled(true);
}

void MainLayer::EnableMenubtnCallback(engine::Ref*) {
    if (Game::getInstance()->dialogOpen) return;
    setEnableMenu(menuClosed);
}

// Leaves a request in Game and opens nothing itself; the battlefield's update picks it up. A tap
// while a dialog is open is dropped, so no request waits behind it.
void MainLayer::UpgradeBtnCallback(engine::Ref*) {
    Game* game = Game::getInstance();
    if (game->dialogOpen) return;
    game->popupRequest = 0;
}

void MainLayer::AutoDefenseBtnCallback(engine::Ref*) {
    Game* game = Game::getInstance();
    if (game->dialogOpen) return;
    // Sets this request apart from the level-up button's, which leaves the same popupRequest.
    game->popupMissileItem = true;
    game->popupRequest = 0;
}

float MainLayer::GetCannonSizeW() const {
    return baseSprite->getContentSize().width;
}

// The size level counts from 1 and is clamped to the four table entries, so 0 reads the first and
// 9 the last. The height follows the picture on show and therefore changes while the base is open.
float MainLayer::GetCannonSizeH() const {
    int row = std::clamp(Game::getInstance()->cannonSizeLevel - 1, 0, 3);
    return baseSprite->getContentSize().height - cannonSizeOffset[row];
}

// An index outside 0..5 gives the nearest end: -1 the leftmost place, 8 the rightmost.
Vec2 MainLayer::GetAIVec2(int i) const {
    return soldierPoints[std::clamp(i, 0, 5)];
}
