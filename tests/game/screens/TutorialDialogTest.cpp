/*
 * Tests the tutorial dialog, which moves through numbered steps: pages that uncover their text
 * line by line, and wait steps that store their number and fade the dialog out. A tap first
 * completes a page that is still uncovering, and the next tap turns it; after a group's last page
 * comes its wait step. The fixture puts the dialog on a scene of its own, and tests call show(),
 * step time, and compare nodes, stored values and game state. Many start a fresh game for each
 * case, because a step leaves scores, flags and stored values behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/StringUtils.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "game/screens/TutorialDialog.h"
#include "tests/game/GameTestSupport.h"

using engine::Vec2;
using game_test::kFrame;

namespace {

// Holds the number of the last wait step reached; ordinary pages leave it alone.
constexpr const char* kStatusKey = "DATA_SAVE_TUTORIAL_STATUS";
// The ceiling at which the scores must stop growing.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// The dialog on a scene of its own, as the main scene holds it.
class TutorialDialogTest : public game_test::GameFixture {
protected:
    // Tests call this again inside their loops to get a new game and dialog for each case. The
    // scene runs before the dialog is made and attached, and init() must come before rootNode is
    // added to it.
    void start(const engine::testing::DriverOptions& options) override {
        GameFixture::start(options);
        game().initData();
        engine::Scene* scene = engine::Scene::create();
        driver().runScene(scene);
        dialog_ = std::make_unique<TutorialDialog>();
        dialog_->init();
        scene->addChild(dialog_->rootNode.get(), 3500);
    }
    void stop() override {
        // The dialog is released while the game is still up.
        dialog_.reset();
        GameFixture::stop();
    }

    TutorialDialog& dialog() { return *dialog_; }
    void tap() { driver().tap(Game::SCREEN_CENTER); }
    // The driver's part: a page group opens with the game held.
    void showGroup(int first) {
        dialog().show(first);
        game().dialogOpen = true;
    }
    // A sprite without a texture shows nothing. Otherwise the cache gives the same texture for the
    // same path, so equal pointers mean equal files.
    static bool shows(engine::Sprite* sprite, const std::string& file) {
        return sprite->getTexture() &&
               sprite->getTexture() == engine::Director::getInstance()->getTextureCache()->addImage(file);
    }
    // Line i can be read: the line is up and its cover has shrunk away.
    bool uncovered(int i) {
        // Both parts are needed: early in a page the text is still transparent, and later it is
        // opaque but hidden by a cover at full width.
        return dialog().textLines[i]->getOpacity() == 255 && dialog().covers[i]->getScaleX() == 0;
    }
    bool allUncovered() {
        for (int i = 0; i < TutorialDialog::kLines; ++i)
            if (!uncovered(i)) return false;
        return true;
    }

    std::unique_ptr<TutorialDialog> dialog_;
};

// Walks each group from its first page to its wait step. The first group opens at step 0, a tap
// turns to page 1, and another tap leads to step 2, which stores "2" and fades the dialog out. The
// next group then begins at step 3, as if the game had reached the point that calls for it.
TEST_F(TutorialDialogTest, TheWholeTutorialTapsThroughItsPagesAndEachWaitStepStoresItselfAndFadesOut) {
    struct Page {
        int step;
        int portrait;
        const char* help;  // nullptr: hidden
        uint8_t helpOpacity;
    };
    // Pages that follow one another by taps, and the wait step that the tap on the last one leads
    // to.
    struct Group {
        std::vector<Page> pages;
        int wait;
    };
    const Group groups[] = {
        {{{0, 3, nullptr, 0}, {1, 1, nullptr, 0}}, 2},
        {{{3, 3, nullptr, 0}, {4, 2, "help01", 255}, {5, 2, "help02", 255}}, 6},
        {{{7, 3, "help03", 255}}, 8},
        // The help picture of the page before stays, faded out by the hide.
        {{{9, 2, "help03", 0}, {10, 6, "help04", 255}}, 11},
        {{{12, 5, "help05", 255}}, 13},
        {{{14, 2, "help06", 255}}, 15},
        {{{16, 2, "help07", 255}, {17, 6, "help08", 255}, {18, 3, nullptr, 0}}, 19},
        {{{21, 5, nullptr, 0}, {22, 4, nullptr, 0}}, 23},
    };
    // Runs one group behind: pages of the first group see "absent", those of the second see "2".
    std::string status = "absent";
    for (const Group& group : groups) {
        showGroup(group.pages.front().step);
        for (const Page& page : group.pages) {
            SCOPED_TRACE(testing::Message() << "page " << page.step);
            // Just longer than the 9.5 s an opening page needs to uncover, and the 8.5 s of a
            // continuation. The tap at the end of the loop therefore turns the page instead of
            // completing it.
            stepSeconds(9.6);
            ASSERT_EQ(dialog().step, page.step);
            EXPECT_TRUE(dialog().showing);
            EXPECT_TRUE(dialog().rootNode->isVisible());
            EXPECT_TRUE(dialog().checkActionFinish());
            EXPECT_TRUE(allUncovered());
            for (int i = 0; i < TutorialDialog::kLines; ++i)
                EXPECT_EQ(dialog().textLines[i]->getString(), dialog().texts[page.step][i]) << "line " << i;
            EXPECT_TRUE(shows(dialog().portrait,
                              engine::formatString("UI/assistant/assistant%02d.png", page.portrait)));
            EXPECT_EQ(dialog().portrait->getOpacity(), 255);
            EXPECT_EQ(dialog().dialogFrame->getOpacity(), 255);
            EXPECT_EQ(dialog().helpPicture->isVisible(), page.help != nullptr);
            if (page.help) {
                EXPECT_TRUE(shows(dialog().helpPicture, std::string("UI/assistant/") + page.help + ".png"));
                EXPECT_EQ(dialog().helpPicture->getOpacity(), page.helpOpacity);
                EXPECT_EQ(dialog().helpPicture->getScaleY(), 1);
            }
            EXPECT_EQ(stored(kStatusKey), status) << "pages store nothing";
            tap();
        }
        SCOPED_TRACE(testing::Message() << "wait " << group.wait);
        ASSERT_EQ(dialog().step, group.wait);
        status = std::to_string(group.wait);
        EXPECT_EQ(stored(kStatusKey), status);
        // Taps during the fade-out are taps in the wait step: nothing.
        const int64_t score = game().score;
        const bool held = game().dialogOpen;
        // Five rounds of ten frames with a tap before each, then three frames more, make 53. The
        // 54th frame completes 0.9 s at 60 frames a second and hides the dialog, so taps neither
        // shorten nor restart the fade.
        for (int frames = 0; frames < 50; frames += 10) {
            tap();
            step(10);
            EXPECT_TRUE(dialog().showing) << frames;
            EXPECT_TRUE(dialog().rootNode->isVisible()) << frames;
        }
        tap();
        step(3);
        EXPECT_TRUE(dialog().showing) << "0.9 s minus a frame";
        step();
        EXPECT_FALSE(dialog().showing);
        EXPECT_FALSE(dialog().rootNode->isVisible());
        EXPECT_EQ(dialog().step, group.wait);
        EXPECT_EQ(stored(kStatusKey), status);
        // A tap that ran the wait step again could pay out its gift twice or change who holds the
        // game; score and flag show that neither happened.
        EXPECT_EQ(game().score, score);
        EXPECT_EQ(game().dialogOpen, held);
    }
}

TEST_F(TutorialDialogTest, ATapWhileThePageUncoversShowsItWholeAndTheNextTapTurnsIt) {
    struct Case {
        int page;  // 3 opening, 4 continuation with its help picture popping in
        double after;
    };
    // The times fall in different phases of the page, from its first moment to just before its
    // end: 9.4 s of 9.5 for the opening page and 8.4 s of 8.5 for the continuation.
    const Case cases[] = {{3, 0}, {3, 0.3}, {3, 1.2}, {3, 2.5}, {3, 9.4}, {4, 0}, {4, 0.1}, {4, 3}, {4, 8.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " after " << c.after << " s");
        start({});
        showGroup(3);
        if (c.page == 4) {
            // Page 4 can only be reached through page 3, which has to be whole before a tap turns
            // it.
            stepSeconds(9.6);
            tap();
        }
        ASSERT_EQ(dialog().step, c.page);
        stepSeconds(c.after);
        ASSERT_FALSE(dialog().checkActionFinish());
        tap();
        EXPECT_EQ(dialog().step, c.page);
        EXPECT_TRUE(dialog().checkActionFinish());
        EXPECT_TRUE(allUncovered());
        // A finished cover is opaque but has no width. Completing a page early must leave it in
        // that same state, not half faded.
        for (int i = 0; i < TutorialDialog::kLines; ++i)
            EXPECT_EQ(dialog().covers[i]->getOpacity(), 255);
        EXPECT_EQ(dialog().portrait->getOpacity(), 255);
        EXPECT_EQ(dialog().dialogFrame->getOpacity(), 255);
        EXPECT_EQ(dialog().helpPicture->getScaleY(), 1);
        // Half a second in which an animation that the tap failed to stop would move something
        // again.
        step(30);
        EXPECT_TRUE(allUncovered()) << "nothing runs on";
        tap();
        // The page is whole now, so the same tap that completed it before turns it this time.
        EXPECT_EQ(dialog().step, c.page + 1);
        EXPECT_FALSE(dialog().checkActionFinish()) << "the next page uncovers";
    }
}

// Each page first fades in its covers for half a second, then shrinks them one after another, two
// seconds each. On the opening page this begins after one second, in which portrait and frame
// appear. With four lines that gives 1 + 0.5 + 4 * 2 = 9.5 s there and 8.5 s on a continuation.
TEST_F(TutorialDialogTest, LinesUncoverOneAfterTheOtherOnTheOpeningAndTheContinuationTimings) {
    struct Case {
        int page;
        float lead;  // the opening page waits for its frame
        float frameFadeStart;
        double revealEnds;
    };
    // A negative frameFadeStart means that the frame is already up and does not fade.
    const Case cases[] = {{0, 1, 0.5f, 9.5}, {1, 0, -1, 8.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page);
        start({});
        showGroup(0);
        if (c.page == 1) {
            // The first tap completes page 0 and the second turns to page 1, so time on page 1
            // starts at zero here.
            tap();
            tap();
        }
        ASSERT_EQ(dialog().step, c.page);
        // Every 7 frames, so that no sample falls on a line's appearance.
        for (int frames = 7; frames < 8.5 * 60 + 60; frames += 7) {
            step(7);
            const float t = static_cast<float>(frames) * kFrame;
            SCOPED_TRACE(testing::Message() << t << " s");
            // Gives the finished share of an animation, held between 0 and 1: ramp(1.5, 2) is 0 up
            // to 1.5 s, 0.5 at 2.5 s and 1 from 3.5 s on.
            auto ramp = [t](float from, float length) { return std::clamp((t - from) / length, 0.0f, 1.0f); };
            if (c.frameFadeStart >= 0) {
                // Portrait and frame fade in one after the other, half a second each, which fills
                // the one-second lead before the covers. The tolerance of 3 allows for rounding to
                // whole opacity steps.
                EXPECT_NEAR(dialog().portrait->getOpacity(), 255 * ramp(0, 0.5f), 3);
                EXPECT_NEAR(dialog().dialogFrame->getOpacity(), 255 * ramp(c.frameFadeStart, 0.5f), 3);
            } else {
                EXPECT_EQ(dialog().dialogFrame->getOpacity(), 255);
            }
            for (int i = 0; i < TutorialDialog::kLines; ++i) {
                // The text switches on at once when its cover has become opaque, so it cannot be
                // read early. On the opening page that is at 1.5 s, frame 90, between the samples
                // at frames 84 and 91, which is why an exact comparison works.
                EXPECT_EQ(dialog().textLines[i]->getOpacity(), t < c.lead + 0.5f ? 0 : 255) << "line " << i;
                EXPECT_NEAR(dialog().covers[i]->getOpacity(), 255 * ramp(c.lead, 0.5f), 3) << "cover " << i;
                EXPECT_NEAR(dialog().covers[i]->getScaleX(), 1 - ramp(c.lead + 0.5f + 2.0f * i, 2), 0.01)
                    << "cover " << i;
            }
        }
        // The loop above has already run close to or past the end of the page, so the end is
        // checked on a new one.
        start({});
        showGroup(0);
        if (c.page == 1) {
            tap();
            tap();
        }
        // Stops three frames before the last cover is gone; the six frames that follow end about
        // three frames after it.
        stepSeconds(c.revealEnds - 0.05);
        EXPECT_FALSE(dialog().checkActionFinish());
        step(6);
        EXPECT_TRUE(dialog().checkActionFinish());
    }
}

// Shows each wait step directly and compares everything it changes: the dialogOpen flag, the
// sub-step and the stored values. Steps that release the game clear dialogOpen; the others leave
// it as it was.
TEST_F(TutorialDialogTest, EachWaitStepStoresItselfAndReleasesTheGameOrNot) {
    struct Case {
        int wait;
        bool releases;
        bool clearsSubStep;
    };
    const Case cases[] = {{2, false, false}, {6, true, false},  {8, true, true},   {11, false, false},
                          {13, false, true}, {15, false, true}, {19, true, false}, {23, true, false}};
    for (const Case& c : cases) {
        // Run both ways because a step may clear the flag but must not set it: step 2 keeps true
        // as true and false as false, while step 6 ends with false either way.
        for (bool held : {true, false}) {
            SCOPED_TRACE(testing::Message() << "wait " << c.wait << (held ? " held" : " not held"));
            start({});
            game().dialogOpen = held;
            // Some value other than zero, so that clearing it can be seen.
            game().tutorialSubStep = 3;
            // Taken after the flags are set and before the step is shown, so the comparison holds
            // only what the step itself wrote.
            const auto before = game_test::storedValues();
            dialog().show(c.wait);
            EXPECT_EQ(game().dialogOpen, held && !c.releases);
            EXPECT_EQ(game().tutorialSubStep, c.clearsSubStep ? 0 : 3);
            std::map<std::string, std::string> expected{{kStatusKey, std::to_string(c.wait)}};
            // Step 8 also gives the points and saves both scores, which start from zero in a fresh
            // game. The map is compared as a whole, so an extra stored key fails the test as well.
            if (c.wait == 8) {
                expected["DATA_SAVE_SCORE"] = "2000";
                expected["DATA_SAVE_TOTAL_SCORE"] = "2000";
            }
            EXPECT_EQ(game_test::writtenSince(before), expected);
            EXPECT_TRUE(dialog().showing);
            // Longer than the 0.9 s fade, so the dialog has finished by then.
            stepSeconds(1);
            EXPECT_FALSE(dialog().showing);
        }
    }
}

// The gift raises both scores by 2000, each with its own limit. From kMax - 2000 it lands exactly
// on kMax; from kMax - 1999 the sum would pass it by one and is held at kMax. The total can
// therefore stop growing while the score still takes the full gift.
TEST_F(TutorialDialogTest, TheFirstBasesGiftAddsTwoHundredPointsToBothScoresSaturatingAndSavesThem) {
    struct Case {
        int64_t score;
        int64_t total;
        int64_t scoreAfter;
        int64_t totalAfter;
    };
    const Case cases[] = {{0, 0, 2000, 2000},
                          {15, 1'000'015, 2015, 1'002'015},
                          {kMax - 2000, kMax - 1999, kMax, kMax},
                          {kMax - 1999, kMax, kMax, kMax}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.score << " " << c.total);
        start({});
        // Set after start(), which makes a new game, and before the step that pays out.
        game().score = c.score;
        game().totalScore = c.total;
        dialog().show(8);
        EXPECT_EQ(game().score, c.scoreAfter);
        EXPECT_EQ(game().totalScore, c.totalAfter);
        EXPECT_EQ(stored("DATA_SAVE_SCORE"), std::to_string(c.scoreAfter));
        EXPECT_EQ(stored("DATA_SAVE_TOTAL_SCORE"), std::to_string(c.totalAfter));
    }
}

// Calls show() on a fresh dialog for each step, with one number beyond each end of the valid range
// 0 to 23. Pages such as 1 or 4 expect the page before them to have brought the dialog up and do
// not do so themselves; 22 does, although it follows 21 in the same group.
TEST_F(TutorialDialogTest, ShownAloneOnlyTheOpeningPagesAndTheEpiloguesSecondBringTheDialogUp) {
    for (int s = -1; s <= 24; ++s) {
        SCOPED_TRACE(testing::Message() << "step " << s);
        start({});
        const bool comesUp =
            s == 0 || s == 3 || s == 7 || s == 9 || s == 12 || s == 14 || s == 16 || s == 21 || s == 22;
        const auto before = game_test::storedValues();
        game_test::LogCapture log;
        dialog().show(s);
        // The number is taken over even when no such step exists; only the log tells the
        // difference.
        EXPECT_EQ(dialog().step, s);
        EXPECT_EQ(dialog().rootNode->isVisible(), comesUp);
        EXPECT_EQ(log.saw("tutorial: there is no step"), s < 0 || s > 23);
        const bool wait = s == 2 || s == 6 || s == 8 || s == 11 || s == 13 || s == 15 || s == 19 || s == 23;
        if (!wait) {
            EXPECT_TRUE(game_test::writtenSince(before).empty()) << "only wait steps store";
        }
        // Step 20 is valid and logs nothing, yet it is neither a page nor a wait step. Like the
        // numbers out of range it starts no animation, so the dialog counts as finished at once.
        if (s == 20 || s < 0 || s > 23) {
            EXPECT_TRUE(dialog().checkActionFinish()) << "nothing moves";
        }
    }
}

// The limit is a height of 16/9 of the width, about 1137.8 for a width of 640. So 1136 still
// counts as less tall and 1138 does not, which pins the comparison down to two pixels.
TEST_F(TutorialDialogTest, OnScreensLessTallThan16To9TheAssistantMovesRightAndTheHelpPictureUp) {
    struct Case {
        engine::Size frame;
        bool lessTall;
    };
    const Case cases[] = {
        {{640, 960}, true}, {{640, 1136}, true}, {{640, 1138}, false}, {{640, 1280}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << " x " << c.frame.height);
        engine::testing::DriverOptions options;
        options.frameSize = c.frame;
        start(options);
        // One shift for portrait, frame, lines and covers, so the group keeps its inner distances;
        // the help picture moves up by 80 on its own.
        const float right = c.lessTall ? 50 : 0;
        const engine::Size figure = dialog().portrait->getContentSize();
        const engine::Size frame = dialog().dialogFrame->getContentSize();
        EXPECT_EQ(dialog().portrait->getPosition(),
                  Vec2(Game::SCREEN_CENTER.x + figure.width / 2 + 30 + right, figure.height / 2));
        EXPECT_EQ(dialog().dialogFrame->getPosition(),
                  Vec2(frame.width / 2 + 30 + right, figure.height / 2 - 20));
        EXPECT_EQ(dialog().helpPicture->getPosition(),
                  Vec2(Game::SCREEN_CENTER.x, Game::SCREEN_CENTER.y + (c.lessTall ? 80 : 0)));
        for (int i = 0; i < TutorialDialog::kLines; ++i) {
            const Vec2 line(50 + right, figure.height / 2 + 36 - 30.0f * i);
            EXPECT_EQ(dialog().textLines[i]->getPosition(), line) << i;
            EXPECT_EQ(dialog().covers[i]->getPosition(),
                      Vec2(line.x + dialog().covers[i]->getContentSize().width - 10, line.y))
                << i;
        }
    }
}

TEST_F(TutorialDialogTest, JapaneseDevicesGetTheJapaneseTextsAtSize17AndTheJapaneseHelpPictures) {
    struct Case {
        engine::LanguageType language;
        int fontSize;
        const char* suffix;
        int step;
        int line;
        const char* text;
    };
    const Case cases[] = {
        {engine::LanguageType::ENGLISH, 24, "", 0, 0, "Welcome to the warzone, commader!"},
        {engine::LanguageType::ENGLISH, 24, "", 3, 0, "Haha! See how they exploded? It's fun! "},
        {engine::LanguageType::ENGLISH, 24, "", 3, 2, "of them! "},
        {engine::LanguageType::FRENCH, 24, "", 21, 0, "Oh no! Darodo had started to self replicate!"},
        {engine::LanguageType::CHINESE, 24, "", 0, 3, ""},
        {engine::LanguageType::JAPANESE, 17, "_jp", 0, 3, "説明させて頂きますね。"},
        {engine::LanguageType::JAPANESE, 17, "_jp", 9, 1, "戦いに送り込めます！ どんどん死ん…"},
        {engine::LanguageType::JAPANESE, 17, "_jp", 16, 0, "最後に1つ。司令官、つまりあなたが戦場で"},
        {engine::LanguageType::JAPANESE, 17, "_jp", 12, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << static_cast<int>(c.language) << " step " << c.step);
        engine::testing::DriverOptions options;
        options.language = c.language;
        start(options);
        EXPECT_EQ(dialog().fontSize, c.fontSize);
        EXPECT_EQ(dialog().imageSuffix, c.suffix);
        // Checked before any step is shown: init() already loads the first help picture with the
        // suffix of the language.
        EXPECT_TRUE(shows(dialog().helpPicture, std::string("UI/assistant/help01") + c.suffix + ".png"));
        showGroup(c.step);
        EXPECT_EQ(dialog().textLines[c.line]->getString(), c.text);
        // Opens another group while the first is still uncovering; the new page must replace the
        // help picture, again with the right suffix.
        showGroup(16);
        EXPECT_TRUE(shows(dialog().helpPicture, std::string("UI/assistant/help07") + c.suffix + ".png"));
    }
}

}  // namespace
