#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Application.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/storage/FileAccess.h"
#include "game/battle/BossAI.h"
#include "game/battle/MainLayer.h"
#include "game/main/GameApp.h"
#include "game/screens/EndingScene.h"
#include "game/screens/KillBossScene.h"
#include "game/screens/OptionDialog.h"
#include "game/screens/RecordDialog.h"
#include "game/services/AudioManager.h"
#include "tests/game/JvmGameFixture.h"
#include "tests/game/main/ScenarioSupport.h"

namespace {

using Calls = std::vector<std::string>;

constexpr const char* kLoopMusic = "sounds/BGM/Battle BGM loop.mp3";

// A saved game past the tutorial, played through its screens, with the recording Java double
// behind the bridge.
class ScreensScenarioTest : public scenario_test::ScenarioTest {
protected:
    void SetUp() override {
        if (!bridge_test::jvmRunning()) GTEST_SKIP() << "no JVM for the bridge's Java double";
        bridge_test::resetDouble();
        ScenarioTest::SetUp();
        // The battle music as a file, so the null audio plays it.
        const std::string path = driver().tempDir() + "/" + kLoopMusic;
        engine::FileAccess::createDirectory(path.substr(0, path.rfind('/') + 1));
        engine::FileAccess::writeDataToFile(std::vector<uint8_t>(16000 * 60, 0), path);
        engine::FileAccess::addSearchPath(driver().tempDir());
    }

    // Starts the app on a game at the monster `stage`, with bases on row 1.
    void launchAt(int stage) {
        data().saveData("OPENING_PLAYED", true);
        setTutorialStatus(TutorialStatus::Finished);
        data().saveData("DATA_SAVE_USER_AddBossLv", stage);
        data().saveData(indexedKey("MY_BOSS_Created_BY_LEVEL", stage), false);
        data().saveData(indexedKey("DATA_SAVE_USER_LATER_LEVEL", 0), 1);
        data().saveData(indexedKey("DATA_SAVE_USER_LATER_LEVEL", 1), 5);
        data().saveData("DATA_SAVE_USER_ENABLED_LATER", 2);
        ASSERT_TRUE(GameApp::getInstance()->applicationDidFinishLaunching());
        ASSERT_TRUE(stepUntil([] { return TitleScene::getInstance() && !main().loading; }, 12));
        stepSeconds(1);
    }

    // Brings the monster down to its kill chance and fires the mega cannon at it, as a player
    // does; true once the victory screen is on stage.
    bool killTheMonster() {
        // Just above the HP at which the monster's next hit opens the kill chance.
        lm().bossAI->setBossHp(10);
        if (!stepUntil([] { return lm().bossAI->killChanceSprite->isVisible(); }, 10)) return false;
        for (int taps = 0; taps < 20; ++taps) {
            tapNode(lm().mainLayer->cannonButton);
            step();
        }
        return stepUntil([] { return runningLayer<KillBossScene>() != nullptr; }, 30);
    }

    static bool has(const Calls& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // What the bridge was asked to share.
    static std::string sharedInfo(const Calls& calls) {
        for (const std::string& call : calls)
            if (call.rfind("setGameShareInfo|", 0) == 0) return call;
        return "";
    }
    static engine::MenuItem* menuItem(int index) {
        return static_cast<engine::MenuItem*>(main().mainMenu->getChildren().at(index));
    }
};

TEST_F(ScreensScenarioTest, TheRecordTheOptionsTheShareTheVictoryScreenAndRateUs) {
    launchAt(2);
    Game& g = game();
    g.totalCasualties = 4321;

    // The record: opened from its button, paged through the encyclopedia, closed.
    tapNode(menuItem(3));
    RecordDialog& record = *main().recordDialog;
    ASSERT_FALSE(record.closed);
    stepSeconds(0.6);
    record.changeBatchBtnCallback(nullptr);
    EXPECT_TRUE(record.monsterPage->isVisible());
    for (int page = 2; page <= 10; ++page) {
        record.nextBossBtnCallback(nullptr, true);
        EXPECT_EQ(record.page, page);
    }
    record.nextBossBtnCallback(nullptr, true);
    EXPECT_EQ(record.page, 1) << "round to the first";
    record.cancelBtnCallback(nullptr);
    ASSERT_TRUE(stepUntil([&record] { return record.closed; }, 1));
    EXPECT_FALSE(g.dialogOpen);

    // The options: the sound off and on again; the battle music comes back.
    AudioManager& audio = *AudioManager::getInstance();
    tapNode(menuItem(4));
    OptionDialog& options = *main().optionDialog;
    stepSeconds(0.6);
    tapNode(options.soundButton);
    EXPECT_FALSE(audio.getAudio());
    tapNode(options.soundButton);
    step(2);
    EXPECT_EQ(audio.getBgmFile(), kLoopMusic);
    EXPECT_EQ(engine::AudioEngine::getState(audio.getBgmId()), engine::AudioEngine::AudioState::PLAYING);
    options.cancelBtnCallback(nullptr);
    ASSERT_TRUE(stepUntil([] { return !game().dialogOpen; }, 1));

    // The screenshot share: the casualties in plain digits, then the bonus, once an hour.
    bridge_test::takeCalls();
    ASSERT_LE(main().captureCooldown, 0);
    tapNode(menuItem(2));
    step(2);
    Calls calls = game_test::bridgeCalls();
    const std::string shared = sharedInfo(calls);
    const std::string head = "setGameShareInfo|Idle Battle|";
    ASSERT_EQ(shared.rfind(head, 0), 0u) << shared;
    const std::size_t digits = shared.find(' ', head.size());
    ASSERT_NE(digits, std::string::npos) << shared;
    const std::string count = shared.substr(head.size(), digits - head.size());
    EXPECT_EQ(count.find_first_not_of("0123456789"), std::string::npos) << "plain digits: " << count;
    EXPECT_GE(std::stoll(count), 4321);
    EXPECT_EQ(shared.compare(digits, 22, " soldiers have fallen "), 0) << shared;
    EXPECT_TRUE(has(calls, "showGameShare"));
    const int64_t before = g.score;
    Game::onCommonCallback("GameShare", "1");
    step();
    EXPECT_FLOAT_EQ(main().captureCooldown, 3600);
    EXPECT_GT(g.score, before) << "the bonus";
    const int64_t paid = g.score;
    stepSeconds(60);
    Game::onCommonCallback("GameShare", "1");
    step();
    EXPECT_GT(main().captureCooldown, 3500) << "no second bonus within the hour";
    EXPECT_LT(g.score - paid, paid - before) << "only the battle's own points";

    // The kill: a second later the victory screen, counting from the first start.
    const int64_t firstStart = g.firstStartTime;
    ASSERT_TRUE(killTheMonster());
    KillBossScene& victory = *runningLayer<KillBossScene>();
    EXPECT_TRUE(g.killBossShown);
    EXPECT_EQ(victory.values[0], "Clown Face");
    const int64_t battle = engine::Clock::now() - firstStart;
    EXPECT_EQ(
        victory.values[5],
        engine::formatString("%02lld:%02lld:%02lld", static_cast<long long>(battle / 3600),
                             static_cast<long long>(battle / 60 % 60), static_cast<long long>(battle % 60)));
    bridge_test::takeCalls();
    stepSeconds(2);
    tapNode(victory.shareButton);
    step(2);
    calls = game_test::bridgeCalls();
    EXPECT_NE(sharedInfo(calls).find("captureScene.png"), std::string::npos) << sharedInfo(calls);
    EXPECT_TRUE(has(calls, "showGameShare"));
    tapNode(victory.closeButton);
    ASSERT_TRUE(stepUntil([] { return runningLayer<TitleScene>() != nullptr; }, 1));
    EXPECT_FALSE(g.killBossShown);
    EXPECT_EQ(stored("OLD_BATTLE_FINISH_TIME"), std::to_string(engine::Clock::now()));
    EXPECT_EQ(stored("OLD_TOTAL_CASUALTIES_IN_THIS_BATTLE"), std::to_string(g.totalCasualties));

    // The third monster arrives and the rate-us dialog comes; its button opens the store page.
    std::vector<std::string> opened;
    engine::Application::setOpenURLHandler([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    ASSERT_TRUE(stepUntil([] { return main().rateDialogRoot->isVisible(); }, 10));
    EXPECT_EQ(g.bossLevel, 3);
    stepSeconds(0.8);
    main().rateItBtnCallback(nullptr);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(main().rateDialogRoot->isVisible()) << "gone at once";
    // Asked again, its close button lets it shrink away, and the battle takes taps half a second on.
    g.rateDialogRequest = true;
    step();
    stepSeconds(0.8);
    main().cancelRateBtnCallback(nullptr);
    stepSeconds(0.3);
    EXPECT_TRUE(main().rateDialogRoot->isVisible());
    EXPECT_LT(main().rateDialogWindow->getScale(), 1);
    stepSeconds(0.3);
    EXPECT_FALSE(main().rateDialogRoot->isVisible());
    EXPECT_FALSE(g.dialogOpen);
    engine::Application::setOpenURLHandler(nullptr);
}

TEST_F(ScreensScenarioTest, TheTenthMonstersVictoryOpensTheEndingWhichReturnsToTheBattle) {
    launchAt(10);
    ASSERT_TRUE(killTheMonster());
    EXPECT_EQ(game().bossLevel, 11);
    ASSERT_TRUE(leaveVictoryScreen() || runningLayer<EndingScene>() != nullptr);
    ASSERT_TRUE(stepUntil([] { return runningLayer<EndingScene>() != nullptr; }, 1));
    EXPECT_EQ(tutorialStatus(), TutorialStatus::Replicate);
    EndingScene& ending = *runningLayer<EndingScene>();
    stepSeconds(20);
    EXPECT_EQ(ending.pageIndex, 2) << "the pages turn on their own";
    ASSERT_TRUE(stepUntil([] { return runningLayer<TitleScene>() != nullptr; }, 30));
    EXPECT_TRUE(game().endingShown);
    step(2);
    EXPECT_EQ(AudioManager::getInstance()->getBgmFile(), kLoopMusic) << "the battle music is back";
}

}  // namespace
