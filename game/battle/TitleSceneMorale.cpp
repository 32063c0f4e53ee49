// Morale's rise while the player stays in the battle, its display and the colour of the attack value.

#include <cstdlib>

#include "engine/actions/Actions.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Sprite.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/text/Label.h"
#include "game/app/Game.h"
#include "game/battle/TitleScene.h"
#include "game/services/DataManager.h"
#include "game/services/StoredValues.h"

// Each run schedules the next, so this must be started only once; a second start would add a
// second chain and double the rise.
void TitleScene::MoraleAddSpeedCallback(engine::Ref*) {
    resetRestTimer();
    Game& game = *Game::getInstance();
    float delay = 1;
    // At the cap it still runs every second, so the rise picks up again if morale falls.
    if (game.morale > 149) {
        game.morale = 150;
    } else {
        if (isTutorialOver()) {
            ++game.morale;
            DataManager::getInstance()->saveData("MY_MORALE_SPEED", game.morale);
        }
        showMorale();
        // From 100 on a point takes six seconds, so 100 to 150 takes five minutes.
        delay = game.morale >= 100 ? 6.0f : 1.0f;
    }
    attackLabel->setColor(myLabelColor(game.morale));
    runAction(engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::CallFunc::create(lifeline.guard([this] { MoraleAddSpeedCallback(nullptr); }))));
}

void TitleScene::showMorale() {
    const int32_t morale = Game::getInstance()->morale;
    moraleIcon->setTexture(engine::formatString("UI/morale_%d%dx.png", morale / 100, morale / 10 % 10));
    // Maps 50 to 150 onto 5 to 100 percent: morale 100 gives 52.5.
    moraleBar->setPercentage(static_cast<float>(morale - 50) / 100.0f * 95.0f + 5.0f);
}

engine::Color3B TitleScene::myLabelColor(int morale) {
    // The factor as the HUD writes it, one decimal: 125 reads 1.2, 99 reads 0.9.
    float f = std::strtof(engine::formatString("%d.%d", morale / 100, morale / 10 % 10).c_str(), nullptr);
    if (f < 1.0f) return {190, 13, 13};
    if (f <= 1.1f) return {206, 232, 253};
    if (f <= 1.3f) return {65, 181, 255};
    if (f <= 1.4f) return {95, 225, 141};
    return {255, 252, 166};
}
