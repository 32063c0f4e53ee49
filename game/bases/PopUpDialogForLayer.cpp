/*
 * Runs the one dialog window that serves the mother base and its missiles as category 0 and the
 * rows from 1 up. show picks the category, fills the page and grows the window; update then keeps
 * the price colour in line with the score and closes a page whose row has changed. What is on
 * offer is worked out afresh from the shared Game state each time it is asked for. dialogOpen
 * stays set from show to hide and holds back the rows' input, so every way of closing has to end
 * in hide.
 */
#include "game/bases/PopUpDialogForLayer.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "game/ads/AdsManager.h"
#include "game/app/Game.h"
#include "game/bases/BaseDialogTexts.h"
#include "game/bases/BaseEconomy.h"
#include "game/bases/ZOrders.h"
#include "game/common/Device.h"
#include "game/common/NumberText.h"
#include "game/services/AudioManager.h"
#include "game/ui/TextLabel.h"

using engine::Vec2;

namespace {

const engine::Color3B kTitleColour{255, 180, 180};
const engine::Color3B kDescriptionColour{255, 58, 59};
const engine::Color3B kAffordableColour{253, 209, 78};
const engine::Color3B kUnaffordableColour{237, 30, 25};
constexpr const char* kWindow = "UI/menu_popup_window_L.png";
constexpr const char* kOpenCloseSound = "sounds/SFX/menu_in_out.mp3";

Game& game() {
    return *Game::getInstance();
}

}  // namespace

// Stops whatever still runs in the dialog's tree, such as a closing with its callback. rootNode is
// null if init has not run.
PopUpDialogForLayer::~PopUpDialogForLayer() {
    // Without a director no frame runs, and asking for one would make a new one.
    if (rootNode && engine::Director::hasInstance()) rootNode->cleanup();
}

std::string PopUpDialogForLayer::GetStringByScore(long long value) {
    return groupedNumberText(value);
}

void PopUpDialogForLayer::init() {
    const Game& g = game();
    const bool japanese = isJapaneseDevice();
    rootNode = engine::Node::create();
    engine::Sprite* dim = engine::Sprite::create("UI/bg_blackout.png");
    dim->setPosition(Game::SCREEN_CENTER);
    rootNode->addChild(dim, 0);
    contentNode = engine::Node::create();
    contentNode->setPosition(Game::SCREEN_CENTER);
    rootNode->addChild(contentNode, 1);

    windowSprite = engine::Sprite::create(kWindow);
    const float height = windowSprite->getContentSize().height;
    const float top = height - 160;
    const float bottom = -160;
    // Puts the window's lower edge at -160 from the screen's centre, whatever its height. A window
    // 600 high sits at y 140 and reaches from -160 to 440.
    windowSprite->setPosition(0, height / 2 - 160);
    contentNode->addChild(windowSprite, 0);

    for (int r = 0; r < 6; ++r) {
        // Headline and body of a row share one place, so a row is meant to carry one of them while
        // the other stays empty.
        const Vec2 at{-200, height / 2 - 20 - 30 * static_cast<float>(r)};
        rowLabels[r].headline = createTextLabel("", g.titleFont, japanese ? 24.0f : 26.0f, {420, 26},
                                                engine::TextHAlignment::LEFT, at, kPanelHeadingColour);
        rowLabels[r].body =
            createTextLabel("", g.textFont, japanese ? 21.0f : 28.0f, {420, japanese ? 23.0f : 30.0f},
                            engine::TextHAlignment::LEFT, at, kPanelTextColour);
        for (engine::Label* label : {rowLabels[r].headline, rowLabels[r].body}) {
            // Anchored at the left edge, so x -200 is where the text begins and the box of 420
            // ends at 220.
            label->setAnchorPoint({0, 0.5f});
            contentNode->addChild(label, 1);
        }
    }
    titleLabel = createTextLabel("", g.titleFont, japanese ? 24.0f : 26.0f, {420, 28},
                                 engine::TextHAlignment::CENTER, {0, height / 2 - 140}, kTitleColour);
    contentNode->addChild(titleLabel, 1);
    descriptionLabel =
        createTextLabel("", g.textFont, japanese ? 22.0f : 24.0f, {420, 80}, engine::TextHAlignment::CENTER,
                        {0, height / 2 - 195}, kDescriptionColour);
    contentNode->addChild(descriptionLabel, 1);

    priceLabel = engine::Label::createWithTTF("0", g.titleFont, 24);
    priceLabel->setPosition(-20, height / 2 - 220);
    priceLabel->setColor(kAffordableColour);
    contentNode->addChild(priceLabel, 2);
    ptsLabel = engine::Label::createWithTTF("PTS", g.titleFont, 20);
    ptsLabel->setPosition(priceLabel->getContentSize().width + ptsLabel->getContentSize().width + 10,
                          height / 2 - 222);
    ptsLabel->setColor(kAffordableColour);
    contentNode->addChild(ptsLabel, 2);

    itemPicture = engine::Sprite::create("UI/forward base upgrades/01_01.png");
    itemPicture->setPosition(0, height / 2 - 230);
    itemPicture->setVisible(false);
    contentNode->addChild(itemPicture, 5);

    // Shared by the plain and the warning close button, so both close the dialog in the same way.
    auto cancel = lifeline.guard([this](engine::Ref* sender) { cancelBtnCallback(sender); });
    auto* close = engine::MenuItemImage::create("UI/btn_open_close.png", "UI/btn_open_close.png", cancel);
    close->setRotation(45);
    close->setPosition(190, top);
    purchaseButton = engine::MenuItemImage::create(
        g.changeImageByLanguage("UI/btn_purchase"), g.changeImageByLanguage("UI/btn_purchase_press"),
        lifeline.guard([this](engine::Ref* sender) { ItemBtnCallback(sender); }));
    purchaseButton->setPosition(0, bottom + purchaseButton->getContentSize().height / 2 + 20);
    mainMenu = engine::Menu::create(close, purchaseButton);
    mainMenu->setPosition(Vec2::ZERO);
    contentNode->addChild(mainMenu, kZBaseDialogMenu);

    auto* warningClose = engine::MenuItemImage::create("UI/btn_open_close_warning.png",
                                                       "UI/btn_open_close_warning_press.png", cancel);
    warningClose->setRotation(45);
    warningClose->setPosition(190, top);
    warningMenu = engine::Menu::create(warningClose);
    warningMenu->setPosition(Vec2::ZERO);
    contentNode->addChild(warningMenu, kZBaseDialogWarningMenu);

    // Needs rootNode, and also clears the two dialog flags in Game, so a new scene does not start
    // with its input held.
    hide();
    setContent();
}

void PopUpDialogForLayer::setContent() {
    texts = isJapaneseDevice() ? &japaneseBaseDialogTexts() : &englishBaseDialogTexts();
}

void PopUpDialogForLayer::show(int c) {
    // Comes before any flag is set: a dropped request leaves the game running, and no table is
    // read with a category out of range.
    if (c < 0 || c > economy::kRows) {
        engine::log("bases: no base dialog for category %d; the request is dropped", c);
        return;
    }
    Game& g = game();
    g.basePopupShown = true;
    purchaseButton->setEnabled(true);
    // Undoes the lock left by closeAnimated, without which update would skip its damage check on
    // this page.
    purchaseLocked = false;
    playSfxOnce(kOpenCloseSound);
    category = c;
    if (AdsManager::getInstance()->getHasDialogAds()) AdsManager::getInstance()->hideWebViewAds(false);
    fillPage();

    g.dialogOpen = true;
    rootNode->setVisible(true);
    // A closing still running from before would hide the dialog just opened.
    contentNode->stopAllActions();
    // Stopping the actions may have cut a shake halfway, so the place is set again along with the
    // scale.
    contentNode->setPosition(Game::SCREEN_CENTER);
    contentNode->setScale(0);
    contentNode->runAction(engine::EaseInOut::create(engine::ScaleTo::create(0.5f, 1), 3));
}

void PopUpDialogForLayer::update() {
    // The row's damage has changed under its open page: what the page offers is no longer what
    // the button would buy.
    if (rootNode->isVisible() && !purchaseLocked && category >= 1 &&
        game().categoryDisabled[category] != pageDamaged) {
        engine::log("bases: row %d was %s while its page was open; the dialog closes", category,
                    pageDamaged ? "repaired" : "damaged");
        hide();
    }
    // Asked on every call because the score can change while the page is open.
    const engine::Color3B& colour = changePriceColor() ? kUnaffordableColour : kAffordableColour;
    priceLabel->setColor(colour);
    ptsLabel->setColor(colour);
}

// Closes at once and leaves running actions alone; show stops those itself. Both flags are the
// ones show has set.
void PopUpDialogForLayer::hide() {
    Game& g = game();
    g.dialogOpen = false;
    rootNode->setVisible(false);
    g.basePopupShown = false;
}

BaseDialogItem PopUpDialogForLayer::checkItemType() const {
    const Game& g = game();
    if (category >= 1) {
        // Damage comes first: a damaged row offers its repair even when an upgrade was asked for.
        if (g.categoryDisabled[category]) return BaseDialogItem::Repair;
        return g.popupItem >= 1 ? BaseDialogItem::Upgrade : BaseDialogItem::Build;
    }
    if (!g.popupMissileItem) return BaseDialogItem::MotherLevelUp;
    return g.defenseLevel < economy::kMaxMissiles ? BaseDialogItem::Missile : BaseDialogItem::MissileMax;
}

BaseDialogPage PopUpDialogForLayer::checkTypeForWord() const {
    const Game& g = game();
    // Asks for the item before the damage, the other way round from checkItemType, so an upgrade
    // keeps its own words on a damaged row.
    if (g.popupItem >= 1)
        return g.popupItemUnlocked ? BaseDialogPage::UnlockedUpgrade : BaseDialogPage::LockedUpgrade;
    return g.categoryDisabled[category] ? BaseDialogPage::RepairPage : BaseDialogPage::BuildPage;
}

int64_t PopUpDialogForLayer::getPriceForUpgrade() const {
    return economy::buildPrice(category, game().baseLevel[category]);
}

// Kept within 0 and kMaxMotherLevel because it serves as an index into the prices.
int PopUpDialogForLayer::motherLevel() const {
    return std::clamp(game().baseLevel[0], 0, economy::kMaxMotherLevel);
}

// True also when there is nothing left to buy, so the price of a full missile stock or a finished
// mother base shows in the unaffordable colour.
bool PopUpDialogForLayer::changePriceColor() const {
    const Game& g = game();
    auto unaffordable = [&g](int64_t price) { return !economy::isAffordable(g.score, price); };
    switch (checkItemType()) {
        case BaseDialogItem::Upgrade:
            // Items count from 1 and prices from 0: item 3 reads entry 2.
            return unaffordable(economy::upgradePrice[category][requestedUpgrade() - 1]);
        case BaseDialogItem::Build:
            return unaffordable(getPriceForUpgrade());
        case BaseDialogItem::Repair:
            return unaffordable(g.repairCost[category]);
        case BaseDialogItem::Missile:
            // checkItemType gives Missile only below kMaxMissiles, so the index stays short of it.
            // With 3 in stock this is entry 3, the price of the fourth.
            return unaffordable(economy::missilePrice[missilesInStock()]);
        case BaseDialogItem::MotherLevelUp:
            // The level is tested first, so at the top level no price is looked up.
            return motherLevel() >= economy::kMaxMotherLevel ||
                   unaffordable(economy::motherPrice[motherLevel()]);
        case BaseDialogItem::MissileMax:
            break;
    }
    return true;
}

int PopUpDialogForLayer::requestedUpgrade() const {
    // Keeps the price index within 0 and kUpgrades - 1 whatever popupItem holds.
    return std::clamp(game().popupItem, 1, economy::kUpgrades);
}

int PopUpDialogForLayer::missilesInStock() const {
    return std::clamp(game().defenseLevel, 0, economy::kMaxMissiles);
}

void PopUpDialogForLayer::closeAnimated(bool forgetMissileItem) {
    // Set before the shrinking starts, so update leaves the page alone for that half second.
    // dialogOpen remains set until hide, and the rows stay blocked as long.
    purchaseLocked = true;
    contentNode->runAction(
        engine::Sequence::create(engine::EaseInOut::create(engine::ScaleTo::create(0.5f, 0), 3),
                                 engine::CallFunc::create(lifeline.guard([this, forgetMissileItem] {
                                     // Waits until the window has shrunk: checkItemType reads this
                                     // flag, and clearing it earlier would turn the missile page's
                                     // price check into the mother base's while still in view.
                                     if (forgetMissileItem) game().popupMissileItem = false;
                                     hide();
                                 }))));
}

// Swings 20, -20, 10, -10 and back within 0.2 s. The targets are fixed places around the screen's
// centre, not offsets, so the window ends exactly there even if it was off centre when the shake
// began.
void PopUpDialogForLayer::shake() {
    const Vec2 centre = Game::SCREEN_CENTER;
    auto to = [&centre](float duration, float dx) {
        return engine::MoveTo::create(duration, centre + Vec2{dx, 0});
    };
    contentNode->runAction(engine::Sequence::create(to(0.025f, 20), to(0.05f, -20), to(0.05f, 10),
                                                    to(0.05f, -10), to(0.025f, 0)));
}
