#include "game/screens/TutorialDialog.h"

#include "game/app/Game.h"
#include "game/services/StoredValues.h"

namespace {

bool isWaitingPage(int32_t page) {
    switch (page) {
        case 2:
        case 6:
        case 8:
        case 11:
        case 13:
        case 15:
        case 19:
        case 23:
            return true;
        default:
            return false;
    }
}

}  // namespace

void TutorialDialog::init() {
    frame_.build(nullptr, [this] { next(); });
    rootNode = frame_.rootNode;
}

void TutorialDialog::show(int32_t page) {
    step = page;
    showing = true;
    ChangeTutorial(page);
}

void TutorialDialog::ChangeTutorial(int32_t page) {
    step = page;
    if (!isWaitingPage(page)) {
        if (!frame_.isOpen()) frame_.open();
        return;
    }
    saveTutorialStatus(page);
    close();
    Game& game = *Game::getInstance();
    switch (page) {
        case 6:
        case 19:
        case 23:
            game.dialogOpen = false;
            break;
        case 8:
            game.tutorialSubStep = 0;
            game.dialogOpen = false;
            // The lesson's gift for the first base: 200 points.
            game.addCoin(2000);
            game.SaveProcess();
            break;
        case 13:
        case 15:
            game.tutorialSubStep = 0;
            break;
        default:
            break;
    }
}

void TutorialDialog::next() {
    if (showing && !isWaitingPage(step)) ChangeTutorial(step + 1);
}

void TutorialDialog::close() {
    frame_.close();
    showing = false;
}
