/*
 * Draws tagged SmartText lines in a scene, captures one frame and counts the pixels of a given
 * colour inside single letters' boxes, so that a tag's colour is seen to reach the screen and to
 * stop at the tag's edges. The fixture builds the scene, line() places a widget in it, and inked()
 * finds a letter again in the captured image. The texts and colours have to be set before the
 * capture, because every count is taken from that one frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "game/ui/SmartText.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/RenderTestSupport.h"

namespace {

using engine::Vec2;
using game_test::near;
using game_test::pixelAt;

const engine::Color3B kRed{235, 60, 50};
const engine::Color3B kGreen{80, 220, 110};
const engine::Color3B kGold{250, 200, 40};
const engine::Color3B kCyan{60, 210, 240};

// Colour-tagged lines drawn headless through the GL renderer on a dark panel: two names in one
// line, one name twice, a name after Japanese letters, and a tag left open.
class SmartTextScreenshot : public game_test::Rendered<game_test::GameFixture> {
protected:
    void SetUp() override {
        Rendered::SetUp();
        // A skip raised in the base SetUp returns only from that function, so it is checked here
        // before anything is built on the base's state.
        if (IsSkipped()) return;
        scene_ = engine::Scene::create();
        scene_->addChild(engine::LayerColor::create(engine::Color4B{24, 32, 48, 255}), -1);
        driver().runScene(scene_);
    }

    SmartText* line(const char* text, float y) {
        SmartText* made = SmartText::create(text, "fonts/Neoterique.ttf", 34);
        made->setPosition(320, y);
        scene_->addChild(made);
        return made;
    }

    // Pixels of the colour within the letter's box on screen. The widget draws its label in its own
    // space, though the label is no child of it.
    static int inked(const engine::Image& frame, SmartText* text, int index, const engine::Color3B& colour) {
        engine::Label* label = text->getLabel();
        const engine::Rect inLabel = label->getLetter(index)->getBoundingBox();
        // The letter's box goes from the label's space to the widget's, then to the world's. The
        // label's own world transform would leave out the widget's position.
        const engine::Rect box =
            text->getNodeToWorldTransform().apply(label->getNodeToParentTransform().apply(inLabel));
        int count = 0;
        // Samples lie one unit apart with the far edges left out, so a box of 20 by 30 gives 600
        // of them.
        for (float x = box.getMinX(); x < box.getMaxX(); ++x)
            for (float y = box.getMinY(); y < box.getMaxY(); ++y)
                count += near(pixelAt(frame, x, y), colour.r, colour.g, colour.b);
        return count;
    }

    engine::Scene* scene_ = nullptr;
};

TEST_F(SmartTextScreenshot, TaggedLettersTakeTheirNamesColours) {
    SmartText* monster = line(R"(Beat {tag="boss"}the monster{/tag} before it {tag="heal"}heals{/tag})", 760);
    monster->setTextColor("boss", kRed);
    monster->setTextColor("heal", kGreen);
    SmartText* gold = line(R"({tag="gold"}1,000,000{/tag} points and {tag="gold"}3{/tag} heroes)", 600);
    gold->setTextColor("gold", kGold);
    // Four characters of three bytes each stand before the tag, so its first letter is index 4,
    // not 12.
    SmartText* japanese = line(
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE{tag=\"jp\"}"
        "\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88{/tag}",
        440);
    japanese->setTextColor("jp", kCyan);
    SmartText* broken = line(R"({tag="oops"}never closed)", 280);
    step();
    // The indexes below are counted in these exact strings, and inked() needs a letter at its
    // index, so a wrong string ends the test here.
    ASSERT_EQ(monster->getString(), "Beat the monster before it heals");
    ASSERT_EQ(broken->getString(), "ERROR");
    const engine::Image frame = capture("tagged_text.png");

    const engine::Color3B white = engine::Color3B::WHITE;
    // Indexes count the shown text without its tags but with its spaces: in "Beat the monster
    // before it heals" the first t is 5 and the h of heals is 27. The zero counts beside them show
    // that neither colour spills over the tag's edge.
    EXPECT_GT(inked(frame, monster, 0, white), 10) << "B, untagged";
    EXPECT_EQ(inked(frame, monster, 0, kRed), 0);
    EXPECT_GT(inked(frame, monster, 5, kRed), 10) << "t of the monster";
    EXPECT_EQ(inked(frame, monster, 5, white), 0);
    EXPECT_GT(inked(frame, monster, 27, kGreen), 10) << "h of heals";
    EXPECT_GT(inked(frame, gold, 0, kGold), 10) << "the first 1";
    EXPECT_GT(inked(frame, gold, 21, kGold), 10) << "the 3";
    EXPECT_GT(inked(frame, gold, 10, white), 10) << "p of points";
    EXPECT_GT(inked(frame, japanese, 4, kCyan), 10) << "the first katakana, after four letters";
    EXPECT_GT(inked(frame, japanese, 0, white), 10);
    EXPECT_GT(inked(frame, broken, 0, white), 10) << "E of ERROR";
}

}  // namespace
