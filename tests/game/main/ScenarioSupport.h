#pragma once

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Menu.h"
#include "engine/core/Scene.h"
#include "game/battle/GameNode.h"
#include "game/battle/LayerManager.h"
#include "game/battle/TitleScene.h"
#include "game/screens/KillBossScene.h"
#include "game/screens/TutorialDialog.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/main/FirstButton.h"

namespace scenario_test {

// The app played as a player plays it: through its scenes and the touches a player would use.
class ScenarioTest : public game_test::GameFixture {
protected:
    static engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }
    // The running scene's layer when it is a T.
    template <typename T>
    static T* runningLayer() {
        engine::Scene* scene = running();
        if (!scene || scene->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<T*>(scene->getChildren()[0]);
    }
    static TitleScene& main() { return *TitleScene::getInstance(); }
    static LayerManager& lm() { return *main().gameNode->layerManager; }
    static engine::Vec2 worldOf(engine::Node* node) {
        return node->convertToWorldSpaceAR(engine::Vec2::ZERO);
    }
    void tapNode(engine::Node* node) { driver().tap(worldOf(node)); }

    // Steps until the condition holds, at most the given seconds; true if it did.
    template <typename Condition>
    bool stepUntil(Condition done, double seconds) {
        for (int frames = static_cast<int>(seconds * 60); frames > 0 && !done(); --frames)
            step();
        return done();
    }

    // Waits for the victory screen a kill brings, lets its panel slide in and taps its close
    // button, as a player does; true once the battle is back on stage.
    bool leaveVictoryScreen() {
        if (!stepUntil([] { return runningLayer<KillBossScene>() != nullptr; }, 3)) return false;
        stepSeconds(2);
        tapNode(runningLayer<KillBossScene>()->closeButton);
        return stepUntil([] { return runningLayer<TitleScene>() != nullptr; }, 1);
    }

    // Taps the tutorial's pages as a reader does, a tap every half second, until the stored status
    // is the one wanted, then lets the dialog go. The change of the score that the last tap made.
    int64_t tapPagesUntil(int status) {
        int64_t jump = 0;
        for (int taps = 0; taps < 40 && tutorialStatus() != status; ++taps) {
            EXPECT_TRUE(main().tutorialDialog->showing) << "at status " << tutorialStatus();
            int64_t before = game().score;
            driver().tap(Game::SCREEN_CENTER);
            jump = game().score - before;
            if (tutorialStatus() != status) stepSeconds(0.5);
        }
        EXPECT_EQ(tutorialStatus(), status);
        EXPECT_TRUE(stepUntil([] { return !main().tutorialDialog->showing; }, 2)) << "the dialog hides";
        return jump;
    }

    static engine::MenuItem* firstButtonUnder(engine::Node* node) {
        return scenario_test::firstButtonUnder(node);
    }
};

}  // namespace scenario_test
