// The monster's fireballs, the player's rockets and the attack layer that holds them.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/Touch.h"
#include "game/ads/AdsManager.h"
#include "game/app/Game.h"
#include "game/battle/BossAI.h"
#include "game/battle/ZOrders.h"
#include "game/common/FrameAnimation.h"
#include "game/common/Int64Math.h"
#include "game/services/AudioManager.h"
#include "game/services/DataManager.h"
#include "game/services/StoredValues.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::formatString;
using engine::MoveTo;
using engine::Sequence;
using engine::Vec2;

namespace {

// Equals the length of the per-slot arrays in BossAI.h; raised alone, it would let the loops index
// past their ends.
constexpr int kSlots = 3;

// Builds the two-digit picture name by splitting the type: 7 gives "fireball07", 10 gives
// "fireball10", and rest is appended as it stands.
std::string fireballFile(int type, const char* rest) {
    return formatString("effects/Fireballs/fireball%d%d%s", type / 10, type % 10, rest);
}

// A counter not stored yet starts from 0, and one at the int64 limit stays there instead of
// wrapping.
void addOneTo(const char* key) {
    saveStoredCounter(key, addSaturating(loadStoredCounter(key, 0), 1));
}

}  // namespace

// The new layer is held by attackLayer, so the returned pointer stays valid until the next call
// replaces it.
engine::Node* BossAI::SetUpEnemyAttackMenu() {
    attackLayer = engine::Node::create();
    return attackLayer.get();
}

void BossAI::AttackEnemy(int row) {
    // The row is later used as an index into categoryDisabled, so it is checked before anything
    // else happens.
    if (row < 1 || row > 9) {
        engine::log("battle: no fireball at row %d, which is not a forward-base row", row);
        return;
    }
    // Ends at kSlots when no slot is free; the call is then dropped before the sound, the counter
    // or a flag is touched.
    int slot = 0;
    while (slot < kSlots && fireballInFlight[slot])
        ++slot;
    if (slot == kSlots) return;
    if (!bossSprite || !attackLayer) {
        engine::log("battle: a fireball at row %d before the monster and its attack layer exist", row);
        return;
    }

    playSfxOnce("sounds/SFX/attack_warning.mp3");
    addOneTo("TOTAL_BOSS_ATTACK_COURT");
    Game* game = Game::getInstance();
    game->enemyOnScreen = true;

    // x falls 150 left to 149 right of the screen centre; y is the row's height, for example 3 *
    // 250 + 450 = 1200 for row 3.
    Vec2 target(Game::SCREEN_CENTER.x - 150 + static_cast<float>(engine::Random::next() % 300),
                static_cast<float>(row * 250 + 450));
    fireballTargets[slot] = target;

    Vec2 from = bossSprite->getPosition();
    engine::Sprite* fireball = engine::Sprite::create(fireballFile(bossType, "_01.png"));
    fireball->setPosition(from);
    fireball->setOpacity(0);
    attackLayer->addChild(fireball, 1);
    fireballs[slot] = fireball;
    // The flight ends with the fireball's centre half its height above the target, so its lower
    // edge touches the target; a last 0.1 s drop then carries it 30 points further.
    float height = fireball->getContentSize().height;

    // 5 s for the row just below the highest opened row, 3 s more for each row further down.
    float flight = static_cast<float>((game->enableLevel - 1) - row) * 3.0f + 5.0f;
    // Read once, so that the shadow and the fireball below take the same branch.
    int status = tutorialStatus();

    // Types 6, 9 and 10 have no shadow. Their slot keeps a null shadow pointer, which is why the
    // code that clears a slot tests it.
    if (fireballShadowByType[bossType - 1]) {
        engine::Sprite* shadow = engine::Sprite::create(fireballFile(bossType, "_shadow.png"));
        shadow->setPosition(from.x, from.y - 60);
        attackLayer->addChild(shadow, 0);
        fireballShadows[slot] = shadow;
        if (status == TutorialStatus::WaitShootDown) {
            // Stops 30 points below the spot where the lesson's fireball hangs (230 against 200
            // under the monster).
            shadow->runAction(
                Sequence::create(DelayTime::create(0.3f), MoveTo::create(1, Vec2(from.x, from.y - 230))));
        } else {
            // The shadow starts 60 points below the fireball and ends 30 below the end of its long
            // flight, exactly where the final drop lands. Both wait 0.3 s and then use the same
            // flight time, so they stay together.
            shadow->runAction(
                Sequence::create(DelayTime::create(0.3f),
                                 MoveTo::create(flight, Vec2(target.x, target.y + height * 0.5f - 30)),
                                 engine::FadeOut::create(0.5f)));
        }
    }

    std::vector<std::string> frames;
    for (int i = 1; i <= fireballFramesByType[bossType - 1]; ++i)
        frames.push_back(fireballFile(bossType, formatString("_0%d.png", i).c_str()));
    // A separate action, so the frames keep looping while the movement below runs and after it has
    // ended.
    fireball->runAction(
        engine::RepeatForever::create(engine::Animate::create(animationOf(frames, 0.2f, false))));

    if (status == TutorialStatus::WaitShootDown) {
        // The lesson's fireball hangs below the monster until it is shot down.
        fireball->runAction(
            Sequence::create(engine::FadeIn::create(0.3f), MoveTo::create(1, Vec2(from.x, from.y - 200))));
    } else {
        // The row is hit only if this whole sequence completes: a rocket that arrives earlier
        // stops the fireball's actions and with them this call-back.
        fireball->runAction(Sequence::create(
            engine::FadeIn::create(0.3f), MoveTo::create(flight, Vec2(target.x, target.y + height * 0.5f)),
            MoveTo::create(0.1f, Vec2(target.x, target.y + height * 0.5f - 30)),
            CallFunc::create(
                lifeline.guard([this, row, slot] { disableAnCategoryCallBack(nullptr, row, slot); }))));
    }
    // From here the slot is taken until removeEnemy clears it, which includes the time the
    // explosion plays.
    fireballInFlight[slot] = true;
}

// A fireball has reached its row: the row is disabled in memory and in the saved data, enemyHit
// tells the owner, and the slot is freed. In the damage lesson this hit is also what moves the
// tutorial on.
void BossAI::disableAnCategoryCallBack(engine::Ref*, int row, int slot) {
    Game* game = Game::getInstance();
    game->categoryDisabled[row] = true;
    enemyHit = true;
    if (tutorialStatus() == TutorialStatus::WaitBaseAttack) saveTutorialStatus(TutorialStatus::BaseAttacked);
    DataManager::getInstance()->saveData(indexedKey("DATA_SAVE_USER_DISABLE_CATEGORY", row), true);
    removeEnemy(slot);
}

// Frees a slot after a hit on a row or after a rocket's explosion. The null tests let it run for a
// fireball without a shadow and for a slot that is already empty.
void BossAI::removeEnemy(int slot) {
    if (fireballs[slot]) fireballs[slot]->removeFromParentAndCleanup(true);
    if (fireballShadows[slot]) fireballShadows[slot]->removeFromParentAndCleanup(true);
    fireballs[slot].reset();
    fireballShadows[slot].reset();
    fireballInFlight[slot] = false;
    fireballLocked[slot] = false;
    // Must follow the clearing of the flag above, or this slot would still count as a fireball in
    // flight.
    Game::getInstance()->enemyOnScreen = isFireEnemy();
}

bool BossAI::onTouchBegan(engine::Touch* touch, engine::Event*, float offsetY) {
    Vec2 t = engine::Director::getInstance()->convertToGL(touch->getLocationInView());
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!fireballInFlight[slot] || !fireballs[slot]) continue;
        Vec2 f = fireballs[slot]->getPosition();
        engine::Size size = fireballs[slot]->getContentSize();
        // The touch area reaches 10 points beyond the picture on each side: a fireball 100 wide is
        // hit up to 60 from its centre, the edge itself excluded.
        int halfWidth = static_cast<int>(size.width * 0.5f + 10);
        int halfHeight = static_cast<int>(size.height * 0.5f + 10);
        // The fireball's position does not include the scroll of the battle view, so the offset is
        // added before comparing with the touch.
        int middle = static_cast<int>(f.y + offsetY);
        bool hit = static_cast<float>(static_cast<int>(f.x) - halfWidth) < t.x &&
                   t.x < static_cast<float>(static_cast<int>(f.x) + halfWidth) &&
                   static_cast<float>(middle - halfHeight) < t.y &&
                   t.y < static_cast<float>(middle + halfHeight);
        // Where two fireballs overlap, the lower slot gets the touch.
        if (hit) {
            EnemyTouch(fireballTargets[slot], slot);
            return true;
        }
    }
    return false;
}

void BossAI::EnemyTouch(Vec2 target, int slot) {
    // One rocket per fireball: the lock set further down holds until the slot is cleared.
    if (fireballLocked[slot]) return;
    int status = tutorialStatus();
    // The damage lesson's fireball must reach its row.
    if (status == TutorialStatus::WaitBaseAttack) return;
    Game* game = Game::getInstance();
    // Runs before the height test, so this tutorial step moves on even when the tap starts no
    // rocket.
    if (status == TutorialStatus::WaitShootDown && game->tutorialSubStep == 1) {
        game->tutorialSubStep = 7;
        game->fingerShown = false;
    }

    engine::Sprite* fireball = fireballs[slot].get();
    Vec2 f = fireball->getPosition();
    // Below -6 steps the fireball is still 126 points or more above its target.
    int steps = static_cast<int>(((target.y - f.y) * 0.5f) / 9.0f);
    // With the target at 1200, a fireball at 1400 gives -200 * 0.5 / 9, cut to -11, and a rocket
    // starts; at 1320 it gives -6 and the tap has no effect.
    if (steps >= -6) return;

    playSfxOnce("sounds/SFX/missile_lockon.mp3");
    addOneTo("TOTAL_KILL_ENEMY_COURT");

    engine::Size size = fireball->getContentSize();
    // The three marks start 0.05 s apart and shrink into place within 0.25 s, half the rocket's
    // flight. As children of the fireball they move with it and leave with it.
    for (int i = 1; i <= 3; ++i) {
        engine::Sprite* mark = engine::Sprite::create(formatString("effects/lock_on0%d.png", i));
        mark->setPosition(size.width * 0.5f, size.height * 0.5f);
        mark->setOpacity(0);
        mark->setScale(1.6f);
        fireball->addChild(mark, kZFireballLockOn);
        mark->runAction(Sequence::create(
            DelayTime::create(static_cast<float>(i - 1) * 0.05f),
            engine::Spawn::create(engine::ScaleTo::create(0.15f, 1.0f), engine::FadeIn::create(0.15f))));
    }
    fireballLocked[slot] = true;

    // The rocket rises from below the visible screen.
    float screenHeight = Game::SCREEN_SIZE.height;
    engine::Sprite* rocket = engine::Sprite::create("effects/Fireballs/rocket01.png");
    float rocketHeight = rocket->getContentSize().height;
    // Starts up to 300 points to either side of the centre, and one screen height plus its own
    // height below the fireball.
    rocket->setPosition(Game::SCREEN_CENTER.x - 300 + static_cast<float>(engine::Random::next() % 600),
                        f.y - rocketHeight - screenHeight);
    attackLayer->addChild(rocket, kZRocket);
    rocket->runAction(engine::RepeatForever::create(engine::Animate::create(
        animationOf({"effects/Fireballs/rocket01.png", "effects/Fireballs/rocket02.png"}, 0.2f, false))));

    float rocketX = rocket->getPositionX();
    // Tilts the rocket along its path, with the sign turning it towards the fireball; 57.29578
    // converts radians to degrees. Starting 200 to the right with 1200 to climb gives about -9.5
    // degrees.
    float angle = std::atan(std::fabs(rocketX - f.x) / (rocketHeight + screenHeight));
    rocket->setRotation((rocketX >= f.x ? -angle : angle) * 57.29578f);
    // Leads the falling fireball by an eighteenth of its remaining way: with 360 points to go, the
    // aim is 20 lower. Taking off half the rocket's height and adding 10 puts its tip, not its
    // centre, 10 above that point.
    Vec2 aim(f.x + static_cast<float>(static_cast<int>(((target.x - f.x) * 0.5f) / 9.0f)),
             f.y + static_cast<float>(steps) - rocketHeight * 0.5f + 10);
    rocket->runAction(
        Sequence::create(MoveTo::create(0.5f, aim), CallFunc::create(lifeline.guard([this, rocket, slot] {
                             RemoveEnemyBtnCallback(nullptr, rocket, slot);
                         }))));
}

// The rocket has arrived. The fireball may have hit its row during the half second of flight, so
// its pointer can be null here.
void BossAI::RemoveEnemyBtnCallback(engine::Ref*, engine::Sprite* rocket, int slot) {
    playSfxOnce("sounds/SFX/explosion_small.mp3");
    engine::Sprite* fireball = fireballs[slot].get();
    for (engine::Node* node : {static_cast<engine::Node*>(rocket), static_cast<engine::Node*>(fireball),
                               static_cast<engine::Node*>(fireballShadows[slot].get())}) {
        if (!node) continue;
        // For the fireball this also cancels the pending hit on its row.
        node->stopAllActions();
        node->runAction(engine::FadeOut::create(0.5f));
    }

    engine::Size rocketSize = rocket->getContentSize();
    auto* explosion = engine::Sprite::create(
        formatString("effects/Cannoneffects/explosion0%d.png", engine::Random::next() % 2 + 1));
    // Sits at the rocket's tip and, as its child, is removed together with it.
    explosion->setPosition(rocketSize.width * 0.5f, rocketSize.height);
    explosion->setScale(0);
    rocket->addChild(explosion);
    explosion->runAction(
        Sequence::create(engine::ScaleTo::create(0.3f, 1.0f),
                         CallFunc::create([] { playSfxOnce("sounds/SFX/explosion_small.mp3"); }),
                         engine::FadeOut::create(0.5f), CallFunc::create(lifeline.guard([this, rocket, slot] {
                             removeRocketCallBack(nullptr, rocket, slot);
                         }))));

    // Both products stop at the int64 limit, since regeneration keeps growing with the monster
    // number. The monster's hp is not changed here.
    int64_t r = regenOf(level);
    hpChange = -multiplySaturating(r, 10);
    Game::getInstance()->addCoin(multiplySaturating(r, 100));
    if (fireball) interceptPoint = fireball->getPosition();
    if (tutorialStatus() == TutorialStatus::WaitShootDown) saveTutorialStatus(TutorialStatus::CommanderTip);
}

// Runs 0.8 s after the impact, when the explosion has faded. The counter grows once per finished
// rocket and is tested before it is raised: the first ad request comes with the sixth rocket
// (count 5), the next with the eleventh.
void BossAI::removeRocketCallBack(engine::Ref*, engine::Sprite* rocket, int slot) {
    DataManager* data = DataManager::getInstance();
    int taps = data->loadData("CLICK_ENEMY_TOUCH_TIME_COURT", 0);
    engine::log("checkInter  clickEnemyTouchTime:%d", taps);
    if (taps > 0 && taps % 5 == 0) AdsManager::getInstance()->showInterstitial(false, false);
    data->saveData("CLICK_ENEMY_TOUCH_TIME_COURT", taps + 1);
    rocket->removeFromParentAndCleanup(true);
    removeEnemy(slot);
}

bool BossAI::isFireEnemy() const {
    for (bool busy : fireballInFlight)
        if (busy) return true;
    return false;
}

Vec2 BossAI::myEnemyPoint() const {
    // The lowest fireball, found among the raw heights and shifted once at the end.
    bool found = false;
    // Has a meaning only once found is set, so the first fireball's height is taken whatever its
    // value.
    float lowest = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!fireballInFlight[slot] || !fireballs[slot]) continue;
        float y = fireballs[slot]->getPositionY();
        if (!found || y < lowest) lowest = y;
        found = true;
    }
    return found ? Vec2(0, lowest - Game::SCREEN_CENTER.y) : Vec2::ZERO;
}

// Each interception is reported once; (0, 0) means there is nothing new.
Vec2 BossAI::GetEnemyPoint() {
    Vec2 point = interceptPoint;
    interceptPoint = Vec2::ZERO;
    return point;
}
