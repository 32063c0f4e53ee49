// The tutorial driver: every frame once the loading screen is gone it reads the tutorial status,
// sets the HUD by it, opens the tutorial dialog's pages, holds the game where a page asks the
// player to watch, and moves the tap finger through its hints.

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Sprite.h"
#include "game/app/Game.h"
#include "game/battle/GameNode.h"
#include "game/battle/LayerManager.h"
#include "game/battle/SpecialUnitManager.h"
#include "game/battle/TitleScene.h"
#include "game/platform/CommonFunction.h"
#include "game/screens/TutorialDialog.h"
#include "game/services/StoredValues.h"

using engine::Vec2;

void TitleScene::TutorialProcess() {
    Game& game = *Game::getInstance();
    // Follows the flag as the previous pass left it: a hint started further down becomes visible
    // on the next pass.
    tapFinger->setVisible(game.fingerShown);
    // The leading colons pick the free function; the bare name is the member set on the next line.
    const int status = ::tutorialStatus();
    tutorialStatus = status;

    // Statuses are compared by order here and below, so the place of a new one in the enum decides
    // how the HUD treats it.
    if (status < TutorialStatus::Finished) {
        captureBadge->setVisible(false);
        mainMenu->setVisible(false);
        heroNode->setVisible(false);
    } else {
        captureBadge->setVisible(captureCooldown <= 0);
        // With the mother menu closed, an offset of -400 hides the hero corner and -600 shows it.
        bool heroHidden = gameNode->layerManager->spUnitManager->checkUsingSpUnit() ||
                          (gameNode->GetOffsetY() > -500 && game.motherMenuClosed);
        heroNode->setVisible(!heroHidden);
        mainMenu->setVisible(true);
    }
    // Later statuses have neither hints nor pages, but the HUD above is still set on each pass.
    if (status > TutorialStatus::PostEnding) return;

    fingerHints(status);

    // Keeps a page that is already up from being shown anew on every frame.
    const bool pageShowing = tutorialDialog->showing;
    switch (status) {
        case TutorialStatus::Welcome:
            if (!pageShowing) tutorialDialog->show(TutorialStatus::Welcome);
            // Set on each pass, page or no page, so the game stays held for the whole of this
            // status.
            game.dialogOpen = true;
            break;
        case TutorialStatus::WaitKillChance:
            game.dialogOpen = true;
            // This case runs every frame; the flag lets the scroll start only once.
            if (!tutorialScrolledToTop) {
                gameNode->moveToTop();
                tutorialScrolledToTop = true;
            }
            break;
        case TutorialStatus::SoldiersExploded:
            if (!pageShowing) {
                gameNode->moveToBottom();
                tutorialDialog->show(TutorialStatus::SoldiersExploded);
                game.dialogOpen = true;
            }
            break;
        case TutorialStatus::FirstKill:
        case TutorialStatus::BasesIntro:
        case TutorialStatus::BaseAttacked:
        case TutorialStatus::CommanderTip:
        case TutorialStatus::Replicate:
            if (!pageShowing) {
                tutorialDialog->show(status);
                game.dialogOpen = true;
            }
            break;
        case TutorialStatus::WaitBaseAttack:
            game.dialogOpen = true;
            break;
        case TutorialStatus::AttackAgain:
            if (!pageShowing) {
                tutorialDialog->show(TutorialStatus::AttackAgain);
                gameNode->layerManager->tutorialAttackScheduled = false;
                game.dialogOpen = true;
            }
            break;
        // The statuses served by fingerHints open no page and end here.
        default:
            break;
    }
}

// Drops any earlier movement, then waits, fades in and moves: a wait of 0.7 brings the finger to
// its goal after 1.6 seconds. A scaleX of -1 mirrors the picture. The flag and the non-zero
// sub-step set at the end make canStart false, so a hint starts once and not on every frame.
void TitleScene::startFingerHint(Vec2 from, float scaleX, float wait, Vec2 to, int32_t subStep) {
    tapFinger->stopAllActions();
    tapFinger->setPosition(from);
    tapFinger->setOpacity(0);
    tapFinger->setScaleX(scaleX);
    tapFinger->runAction(engine::Sequence::create(
        engine::DelayTime::create(wait), engine::FadeIn::create(0.3f), engine::MoveTo::create(0.6f, to)));
    Game& game = *Game::getInstance();
    game.fingerShown = true;
    game.tutorialSubStep = subStep;
}

// Starts from wherever the finger is now and leaves its opacity as it stands.
void TitleScene::glideFinger(Vec2 to) {
    tapFinger->stopAllActions();
    tapFinger->runAction(engine::MoveTo::create(0.3f, to));
}

void TitleScene::fingerHints(int status) {
    Game& game = *Game::getInstance();
    const engine::Size screen = Game::SCREEN_SIZE;
    const Vec2 mid = Game::SCREEN_CENTER;
    const float w = tapFinger->getContentSize().width;
    const float h = tapFinger->getContentSize().height;
    const bool canStart = !game.fingerShown && game.tutorialSubStep == 0;
    switch (status) {
        case TutorialStatus::WaitCannonKill:
            if (canStart)
                startFingerHint(Vec2(screen.width + w, -h), tapFinger->getScaleX(), 0.7f,
                                Vec2(mid.x + w, h + 120), 1);
            break;
        case TutorialStatus::WaitBuildBase:
            if (canStart) {
                float tablet = CommonFunction::getInstance()->isTablet() ? 40.0f : 0.0f;
                // The start sets sub-step 2; the glides wait for 3 and 5 and move on to 4 and 6 at
                // once, so each runs a single time. With mid.x at 320 the finger goes to x 550, or
                // 590 on a tablet.
                startFingerHint(Vec2(screen.width, -h), -1, 1.3f, Vec2(mid.x + 230 + tablet, 655), 2);
            } else if (game.tutorialSubStep == 3) {
                glideFinger(Vec2(mid.x - w / 2, 655 - h / 2));
                game.tutorialSubStep = 4;
            } else if (game.tutorialSubStep == 5) {
                glideFinger(Vec2(mid.x - w / 2, mid.y - 150));
                game.tutorialSubStep = 6;
            }
            break;
        case TutorialStatus::WaitRepair:
            if (canStart) {
                startFingerHint(Vec2(screen.width, -h), -1, 1.3f, Vec2(mid.x - w / 2, 655), 2);
            } else if (game.tutorialSubStep == 3) {
                // The glide stops the opening sequence, perhaps before its fade has ended, so full
                // opacity is set first.
                tapFinger->setOpacity(255);
                glideFinger(Vec2(mid.x - w / 2, mid.y - 150));
                game.tutorialSubStep = 4;
            }
            break;
        case TutorialStatus::WaitShootDown:
            if (canStart) {
                // With mid.y at 480 on a screen 960 high this gives 220; taller screens aim 180
                // below the middle.
                float y = std::trunc(screen.height <= 960 ? mid.y - 260 : mid.y - 180);
                startFingerHint(Vec2(screen.width, -h), 1, 3.5f, Vec2(mid.x + w / 2, y), 1);
            }
            break;
        default:
            break;
    }
}
