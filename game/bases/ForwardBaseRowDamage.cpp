/*
 * Shows a hit on a row and works out the row's attack power. The shared categoryDisabled flag asks
 * for the damage, and damaged records that this row has already staged it, so disableCategory
 * stages a hit once and from then on just keeps the scene moving through updateDamage. Staging has
 * a fixed order: the cost is recorded and the old effects cleared first, then explosions, fires,
 * smoke, banner and stripes are added under effectsNode. That node holds the whole scene, so
 * emptying it ends the sprites and their running actions together.
 */
#include "game/bases/ForwardBaseRow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/text/Label.h"
#include "game/app/Game.h"
#include "game/bases/BaseEconomy.h"
#include "game/bases/RowConstants.h"
#include "game/bases/ZOrders.h"
#include "game/common/FrameAnimation.h"
#include "game/services/AudioManager.h"
#include "game/services/StoredValues.h"

using engine::formatString;
using engine::Vec2;

namespace {

// A draw of 0..count - 1 from the game's random source.
int draw(int count) {
    return engine::Random::next() % count;
}

// One blink takes 2 s: a second down to opacity 17, a second back to full. Banner and stripes
// start at opacity 0, so their first second only rises to 17 and they come up fully in the second
// one. An action drives a single node, hence a new one for each call.
engine::Action* blinkForever() {
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(1, 17), engine::FadeIn::create(1)));
}

// The stripes of the damaged banner come in this width; the screen takes as many as cover it.
constexpr float kStripeWidth = 461;

}  // namespace

// More than a getter: it also brings the upgrade icons and the label up to date. The label keeps
// showing the row's full power while the row is damaged; the caller gets 0 then.
int64_t ForwardBaseRow::getAttackBySecond() {
    const Game& game = *Game::getInstance();
    const int n = number();
    const int32_t count = game.baseLevel[n];
    for (int k = 0; k < economy::kUpgrades; ++k) {
        if (game.upgradeBought[n][k]) upgradeBoughtIcons[k]->setVisible(true);
        // A lock, once open, stays open.
        if (count > economy::unlockAbove[k]) upgradeLockedIcons[k]->setVisible(false);
    }
    const int64_t attack = economy::rowAttack(n, count, game.upgradeBought[n]);
    const std::string text = "ATTACK POWER: " + GetStringByScore(attack);
    // The text is compared first so that an unchanged power does not set the label again.
    if (attackLabel->getString() != text) attackLabel->setString(text);
    return damaged ? 0 : attack;
}

// updateDamage returns at once for an undamaged row, so the call that first sees the flag goes
// straight on to stage the damage. On later calls damaged is set, and the second line stops a
// restart.
void ForwardBaseRow::disableCategory(bool sound) {
    updateDamage();
    if (damaged || !Game::getInstance()->categoryDisabled[number()]) return;
    showDamage(sound);
}

void ForwardBaseRow::showDamage(bool sound) {
    recordDamage();
    // The common height for the whole scene: 125 above the wall sprite's position plus half the
    // toggle's height.
    const float bannerY = (wallSprite->getPositionY() + 125) + toggleButton->getContentSize().height / 2;
    addExplosions(bannerY, sound);
    addFiresAndSmoke(bannerY);
    addDamagedBanner(bannerY);
    addBannerStripes(bannerY);
}

void ForwardBaseRow::recordDamage() {
    Game& game = *Game::getInstance();
    const int n = number();
    // Must come before damaged is set: getAttackBySecond returns 0 for a damaged row, and the cost
    // would then be worked out from no attack power at all.
    game.repairCost[n] = economy::repairCost(game.score, constants->repairFactor, getAttackBySecond());
    saveStoredCounter(indexedKey("DATA_SAVE_USER_NEED_POWER", n), game.repairCost[n]);
    damaged = true;
    // BuildForward fades the bases in again after the repair. Until then GetEnableForward counts
    // none.
    for (engine::Sprite* base : bases)
        base->setVisible(false);
    // Empties the scene before showDamage fills it, so nothing of an earlier hit is left among the
    // new effects.
    clearDamageDisplay();
}

void ForwardBaseRow::addExplosions(float bannerY, bool sound) {
    const float centreX = Game::SCREEN_CENTER.x;
    for (int i = 0; i < 5; ++i) {
        engine::Sprite* explosion =
            engine::Sprite::create(formatString("effects/Cannoneffects/explosion0%d.png", draw(2) + 1));
        // draw(10) gives 0 to 9, so the offset runs from 50 to 500 and x from 250 left of the
        // centre to 200 right of it, in steps of 50.
        explosion->setPosition((centreX - 300) + static_cast<float>(50 * draw(10) + 50), bannerY);
        explosion->setOpacity(0);
        explosion->setScale(0.3f);
        effectsNode->addChild(explosion, kZRowExplosions);
        // The five start 0.2 s apart. Each grows for 0.7 s, sounds at full size and fades for 0.2
        // s, so the last one starts at 0.8 s and is gone at 1.7 s. The faded sprites stay in
        // effectsNode until it is cleared.
        explosion->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.2f * static_cast<float>(i)),
            engine::Spawn::create(engine::FadeIn::create(0.3f),
                                  engine::EaseInOut::create(engine::ScaleTo::create(0.7f, 1), 3)),
            engine::CallFunc::create([sound] {
                if (sound) playSfxOnce("sounds/SFX/explosion_small.mp3");
            }),
            engine::FadeOut::create(0.2f)));
    }
}

void ForwardBaseRow::addFiresAndSmoke(float bannerY) {
    const float centreX = Game::SCREEN_CENTER.x;
    for (int i = 0; i < 10; ++i) {
        // Drawn once and handed on to FireAnCallback, so that the still picture and the animation
        // show the same flame.
        const int kind = draw(2) + 1;
        engine::Sprite* fire = engine::Sprite::create(formatString("effects/Fireballs/fire%d_01.png", kind));
        const bool left = engine::Random::next() % 2 == 1;
        const float away = 30 * static_cast<float>(draw(5) + 1);
        // The fires keep clear of the middle: away is 30 to 150, which puts them 100 to 220 from
        // the centre on either side.
        const float x = left ? (centreX - 70) - away : (centreX + 70) + away;
        const float y = (bannerY - 20) + 40 * static_cast<float>(draw(5));
        fire->setPosition(x, y);
        fire->setOpacity(0);
        // The lower a fire stands, the higher its z, so nearer fires cover those behind them. The
        // smoke below uses the same rule with a y 30 lower and so lies in front of its own fire.
        effectsNode->addChild(fire, static_cast<int>(kZRowFireDepth - y));
        // The fires appear together after 1 s; the random wait of 0 to 0.4 s before the animation
        // keeps them from flickering in step.
        fire->runAction(engine::Sequence::create(
            engine::DelayTime::create(1), engine::FadeIn::create(0.5f),
            engine::DelayTime::create(static_cast<float>(draw(5)) / 10),
            engine::CallFunc::create(
                lifeline.guard([this, i, fire, kind] { FireAnCallback(nullptr, i, fire, kind); }))));
        // Three puffs for each fire, 0.8 s apart, with i % 5 spreading the fires over five
        // starting seconds. Fire 7 has its third puff at 2 + 1.6 = 3.6 s.
        for (int j = 0; j < 3; ++j) {
            engine::Sprite* smoke = engine::Sprite::create(formatString("effects/smoke0%d.png", draw(3) + 1));
            smoke->setPosition(x, y - 30);
            smoke->setOpacity(0);
            effectsNode->addChild(smoke, static_cast<int>(kZRowFireDepth - (y - 30)));
            smoke->runAction(engine::Sequence::create(
                engine::DelayTime::create(static_cast<float>(i % 5) + 0.8f * static_cast<float>(j)),
                engine::CallFunc::create(
                    lifeline.guard([this, j, smoke] { SmokeAnCallback(nullptr, j, smoke); }))));
        }
    }
}

void ForwardBaseRow::addDamagedBanner(float bannerY) {
    // onTouchBegan takes the tap area from this sprite's position and size, so moving the banner
    // moves the area too.
    damagedBanner =
        engine::Sprite::create(Game::getInstance()->changeImageByLanguage("UI/menu_forward_base_damaged"));
    damagedBanner->setPosition(Game::SCREEN_CENTER.x - 40, bannerY - 20);
    damagedBanner->setOpacity(0);
    effectsNode->addChild(damagedBanner, kZRowDamagedBanner);
    damagedBanner->runAction(blinkForever());
}

// The stripes show inside the mask's outline only, under the banner; updateDamage scrolls them.
void ForwardBaseRow::addBannerStripes(float bannerY) {
    const float centreX = Game::SCREEN_CENTER.x;
    const float width = Game::SCREEN_SIZE.width;
    // One stripe more than the width needs, to cover the gap while they scroll. A screen 640 wide
    // gives 640 / 461 + 1 = 2.39, so i runs over 0, 1 and 2. The count rests on kStripeWidth but
    // the spacing on the picture's own width; the two have to agree.
    for (int i = 0; static_cast<float>(i) < width / kStripeWidth + 1; ++i) {
        engine::Sprite* stripe = engine::Sprite::create("UI/menu_forward_base_damaged_backlines.png");
        stripe->setPosition(width - static_cast<float>(i) * stripe->getContentSize().width, bannerY - 20);
        backlines.emplace_back(stripe);
    }
    engine::Sprite* mask = engine::Sprite::create("UI/menu_forward_base_damaged_mask.png");
    mask->setPosition(centreX - 40, bannerY - 20);
    engine::Node* stencil = engine::Node::create();
    stencil->addChild(mask);
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    clip->setInverted(false);
    clip->setAlphaThreshold(0);
    for (const engine::RefPtr<engine::Sprite>& stripe : backlines) {
        // Starts at 0 like the banner, so that the stripes blink in step with it.
        stripe->setOpacity(0);
        clip->addChild(stripe.get());
        stripe->runAction(blinkForever());
    }
    effectsNode->addChild(clip, kZRowDamageStripes);
}

// The cleanup also stops the actions, and with them the pending fire and smoke callbacks, which
// hold plain pointers to these sprites. backlines keeps its own references and has to be emptied
// as well, or the next hit would add its stripes to the old ones. damagedBanner is not reset here.
void ForwardBaseRow::clearDamageDisplay() {
    effectsNode->removeAllChildrenWithCleanup(true);
    backlines.clear();
}

void ForwardBaseRow::updateDamage() {
    if (!damaged) return;
    const float count = static_cast<float>(backlines.size());
    for (const engine::RefPtr<engine::Sprite>& stripe : backlines) {
        // A hidden stripe ends the whole update, so the panel and the toggle are left alone too.
        if (!stripe->isVisible()) return;
        const float w = stripe->getContentSize().width;
        // One unit a call, so the speed follows how often the row is updated. With three stripes
        // 461 wide, one that passes 1152.5 goes back to -229.5, about a stripe's width behind the
        // leftmost.
        stripe->setPositionX(stripe->getPositionX() + 1);
        // A stripe that has scrolled past the last one wraps round to the left edge.
        if (stripe->getPositionX() - w / 2 > (count - 1) * w) stripe->setPositionX(1 - w / 2);
    }
    // setEnableMenu clears menuShown as the slide starts, so later calls do not start it again,
    // except while the tutorial holds row 1's panel.
    if (menuShown) setEnableMenu(true);
    // A damaged row offers no toggle; BuildForward shows it again after the repair.
    toggleButton->setVisible(false);
}

// Runs once the fire has faded in. The sprite already shows frame 1 of this kind, so the loop
// begins without a jump, and it goes on until the sprite is removed.
void ForwardBaseRow::FireAnCallback(engine::Ref*, int, engine::Sprite* sprite, int kind) {
    std::vector<std::string> frames;
    for (int frame = 1; frame <= 3; ++frame)
        frames.push_back(formatString("effects/Fireballs/fire%d_0%d.png", kind, frame));
    sprite->runAction(
        engine::RepeatForever::create(engine::Animate::create(animationOf(frames, 0.2f, false))));
}

// One round lasts 2.3 s: 1.5 s rising, 0.5 s fading, then 0.3 s back to the start while invisible.
// The start is read once and both moves go to fixed places, so the puff does not drift over many
// rounds. After the first round it grows from scale 0.
void ForwardBaseRow::SmokeAnCallback(engine::Ref*, int, engine::Sprite* sprite) {
    const Vec2 from = sprite->getPosition();
    sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(1.5f, from + Vec2{10, 90}), engine::FadeIn::create(0.3f),
                              engine::ScaleTo::create(1.5f, 1)),
        engine::Spawn::create(engine::FadeOut::create(0.5f), engine::ScaleTo::create(0.5f, 0.5f)),
        engine::ScaleTo::create(0, 0), engine::MoveTo::create(0.3f, from))));
}
