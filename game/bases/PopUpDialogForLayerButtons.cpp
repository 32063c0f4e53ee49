/*
 * Carries out the dialog's two kinds of button, purchase and close. ItemBtnCallback decides what
 * is sold, checks the price, takes the points and stores the score, then hands over to the method
 * for a row, a missile or the mother base. Those methods rely on the payment being done: they
 * change Game's state, store it, and then either refill the page for another purchase or start the
 * closing.
 */
#include "game/bases/PopUpDialogForLayer.h"

#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Menu.h"
#include "game/app/Game.h"
#include "game/bases/BaseEconomy.h"
#include "game/services/AudioManager.h"
#include "game/services/DataManager.h"
#include "game/services/StoredValues.h"

namespace {

constexpr const char* kOpenCloseSound = "sounds/SFX/menu_in_out.mp3";
constexpr const char* kBuildSound = "sounds/SFX/add_base.mp3";
constexpr const char* kRepairSound = "sounds/SFX/build_repair_base.mp3";
constexpr const char* kFailSound = "sounds/SFX/purchase_fail.mp3";
// The tutorial's finger hint reads this as "the hinted action was done".
constexpr int kHintDone = 7;

Game& game() {
    return *Game::getInstance();
}

DataManager& data() {
    return *DataManager::getInstance();
}

// Despite its name, the argument is the status to move on to: a repair made during WaitRepair
// passes AttackAgain.
void startTutorialStep(int done) {
    saveTutorialStatus(done);
    game().tutorialSubStep = kHintDone;
    game().fingerShown = false;
}

}  // namespace

void PopUpDialogForLayer::ItemBtnCallback(engine::Ref*) {
    Game& g = game();
    // Nothing more is sold once the dialog closes, nor from a page that offers no purchase.
    if (purchaseLocked || !mainMenu->isVisible() || !purchaseButton->isVisible()) return;
    if (category >= 1 && g.categoryDisabled[category] != pageDamaged) {
        engine::log("bases: row %d changed its damage under its open page; nothing is bought", category);
        hide();
        return;
    }
    // Decided once, before paying, and passed on, because the purchase changes the very state that
    // checkItemType reads.
    const BaseDialogItem item = checkItemType();
    int64_t price = 0;
    bool forSale = true;
    switch (item) {
        case BaseDialogItem::Upgrade:
            price = economy::upgradePrice[category][requestedUpgrade() - 1];
            break;
        case BaseDialogItem::Build:
            price = getPriceForUpgrade();
            break;
        case BaseDialogItem::Repair:
            price = g.repairCost[category];
            break;
        case BaseDialogItem::Missile:
            price = economy::missilePrice[missilesInStock()];
            break;
        case BaseDialogItem::MotherLevelUp:
            forSale = motherLevel() < economy::kMaxMotherLevel;
            // At the maximum level the price table is not read, and the press ends in the refusal
            // below.
            if (forSale) price = economy::motherPrice[motherLevel()];
            break;
        case BaseDialogItem::MissileMax:
            forSale = false;
            break;
    }
    // A refused press changes neither score nor stock, and the dialog stays open.
    if (!forSale || !economy::isAffordable(g.score, price)) {
        shake();
        playSfxOnce(kFailSound);
        return;
    }
    if (item == BaseDialogItem::Build) playSfxOnce(kBuildSound);
    if (item == BaseDialogItem::Repair) playSfxOnce(kRepairSound);
    g.score = economy::paid(g.score, price);
    // The points go to the store before what they bought: a kill between the two writes may lose
    // a purchase, but can never keep one and give the points back.
    saveStoredCounter("DATA_SAVE_SCORE", g.score);

    if (category >= 1) {
        buyForRow(item);
    } else if (item == BaseDialogItem::Missile) {
        buyMissile();
    } else {
        buyMotherLevelUp();
    }
}

void PopUpDialogForLayer::buyForRow(BaseDialogItem item) {
    Game& g = game();
    const int n = category;
    if (item == BaseDialogItem::Upgrade) {
        const int k = requestedUpgrade();
        // The request counts upgrades from 1, the array and the stored key from 0: upgrade 2 of
        // row 4 is kept as "DATA_UNLOCK_LIST_[4]_[1]".
        g.upgradeBought[n][k - 1] = true;
        data().saveData(engine::formatString("%s_[%d]_[%d]", "DATA_UNLOCK_LIST", n, k - 1), true);
        purchaseButton->setEnabled(false);
        playSfxOnce(kOpenCloseSound);
        closeAnimated(false);
        if (owner) owner->updateLayerInfo();
        return;
    }
    if (item == BaseDialogItem::Repair) {
        if (tutorialStatus() == TutorialStatus::WaitRepair) startTutorialStep(TutorialStatus::AttackAgain);
        playSfxOnce(kOpenCloseSound);
        closeAnimated(false);
    } else {
        if (tutorialStatus() == TutorialStatus::WaitBuildBase) startTutorialStep(TutorialStatus::BasesIntro);
        g.baseLevel[n] += 1;
        data().saveData(indexedKey("DATA_SAVE_USER_LATER_LEVEL", n), g.baseLevel[n]);
        // Filled after the level has gone up, so the page that stays open offers the next base at
        // its own price.
        fillBuildPage();
    }
    // Has to come before updateLayerInfo: a row's BuildForward ends its damage only once this flag
    // is down.
    g.categoryDisabled[n] = false;
    data().saveData(indexedKey("DATA_SAVE_USER_DISABLE_CATEGORY", n), false);
    if (owner) owner->updateLayerInfo();
    // The first base of a row closes the dialog, while building further ones leaves it open.
    if (g.baseLevel[n] == 1) {
        playSfxOnce(kRepairSound);
        closeAnimated(false);
    }
}

void PopUpDialogForLayer::buyMissile() {
    Game& g = game();
    playSfxOnce(kBuildSound);
    g.defenseLevel += 1;
    data().saveData("DEFENSE_LEVEL", g.defenseLevel);
    fillMissilePage();
    // The purchase that fills the stock, from 9 to 10, shakes the window; after it checkItemType
    // gives MissileMax and nothing more is sold.
    if (g.defenseLevel >= economy::kMaxMissiles) shake();
}

void PopUpDialogForLayer::buyMotherLevelUp() {
    Game& g = game();
    playSfxOnce(kRepairSound);
    g.baseLevel[0] = motherLevel() + 1;
    data().saveData(indexedKey("DATA_SAVE_USER_LATER_LEVEL", 0), g.baseLevel[0]);
    // Cannon types run one ahead of the levels: going from level 0 to 1 brings cannon type 2.
    if (owner) owner->changeCannonByLevel(g.baseLevel[0] + 1);
    playSfxOnce(kOpenCloseSound);
    closeAnimated(false);
}

void PopUpDialogForLayer::cancelBtnCallback(engine::Ref*) {
    const int status = tutorialStatus();
    // The tutorial waits for the build or the repair; the dialog stays until it is bought.
    if (status == TutorialStatus::WaitBuildBase || status == TutorialStatus::WaitRepair) return;
    playSfxOnce(kOpenCloseSound);
    // Closing by hand also forgets the missile request, which the closings after a purchase leave
    // alone.
    closeAnimated(true);
}
