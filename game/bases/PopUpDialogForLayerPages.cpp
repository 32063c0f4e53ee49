/*
 * Fills the dialog's labels, price, picture and menus for one page, chosen from the category and
 * the game's pop-up flags. fillPage is the entry: a category of 0 or below leads to the missile or
 * level-up page, another one to the page that checkTypeForWord picks. The pages share the same
 * widgets, so each one blanks the texts first, sets the normal or the warning look, and then
 * writes the rows it needs.
 */
#include "game/bases/PopUpDialogForLayer.h"

#include <string>

#include "engine/base/StringUtils.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/text/Label.h"
#include "game/app/Game.h"
#include "game/bases/BaseDialogTexts.h"
#include "game/bases/BaseEconomy.h"

using engine::formatString;

namespace {

constexpr const char* kWindow = "UI/menu_popup_window_L.png";
constexpr const char* kWarningWindow = "UI/menu_popup_window_warning_L.png";

Game& game() {
    return *Game::getInstance();
}

}  // namespace

// Pages fill only some of the rows, so this has to run before a page writes anything; otherwise
// texts of the page shown before would stay on screen.
void PopUpDialogForLayer::clearTexts() {
    for (RowLabel& row : rowLabels) {
        row.headline->setString("");
        row.body->setString("");
    }
    titleLabel->setString("");
    descriptionLabel->setString("");
}

// Undoes what fillLockedPage and the bought state of fillUpgradePage leave behind. A page that
// hides something must do so after this call.
void PopUpDialogForLayer::showNormalLook() {
    priceLabel->setVisible(true);
    ptsLabel->setVisible(true);
    purchaseButton->setVisible(true);
    itemPicture->setVisible(false);
    mainMenu->setVisible(true);
    warningMenu->setVisible(false);
    windowSprite->setTexture(kWindow);
}

void PopUpDialogForLayer::setPrice(const std::string& price, const std::string& pts) {
    priceLabel->setString(price);
    // Both strings must be set before the widths are read. With a price 100 wide and a pts text 40
    // wide, x is 50 + 20 - 10 = 60, so the pts text spans 40 to 80 while the price ends at 30.
    ptsLabel->setString(pts);
    // The "PTS" starts 10 right of the price's right edge; the price is centred 20 left of the middle.
    ptsLabel->setPositionX(priceLabel->getContentSize().width / 2 + ptsLabel->getContentSize().width / 2 -
                           10);
}

void PopUpDialogForLayer::fillPage() {
    // The return in this branch keeps a category of 0 or below away from the per-category lookup
    // that follows.
    if (category <= 0) {
        pageDamaged = false;
        if (game().popupMissileItem) {
            fillMissilePage();
        } else {
            fillLevelUpPage();
        }
        return;
    }
    pageDamaged = game().categoryDisabled[category];
    switch (checkTypeForWord()) {
        case BaseDialogPage::UnlockedUpgrade:
            fillUpgradePage();
            break;
        case BaseDialogPage::LockedUpgrade:
            fillLockedPage();
            break;
        case BaseDialogPage::BuildPage:
            fillBuildPage();
            break;
        case BaseDialogPage::RepairPage:
            fillRepairPage();
            break;
    }
}

void PopUpDialogForLayer::fillMissilePage() {
    clearTexts();
    showNormalLook();
    const int stock = missilesInStock();
    if (stock < economy::kMaxMissiles) {
        // The stock is the index of the next missile's price: a stock of 0 reads missilePrice[0].
        // The check above keeps kMaxMissiles itself from being used as an index.
        setPrice(economy::missilePrice[stock]);
    } else {
        setPrice("MAX LEVEL", "");
    }
    rowLabels[0].headline->setString(texts->missileTitle);
    rowLabels[3].body->setString(texts->missileLines[0]);
    rowLabels[4].body->setString(texts->missileLines[1]);
}

void PopUpDialogForLayer::fillLevelUpPage() {
    clearTexts();
    showNormalLook();
    // level counts from 0 while the headline counts from 1: at level 0 the page offers "LV. 2" for
    // motherPrice[0] and shows shotDamage[1] and motherText[1], the values after the purchase.
    const int level = motherLevel();
    if (level < economy::kMaxMotherLevel) {
        setPrice(economy::motherPrice[level]);
        rowLabels[0].headline->setString(formatString("UPGRADE TO LV. %d", level + 2));
        rowLabels[1].headline->setString(
            formatString("ATTACK POWER: %s", GetStringByScore(economy::shotDamage[level + 1]).c_str()));
        rowLabels[3].body->setString(texts->motherText[level + 1][0]);
        rowLabels[4].body->setString(texts->motherText[level + 1][1]);
        return;
    }
    // The last cannon: the page describes what the base has and sells nothing.
    setPrice("MAX LEVEL", "");
    rowLabels[1].headline->setString(
        formatString("ATTACK POWER: %s", GetStringByScore(economy::shotDamage[level]).c_str()));
    rowLabels[3].body->setString(texts->motherText[level][0]);
    rowLabels[4].body->setString(texts->motherText[level][1]);
}

// Sets the warning look itself instead of calling showNormalLook, and hides the item picture
// because a bought upgrade's page may have left it on.
void PopUpDialogForLayer::fillLockedPage() {
    clearTexts();
    mainMenu->setVisible(false);
    warningMenu->setVisible(true);
    itemPicture->setVisible(false);
    windowSprite->setTexture(kWarningWindow);
    setPrice("", "");
    titleLabel->setString(texts->lockedTitle);
    descriptionLabel->setString(
        texts->lockedDescription(economy::unlockCount[requestedUpgrade() - 1], texts->baseName[category]));
}

void PopUpDialogForLayer::fillUpgradePage() {
    clearTexts();
    showNormalLook();
    // k counts upgrades from 1 and the tables from 0, hence k - 1 in the lookups. The picture name
    // takes k itself, so category 3 with k = 2 loads "03_02.png".
    const int k = requestedUpgrade();
    setPrice(economy::upgradePrice[category][k - 1]);
    if (game().popupItemBought) {
        priceLabel->setVisible(false);
        ptsLabel->setVisible(false);
        purchaseButton->setVisible(false);
        itemPicture->setTexture(
            formatString("UI/forward base upgrades/%d%d_0%d.png", category / 10, category % 10, k));
        itemPicture->setVisible(true);
    }
    rowLabels[0].headline->setString(texts->upgradeName[category][k - 1]);
    rowLabels[2].body->setString(texts->upgradeEffect[category][k - 1][0]);
    rowLabels[3].body->setString(texts->upgradeEffect[category][k - 1][1]);
    rowLabels[4].body->setString(texts->upgradeFlavour[category][k - 1][0]);
    rowLabels[5].body->setString(texts->upgradeFlavour[category][k - 1][1]);
}

void PopUpDialogForLayer::fillBuildPage() {
    clearTexts();
    showNormalLook();
    setPrice(getPriceForUpgrade());
    rowLabels[0].headline->setString(texts->baseName[category]);
    rowLabels[1].headline->setString(texts->quantity(game().baseLevel[category]));
    rowLabels[3].body->setString(texts->baseDescription[category][0]);
    rowLabels[4].body->setString(texts->baseDescription[category][1]);
}

void PopUpDialogForLayer::fillRepairPage() {
    clearTexts();
    showNormalLook();
    setPrice(game().repairCost[category]);
    rowLabels[0].headline->setString(texts->repairTitle);
    rowLabels[2].body->setString(texts->repairLines[0]);
    rowLabels[3].body->setString(texts->repairLines[1]);
}
