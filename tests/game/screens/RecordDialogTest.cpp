/*
 * Drives the record dialog through opening, closing, its two pages, sharing and both languages,
 * and compares its texts, flags and pictures with stored data. A test sets the game's counters and
 * the store, calls show() or open(), and update() then fills the record page from them. Opening
 * and closing are animated, so the helpers step time before anything is tapped or read. The page
 * in front and the encyclopedia's page number outlive a closing, while messages about damaged
 * values are given once an opening.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Menu.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/storage/FileAccess.h"
#include "engine/text/Label.h"
#include "game/screens/RecordDialog.h"
#include "game/services/AudioManager.h"
#include "tests/game/GameTestSupport.h"

using engine::Vec2;
using game_test::LogCapture;

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
// Blue is for names and pale for values of a monster already met; red marks the texts shown in
// place of missing data.
const engine::Color3B kBlue{119, 166, 208};
const engine::Color3B kPale{210, 248, 255};
const engine::Color3B kRed{237, 30, 25};

// The dialog on a scene of its own, as the main scene holds it, with its close sound as a file of
// the temporary folder (null audio, 10 s long) so that the effect is listed while it plays.
class RecordDialogTest : public game_test::GameFixture {
protected:
    void start(const engine::testing::DriverOptions& options) override {
        GameFixture::start(options);
        const std::string sounds = driver().tempDir() + "/sounds/SFX/";
        engine::FileAccess::createDirectory(sounds);
        // The close sound must last: a file that ended at once could be gone from the effect list
        // before a test counts it.
        engine::FileAccess::writeDataToFile(std::vector<uint8_t>(16000 * 10, 0), sounds + "menu_in_out.mp3");
        // The search path lets the game's relative sound path find the file just written.
        engine::FileAccess::addSearchPath(driver().tempDir());
        // Game data is loaded before the dialog is built and initialised.
        game().initData();
        engine::Scene* scene = engine::Scene::create();
        driver().runScene(scene);
        dialog_ = std::make_unique<RecordDialog>();
        dialog_->init();
        scene->addChild(dialog_->rootNode.get(), 3500);
    }
    void stop() override {
        // The dialog goes first, while the engine that owns its nodes' surroundings is still
        // running.
        dialog_.reset();
        GameFixture::stop();
    }

    RecordDialog& dialog() { return *dialog_; }
    static Vec2 onScreen(const engine::Node* node) { return node->convertToWorldSpaceAR(Vec2::ZERO); }
    void tapOn(const engine::Node* node) { driver().tap(onScreen(node)); }
    // The menu's buttons are found by their order, share first and close second, so a button added
    // before them would break these helpers.
    engine::Node* shareButton() { return dialog().menu->getChildren().at(0); }
    engine::Node* closeButton() { return dialog().menu->getChildren().at(1); }
    // The opening and its half-second growth.
    void open() {
        // Taps need the full half second, because the panel starts at scale 0 and its buttons are
        // not yet at their final places.
        dialog().show();
        stepSeconds(0.5);
    }
    void closeByButton() {
        tapOn(closeButton());
        stepSeconds(0.5);
        // The dialog finishes closing in the frame after the shrinking ends, so one more step is
        // needed.
        step();
    }
    static int effectsPlaying() { return static_cast<int>(AudioManager::getInstance()->getEffects().size()); }
    // The texture cache gives one texture for one path, so comparing pointers tells whether the
    // button shows that file. A file that fails to load gives no texture and counts as not shown.
    static bool shows(engine::MenuItemImage* button, const std::string& file) {
        auto* image = dynamic_cast<engine::Sprite*>(button->getNormalImage());
        return image && image->getTexture() &&
               image->getTexture() == engine::Director::getInstance()->getTextureCache()->addImage(file);
    }
    // What the encyclopedia page shows: the number, name, HP and heal rate, then the first line.
    std::vector<std::string> monsterPageTexts() {
        RecordDialog& d = dialog();
        return {d.monsterValueLabels[0]->getString(), d.nameLabel->getString(),
                d.monsterValueLabels[1]->getString(), d.monsterValueLabels[2]->getString(),
                d.descriptionLabels[0]->getString()};
    }
    // A page's tabs are in its first menu (the record page's portraits are in its second).
    static engine::Menu* firstMenu(engine::Node* page) {
        // Goes by the order in which the children were added, and returns null if the page has no
        // menu.
        for (engine::Node* child : page->getChildren())
            if (auto* menu = dynamic_cast<engine::Menu*>(child)) return menu;
        return nullptr;
    }
    // The only monster picture shown, 1..10; 0 for none, -1 for several.
    int visiblePicture() {
        int shown = 0;
        for (int t = 1; t <= RecordDialog::kTypes; ++t)
            if (dialog().monsterPictures[t - 1]->isVisible()) shown = shown ? -1 : t;
        return shown;
    }

    std::unique_ptr<RecordDialog> dialog_;
};

TEST_F(RecordDialogTest, OpensByGrowingForHalfASecondAndClosesByItsButtonAfterShrinkingWithTheSound) {
    RecordDialog& d = dialog();
    ASSERT_TRUE(d.closed);
    ASSERT_FALSE(d.rootNode->isVisible());
    d.show();
    EXPECT_FALSE(d.closed);
    EXPECT_TRUE(game().dialogOpen);
    EXPECT_TRUE(d.rootNode->isVisible());
    EXPECT_EQ(d.panel->getScale(), 0);
    stepSeconds(0.25);
    EXPECT_NEAR(d.panel->getScale(), 0.5f, 0.02f) << "eased in-out: half way at half time";
    stepSeconds(0.1);
    // At 0.35 of 0.5 s, 70 % of the time, the curve gives 1 - 0.5 * 0.6^3 = 0.892; a linear growth
    // would be at 0.7 and fail.
    EXPECT_GT(d.panel->getScale(), 0.8f) << "rate 3: fast through the middle";
    stepSeconds(0.15);
    EXPECT_EQ(d.panel->getScale(), 1);

    // Set by hand so that the clearing at the end of the closing can be seen.
    game().recordShown = true;
    tapOn(closeButton());
    EXPECT_EQ(effectsPlaying(), 1);
    // Half way through the shrinking, the flags must still be those of an open dialog; they change
    // when it ends.
    stepSeconds(0.25);
    EXPECT_NEAR(d.panel->getScale(), 0.5f, 0.02f);
    EXPECT_FALSE(d.closed) << "still closing";
    EXPECT_TRUE(game().dialogOpen);
    EXPECT_TRUE(game().recordShown);
    stepSeconds(0.25);
    step();
    EXPECT_TRUE(d.closed);
    EXPECT_FALSE(game().dialogOpen);
    EXPECT_FALSE(game().recordShown);
    EXPECT_FALSE(d.rootNode->isVisible());
    // Ten seconds is the length of the sound file, so by now one playing has ended and a repeated
    // one would still be listed.
    stepSeconds(10);
    EXPECT_EQ(effectsPlaying(), 0) << "the sound played once";
}

// hide() skips the shrinking and the sound, and clears dialogOpen but not the two flags that
// closing by the button changes.
TEST_F(RecordDialogTest, HideHidesAtOnceAndLeavesClosedAndRecordShownAsTheyWere) {
    open();
    game().recordShown = true;
    dialog().hide();
    EXPECT_FALSE(dialog().rootNode->isVisible());
    EXPECT_FALSE(game().dialogOpen);
    EXPECT_FALSE(dialog().closed);
    EXPECT_TRUE(game().recordShown);
    EXPECT_EQ(effectsPlaying(), 0);
}

TEST_F(RecordDialogTest, TheRecordShowsTheTotalsWithCommasTheWarTimeAndTheStartDateAsStored) {
    struct Case {
        const char* name;
        int64_t casualties;
        int64_t totalScore;  // tenths
        int64_t score;       // tenths
        int64_t cannonShots;
        // Stored texts, nullptr for none: cannon points (tenths), monster attacks, shot down, missiles.
        const char* counters[4];
        // Taken off the current clock to get the start; a negative number puts the start in the
        // future.
        int64_t secondsSinceFirstStart;
        const char* startText;  // nullptr for none
        const char* values[RecordDialog::kRecordRows];
        int logLines;
    };
    // In the typical war, 98,765,432 - 12,345,678 = 86,419,754 tenths are 8,641,975 points spent,
    // and the seventh row adds 9 shot down and 3 missiles to 12. With everything at its largest, a
    // text too long for 64 bits and the sum with one missile more both stop at the limit, and the
    // time stops at 2^31 - 1 seconds. In the damaged store, leading digits count, so "7 rockets"
    // reads 7, while texts without digits read 0.
    const Case cases[] = {
        {"nothing yet",
         0,
         0,
         0,
         0,
         {nullptr, nullptr, nullptr, nullptr},
         0,
         nullptr,
         {"0", "0", "0", "0", "0", "0", "0", "00:00:00", ""},
         0},
        {"a typical war",
         1'234'567,
         98'765'432,
         12'345'678,
         42,
         {"1234569", "17", "9", "3"},
         100 * 3600 + 5 * 60 + 7,
         "2016/03/09   07:05",
         {"1,234,567", "9,876,543", "8,641,975", "42", "123,456", "17", "12", "100:05:07",
          "2016/03/09   07:05"},
         0},
        {"everything at its largest",
         kMax,
         kMax,
         5,
         kMax,
         {"99999999999999999999", "9223372036854775807", "9223372036854775807", "1"},
         kMax,
         "",
         {"9,223,372,036,854,775,807", "922,337,203,685,477,580", "0", "9,223,372,036,854,775,807",
          "922,337,203,685,477,580", "9,223,372,036,854,775,807", "9,223,372,036,854,775,807", "596523:14:07",
          ""},
         1},
        {"a damaged store",
         0,
         100,
         500,
         0,
         {"abc", "", "7 rockets", "-"},
         -60,
         nullptr,
         {"0", "10", "0", "0", "0", "0", "7", "00:00:00", ""},
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const char* keys[] = {"TOTAL_CANNON_ATTACK_ADD_COIN", "TOTAL_BOSS_ATTACK_COURT",
                              "TOTAL_KILL_ENEMY_COURT", "TOTAL_AUTO_DEFEMSE_MISSILES_COURT",
                              "SAVE_START_GAME_TIME"};
        const char* texts[] = {c.counters[0], c.counters[1], c.counters[2], c.counters[3], c.startText};
        for (int i = 0; i < 5; ++i) {
            // Keys are deleted first, so that a null text really means nothing stored and no value
            // of the case before remains.
            store().deleteValueForKey(keys[i]);
            if (texts[i]) data().saveData(keys[i], std::string(texts[i]));
        }
        game().totalCasualties = c.casualties;
        game().totalScore = c.totalScore;
        game().score = c.score;
        game().totalCannonAttack = c.cannonShots;
        // The largest span gives a negative start time but does not overflow, as the clock is
        // above zero.
        game().firstStartTime = engine::Clock::now() - c.secondsSinceFirstStart;

        LogCapture log;
        dialog().show();
        // Updating twice shows that the second pass neither changes the rows nor logs the same
        // damage again.
        dialog().update();
        dialog().update();
        for (int i = 0; i < RecordDialog::kRecordRows; ++i) {
            EXPECT_EQ(dialog().recordValues[i], c.values[i]) << "row " << i;
            EXPECT_EQ(dialog().recordValueLabels[i]->getString(), c.values[i]) << "row " << i;
        }
        EXPECT_EQ(log.count("record: "), c.logLines) << "each damaged value told once an opening";
        // Hiding ends this opening, so that the next case's show() starts a new one with its own
        // messages.
        dialog().hide();
    }
}

TEST_F(RecordDialogTest, TheLastTenKillsShowMostRecentFirstWithTheirTypesDatesAndTimes) {
    // Kill k happened on day k at k:0k; monster k was of type 11 - k up to the tenth, then of
    // types 1, 2, ... again, except monster 3, whose type is not on file (its own number stands).
    for (int k = 1; k <= 14; ++k) {
        // Monster 10 gets type 1 and monster 1 type 10, then monsters 11 to 14 get types 1 to 4,
        // so a type taken for a monster's number shows up.
        if (k != 3) data().saveData(indexedKey("MY_BOSS_TYPE", k), k <= 10 ? 11 - k : k - 10);
        data().saveData(engine::formatString("SAVE_BOSS_DEAD_GAME_TIME_%d_DAYS", k),
                        engine::formatString("2016/04/%02d", k));
        data().saveData(engine::formatString("SAVE_BOSS_DEAD_GAME_TIME_%d_SECOND", k),
                        engine::formatString("%02d:0%d", k, k % 10));
    }
    struct Case {
        int32_t bossLevel;
        std::vector<int> types;  // by portrait, most recent first
        const char* latestDate;
        const char* latestTime;
    };
    // Level 15 has 14 kills and shows monsters 14 down to 5; the older four drop out. At level 11,
    // monster 3 stands at the eighth portrait with its own number 3, where the rule would have
    // given 8.
    const Case cases[] = {
        {1, {}, "", ""},
        {2, {10}, "2016/04/01", "01:01"},
        {5, {7, 3, 9, 10}, "2016/04/04", "04:04"},
        {11, {1, 2, 3, 4, 5, 6, 7, 3, 9, 10}, "2016/04/10", "10:00"},
        {15, {4, 3, 2, 1, 1, 2, 3, 4, 5, 6}, "2016/04/14", "14:04"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "monster " << c.bossLevel);
        game().bossLevel = c.bossLevel;
        dialog().update();
        for (int i = 0; i < RecordDialog::kKills; ++i) {
            SCOPED_TRACE(testing::Message() << "portrait " << i);
            const bool shown = i < static_cast<int>(c.types.size());
            engine::MenuItemImage* button = dialog().killButtons[i];
            // An assertion, because the checks below make no sense for a portrait in the wrong
            // state.
            ASSERT_EQ(button->isVisible(), shown);
            EXPECT_EQ(dialog().killDateLabels[i]->isVisible(), shown);
            EXPECT_EQ(dialog().killTimeLabels[i]->isVisible(), shown);
            if (!shown) continue;
            const int type = c.types[static_cast<std::size_t>(i)];
            // The tag carries the type, not the monster's number.
            EXPECT_EQ(button->getTag(), type);
            EXPECT_TRUE(
                shows(button, engine::formatString("UI/Monster portrait/monster_portrait%02d.png", type)));
            // Portrait 0 is the last kill, bossLevel - 1, and each further one is a monster
            // earlier: at level 15, portrait 9 is monster 5.
            const int monster = c.bossLevel - 1 - i;
            EXPECT_EQ(dialog().killDateLabels[i]->getString(), engine::formatString("2016/04/%02d", monster));
        }
        if (!c.types.empty()) {
            EXPECT_EQ(dialog().killDateLabels[0]->getString(), c.latestDate);
            EXPECT_EQ(dialog().killTimeLabels[0]->getString(), c.latestTime);
        }
    }
}

TEST_F(RecordDialogTest, AKillWithoutADateShowsEmptyLabelsAndABadTypeShowsTheMonstersOwnTellingItOnce) {
    // 57 is outside the types 1 to 10 and "x" is no number; both fall back to the monster's own
    // number.
    data().saveData(indexedKey("MY_BOSS_TYPE", 1), 57);
    data().saveData(indexedKey("MY_BOSS_TYPE", 2), std::string("x"));
    // Monsters 1 and 2 are killed, so portrait 0 is monster 2 and portrait 1 is monster 1.
    game().bossLevel = 3;
    LogCapture log;
    dialog().show();
    dialog().update();
    dialog().update();
    EXPECT_EQ(dialog().killButtons[1]->getTag(), 1) << "monster 1";
    EXPECT_EQ(dialog().killButtons[0]->getTag(), 2) << "monster 2";
    EXPECT_EQ(dialog().killDateLabels[0]->getString(), "");
    EXPECT_EQ(dialog().killTimeLabels[0]->getString(), "");
    // Two updates within one opening must leave a single message for each bad type.
    EXPECT_EQ(log.count("MY_BOSS_TYPE_[1] holds no monster type"), 1);
    EXPECT_EQ(log.count("MY_BOSS_TYPE_[2]"), 1);
}

TEST_F(RecordDialogTest, TheEncyclopediaTurnsRoundFromTenToOneAndShowsNoDataForTypesNotMet) {
    // Types up to enableLevel count as met, so pages 1 to 3 have data and page 4 is the first
    // without.
    game().enableLevel = 3;
    open();
    RecordDialog& d = dialog();
    EXPECT_EQ(d.page, 1) << "the first opening shows page 1";
    using Texts = std::vector<std::string>;
    const Texts pageOne{"#001", "Twin Tail", "3", "0",
                        "A cat-alike monster that does not have much power. Twin"};
    const Texts pageThree{"#003", "Ostrichpede", "173,760", "100",
                          "A monster which is composed of several body segments,"};
    EXPECT_EQ(monsterPageTexts(), pageOne);
    struct Turn {
        bool forward;
        int page;
    };
    // Starting on page 1, a turn back wraps to 10 and a turn forward wraps to 1 again. Going on to
    // 4 and back to 3 checks that real data returns after a page without any.
    const Turn turns[] = {{false, 10}, {true, 1}, {true, 2}, {true, 3}, {true, 4}, {false, 3}, {false, 2}};
    for (const Turn& turn : turns) {
        d.nextBossBtnCallback(nullptr, turn.forward);
        SCOPED_TRACE(testing::Message() << "page " << turn.page);
        ASSERT_EQ(d.page, turn.page);
        const bool met = turn.page <= 3;
        EXPECT_EQ(d.noRecordPicture->isVisible(), !met);
        EXPECT_EQ(visiblePicture(), met ? turn.page : 0);
        // The number is shown even for a monster not met; the other texts give way to the notice.
        EXPECT_EQ(d.monsterValueLabels[0]->getString(), engine::formatString("#0%02d", turn.page));
        EXPECT_EQ(d.nameLabel->getColor(), met ? kBlue : kRed);
        EXPECT_EQ(d.monsterValueLabels[1]->getColor(), met ? kPale : kRed);
        EXPECT_EQ(d.monsterValueLabels[2]->getColor(), met ? kPale : kRed);
        if (met) continue;
        EXPECT_EQ(monsterPageTexts(),
                  (Texts{engine::formatString("#0%02d", turn.page), "No Data", "No Data", "No Data", ""}));
        for (engine::Label* line : d.descriptionLabels)
            EXPECT_EQ(line->getString(), "");
    }

    // The turns ended on page 2, so this reaches page 3 before the closing.
    d.nextBossBtnCallback(nullptr, true);
    closeByButton();
    game().enableLevel = 10;
    open();
    EXPECT_EQ(d.page, 3) << "the page last seen stays";
    EXPECT_EQ(monsterPageTexts(), pageThree) << "drawn afresh on opening";
    // Setting the page draws nothing by itself; the turn back from 10 then draws page 9.
    d.page = 10;
    d.nextBossBtnCallback(nullptr, false);
    EXPECT_EQ(monsterPageTexts(), (Texts{"#009", "Golden Face Buddy", "39,400,000,000", "5,000,000",
                                         "Due to its golden body and the god-like power, some of"}));
    d.nextBossBtnCallback(nullptr, true);
    EXPECT_EQ(monsterPageTexts()[2], "866,000,000,000");
    EXPECT_EQ(monsterPageTexts()[0], "#010");
}

TEST_F(RecordDialogTest, TheTabsSwapThePagesAndAKillPortraitOpensItsTypesPage) {
    data().saveData(indexedKey("MY_BOSS_TYPE", 1), 7);
    game().bossLevel = 2;
    // All ten types count as met, so page 7 shows its data when the portrait opens it.
    game().enableLevel = 10;
    open();
    dialog().update();
    RecordDialog& d = dialog();
    ASSERT_TRUE(d.recordPage->isVisible());
    ASSERT_FALSE(d.monsterPage->isVisible());
    struct Tab {
        const char* press;
        bool recordInFront;
    };
    // Each page's own tab is a picture, the other page's a button; a tap on a picture does nothing.
    auto monsterTabButton = [&d] { return firstMenu(d.recordPage)->getChildren().at(0); };
    // The menus are searched by position: the record page's button is the first item of its menu,
    // this one the third.
    auto recordTabButton = [&d] { return firstMenu(d.monsterPage)->getChildren().at(2); };
    const Tab taps[] = {{"monsters", false}, {"record", true}, {"monsters", false}, {"record", true}};
    for (const Tab& tab : taps) {
        tapOn(std::string(tab.press) == "monsters" ? monsterTabButton() : recordTabButton());
        // Both pages are checked after each tap, so that showing one without hiding the other
        // fails.
        EXPECT_EQ(d.recordPage->isVisible(), tab.recordInFront) << tab.press;
        EXPECT_EQ(d.monsterPage->isVisible(), !tab.recordInFront) << tab.press;
    }

    // The last tab tapped was the record's, so the portrait is in sight. Monster 1 has type 7, and
    // the page follows the type.
    tapOn(d.killButtons[0]);
    EXPECT_TRUE(d.monsterPage->isVisible());
    EXPECT_FALSE(d.recordPage->isVisible());
    EXPECT_EQ(d.page, 7);
    EXPECT_EQ(d.nameLabel->getString(), "Darodo Otoshi");
    EXPECT_EQ(visiblePicture(), 7);

    closeByButton();
    open();
    EXPECT_TRUE(d.monsterPage->isVisible()) << "the page in front survives closing";
    EXPECT_EQ(d.page, 7);
}

TEST_F(RecordDialogTest, EveryOpeningCountsTheInterstitialOpeningsAndSharePressedTwiceAsksOnce) {
    LogCapture log;
    for (int opening = 1; opening <= 8; ++opening) {
        open();
        // The count is stored at each opening and closing does not reset it.
        EXPECT_EQ(stored("INTERSTITIAL_COUNT"), std::to_string(opening));
        EXPECT_EQ(log.count(engine::formatString("checkInter record appCount:%d", opening)), 1);
        closeByButton();
    }

    // A text that is no number counts as no openings so far, so this opening stores 1.
    data().saveData("INTERSTITIAL_COUNT", std::string("broken"));
    open();
    EXPECT_EQ(stored("INTERSTITIAL_COUNT"), "1") << "a damaged count starts again";
    EXPECT_TRUE(log.saw("INTERSTITIAL_COUNT is stored as -1"));

    ASSERT_FALSE(dialog().shareRequest);
    tapOn(shareButton());
    // The second tap comes with no frame stepped in between, while the request of the first is
    // still set.
    tapOn(shareButton());
    EXPECT_TRUE(dialog().shareRequest);
    EXPECT_TRUE(dialog().rootNode->isVisible()) << "sharing leaves the dialog open";
    EXPECT_FALSE(dialog().closed);
}

TEST_F(RecordDialogTest, JapaneseDevicesGetTheShortCaptionsTheJapaneseNamesSizesAndPictures) {
    struct Case {
        engine::LanguageType language;
        int monsterFont;
        int killFont;
        int recordFont;
        const char* firstCaption;
        const char* lastCaption;
        const char* numberCaption;
        const char* healCaption;
        const char* seventhName;
        const char* window;
        const char* secondLineOfType5;
    };
    const Case cases[] = {
        {engine::LanguageType::ENGLISH, 28, 22, 26, "Total Casualties:", "Starting Date - Time of the War:",
         "Registration No.:", "Regeneration Rate:", "Darodo Otoshi", "UI/menu_play_record.png",
         "body is composed of strong muscle tissues, so its"},
        {engine::LanguageType::JAPANESE, 16, 16, 22, "Total Dead:", "Battle Start Date:", "登録No.",
         "Heal Rate:", "razオトシ", "UI/menu_play_record_jp.png",
         "筋繊維で構成されており、枝をしならせて種子を遠くに投げ放つ。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << static_cast<int>(c.language));
        engine::testing::DriverOptions options;
        options.language = c.language;
        // A new start for each language builds the game and the dialog again, with the language in
        // force from the beginning.
        start(options);
        // Taken after start(), which replaces the dialog; a reference from before would be left
        // dangling.
        RecordDialog& d = dialog();
        EXPECT_EQ(d.monsterFontSize, c.monsterFont);
        EXPECT_EQ(d.killFontSize, c.killFont);
        EXPECT_EQ(d.recordFontSize, c.recordFont);
        EXPECT_EQ(d.recordCaptions[0], c.firstCaption);
        EXPECT_EQ(d.recordCaptions[8], c.lastCaption);
        EXPECT_EQ(d.monsterCaptions[0], c.numberCaption);
        EXPECT_EQ(d.monsterCaptions[1], "Total HP:");
        EXPECT_EQ(d.monsterCaptions[2], c.healCaption);
        // Tables count from 0, so index 6 is type 7 and index 4 below is type 5, with 1 for its
        // second line.
        EXPECT_EQ(d.monsterNames[6], c.seventhName);
        EXPECT_EQ(d.monsterDescriptions[4][1], c.secondLineOfType5);
        EXPECT_EQ(d.recordWindow->getTexture(),
                  engine::Director::getInstance()->getTextureCache()->addImage(c.window));
        // The captions' own labels show them.
        bool captionShown = false;
        // The array above holds the texts; this search makes sure that one of the page's children
        // really displays the first of them.
        for (engine::Node* child : d.recordPage->getChildren())
            captionShown |= engine::testing::Driver::textOf(child) == c.firstCaption;
        EXPECT_TRUE(captionShown);
    }
}

}  // namespace
