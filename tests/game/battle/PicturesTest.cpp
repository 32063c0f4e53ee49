/*
 * Drives the battle through its cannon types and ten monsters while the log is captured, then
 * judges the loading of pictures by the "file not found" lines. playEverything supplies the
 * action, and the kill and shot totals prove that it really took place before the log is trusted.
 * A second test restarts the driver in Japanese and checks two texts and an empty miss list.
 */
#include <gtest/gtest.h>

#include <string>

#include "BattleTestSupport.h"
#include "engine/core/Application.h"
#include "engine/testing/Driver.h"

using battle_test::LogCapture;

namespace {

// Every picture these objects load is in artworks/manifest.txt; only the sounds are absent here.
class PicturesTest : public battle_test::BattleTest {
protected:
    void playEverything() {
        for (int type = 1; type <= 4; ++type) {
            data().saveData("DATA_SAVE_USER_CANNON_TYPE", type);
            buildField();
            MainLayer& base = motherBase();
            layer()->schedule([&base](float dt) { base.update(dt); }, "tick");
            // Twenty presses charge the cannon and raise cannonCutIn. The base holds its shot
            // while that flag is set, so the flag is cleared by hand before the five seconds run.
            for (int i = 0; i < 20; ++i)
                base.CannonbtnCallback(nullptr);
            game().cannonCutIn = false;
            stepSeconds(5);
            layer()->unschedule("tick");
        }
        setTutorialStatus(20);
        for (int n = 1; n <= 10; ++n) {
            BossAI& boss = addMonster(n, true);
            boss.recoverHPCallback(nullptr);
            boss.AttackEnemy(1);
            stepSeconds(1.4);
            boss.onTouchBegan(touchAt(boss.fireballs[0]->getPosition()).get(), nullptr, 0);
            // With no hit points left, the single cannonAttack is enough for the kill, which gives
            // ten kills for ten monsters.
            boss.setBossHp(0);
            boss.cannonAttack();
            stepSeconds(3);
        }
    }
};

TEST_F(PicturesTest, NoPictureOfTheMonsterOrTheMotherBaseIsMissing) {
    LogCapture logs;
    playEverything();
    ASSERT_EQ(data().loadData("TOTAL_KILL_ENEMY_COURT", 0), 10) << "every rocket and lock-on was shown";
    ASSERT_EQ(game().totalCannonAttack, 4) << "every cannon type fired";
    EXPECT_GT(logs.count("file not found: sounds/"), 0) << "the log does report misses";
    // Sound misses are a subset of all misses, so equal counts mean that nothing outside sounds/
    // was missing.
    EXPECT_EQ(logs.count("file not found:"), logs.count("file not found: sounds/"));
}

TEST_F(PicturesTest, JapaneseDevicesGetTheirTextsAndPicturesToo) {
    stop();
    engine::testing::DriverOptions options;
    options.language = engine::LanguageType::JAPANESE;
    start(options);
    LogCapture logs;
    BossAI& boss = addMonster(1);
    MainLayer& base = motherBase();
    EXPECT_EQ(engine::testing::Driver::textOf(base.levelLabel), "マザーベース LV.1");
    EXPECT_EQ(engine::testing::Driver::textOf(boss.killHint.get()),
              "FIRE [MEGA CANNON] TO DESTORY THE MONSTER");
    EXPECT_EQ(logs.count("file not found:"), 0);
}

}  // namespace
