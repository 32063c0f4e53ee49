/*
 * Runs one monster of the battlefield: its number decides strength and look, and it walks, takes
 * hits, regenerates and pays out for hits and for its kill. create comes first, as createShadow,
 * createHpBar and createShield build on the sprite, type, scale and home position it sets. HP is
 * held in tenths of a point, while regeneration, cannon damage and rewards are whole points,
 * multiplied by 10 on the way in. Hits alone never kill: getAttack stops at 0 and opens a kill
 * chance, and a cannonAttack that finds HP at 0 starts the kill that ends in removeAllCallBack.
 */
#include "game/battle/BossAI.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/Touch.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/text/Label.h"
#include "game/ads/AdsManager.h"
#include "game/app/Game.h"
#include "game/battle/BattleOwner.h"
#include "game/common/Device.h"
#include "game/common/FrameAnimation.h"
#include "game/common/Int64Math.h"
#include "game/common/NumberText.h"
#include "game/services/AudioManager.h"
#include "game/services/DataManager.h"
#include "game/services/StoredValues.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::formatString;
using engine::MoveTo;
using engine::Sequence;
using engine::Spawn;
using engine::Vec2;

namespace {

// How far above its home position a monster with an entrance to make is placed; moveToCreatePoint
// brings it down.
constexpr float kEntranceHeight = 1000.0f;
// The factor for each monster number beyond 10; number 12 has two steps of it over the table's
// last entry.
constexpr float kGrowthOfHp = 1.05f;
// Despite the name it also drives the regeneration, not just the kill reward.
constexpr float kGrowthOfPay = 1.2f;
const engine::Color3B kHpTextColour{210, 248, 255};
const engine::Color3B kHintColour{255, 216, 216};

DataManager& data() {
    return *DataManager::getInstance();
}

// "monster01" .. "monster10": the type as two digits.
std::string monsterFile(int type, const char* rest) {
    return formatString("Boss/monster%d%d%s", type / 10, type % 10, rest);
}

// Frame names carry a fixed 0 before the number, so type 7 with "walk" and 2 frames gives
// monster07_walk01.png and monster07_walk02.png. Counts above 9 would break the two-digit pattern.
std::vector<std::string> monsterFrames(int type, const char* kind, int count) {
    std::vector<std::string> files;
    for (int i = 1; i <= count; ++i)
        files.push_back(formatString("Boss/monster%d%d_%s0%d.png", type / 10, type % 10, kind, i));
    return files;
}

// The walk as one action; types without walk frames only move.
engine::FiniteTimeAction* walkWhileMoving(int type, float duration, Vec2 to) {
    // Types run from 1, the per-type tables from 0.
    int frames = BossAI::walkFramesByType[type - 1];
    auto* move = MoveTo::create(duration, to);
    if (frames == 0) return move;
    auto* walk = engine::Animate::create(animationOf(monsterFrames(type, "walk", frames), 0.25f, true));
    // Both run side by side, so the step takes as long as the longer of the two.
    return Spawn::create(walk, move);
}

// Monster numbers index the per-number tables; a damaged store must not carry one below 1.
int32_t validNumber(int32_t n) {
    if (n >= 1) return n;
    engine::log("battle: monster number %d is out of range; monster 1 stands in", n);
    return 1;
}

// The result indexes the cannon damage table, so a stored level outside 0..3 is pulled to the
// nearest end: 5 gives 3.
int32_t motherBaseLevel() {
    int32_t level = Game::getInstance()->baseLevel[0];
    return std::clamp(level, 0, 3);
}

}  // namespace

// In tenths of a point. Numbers 1..9 read the table directly; number 10 goes through the growth
// with zero steps, and number 13 with three.
int64_t BossAI::maxHpOf(int32_t n) {
    n = std::max(n, 1);
    if (n <= 9) return hpByLevel[n - 1] * 10;
    return growInSinglePrecision(hpByLevel[9] * 10, kGrowthOfHp, n - 10);
}

// Whole points for each recovery, unlike maxHpOf; recoverHPCallback multiplies by 10 before adding
// to hp.
int64_t BossAI::regenOf(int32_t n) {
    n = std::max(n, 1);
    if (n <= 10) return regenByLevel[n - 1];
    return growInSinglePrecision(regenByLevel[9], kGrowthOfPay, n - 10);
}

// Whole points; CannonAddCoinCallBack pays ten times this. Number 10 is the table's last entry and
// 11 the first grown one.
int64_t BossAI::killRewardOf(int32_t n) {
    n = std::max(n, 1);
    if (n <= 10) return killRewardByLevel[n - 1];
    return growInSinglePrecision(killRewardByLevel[9], kGrowthOfPay, n - 10);
}

// Expects whole points, so callers holding hp divide by 10 first.
std::string BossAI::StrByHP(int64_t value) {
    return groupedNumberText(value);
}

// Frees all three fireball slots, as removeAllCallBack does after a kill.
BossAI* BossAI::init() {
    for (int slot = 0; slot < 3; ++slot) {
        fireballLocked[slot] = false;
        fireballInFlight[slot] = false;
    }
    return this;
}

// Nothing is done per frame: walking, regeneration and the kill all run as actions on the nodes.
void BossAI::update(float) {}

engine::Sprite* BossAI::create(int n) {
    n = validNumber(n);
    Game* game = Game::getInstance();
    // The home height rises 250 with each stage: enableLevel 2 gives 2 x 250 + 805 = 1305.
    homePos = Vec2(Game::SCREEN_CENTER.x, static_cast<float>(game->enableLevel * 250 + 805));
    level = n;

    std::string typeKey = indexedKey("MY_BOSS_TYPE", n);
    // The monster's own number is the default, so a stored value equal to n can mean that no type
    // has been chosen yet.
    int stored = data().loadData(typeKey, n);
    int type = stored;
    if (n == 11) {
        type = 1;
    } else if (n >= 12 && stored == n) {
        // Types end at 10, so for 12 and up a stored value equal to n is no real type, and one of
        // 1..10 is drawn. A type saved earlier, say 4 for monster 15, falls through both tests and
        // is kept.
        type = engine::Random::next() % 10 + 1;
    } else if (type < 1 || type > 10) {
        // Reached only with a value that fits no type. The first ten monsters return to the type
        // of their own number, later ones draw a new one.
        type = n <= 10 ? n : engine::Random::next() % 10 + 1;
        engine::log("battle: %s is stored as %d, not a monster type; type %d stands in", typeKey.c_str(),
                    stored, type);
    }
    bossType = type;
    // Saving the choice keeps a drawn type the same the next time this monster is created; without
    // it the look would change on every load.
    data().saveData(typeKey, type);

    bossSprite = engine::Sprite::create(monsterFile(type, "_idle01.png"));
    // Until a value is stored for this number the flag reads true, and the monster starts above
    // its home.
    bool entrance = data().loadData(indexedKey("MY_BOSS_Created_BY_LEVEL", n), true);
    bossSprite->setPosition(entrance ? homePos + Vec2(0, kEntranceHeight) : homePos);

    bossScale = (n == 1 || n == 8 || n == 9) ? 0.8f : n == 10 ? 0.9f : 1.0f;
    bossSprite->setScale(bossScale);

    maxHp = maxHpOf(n);
    // A monster met before resumes with its saved HP; a new one starts full.
    hp = loadStoredCounter(indexedKey("MY_BOSS_HP_BY_LEVEL", n), maxHp);
    saveStoredCounter(indexedKey("MY_BOSS_HP_BY_LEVEL", game->bossLevel), hp);

    idleAnimating = false;
    dead = false;
    // Both flags must be cleared for a new monster: a killing left over from the last one would
    // make it ignore every hit and shot.
    killing = false;
    return bossSprite.get();
}

// Needs create first, for the type, the position and the scale. The shadow starts exactly under
// the monster, even when that is at the entrance height.
engine::Sprite* BossAI::createShadow(int) {
    shadowSprite = engine::Sprite::create(monsterFile(bossType, "_shadow.png"));
    shadowSprite->setPosition(bossSprite->getPosition());
    shadowSprite->setScale(bossScale);
    return shadowSprite.get();
}

// Hangs the frame from the top of the monster's unscaled picture, then shifts it by the type's own
// offset. Every walk uses it, so the frame keeps the same distance from the monster.
float BossAI::hpFrameYAt(float monsterY) const {
    return monsterY + bossSprite->getContentSize().height * 0.5f - hpFrame->getContentSize().height +
           static_cast<float>(hpBarOffsetYByType[bossType - 1]);
}

engine::Sprite* BossAI::createHpBar(int) {
    Game* game = Game::getInstance();
    hpFrame = engine::Sprite::create("UI/monster_hp_frame.png");
    hpFrame->setPosition(bossSprite->getPositionX(), hpFrameYAt(bossSprite->getPositionY()));
    engine::Size frame = hpFrame->getContentSize();

    hpBar = engine::ProgressBar::create(engine::Sprite::create("UI/monster_hp_bar.png"));
    // Only the width changes with the percentage, and the midpoint at x 0 makes the bar empty
    // towards the left.
    hpBar->setBarChangeRate(Vec2(1, 0));
    hpBar->setMidpoint(Vec2(0, 1));
    engine::Size bar = hpBar->getContentSize();
    hpBar->setPosition(frame.width * 0.5f, frame.height - bar.height - 1);
    hpBar->setPercentage(100);

    hpCaption = engine::Label::createWithTTF("HP:", game->titleFont, 20, engine::Size::ZERO,
                                             engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    hpCaption->setAnchorPoint(Vec2(1, 0.5f));
    hpCaption->setColor(kHpTextColour);
    float captionY = frame.height - hpCaption->getContentSize().height - 15;
    hpCaption->setPosition(bar.width * 0.5f, captionY);

    hpLabel = engine::Label::createWithTTF(StrByHP(hp / 10), game->titleFont, 20);
    hpLabel->setAnchorPoint(Vec2(0, 0.5f));
    hpLabel->setColor(kHpTextColour);
    float labelWidth = hpLabel->getContentSize().width;
    // Centres the number on half the bar's width. With a bar of 200 and a number 60 wide it spans
    // 70 to 130, and the caption, anchored at its right end, stops at 40.
    hpLabel->setPosition(bar.width * 0.5f - labelWidth * 0.5f, captionY);
    hpCaption->setPositionX(hpLabel->getPositionX() - labelWidth * 0.5f);

    bool japanese = isJapaneseDevice();
    killHint = engine::Label::createWithTTF(
        japanese ? "FIRE [MEGA CANNON] TO DESTORY THE MONSTER" : "USE MEGA CANNON TO KILL MONSTER",
        game->titleFont, japanese ? 16 : 20);
    killHint->setPosition(bar.width * 0.5f, captionY);
    killHint->setAnchorPoint(Vec2(0.5f, 0.5f));
    killHint->setColor(kHintColour);

    killChanceSprite = engine::Sprite::create(game->changeImageByLanguage("UI/kill_change"));
    killChanceSprite->setPosition(0, frame.height + killChanceSprite->getContentSize().height * 0.5f + 5);
    killChanceSprite->setAnchorPoint(Vec2(0, 0.5f));
    killChanceSprite->setVisible(false);

    hpFrame->addChild(hpBar.get());
    hpFrame->addChild(hpCaption.get());
    hpFrame->addChild(hpLabel.get());
    hpFrame->addChild(killHint.get());
    hpFrame->addChild(killChanceSprite.get());

    // Starts the regeneration cycle; from here on recoverHPCallback renews it itself.
    scheduleRecovery(5);

    killChanceSprite->setVisible(false);
    killHint->setVisible(false);
    hpCaption->setVisible(true);
    hpLabel->setVisible(true);
    // The bar was built at 100 percent; this brings it to the HP loaded from the store.
    showHp();
    return hpFrame.get();
}

// Placed from homePos, not from the sprite, so that a monster still waiting above for its entrance
// does not shift it. It starts transparent and shows only during playRecoveryFlash.
engine::Sprite* BossAI::createShield(int) {
    regenSprite = engine::Sprite::create("effects/regen01.png");
    regenSprite->setPosition(Game::SCREEN_CENTER.x, homePos.y + 60);
    regenSprite->setOpacity(0);
    // The lower edge of the picture: with a home height of 1305 and a picture 200 high, 1365 - 100
    // = 1265.
    shieldEdgeY =
        static_cast<int32_t>(regenSprite->getPositionY() - regenSprite->getContentSize().height * 0.5f);
    return regenSprite.get();
}

void BossAI::PlayIdleAnimation() {
    int frames = idleFramesByType[bossType - 1];
    // Leaves idleAnimating false, so a type without idle frames can stroll through MoveAction
    // instead.
    if (frames <= 1) return;
    idleAnimating = true;
    std::vector<std::string> files = monsterFrames(bossType, "idle", frames);
    // The first frame is repeated at the end, so three frames play as 1, 2, 3, 1 in each round.
    files.push_back(files.front());
    bossSprite->runAction(
        engine::RepeatForever::create(engine::Animate::create(animationOf(files, 0.25f, true))));

    int shadowFrames = shadowFramesByType[bossType - 1];
    if (shadowFrames < 2) return;
    std::vector<std::string> shadows = monsterFrames(bossType, "shadow", shadowFrames);
    shadows.push_back(shadows.front());
    shadowSprite->runAction(
        engine::RepeatForever::create(engine::Animate::create(animationOf(shadows, 0.25f, true))));
}

// Monster, shadow and HP frame wait 1 s and travel for 1 s together. The shadow's sequence also
// carries the follow-up call, 4 s after the start.
void BossAI::moveToCreatePoint() {
    bossSprite->runAction(Sequence::create(DelayTime::create(1), walkWhileMoving(bossType, 1, homePos)));
    shadowSprite->runAction(
        Sequence::create(DelayTime::create(1), MoveTo::create(1, homePos), DelayTime::create(2),
                         CallFunc::create(lifeline.guard([this] { NendForNowBossCallBack(nullptr); }))));
    hpFrame->runAction(
        Sequence::create(DelayTime::create(1), MoveTo::create(1, Vec2(homePos.x, hpFrameYAt(homePos.y)))));
}

void BossAI::NendForNowBossCallBack(engine::Ref*) {
    engine::log("mybossByLevel:%d", level);
    engine::log("checkInter  mybossByLevel:%d", level);
    Game* game = Game::getInstance();
    // The third monster asks for the rating dialog in place of an ad.
    if (level == 3) {
        game->rateDialogRequest = true;
        return;
    }
    if (isJapaneseDevice() || game->rateDialogRequest) return;
    int draw = engine::Random::next() % 100;
    engine::log("checkInter  randNum:%d", draw);
    // Draws 0 to 79 out of 100 pass, an 80 percent chance, and then only once the tutorial is
    // over.
    if (draw < 80 && owner_.isTutorialFinished()) AdsManager::getInstance()->showInterstitial(false, false);
}

void BossAI::MoveAction() {
    // Any running action on the monster holds the stroll back, including the entrance, an earlier
    // stroll and the half-second wait for a cannon hit's pay. Two walks at once would pull the
    // sprite to different places.
    if (!bossSprite || bossSprite->getNumberOfRunningActions() > 0 || killing || idleAnimating) return;
    int a = engine::Random::next();
    int b = engine::Random::next();
    int c = engine::Random::next() % 60;
    int d = engine::Random::next() % 60;
    Vec2 from = bossSprite->getPosition();
    // The remainder 0, 1 or 2 picks -c, 0 or +c. With c = 40 and x = 320 the target is 280, 320 or
    // 360; the height works the same way with d.
    Vec2 target(from.x - static_cast<float>(c) + static_cast<float>((a % 3) * c),
                from.y - static_cast<float>(d) + static_cast<float>((b % 3) * d));
    float s = bossScale;
    // The unflipped picture serves for walking left, and for no sideways step at all; a negative x
    // scale mirrors it for walking right.
    bool facingLeft = target.x <= from.x;
    auto flip = [](engine::Node* node, float scaleX, float scaleY) {
        // The action runs on the very node it captures, so the plain pointer lasts as long as the
        // action does.
        return CallFunc::create([node, scaleX, scaleY] { node->setScale(scaleX, scaleY); });
    };
    float outX = facingLeft ? s : -s;
    float backX = -outX;

    engine::Sprite* boss = bossSprite.get();
    // Out for 1 s, a 1 s rest and back for 1 s. The return goes to the position noted at the
    // start, so strolls never add up to a drift.
    boss->runAction(Sequence::create(
        Spawn::create(flip(boss, outX, s), walkWhileMoving(bossType, 1, target)), DelayTime::create(1),
        Spawn::create(flip(boss, backX, s), walkWhileMoving(bossType, 1, from))));
    engine::Sprite* shadow = shadowSprite.get();
    Vec2 shadowHome = shadow->getPosition();
    shadow->runAction(Sequence::create(Spawn::create(flip(shadow, outX, s), MoveTo::create(1, target)),
                                       DelayTime::create(1),
                                       Spawn::create(flip(shadow, backX, s), MoveTo::create(1, shadowHome))));
    Vec2 frameHome = hpFrame->getPosition();
    hpFrame->runAction(Sequence::create(MoveTo::create(1, Vec2(target.x, hpFrameYAt(target.y))),
                                        DelayTime::create(1), MoveTo::create(1, frameHome)));
}

// d is in tenths of a point. Less than one whole point counts as beaten, so such a monster takes
// no more damage and waits for the cannon or the next recovery.
void BossAI::getAttack(int64_t d) {
    if (hp <= 9 || killing) return;
    hp = subtractSaturating(hp, d);
    // Also catches a hit larger than the HP left. With hp 125 and d 120 the remaining 5 becomes 0
    // and the kill chance opens.
    if (hp < 10) {
        hp = 0;
        showKillChance();
    } else {
        showNormalFrame();
    }
    hpBar->setPercentage(static_cast<float>(hp) / static_cast<float>(maxHp) * 100);
}

void BossAI::showKillChance() {
    hpFrame->setTexture("UI/monster_hp_frame_2.png");
    killChanceSprite->setVisible(true);
    killHint->setVisible(true);
    hpCaption->setVisible(false);
    hpLabel->setVisible(false);
    // The pending 5-second regeneration goes; the chance lasts 30 s.
    hpBar->stopAllActions();
    // The player has this long to land a cannon shot before HP comes back; later recoveries follow
    // every 5 s again.
    scheduleRecovery(30);
}

void BossAI::showNormalFrame() {
    hpFrame->setTexture("UI/monster_hp_frame.png");
    killChanceSprite->setVisible(false);
    killHint->setVisible(false);
    hpCaption->setVisible(true);
    hpLabel->setVisible(true);
    hpLabel->setString(StrByHP(hp / 10));
}

void BossAI::showHp() {
    hpLabel->setString(StrByHP(hp / 10));
    hpBar->setPercentage(static_cast<float>(hp) / static_cast<float>(maxHp) * 100);
}

// The timer lives on hpBar because nothing else runs actions there, which lets showKillChance
// cancel it without disturbing the frame's movement.
void BossAI::scheduleRecovery(float delay) {
    hpBar->runAction(Sequence::create(
        DelayTime::create(delay), CallFunc::create(lifeline.guard([this] { recoverHPCallback(nullptr); }))));
}

void BossAI::recoverHPCallback(engine::Ref*) {
    // Early in the tutorial HP stays as it is, but the timer must be renewed or regeneration would
    // never begin.
    if (tutorialStatus() < TutorialStatus::SoldiersExploded) {
        scheduleRecovery(5);
        return;
    }
    int64_t r = regenOf(level);
    // The test is made in whole points, so HP may end up to 9 tenths above the maximum.
    if (addSaturating(hp / 10, r) <= maxHp / 10) {
        // With maxHp 1000, hp 987 and r 2 the test sees 98 + 2 <= 100, and hp becomes 1007.
        hp = addSaturating(hp, multiplySaturating(r, 10));
    } else {
        hp = maxHp;
    }
    saveStoredCounter(indexedKey("MY_BOSS_HP_BY_LEVEL", level), hp);
    // Despite the key's name this stores the amount regenerated, not a time.
    saveStoredCounter("MY_BOSS_HP_RECOVER_TIME", r);
    showHp();
    float frameX = hpFrame->getPositionX();
    // The number picture's characters start at ',', and '+' comes just before it, so it has no
    // cell there. '/' selects the fourth cell.
    addFloatingNumber("UI/numbers/num_text_green.png", "/" + StrByHP(r), Vec2(frameX, 60), Vec2(frameX, 100),
                      Vec2(0, 0.5f));
    scheduleRecovery(5);
    // Positive for a recovery, negative for hits and payouts. It is overwritten, not summed, so it
    // holds the latest change.
    hpChange = r;
    playRecoveryFlash();
}

void BossAI::playRecoveryFlash() {
    auto* flash =
        engine::Animate::create(animationOf({"effects/regen01.png", "effects/regen02.png"}, 0.25f, false));
    // The closing fade returns the sprite to transparent, ready for the next recovery.
    regenSprite->runAction(
        Sequence::create(Spawn::create(flash, engine::FadeIn::create(0.25f)), engine::FadeOut::create(0.1f)));
}

// from and to are in the HP frame's own coordinates, so the number travels with the frame. It
// glides for 0.5 s, fades for 0.5 s and is then removed.
void BossAI::addFloatingNumber(const std::string& image, const std::string& text, Vec2 from, Vec2 to,
                               Vec2 anchor) {
    engine::Label* label = engine::Label::createWithCharMap(image, 16, 19, ',');
    label->setString(text);
    label->setAnchorPoint(anchor);
    label->setPosition(from);
    hpFrame->addChild(label, 1);
    label->runAction(Sequence::create(
        engine::EaseInOut::create(MoveTo::create(0.5f, to), 0.8f), engine::FadeOut::create(0.5f),
        CallFunc::create(lifeline.guard([this, label] { removeLabelCallBack(nullptr, label); }))));
}

void BossAI::removeLabelCallBack(engine::Ref*, engine::Label* label) {
    label->removeFromParentAndCleanup(true);
}

bool BossAI::cannonAttack() {
    // One kill per monster: a second shot that lands while the kill runs would pay it again.
    if (killing) return false;
    // True tells the caller that the shot only did damage; false means that the kill starts now or
    // is already running. Even a shot that takes the last HP returns true, and the kill needs a
    // further one.
    if (hp >= 1) {
        bossSprite->runAction(Sequence::create(
            DelayTime::create(0.5f),
            CallFunc::create(lifeline.guard([this] { CannonAddCoinCallBack(nullptr, true); }))));
        getAttack(multiplySaturating(cannonDamageByLevel[motherBaseLevel()], 10));
        return true;
    }
    // Set before anything else, as it makes getAttack, MoveAction and further shots stand back
    // while the explosions play.
    killing = true;
    hpFrame->stopAllActions();
    shadowSprite->stopAllActions();
    // Must come before startKill, which puts the kill's own actions on this same sprite.
    bossSprite->stopAllActions();
    killedByCannon = true;
    startKill();
    return false;
}

void BossAI::startKill() {
    engine::Sprite* boss = bossSprite.get();
    engine::Size size = boss->getContentSize();
    // Every delay is a single-precision sum, as the kill's timing is counted from them.
    float start = static_cast<float>(Game::getInstance()->enableLevel - 1) * 0.05f + 0.5f;
    // Six small explosions start 0.15 s apart, at random spots within 50 sideways and from 150
    // below to 100 above the centre. At enableLevel 5 start is 0.7, so they begin between 0.7 and
    // 1.45 s.
    for (int i = 0; i < 6; ++i) {
        int file = engine::Random::next() % 2 + 1;
        int column = engine::Random::next() % 3;
        int row = engine::Random::next() % 6;
        auto* explosion =
            engine::Sprite::create(formatString("effects/Cannoneffects/explosion0%d.png", file));
        explosion->setPosition(size.width * 0.5f - 50 + static_cast<float>(column * 50),
                               size.height * 0.5f - 150 + static_cast<float>(row * 50));
        explosion->setScale(0);
        float scale = static_cast<float>(engine::Random::next() % 5) / 10.0f + 0.5f;
        explosion->runAction(
            Sequence::create(DelayTime::create(start + static_cast<float>(i) * 0.15f),
                             engine::EaseInOut::create(engine::ScaleTo::create(0.15f, scale), 1.0f),
                             CallFunc::create([] { playSfxOnce("sounds/SFX/explosion_small.mp3"); }),
                             engine::FadeOut::create(0.5f)));
        // As children of the monster the explosions leave together with it.
        boss->addChild(explosion);
    }

    boss->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create(lifeline.guard([this] {
                                         CannonAddCoinCallBack(nullptr, false);
                                     }))));

    int file = engine::Random::next() % 2 + 1;
    auto* big = engine::Sprite::create(formatString("effects/Cannoneffects/explosion0%d.png", file));
    big->setPosition(size.width * 0.5f, size.height * 0.5f);
    big->setScale(0);
    // Begins as the last small explosion ends: that one starts at start + 0.75, grows for 0.15 and
    // fades for 0.5, which makes start + 1.4.
    big->runAction(Sequence::create(
        DelayTime::create(start + 1.4f), engine::EaseInOut::create(engine::ScaleTo::create(0.5f, 2.0f), 3.0f),
        CallFunc::create([] { playSfxOnce("sounds/SFX/explosion_big.mp3"); }),
        Spawn::create(engine::FadeOut::create(0.5f),
                      CallFunc::create(lifeline.guard([this] { removeAllCallBack(nullptr); })))));
    boss->addChild(big);
}

// Pays ten coins per point: for a hit the cannon's damage at the current mother-base level, for a
// kill the monster's reward. Both also go into the stored running total of cannon earnings.
void BossAI::CannonAddCoinCallBack(engine::Ref*, bool hit) {
    Game* game = Game::getInstance();
    int64_t total = loadStoredCounter("TOTAL_CANNON_ATTACK_ADD_COIN", 0);
    if (hit) {
        int64_t damage = cannonDamageByLevel[motherBaseLevel()];
        int64_t pay = multiplySaturating(damage, 10);
        // Whole points, while addCoin gets the tenfold amount.
        hpChange = -damage;
        game->addCoin(pay);
        total = addSaturating(total, pay);
        float frameX = hpFrame->getPositionX();
        addFloatingNumber("UI/numbers/num_text_red.png", "-" + StrByHP(damage), Vec2(frameX, 0),
                          Vec2(frameX, -40), Vec2(0, 0.5f));
    } else {
        int64_t reward = killRewardOf(level);
        int64_t pay = multiplySaturating(reward, 10);
        hpChange = -reward;
        game->addCoin(pay);
        total = addSaturating(total, pay);
    }
    saveStoredCounter("TOTAL_CANNON_ATTACK_ADD_COIN", total);
}

void BossAI::removeAllCallBack(engine::Ref*) {
    dead = true;
    std::tm local = engine::Clock::localTime(engine::Clock::now());
    // tm_mon counts from 0 and tm_year from 1900. Writing month and day as two separate digits
    // gives text such as 2024/03/07.
    int month = local.tm_mon + 1;
    data().saveData(formatString("SAVE_BOSS_DEAD_GAME_TIME_%d_DAYS", level),
                    formatString("%d/%d%d/%d%d", local.tm_year + 1900, month / 10, month % 10,
                                 local.tm_mday / 10, local.tm_mday % 10));
    data().saveData(formatString("SAVE_BOSS_DEAD_GAME_TIME_%d_SECOND", level),
                    formatString("%d%d:%d%d", local.tm_hour / 10, local.tm_hour % 10, local.tm_min / 10,
                                 local.tm_min % 10));
    // The bar and the kill hint are not listed because they go with hpFrame, their parent. The
    // pointers themselves are kept, so getPosition still answers after the kill.
    for (engine::Node* node : std::initializer_list<engine::Node*>{
             killChanceSprite.get(), hpCaption.get(), hpLabel.get(), hpFrame.get(), shadowSprite.get(),
             bossSprite.get(), regenSprite.get(), attackLayer.get()}) {
        if (node) node->removeFromParentAndCleanup(true);
    }
    for (int slot = 0; slot < 3; ++slot) {
        fireballInFlight[slot] = false;
        fireballLocked[slot] = false;
    }
}

// p is in whole points, and the floating number shows it unconverted.
void BossAI::getAttackByUnit(int64_t p) {
    getAttack(multiplySaturating(p, 10));
    float middle = hpFrame->getContentSize().width * 0.5f;
    addFloatingNumber("UI/numbers/num_text_red.png", "-" + StrByHP(p), Vec2(middle, 0), Vec2(middle, -40),
                      Vec2(0.5f, 0.5f));
}

// Pays for a unit's hit without touching HP; getAttackByUnit does the damage.
void BossAI::getCoinByUnit(int64_t p) {
    hpChange = -p;
    Game::getInstance()->addCoin(multiplySaturating(p, 10));
}

bool BossAI::onTouchBossForSpecialUnit(engine::Touch* touch, float offsetY) {
    if (!bossSprite) return false;
    Vec2 t = engine::Director::getInstance()->convertToGL(touch->getLocationInView());
    Vec2 m = bossSprite->getPosition();
    float h = bossSprite->getContentSize().height;
    // The touch area reaches half a screen to each side of the monster, and half its unscaled
    // height plus 100 up and down: a picture 300 high gives 250 each way. The edges themselves do
    // not count.
    int halfWidth = static_cast<int>(Game::SCREEN_SIZE.width * 0.5f);
    int left = static_cast<int>(m.x) - halfWidth;
    int right = static_cast<int>(m.x) + halfWidth;
    int middle = static_cast<int>(m.y + offsetY);
    int halfHeight = static_cast<int>(h * 0.5f + 100);
    return static_cast<float>(left) < t.x && t.x < static_cast<float>(right) &&
           static_cast<float>(middle - halfHeight) < t.y && t.y < static_cast<float>(middle + halfHeight);
}

void BossAI::PressShareAddRecoveryPoint() {
    Game* game = Game::getInstance();
    float tens = static_cast<float>(game->morale / 10);
    float power = static_cast<float>(game->battlePower);
    // With morale 80 and battlePower 50, tens is 8: the change is -(50 x 0.8 x 100) = -4000 and
    // the coins are 50 x 8 x 100 = 40000, again ten to one.
    hpChange = truncateToInt64(-power * (tens / 10.0f) * 100.0f);
    game->addCoin(truncateToInt64(power * tens * 100.0f));
    game->saveScores();
}

void BossAI::PressRateNow() {
    Game* game = Game::getInstance();
    hpChange = -200000;
    game->addCoin(200000);
    // Writes the scores at once, which the payouts for hits and kills here do not do.
    game->saveScores();
}

// Reading clears the value, so each change is reported once and a second call gives 0 until
// something new happens.
int64_t BossAI::HpChangeByRecoveryOrCannon() {
    int64_t change = hpChange;
    hpChange = 0;
    return change;
}

// v is in tenths and is capped at maxHp. Bar, label and stored HP stay as they were until showHp
// or the next hit or recovery.
void BossAI::setBossHp(int64_t v) {
    hp = v;
    if (v > maxHp) hp = maxHp;
}

Vec2 BossAI::getPosition() const {
    return bossSprite ? bossSprite->getPosition() : Vec2::ZERO;
}

// Uses bossScale rather than the node's own scale, whose x turns negative when MoveAction mirrors
// the monster; the width stays positive.
engine::Size BossAI::getBossSpSize() const {
    if (!bossSprite) return engine::Size::ZERO;
    engine::Size size = bossSprite->getContentSize();
    return engine::Size(size.width * bossScale, size.height * bossScale);
}
