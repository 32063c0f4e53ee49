/*
 * Turns the player's touches into panel slides and dialog requests, and brings the row's look up
 * to date after a purchase. A tap does not open the dialog itself: it leaves the row and item in
 * the shared Game object. A tap on the damage banner passes through the touch handlers, which arm
 * it, drop it if the finger wanders, and end in the same callback as the button. menuShown tells
 * where the panel is heading, and the toggle stays disabled until the slide has finished.
 */
#include "game/bases/ForwardBaseRow.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/core/Touch.h"
#include "engine/text/Label.h"
#include "game/app/Game.h"
#include "game/bases/PopUpDialogForLayer.h"
#include "game/bases/RowConstants.h"
#include "game/bases/RowWall.h"
#include "game/bases/ZOrders.h"
#include "game/services/AudioManager.h"
#include "game/services/DataManager.h"
#include "game/services/StoredValues.h"

using engine::Vec2;

namespace {

// The slides of the panels and the toggle; a new slide replaces one still running.
constexpr int kSlideTag = 0x5D1DE;
// The panel rests at x 0 and is shown by moving it left to this x.
constexpr float kShownX = -930;
constexpr float kToggleLift = 86;
// A tap on the banner may wander this far up or down and still count.
constexpr float kTapSlack = 20;

// Hands the same action back, so it can wrap an action right where it is run. An untagged slide
// would not be found by stopActionByTag and would fight the next one.
engine::Action* tagged(engine::Action* action) {
    action->setTag(kSlideTag);
    return action;
}

}  // namespace

// Each step checks what is already done, so a call that finds nothing new leaves wall and bases as
// they are.
void ForwardBaseRow::BuildForward() {
    Game& game = *Game::getInstance();
    const int n = number();
    // Only a repair ends the damage here. A damage that the row has not noticed yet is left to its
    // own damage check: a purchase for another row in between must not wipe out a fresh hit.
    if (damaged && !game.categoryDisabled[n]) {
        clearDamageDisplay();
        // Has to be cleared before the bases are handled below, as they come back only on an
        // undamaged row.
        damaged = false;
        DataManager::getInstance()->saveData(indexedKey("DATA_SAVE_USER_DISABLE_CATEGORY", n), false);
        toggleButton->setVisible(true);
    }
    // A row's wall closes when the row before it owns a base. Row 1 has none before it, and the
    // test also keeps n - 1 from reaching entry 0, which is not a row.
    if (!isFirstRow() && game.baseLevel[n - 1] > 0 && !wallClosed) {
        closeRowWallAnimated({leftWallNode, rightWallNode, railNode, wallSprite, 0});
        wallClosed = true;
    }
    const int32_t count = game.baseLevel[n];
    if (!damaged && count > 0) {
        // Bases beyond kBaseSlots count in the label but have no sprite of their own.
        for (int k = 0; k < std::min(count, kBaseSlots); ++k) {
            // Skips what already stands, so a purchase fades in just the new base, while a repair,
            // which finds them all hidden, fades in the whole set.
            if (bases[k]->isVisible()) continue;
            bases[k]->setVisible(true);
            bases[k]->setOpacity(0);
            bases[k]->runAction(engine::FadeIn::create(1));
        }
    }
    countLabel->setString(engine::formatString("%d", count));
}

void ForwardBaseRow::isBuild() {
    // menuBatch being visible marks the row as not yet switched over, so the change from the first
    // panel to the upgrade panel happens once, with the first base.
    if (Game::getInstance()->baseLevel[number()] < 1 || !menuBatch->isVisible()) return;
    setEnableMenu(true);
    upgradeBatch->setVisible(true);
    menuBatch->setVisible(false);
}

// Counts the bases on show, not those owned: a damaged row gives 0 whatever its base count.
int ForwardBaseRow::GetEnableForward() const {
    return static_cast<int>(std::count_if(std::begin(bases), std::end(bases),
                                          [](const engine::Sprite* base) { return base->isVisible(); }));
}

Vec2 ForwardBaseRow::GetCharCreatePoint() const {
    const int visible = GetEnableForward();
    int k = 0;
    if (visible > 0) {
        // Bases are shown from slot 0 upwards, so the visible ones fill the first slots and any k
        // below their number is a base on show.
        k = engine::Random::next() % visible;
    } else {
        engine::log("bases: row %d has no base to start a soldier from; its first place stands in", number());
    }
    return basePositions[k] + Vec2{-2, -constants->spawnOffsetY};
}

void ForwardBaseRow::ChangeForwardByZ() {
    const int stage = Game::getInstance()->enableLevel;
    auto resort = [this, stage](engine::Node* node, int depthBase, float y) {
        // Higher on the screen means further back. On stage 2, a node 100 above
        // kZBattleDepthOrigin gets 500 + depthBase - 100.
        int z = static_cast<int>(static_cast<float>(stage * 250 + depthBase) - (y - kZBattleDepthOrigin));
        // Reordering makes the layer sort its children again, so it is done only when z has
        // changed.
        if (node->getLocalZOrder() != z) battleLayer->reorderChild(node, z);
    };
    // A depthBase of 0 leaves the bases at the z they have.
    if (constants->depthBase != 0) {
        for (engine::Sprite* base : bases)
            resort(base, constants->depthBase, base->getPositionY());
    }
    resort(wallRoot, kZBattleSoldierDepth, wallSprite->getPositionY());
}

void ForwardBaseRow::setVisableByEnableLevel(int stage) {
    // The wall shows one stage before the toggle: on stage 3, rows 1 to 3 have their walls but
    // only rows 1 and 2 their toggles.
    wallRoot->setVisible(stage >= number());
    EnableBtnByLv(stage);
}

void ForwardBaseRow::EnableBtnByLv(int stage) {
    toggleMenu->setVisible(stage > number());
}

void ForwardBaseRow::setTouchEnable(bool on) {
    // This switch also gates the item buttons and the taps on the banner, which ask toggleMenu
    // whether it is enabled.
    toggleMenu->setEnabled(on);
}

void ForwardBaseRow::setEnableMenu(bool toRest) {
    playSfxOnce("sounds/SFX/menu_in_out.mp3");
    // Blocks further taps during the slide; EnableMenuFinishCallback lifts the block.
    toggleButton->setEnabled(false);
    // While the tutorial waits for row 1's first base, its shown panel stays where it is.
    if (isFirstRow() && tutorialStatus() == TutorialStatus::WaitBuildBase && menuShown) return;

    const Vec2 panelPlace{toRest ? 0 : kShownX, 0};
    menuBatch->stopActionByTag(kSlideTag);
    // menuBatch carries the finish callback even after isBuild has hidden it. Actions run on
    // hidden nodes too, so its slide must stay, or the toggle would not be enabled again.
    menuBatch->runAction(tagged(engine::Sequence::create(
        engine::EaseInOut::create(engine::MoveTo::create(0.5f, panelPlace), 3),
        engine::CallFunc::create(lifeline.guard([this] { EnableMenuFinishCallback(nullptr); })))));
    upgradeBatch->stopActionByTag(kSlideTag);
    upgradeBatch->runAction(tagged(engine::EaseInOut::create(engine::MoveTo::create(0.5f, panelPlace), 3)));
    // Changed as the slide starts, not when it ends, so a call in between already sees the new
    // direction.
    menuShown = !toRest;

    // To a fixed place rather than by an offset: a slide that interrupts another must not leave
    // the toggle where the first one happened to be.
    const Vec2 togglePlace = toRest ? toggleHome : toggleHome + Vec2{0, kToggleLift};
    toggleButton->stopActionByTag(kSlideTag);
    toggleButton->runAction(tagged(
        engine::Spawn::create(engine::RotateTo::create(0.5f, toRest ? 0.0f : 45.0f),
                              engine::EaseInOut::create(engine::MoveTo::create(0.5f, togglePlace), 3))));
}

void ForwardBaseRow::EnableMenubtnCallback(engine::Ref*) {
    if (owner && owner->isRestPopupShown()) return;
    if (Game::getInstance()->dialogOpen) return;
    // The parameter asks for rest, so passing menuShown sends a shown panel away and brings a
    // resting one out.
    setEnableMenu(menuShown);
}

void ForwardBaseRow::EnableMenuFinishCallback(engine::Ref*) {
    Game& game = *Game::getInstance();
    // Tells the tutorial's finger hint that row 1's panel has arrived.
    if (isFirstRow() && game.tutorialSubStep == 2) game.tutorialSubStep = 3;
    toggleButton->setEnabled(true);
}

void ForwardBaseRow::requestBaseDialog() {
    Game& game = *Game::getInstance();
    game.popupRequest = number();
    // Item 0 stands for the base itself; the upgrades count from 1.
    game.popupItem = 0;
}

bool ForwardBaseRow::tutorialWaitsForATap() const {
    if (!isFirstRow()) return false;
    const int status = tutorialStatus();
    const int subStep = Game::getInstance()->tutorialSubStep;
    return (status == TutorialStatus::WaitBuildBase && subStep == 4) ||
           (status == TutorialStatus::WaitRepair && subStep == 2);
}

void ForwardBaseRow::updatebtnCallback(engine::Ref*) {
    Game& game = *Game::getInstance();
    // The two taps the tutorial waits for on row 1 count even while the game is held for the
    // tutorial (the repair lesson keeps the dialog flag up).
    const bool hinted = tutorialWaitsForATap();
    if (!hinted && game.dialogOpen) return;
    if (isFirstRow()) {
        // Moves the tutorial on before the request, so a second tap no longer counts as the
        // awaited one.
        if (hinted) game.tutorialSubStep += 1;
        engine::log("upgradebtnmen:%d", toggleMenu->isEnabled() ? 1 : 0);
        if (hinted) {
            requestBaseDialog();
            return;
        }
    }
    if (toggleMenu->isEnabled()) requestBaseDialog();
}

void ForwardBaseRow::ItemBtnCallback(engine::Ref*, int k) {
    Game& game = *Game::getInstance();
    if (!toggleMenu->isEnabled() || game.dialogOpen) return;
    game.popupItem = k + 1;
    game.popupRequest = number();
    // The icons hold the unlocked and bought state here; getAttackBySecond keeps them current.
    game.popupItemUnlocked = !upgradeLockedIcons[k]->isVisible();
    game.popupItemBought = upgradeBoughtIcons[k]->isVisible();
}

bool ForwardBaseRow::onTouchBegan(engine::Touch* touch, engine::Event*, float offsetY) {
    // The child count tells whether a damage scene is up, since clearing the scene leaves
    // damagedBanner set. It has to be asked first.
    if (effectsNode->getChildrenCount() == 0 || !damagedBanner) return true;
    if (Game::getInstance()->dialogOpen && !tutorialWaitsForATap()) return true;
    const engine::Size size = damagedBanner->getContentSize();
    const int bx = static_cast<int>(damagedBanner->getPositionX());
    // The area reaches 10 beyond the banner on every side: a banner 300 wide gives 160 to either
    // side of its centre.
    const int hx = static_cast<int>(size.width * 0.5f + 10);
    const int by = static_cast<int>(damagedBanner->getPositionY() + offsetY);
    const int hy = static_cast<int>(size.height * 0.5f + 10);
    const Vec2 at = touch->getLocation();
    if (static_cast<float>(bx - hx) < at.x && at.x < static_cast<float>(bx + hx) &&
        static_cast<float>(by - hy) < at.y && at.y < static_cast<float>(by + hy)) {
        bannerTouchArmed = true;
        bannerTouchStart = at;
    }
    // True in every case, so that the moves and the end of this touch are delivered as well.
    return true;
}

void ForwardBaseRow::onTouchMoved(engine::Touch* touch, engine::Event*, float) {
    if (!bannerTouchArmed) return;
    const float rise = touch->getLocation().y - bannerTouchStart.y;
    // Only the vertical way counts, and a finger that comes back does not arm the tap again. A
    // rise of exactly 20 passes here but is turned down at the end.
    if (rise > kTapSlack || rise < -kTapSlack) bannerTouchArmed = false;
}

void ForwardBaseRow::onTouchEnded(engine::Touch* touch, engine::Event*, float) {
    if (!bannerTouchArmed) return;
    const float rise = touch->getLocation().y - bannerTouchStart.y;
    if (-kTapSlack < rise && rise < kTapSlack) updatebtnCallback(nullptr);
    bannerTouchArmed = false;
}
