/*
 * Plays the hero's fight as a chain of states timed mostly by the hero sprite's own actions.
 * createSH() builds the nodes and starts the first action, process() moves on once the sprite has
 * none left, and hitBoss() cuts in with a strike. lastHitForTimeUp() breaks off what is running
 * and starts the ending, whose last action calls resetData(). Targets, facing and sparks depend on
 * the side flag, so attackDash() and lastHitMove() flip it after working out their targets.
 */
#include "game/battle/SuperHero.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/base/StringUtils.h"
#include "game/app/Game.h"
#include "game/battle/BattleSupport.h"
#include "game/battle/ZOrders.h"
#include "game/common/FrameAnimation.h"
#include "game/common/Int64Math.h"
#include "game/platform/CommonFunction.h"
#include "game/services/AudioManager.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::formatString;
using engine::MoveTo;
using engine::Sequence;
using engine::Spawn;
using engine::Vec2;

namespace {

using battle::rnd;

engine::Animate* frames(const std::vector<std::string>& files, float delay) {
    return engine::Animate::create(animationOf(files, delay, false));
}

engine::FiniteTimeAction* showNow(engine::Node* node) {
    return CallFunc::create([node] { node->setOpacity(255); });
}

}  // namespace

engine::Node* SuperHero::init() {
    rootNode = engine::Node::create();
    overlayNode = engine::Node::create();
    rootNode->addChild(overlayNode.get(), kZSuperHeroOverlay);
    return rootNode.get();
}

float SuperHero::heroWidth() const {
    return heroSprite ? heroSprite->getContentSize().width : 0;
}

void SuperHero::faceSide() {
    heroSprite->setScale(side ? 1.0f : -1.0f, 1.0f);
}

// Two frames of 0.15 s played four times last 1.2 s against 1 s for the move, so the dash counts
// as running for 1.2 s before process() goes on.
engine::FiniteTimeAction* SuperHero::dashTo(Vec2 target) const {
    auto* dash =
        engine::Repeat::create(frames({"Super Hero/SH_dash01.png", "Super Hero/SH_dash02.png"}, 0.15f), 4);
    return engine::EaseInOut::create(Spawn::create(dash, MoveTo::create(1, target)), 2.0f);
}

void SuperHero::createSH(Vec2 bossPos, engine::Size size, float openingTime) {
    bossStartPos = bossPos;
    bossSize = size;
    lastHitReady = false;
    state = 1;
    // The side to fight from. The hero first stands on the other one: with side set he appears 110
    // left of the screen's centre, mirrored, and move() then sends him across to the monster's
    // right.
    side = (rnd() & 1) != 0;

    Game* game = Game::getInstance();
    // The integer division drops the last digit, so morale counts in steps of ten: 125 gives 12
    // and a factor of 1.2, and a battle power of 1000 then makes a tap worth 1250 points.
    float tens = static_cast<float>(game->morale / 10);
    // One fused single-precision multiply-add: rounding the product first can add a point.
    attackBossScore = truncateToInt64(std::fma(static_cast<float>(game->battlePower), tens / 10.0f, 50.0f));

    heroSprite = engine::Sprite::create("Super Hero/SH_appear01.png");
    float height = heroSprite->getContentSize().height;
    heroSprite->setPosition(Game::SCREEN_CENTER.x + 110 - (side ? 220.0f : 0.0f),
                            static_cast<float>(game->enableLevel * 250) + height * 0.5f - 73 + 405);
    heroSprite->setOpacity(0);
    if (side) heroSprite->setScale(-1, 1);
    rootNode->addChild(heroSprite.get(), kZSuperHeroFigure);
    // The clock of state 1: openingTime plus 0.6 s, so 4.4 s for an opening of 3.8. With no action
    // on the sprite, the next process() would start the dash at once.
    heroSprite->runAction(
        Sequence::create(DelayTime::create(openingTime), showNow(heroSprite.get()), DelayTime::create(0.1f),
                         frames({"Super Hero/SH_appear02.png"}, 0.25f), DelayTime::create(0.25f)));

    tapSprite = engine::Sprite::create("Super Hero/tap_to_attack.png");
    tapSprite->setPosition(bossStartPos);
    tapSprite->setOpacity(0);
    tapSprite->setVisible(false);
    rootNode->addChild(tapSprite.get());
    tapSprite->runAction(engine::RepeatForever::create(
        Sequence::create(engine::ScaleTo::create(0.5f, 1.2f), engine::ScaleTo::create(0.5f, 1.0f))));
    tapSprite->runAction(Sequence::create(DelayTime::create(openingTime), showNow(tapSprite.get())));

    createHitCourtFrame();
}

void SuperHero::createHitCourtFrame() {
    Game* game = Game::getInstance();
    hitCountFrame = engine::Sprite::create("UI/SH_hit_count_frame.png");
    float y = static_cast<float>(game->enableLevel * 250 + 405);
    if (CommonFunction::getInstance()->isTablet()) y += 70;
    // Waits just outside the right edge, transparent. setHitCourtAnimation() takes the zero
    // opacity as the sign that the frame has not slid in yet.
    hitCountFrame->setPosition(Game::SCREEN_SIZE.width + hitCountFrame->getContentSize().width * 0.5f, y);
    hitCountFrame->setOpacity(0);
    overlayNode->addChild(hitCountFrame.get(), kZSuperHeroHitFrame);
    hitCountLabel = engine::Label::createWithCharMap("UI/numbers/num_text_SH.png", 88, 137, ',');
    hitCountLabel->setString("0");
    hitCountLabel->setPosition(150, 100);
    hitCountLabel->setAnchorPoint(Vec2(1, 0.5f));
    hitCountFrame->addChild(hitCountLabel.get(), kZSuperHeroHitCount);
}

void SuperHero::process(float dt) {
    // State 3 waits for a tap or the end of the window, and state 6 is driven by the sequences
    // that lastHitAction() starts. In state 0 the sprite references are null, so nothing here may
    // touch them then.
    switch (state) {
        case 1:
            if (heroSprite->getNumberOfRunningActions() == 0) move();
            break;
        case 2:
            if (heroSprite->getNumberOfRunningActions() == 0) waitTap();
            break;
        case 4:
            if (tapWaiting) {
                tapWaitTime -= dt;
                if (tapWaitTime <= 0) {
                    waitTap();
                    tapWaiting = false;
                }
            }
            break;
        case 5:
            if (heroSprite->getNumberOfRunningActions() == 0) lastHitAction();
            break;
        default:
            break;
    }
}

void SuperHero::move() {
    state = 2;
    float w = heroWidth();
    // With the monster at x 400 and a hero 200 wide, the right-hand target is 400 + 50 + 100 =
    // 550. waitTap() stands him another half width out, at 650, and an ordinary strike brings him
    // back to about 550.
    dashTarget = side ? Vec2(bossStartPos.x + 50 + w * 0.5f, bossStartPos.y)
                      : Vec2(bossStartPos.x - 50 - w * 0.5f, bossStartPos.y);
    heroSprite->runAction(dashTo(dashTarget));
}

void SuperHero::waitTap() {
    state = 3;
    tapSprite->setVisible(true);
    float w = heroWidth();
    heroSprite->stopAllActions();
    faceSide();
    heroSprite->setPositionX(side ? dashTarget.x + w * 0.5f : dashTarget.x - w * 0.5f);
    heroSprite->runAction(
        engine::RepeatForever::create(frames({"Super Hero/SH_ready01.png", "Super Hero/SH_ready02.png",
                                              "Super Hero/SH_ready03.png", "Super Hero/SH_ready04.png"},
                                             0.25f)));
}

void SuperHero::moveNodeByBossAction(Vec2 now) {
    if (state == 1) {
        rootNode->setPosition(Vec2::ZERO);
        return;
    }
    // When the monster goes from (400, 900) to (420, 890), the root moves by (20, -10) and the
    // overlay, its child, by (-20, 10). The two cancel out, which keeps the overlay still on the
    // screen.
    rootNode->setPosition(now - bossStartPos);
    overlayNode->setPosition(bossStartPos - now);
}

bool SuperHero::hitBoss() {
    if (state != 3 && state != 4) return false;
    ++hitCount;
    attack();
    setHitCourtAnimation();
    setHitCourtText(hitCount);
    return true;
}

void SuperHero::attack() {
    playSfxOnce(formatString("sounds/SFX/hero_attack0%d.mp3", rnd() % 5 + 1));
    state = 4;
    tapWaiting = true;
    // Counted down in process(), apart from the strike picture's 0.25 s. A tap during a strike
    // starts the 0.5 s afresh, so quick tapping keeps the hero in state 4.
    tapWaitTime = 0.5f;
    tapSprite->setVisible(false);
    heroSprite->stopAllActions();
    // Two strikes in a row never share a pose.
    std::vector<int> poses;
    // The first strike has seven poses to choose from, later ones six. resetData() leaves pose
    // alone, so the rule also holds from one call's last strike to the next call's first.
    for (int p = 1; p <= 7; ++p)
        if (p != pose) poses.push_back(p);
    pose = poses[static_cast<std::size_t>(rnd()) % poses.size()];
    faceSide();
    if (pose == 7) {
        attackDash();
    } else {
        attackAction();
    }
}

void SuperHero::attackAction() {
    int a = rnd();
    int b = rnd();
    int c = rnd() % 20;
    int d = rnd() % 20;
    // The sum shifts him by -c, 0 or +c from dashTarget, and likewise by d in height. With c at 12
    // and a % 3 equal to 2, he stands 12 to the right.
    heroSprite->setPosition(dashTarget.x - static_cast<float>(c) + static_cast<float>((a % 3) * c),
                            dashTarget.y - static_cast<float>(d) + static_cast<float>((b % 3) * d));
    heroSprite->runAction(frames({formatString("Super Hero/SH_attack0%d.png", pose)}, 0.25f));
    createAttackEffect(false);
}

void SuperHero::attackDash() {
    float w = heroWidth();
    heroSprite->setPosition(bossStartPos);
    heroSprite->runAction(frames({"Super Hero/SH_attack_dash.png"}, 0.25f));
    // The dash carries him past the monster, so the new target lies on the far side of the one he
    // came from. Flipping side before this would give the old side again; waitTap() then uses the
    // new one.
    dashTarget = side ? Vec2(bossStartPos.x - 50 - w * 0.5f, bossStartPos.y)
                      : Vec2(bossStartPos.x + 50 + w * 0.5f, bossStartPos.y);
    side = !side;
    createAttackEffect(true);
}

void SuperHero::createAttackEffect(bool onHero) {
    auto* spark = engine::Sprite::create(formatString("Super Hero/SH_hit_effect0%d.png", rnd() % 2 + 1));
    Vec2 at = heroSprite->getPosition();
    float w = heroWidth();
    if (!onHero) at.x += side ? -w * 0.5f : w * 0.5f;
    spark->setPosition(at);
    spark->setScale(0.6f);
    rootNode->addChild(spark, 0);
    spark->runAction(Sequence::create(engine::ScaleTo::create(0.1f, 1.0f), engine::FadeOut::create(0.1f)));
    effects.emplace_back(spark);
}

void SuperHero::setHitCourtAnimation() {
    // The frame slides in once per call, since later taps find it opaque. The final blow asks for
    // it too, for a window that passed without a tap.
    if (hitCountFrame->getOpacity() != 0 || hitCountFrame->getNumberOfRunningActions() != 0) return;
    hitCountFrame->setOpacity(255);
    hitCountFrame->runAction(engine::EaseInOut::create(
        MoveTo::create(0.3f, Vec2(Game::SCREEN_CENTER.x + 30, hitCountFrame->getPositionY())), 0.6f));
}

void SuperHero::setHitCourtText(int n) {
    hitCountLabel->setString(formatString("%d", n));
    hitCountLabel->stopAllActions();
    hitCountLabel->setScale(1);
    hitCountLabel->setOpacity(255);
    hitCountLabel->runAction(
        Sequence::create(engine::ScaleTo::create(0.2f, 1.2f), engine::ScaleTo::create(0.2f, 1.0f)));
}

void SuperHero::lastHitForTimeUp() {
    if (state == 0) return;
    lastHitMove();
    // Counted at once, but the label shows the new number only when the charge in lastHitAction()
    // is over.
    ++hitCount;
}

void SuperHero::lastHitMove() {
    state = 5;
    heroSprite->stopAllActions();
    tapSprite->setVisible(false);
    dimSprite = engine::Sprite::create("UI/bg_blackout.png");
    dimSprite->setPosition(Game::SCREEN_CENTER.x,
                           static_cast<float>(Game::getInstance()->enableLevel * 250 + 655));
    dimSprite->setOpacity(0);
    overlayNode->addChild(dimSprite.get(), 0);
    dimSprite->runAction(Sequence::create(engine::FadeTo::create(0.5f, 127), DelayTime::create(2.5f),
                                          engine::FadeOut::create(0.5f)));
    faceSide();
    float w = heroWidth();
    Vec2 high = side ? Vec2(bossStartPos.x + 120 + w * 0.5f, bossStartPos.y + 150)
                     : Vec2(bossStartPos.x - 120 - w * 0.5f, bossStartPos.y + 150);
    heroSprite->runAction(dashTo(high));
    // Flipped for the blow: he rises to 150 above the monster on one side, and lastHitAction()
    // brings him down to 150 below it on the other.
    side = !side;
}

void SuperHero::lastHitAction() {
    state = 6;
    playSfxOnce("sounds/SFX/hero_final_charge.mp3");
    createLastHitEffect();
    // One frame, five pairs and a closing frame make 12 frames of 0.1 s. Those 1.2 s match the
    // delay before the burst in createLastHitEffect(); change one without the other and the burst
    // no longer appears as lastHitReady is set.
    std::vector<std::string> charge{"Super Hero/SH_explode_start_effect.png"};
    for (int i = 0; i < 5; ++i) {
        charge.push_back("Super Hero/SH_explode_start01.png");
        charge.push_back("Super Hero/SH_explode_start02.png");
    }
    charge.push_back("Super Hero/SH_explode01.png");
    float w = heroWidth();
    Vec2 low = side ? Vec2(bossStartPos.x + 120 + w * 0.5f, bossStartPos.y - 150)
                    : Vec2(bossStartPos.x - 120 - w * 0.5f, bossStartPos.y - 150);
    auto* blow = Spawn::create(frames({"Super Hero/SH_explode02.png"}, 0.1f), MoveTo::create(0.3f, low),
                               engine::FadeOut::create(1),
                               CallFunc::create([] { playSfxOnce("sounds/SFX/hero_attack_final.mp3"); }));
    // From here the charge takes 1.2 s, the blow 1 s and the pause 0.2 s, so resetData() runs at
    // 2.4 s. The burst sets state 7 at 2.2 s; a reset before that would remove the burst, and
    // resumeBattleBgm would stay unset.
    heroSprite->runAction(Sequence::create(frames(charge, 0.1f), CallFunc::create(lifeline.guard([this] {
                                               lastHitReady = true;
                                               setHitCourtText(hitCount);
                                           })),
                                           engine::EaseInOut::create(blow, 0.6f), DelayTime::create(0.2f),
                                           CallFunc::create(lifeline.guard([this] { resetData(); }))));
}

void SuperHero::createLastHitEffect() {
    auto* burst = engine::Sprite::create("Super Hero/SH_explode_hit_effect.png");
    burst->setPosition(bossStartPos);
    float facing = side ? 1.0f : -1.0f;
    burst->setScale(0.6f * facing, 0.6f);
    burst->setOpacity(0);
    rootNode->addChild(burst, 0);
    burst->runAction(
        Sequence::create(DelayTime::create(1.2f), showNow(burst),
                         engine::EaseInOut::create(engine::ScaleTo::create(0.5f, facing, 1.0f), 1.0f),
                         engine::FadeOut::create(0.5f), CallFunc::create(lifeline.guard([this] {
                             playSfxOnce("sounds/SFX/explosion_big.mp3");
                             state = 7;
                             Game::getInstance()->resumeBattleBgm = true;
                         }))));
    effects.emplace_back(burst);
    for (int i = 0; i < 3; ++i) {
        int file = rnd() % 2 + 1;
        int column = rnd() % 3;
        int row = rnd() % 6;
        auto* explosion =
            engine::Sprite::create(formatString("effects/Cannoneffects/explosion0%d.png", file));
        explosion->setPosition(bossStartPos.x - 50 + static_cast<float>(column * 50),
                               bossStartPos.y - 150 + static_cast<float>(row * 50));
        explosion->setScale(0);
        float scale = static_cast<float>(rnd() % 5) / 10.0f + 0.8f;
        rootNode->addChild(explosion, 0);
        explosion->runAction(
            Sequence::create(DelayTime::create(1.7f + static_cast<float>(i) * 0.1f),
                             engine::EaseInOut::create(engine::ScaleTo::create(0.15f, scale), 1.0f),
                             CallFunc::create([] { playSfxOnce("sounds/SFX/explosion_small.mp3"); }),
                             engine::FadeOut::create(0.5f)));
        effects.emplace_back(explosion);
    }
    setHitCourtAnimation();
}

bool SuperHero::getLastHitAttack() {
    bool ready = lastHitReady;
    lastHitReady = false;
    return ready;
}

// Also works before the first createSH(), while the sprite references are null. lastHitReady is
// left as it is, so a landed blow can still be read after the reset; createSH() clears it for a
// new call.
void SuperHero::resetData() {
    hitCount = 0;
    tapWaiting = false;
    state = 0;
    tapWaitTime = 0;
    for (engine::Node* node :
         {static_cast<engine::Node*>(heroSprite.get()), static_cast<engine::Node*>(tapSprite.get()),
          static_cast<engine::Node*>(hitCountFrame.get()), static_cast<engine::Node*>(dimSprite.get())})
        if (node) node->removeFromParentAndCleanup(true);
    for (auto& effect : effects)
        effect->removeFromParentAndCleanup(true);
    effects.clear();
    heroSprite.reset();
    tapSprite.reset();
    hitCountFrame.reset();
    hitCountLabel.reset();
    dimSprite.reset();
    overlayNode->stopAllActions();
    overlayNode->unscheduleAllCallbacks();
    rootNode->stopAllActions();
    rootNode->unscheduleAllCallbacks();
}
