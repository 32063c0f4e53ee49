#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Singleton.h"
#include "engine/core/Texture2D.h"
#include "game/battle/BattleOwner.h"
#include "game/services/Settings.h"

class TouchableLayer;

namespace game_test {

// Every singleton of the game forgotten, so the next use starts afresh from the store as it is
// (the test driver does the same when it is made and destroyed).
inline void forgetGameSingletons() {
    engine::destroyAllSingletons();
}

// The main scene as far as the battle asks anything of it: it counts what it is told and answers
// what the test sets.
class TestBattleOwner : public BattleOwner {
public:
    TouchableLayer* touchLayer() override { return touches; }
    void resetRestTimer() override { ++restTimerResets; }
    bool isTutorialFinished() const override { return tutorialFinished; }
    void PrepareDialogAds() override { ++dialogAdsPrepared; }
    bool isRestPopupShown() const override { return restPopupShown; }
    void pushVictoryScreen(engine::Texture2D* capture) override { victoryCaptures.push_back(capture); }

    TouchableLayer* touches = nullptr;
    bool tutorialFinished = false;
    bool restPopupShown = false;
    int restTimerResets = 0;
    int dialogAdsPrepared = 0;
    std::vector<engine::RefPtr<engine::Texture2D>> victoryCaptures;
};

}  // namespace game_test
