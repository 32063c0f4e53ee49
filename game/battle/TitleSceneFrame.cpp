// The main scene's per-frame update: the game's one frame, in its fixed order, with the HUD's
// refresh, the screen shake, the share cooldown, the periodic save and the hand-off of the
// requests raised elsewhere in Game.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/text/Label.h"
#include "game/ads/AdsManager.h"
#include "game/app/Game.h"
#include "game/bases/PopUpDialogForLayer.h"
#include "game/battle/BossAI.h"
#include "game/battle/GameNode.h"
#include "game/battle/LayerManager.h"
#include "game/battle/SpecialUnitManager.h"
#include "game/battle/TitleScene.h"
#include "game/battle/ZOrders.h"
#include "game/common/Int64Math.h"
#include "game/screens/KillBossScene.h"
#include "game/screens/RecordDialog.h"
#include "game/services/AudioManager.h"
#include "game/services/DataManager.h"
#include "game/services/StoredValues.h"

using engine::Vec2;

namespace {

constexpr const char* kLoadingText = "Connecting to Central Command Interface";
constexpr float kSavePeriod = 5;

Game& game() {
    return *Game::getInstance();
}

float height(const engine::Node* node) {
    return node->getContentSize().height;
}

}  // namespace

// The order matters. The warnings set the focus button's visibility, which the scroll buttons
// read. Input is settled first, so a dialog opened further down blocks the menu and the battle
// from the next frame on. The periodic save follows gameNode's update and so stores the state this
// frame has reached.
void TitleScene::update(float dt) {
    takeInputUnlessADialogIsOpen();
    showTheMonsterWarnings();
    startTheCutInWhenAsked();
    refreshScoreLabels();
    checkSaveProcress();
    refreshUnderPoweredBadge();
    shakeTheView(dt);
    refreshScrollButtons();
    BossHpProress();
    lookAtAMonsterKilledByTheCannon();
    runTheShareCooldown(dt);
    // The tutorial does not advance until loading is over.
    if (loading) {
        animateTheLoadingText(dt);
    } else {
        TutorialProcess();
    }
    gameNode->update(dt);
    updateTheRecordDialog();
    adsManager->update(dt, this);
    keepTheBattleMusicPlaying();
    saveEveryFewSeconds(dt);
    spUnitprocess(dt);
    openTheRateDialogWhenAsked();
    if (dialogAdsCountdown > 0) dialogAdsCountdown -= dt;
}

// Applied afresh each frame, so code that opens or closes a dialog only has to set dialogOpen; it
// need not touch the menu or the battle itself.
void TitleScene::takeInputUnlessADialogIsOpen() {
    const bool dialogOpen = game().dialogOpen;
    mainMenu->setEnabled(!dialogOpen);
    gameNode->setTouchEnable(!dialogOpen);
}

void TitleScene::showTheMonsterWarnings() {
    const bool onScreen = game().enemyOnScreen;
    gameNode->setWarningEnable(onScreen);
    setWarningEnable(onScreen);
}

// cannonCutIn is the request and cutInStarted the latch that keeps Fire from running again on each
// frame the request stands. The callback at the end of Fire's key sequence clears both.
void TitleScene::startTheCutInWhenAsked() {
    if (game().cannonCutIn && !cutInStarted) {
        cutInStarted = true;
        Fire();
    }
}

void TitleScene::refreshScoreLabels() {
    Game& g = game();
    attackLabel->setString(GetStringByScore(truncateToInt64(
        static_cast<float>(g.battlePower) * g.moraleFactor() * static_cast<float>(g.incomeMultiplier))));
    // The HUD shows a tenth of the stored score: 1230 is displayed as 123.
    scoreLabel->setString(GetStringByScore(g.score / 10));
    // Must follow setString, since the score's width changes with its digits. With the score at x
    // 320 and 200 wide and a 40 wide pts label, the label goes to 320 + 100 + 20 + 10 = 450.
    ptsLabel->setPositionX(scoreLabel->getPositionX() + scoreLabel->getContentSize().width / 2 +
                           ptsLabel->getContentSize().width / 2 + 10);
}

void TitleScene::refreshUnderPoweredBadge() {
    Game& g = game();
    // Held to 1 through 10 so that stage - 1 stays within the ten entries 0 to 9, whatever the
    // level.
    int stage = std::clamp(g.enableLevel, 1, 10);
    // The badge goes away only when power times morale is above a fifth of the stage's needed
    // power. If 1000 is needed, 200 still shows the badge and 201 hides it.
    underPoweredBadge->setVisible(!(static_cast<float>(g.battlePower) * g.moraleFactor() >
                                    static_cast<float>(neededPower[stage - 1] / 5)));
}

// While shakeTime runs, the battle's root jumps each frame to a random spot up to 30 units off on
// both axes. Anyone can start a shake by setting shakeTime; setting it again during a shake just
// changes the time left.
void TitleScene::shakeTheView(float dt) {
    Game& g = game();
    if (g.shakeTime > 0) {
        g.shakeTime -= dt;
        float x = fgRangeRand(-30, 30);
        float y = fgRangeRand(-30, 30);
        gameNode->rootNode->setPosition(x, y);
        // The frame that uses up the time puts the root back. Without this the view would stay at
        // its last random offset, as later frames no longer touch it.
        if (g.shakeTime <= 0) gameNode->rootNode->setPosition(Vec2::ZERO);
    }
}

// The two buttons are decided separately and may show together. With a minimum offset of -2000,
// the bottom button shows below -500 and the top button from -1700 up, so both show in between.
// The top button gives way to the focus button.
void TitleScene::refreshScrollButtons() {
    const float offset = gameNode->GetOffsetY();
    backToBottomButton->setVisible(offset < -500 &&
                                   !gameNode->layerManager->spUnitManager->checkUsingSpUnit());
    backToTopButton->setVisible(offset >= gameNode->GetMinOffsetY() + 300 && !focusButton->isVisible());
}

void TitleScene::lookAtAMonsterKilledByTheCannon() {
    BossAI& boss = *gameNode->layerManager->bossAI;
    // killedByCannon is a one-time signal: it is cleared below, so the view is moved once per kill
    // and not on every frame.
    if (!boss.killedByCannon) return;
    game().dialogOpen = true;
    gameNode->moveToTop();
    boss.killedByCannon = false;
}

void TitleScene::runTheShareCooldown(float dt) {
    if (captureCooldown > 0) {
        captureCooldown -= dt;
        // Written on every frame of the cooldown, so the stored value is at most a frame behind.
        // The last write is zero or slightly below, and then the writes stop.
        DataManager::getInstance()->saveData("SCREEN_CAPTURE_COURT", captureCooldown);
    }
    Game& g = game();
    // Raised by onSocialShareSuccess. The flag is cleared so that one share pays once, and the
    // 3600 seconds make further shares within the hour earn nothing. The new cooldown reaches the
    // store on the next frame.
    if (g.shareBonusPending) {
        g.shareBonusPending = false;
        captureCooldown = 3600;
        gameNode->layerManager->bossAI->PressShareAddRecoveryPoint();
    }
}

void TitleScene::animateTheLoadingText(float dt) {
    loadingDotTimer -= dt;
    if (loadingDotTimer < 0) {
        loadingDotTimer = 0.2f;
        // The dots run from 1 to 6 and start over: 5 becomes 6, 6 becomes 1. The label is never
        // without a dot once the first step is made.
        loadingDots = loadingDots + 1 > 6 ? 1 : loadingDots + 1;
        loadingLabel->setString(kLoadingText + std::string(static_cast<std::size_t>(loadingDots), '.'));
    }
}

void TitleScene::updateTheRecordDialog() {
    if (recordDialog->rootNode->isVisible()) recordDialog->update();
    if (recordDialog->shareRequest) {
        tweetBtnCallback(nullptr);
        // Cleared in the same frame, so one request takes one screenshot.
        recordDialog->shareRequest = false;
    }
}

// The loop is started once and then left alone. On a resume request the latch is dropped after it
// was tested, so everything resumes now and the next frame stops the music and plays the loop
// anew.
void TitleScene::keepTheBattleMusicPlaying() {
    AudioManager& audio = *AudioManager::getInstance();
    if (!bgmLoopStarted) {
        bgmLoopStarted = true;
        audio.stopBgm(-1);
        audio.playBgm("sounds/BGM/Battle BGM loop.mp3", true);
    }
    Game& g = game();
    if (g.resumeBattleBgm) {
        bgmLoopStarted = false;
        g.resumeBattleBgm = false;
        audio.resumeAll(true);
    }
}

// The timer is tested before it is decreased. With frames of one second, five frames count from 5
// to 0 and the sixth saves. A timer that is zero at the first update saves at once.
void TitleScene::saveEveryFewSeconds(float dt) {
    if (saveTimer > 0) {
        saveTimer -= dt;
    } else {
        saveTimer = kSavePeriod;
        game().SaveProcess();
        // Saved along with the game, so the stored monster HP and the stored progress belong to
        // the same moment.
        SaveBossHpProcess();
    }
}

void TitleScene::openTheRateDialogWhenAsked() {
    Game& g = game();
    if (!g.rateDialogRequest) return;
    adsManager->hideWebViewAds(true);
    // Stays set after this method; cancelRateBtnCallback clears it when the dialog has shrunk
    // away.
    g.dialogOpen = true;
    recordDialog->hide();
    // Hidden at once, the record dialog never runs its close: it must count as closed, or its
    // button would ignore every tap from now on.
    recordDialog->closed = true;
    g.recordShown = false;
    gameNode->layerManager->popUpDialog->hide();
    showAppiraterDialog();
    // Left standing, the request would set the window back to scale 0 on every frame and it would
    // never finish growing.
    g.rateDialogRequest = false;
}

void TitleScene::pushVictoryScreen(engine::Texture2D* capture) {
    // The victory screen's badge tells whether a share from it would still earn the bonus.
    engine::Director::getInstance()->pushScene(KillBossScene::scene(capture, captureCooldown));
}

// --- the monster's HP on the HUD --------------------------------------------------------------------

engine::Label* TitleScene::popUpNumber(const std::string& text, const char* charMap, int cellWidth,
                                       int cellHeight, Vec2 at, Vec2 anchor, float delay, bool fadeIn,
                                       Vec2 to, float moveTime, float ease) {
    // The sheet's cells follow character order from ',' on: '-' is the second cell, '/' the fourth
    // and '0' the fifth. The texts passed in must therefore keep to characters the sheet has from
    // ',' up.
    auto* label = engine::Label::createWithCharMap(charMap, cellWidth, cellHeight, ',');
    label->setString(text);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    addChild(label, kZMainNumberPopUps);
    std::vector<engine::FiniteTimeAction*> steps;
    if (delay > 0) steps.push_back(engine::DelayTime::create(delay));
    if (fadeIn) {
        // Hidden from the start, or the number would be seen during its delay.
        label->setOpacity(0);
        steps.push_back(engine::FadeIn::create(delay > 0 ? 0.1f : 0.2f));
    }
    steps.push_back(engine::EaseInOut::create(engine::MoveTo::create(moveTime, to), ease));
    steps.push_back(engine::FadeOut::create(0.5f));
    // The label removes itself when its steps end, so the returned pointer is for immediate use,
    // such as reading the width. A red HP number lives for 0.2 + 0.1 + 0.5 + 0.5 = 1.3 seconds.
    steps.push_back(engine::CallFunc::create(lifeline.guard([this, label] { removeLabelCallBack(label); })));
    label->runAction(engine::Sequence::create(steps));
    return label;
}

// A change in HP throws up numbers first; the bar, its frame and the focus button are then
// refreshed on every frame, changed or not.
void TitleScene::BossHpProress() {
    BossAI& boss = *gameNode->layerManager->bossAI;
    const engine::Size screen = Game::SCREEN_SIZE;
    const float offset = gameNode->GetOffsetY();
    const float level = static_cast<float>(game().enableLevel);

    // Negative for damage, positive for recovery. Only damage shows the yellow points beside the
    // score.
    int64_t change = boss.HpChangeByRecoveryOrCannon();
    if (change != 0) {
        if (change < 0) {
            ptsGlow->runAction(
                engine::Sequence::create(engine::FadeIn::create(0.2f), engine::FadeOut::create(0.2f)));
            const Vec2 at = scoreLabel->getPosition();
            engine::Label* number =
                popUpNumber(GetStringByScore(-change), "UI/numbers/num_text_yellow.png", 26, 30, at,
                            Vec2(0.5f, 0.5f), 0, true, Vec2(at.x, at.y - 100), 1, 1.2f);
            auto* pts = engine::Sprite::create("UI/numbers/num_text_pts_yellow.png");
            // Needs the number's finished text, as the pts picture stands 5 units after it. Its
            // start at -3 and end at -103 give it the same 100 unit drop, and its steps the same
            // timing, so the two move as one.
            const float x = at.x + number->getContentSize().width / 2 + pts->getContentSize().width / 2 + 5;
            pts->setPosition(x, at.y - 3);
            pts->setOpacity(0);
            addChild(pts, kZMainNumberPopUps);
            pts->runAction(engine::Sequence::create(
                engine::FadeIn::create(0.2f),
                engine::EaseInOut::create(engine::MoveTo::create(1, Vec2(x, at.y - 103)), 1.2f),
                engine::FadeOut::create(0.5f),
                engine::CallFunc::create(lifeline.guard([this, pts] { removeSpriteCallBack(pts); }))));
        }
        // On a 1136 high screen at level 1 this is offset > 1041 - 1155 = -114, and each level
        // lowers it by 250. The bar itself shows from 100 units lower, above -214 here, so the
        // numbers never appear without it. Change both formulas together.
        if (offset > (screen.height - 95) - (250 * level + 905)) {
            const Vec2 at(100, bossHpBar->getPositionY());
            const Vec2 to(100, bossHpBar->getPositionY() - 40);
            // The blow that empties the HP shows no red number.
            if (change < 0 && boss.NowBossHp() > 0) {
                popUpNumber("-" + GetStringByScore(-change), "UI/numbers/num_text_red.png", 16, 19, at,
                            Vec2(0, 0.5f), 0.2f, true, to, 0.5f, 0.8f);
            } else if (change > 0) {
                popUpNumber("/" + GetStringByScore(change), "UI/numbers/num_text_green.png", 16, 19, at,
                            Vec2(0, 0.5f), 0, false, to, 0.5f, 0.8f);
            }
        }
    }

    // Both values are turned into floats before the division; whole numbers would give 0 for
    // anything below full. 3000 of 4000 gives 75.
    bossHpBar->setPercentage(static_cast<float>(boss.NowBossHp()) / static_cast<float>(boss.NowBossMaxHp()) *
                             100);
    const float barBottom = topBar->getPositionY() - height(topBar) / 2;
    const bool killChance = boss.NowBossHp() < 1;
    std::string picture = killChance ? game().changeImageByLanguage("UI/monster_kill_chance_frame_mini")
                                     : "UI/monster_hp_frame_mini.png";
    // Compared with the last picture so that the texture is set only when it changes, not on every
    // frame.
    if (picture != bossHpFramePicture) {
        bossHpFrame->setTexture(picture);
        bossHpFramePicture = std::move(picture);
    }
    focusButton->setPositionY(barBottom - height(focusButton) / 2 - (killChance ? 40 : 30));
    bool farFromTop = offset > (screen.height - 95) - (250 * level + 1155) + 150;
    bossHpBar->setVisible(farFromTop);
    bossHpFrame->setVisible(farFromTop);
}

void TitleScene::SaveBossHpProcess() {
    // The level is part of the key, so each monster level keeps its own HP.
    saveStoredCounter(indexedKey("MY_BOSS_HP_BY_LEVEL", game().bossLevel),
                      gameNode->layerManager->bossAI->NowBossHp());
}

void TitleScene::setWarningEnable(bool on) {
    // The top glow's visibility stands for all four. As update calls this every frame, carrying on
    // without a change would restart the blinking each time and it would never get past its first
    // step.
    if (on == warningGlowTop->isVisible()) return;
    for (engine::Sprite* glow : {warningGlowLeft, warningGlowRight, warningGlowTop, warningGlowBottom}) {
        glow->setVisible(on);
        // Ends the endless blink when the warning goes off; otherwise a new one would be added at
        // each warning.
        glow->stopAllActions();
        if (on)
            glow->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::FadeTo::create(1, 0), engine::FadeTo::create(1, 175))));
    }
    focusButton->setVisible(on);
}

float TitleScene::fgRangeRand(float min, float max) {
    // Scales a draw by 2 to the power of -31. A draw of 1073741824 gives 0.5, which between -30
    // and 30 is 0. A draw close to the top of the 31 bit range can round to 1 and return max
    // itself.
    float r = static_cast<float>(engine::Random::next()) * (1.0f / 2147483648.0f);
    return min + (max - min) * r;
}
