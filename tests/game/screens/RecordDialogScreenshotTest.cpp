/*
 * Draws the record dialog into real frames and judges the picture by its pixels. The fixture fills
 * the game state and the store, builds the dialog over a plain coloured layer and opens it, so a
 * test starts with the play record in view. Shapes are checked by sampling one point at a fixed
 * offset from a node, and text by counting pixels of its colour inside the label's box. Positions
 * come from the live nodes and the frame from a capture, so any tap or step has to come before the
 * capture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/StringUtils.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "game/screens/RecordDialog.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/RenderTestSupport.h"

namespace {

using game_test::near;
using game_test::pixelAt;

// Gives the world position of the node's anchor point. The callers add offsets to it as if it were
// the centre, which holds for nodes anchored in their middle.
engine::Vec2 onScreen(const engine::Node* node) {
    return node->convertToWorldSpaceAR(engine::Vec2::ZERO);
}

// The record dialog drawn headless through the GL renderer, open over a grey stand-in for the
// battle, three monsters killed and the fourth met.
class RecordDialogScreenshot : public game_test::Rendered<game_test::GameFixture> {
protected:
    void SetUp() override {
        Rendered::SetUp();
        // A skip raised in the base set-up does not leave this function by itself, so without the
        // return the dialog would still be built. TearDown runs after a skip too, and resetting
        // the empty pointer there does nothing.
        if (IsSkipped()) return;
        // Loads the state before the assignments below, so that the loaded values cannot replace
        // them.
        game().initData();
        game().bossLevel = 4;
        game().enableLevel = 4;
        game().totalCasualties = 48'213;
        game().totalScore = 123'456'789;
        game().score = 3'456'789;
        game().totalCannonAttack = 57;
        // Moves the first start back by 10800 + 1500 + 9 = 12309 seconds, a play time of 3 h 25
        // min 9 s.
        game().firstStartTime -= 3 * 3600 + 25 * 60 + 9;
        data().saveData("TOTAL_CANNON_ATTACK_ADD_COIN", std::string("9876540"));
        data().saveData("TOTAL_BOSS_ATTACK_COURT", std::string("31"));
        data().saveData("TOTAL_KILL_ENEMY_COURT", std::string("12"));
        data().saveData("TOTAL_AUTO_DEFEMSE_MISSILES_COURT", std::string("4"));
        // Gives monsters 1 to 3 a kill each on successive days, at 11:05, 14:10 and 17:15, so
        // monster 3 is the latest.
        for (int k = 1; k <= 3; ++k) {
            data().saveData(indexedKey("MY_BOSS_TYPE", k), k);
            data().saveData(engine::formatString("SAVE_BOSS_DEAD_GAME_TIME_%d_DAYS", k),
                            engine::formatString("2023/11/%02d", 10 + k));
            data().saveData(engine::formatString("SAVE_BOSS_DEAD_GAME_TIME_%d_SECOND", k),
                            engine::formatString("%02d:%02d", 8 + 3 * k, 5 * k));
        }
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(engine::Color4B{90, 110, 80, 255}), 0);
        driver().runScene(scene);
        dialog_ = std::make_unique<RecordDialog>();
        dialog_->init();
        scene->addChild(dialog_->rootNode.get(), 3500);
        dialog_->show();
        // Half a second passes after opening before the values are updated, and the last step
        // draws a frame with the updated dialog.
        stepSeconds(0.5);
        dialog_->update();
        step();
    }
    void TearDown() override {
        // The dialog goes first, while the engine its nodes belong to is still running.
        dialog_.reset();
        Rendered::TearDown();
    }

    // Pixels within the label's box (as wide as given, else all of it) drawn in the colour: some,
    // where the label's text reads.
    static int inked(const engine::Image& frame, const engine::Label* label, int r, int g, int b,
                     float width = 0) {
        // The sampled box is centred on the label. A given width narrows or widens it sideways
        // only, and the height stays the label's own.
        const engine::Vec2 centre = onScreen(label);
        const engine::Size box = label->getContentSize();
        const float half = (width > 0 ? width : box.width) / 2;
        int count = 0;
        for (float x = centre.x - half; x < centre.x + half; ++x)
            for (float y = centre.y - box.height / 2; y < centre.y + box.height / 2; ++y)
                count += near(pixelAt(frame, x, y), r, g, b);
        return count;
    }

    std::unique_ptr<RecordDialog> dialog_;
};

TEST_F(RecordDialogScreenshot, ThePlayRecordWithThreeKills) {
    RecordDialog& d = *dialog_;
    ASSERT_EQ(d.recordValues[1], "12,345,678");
    const engine::Image frame = capture("record_dialog.png");

    const engine::Vec2 window = onScreen(d.recordWindow);
    EXPECT_TRUE(near(pixelAt(frame, window.x - 270, window.y - 50), 0x13, 0x25, 0x37))
        << "the window, dimmed";
    // The buttons run from the latest kill to the first, so button 0 shows monster 3 and button 2
    // monster 1. With three kills stored, button 3 has nothing to show.
    const engine::Vec2 latest = onScreen(d.killButtons[0]);
    EXPECT_TRUE(near(pixelAt(frame, latest.x - 28, latest.y), 0x4F, 0x7A, 0xA0)) << "monster 3's portrait";
    const engine::Vec2 first = onScreen(d.killButtons[2]);
    EXPECT_TRUE(near(pixelAt(frame, first.x - 28, first.y), 0x7A, 0x4F, 0xA0)) << "monster 1's portrait";
    EXPECT_FALSE(d.killButtons[3]->isVisible());
    for (int i = 0; i < RecordDialog::kRecordRows; ++i)
        EXPECT_GT(inked(frame, d.recordValueLabels[i], 119, 166, 208), 10) << "value " << i << " reads";
    // Counting is kept to the portrait's width, so date text that spills past the portrait does
    // not help the check pass.
    const float portraitWidth = d.killButtons[0]->getContentSize().width;
    EXPECT_GT(inked(frame, d.killDateLabels[0], 210, 248, 255, portraitWidth), 10)
        << "the latest kill's date reads over its portrait";
}

TEST_F(RecordDialogScreenshot, TheEncyclopediaOnTheThirdMonster) {
    RecordDialog& d = *dialog_;
    driver().tap(onScreen(d.killButtons[0]));
    step();
    ASSERT_TRUE(d.monsterPage->isVisible());
    ASSERT_EQ(d.page, 3);
    const engine::Image frame = capture("record_encyclopedia.png");

    // Pages count from 1 and the pictures from 0, so page 3 shows picture 2.
    const engine::Vec2 picture = onScreen(d.monsterPictures[2]);
    EXPECT_TRUE(near(pixelAt(frame, picture.x - 100, picture.y - 20), 0x4F, 0x7A, 0xA0)) << "monster 3";
    EXPECT_GT(inked(frame, d.nameLabel, 119, 166, 208), 10) << "the name reads";
    for (engine::Label* value : d.monsterValueLabels)
        EXPECT_GT(inked(frame, value, 210, 248, 255), 10) << value->getString() << " reads";
    for (engine::Label* line : d.descriptionLabels)
        EXPECT_GT(inked(frame, line, 119, 166, 208), 10) << line->getString() << " reads";
}

}  // namespace
