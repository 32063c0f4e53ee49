/*
 * Drives a modal page through showing, hiding, sliding, scaling and removal, and checks which taps
 * get through at each stage. The page has a background button that swallows taps beside the
 * content, a second button that blocks every touch while an animation runs, and a base node that
 * carries the content with its position and scale. The fixture puts one button in the scene under
 * the page and one in the base node, and tapBoth() tells which of them answered. The base node has
 * to be set up before content is added to it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Texture2D.h"
#include "engine/ui/Button.h"
#include "game/ui/UICustomPage.h"
#include "tests/game/GameTestSupport.h"

using engine::Vec2;

namespace {

constexpr Vec2 kCentre{320, 480};
constexpr Vec2 kBelowButton{100, 100};

// A page over a button of the scene, with a button of its own at the middle of its content.
class UICustomPageTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game();
        scene = engine::Scene::create();
        below = button([this] { ++belowTaps; });
        below->setPosition(kBelowButton);
        scene->addChild(below, 0);
        page = engine::createAutoreleased<UICustomPage>();
        // Needed before getBaseNode() can take the content. It also brings the page up: one
        // without this call stays invisible, as the first test checks at its end.
        page->setupBaseNode();
        content = button([this] { ++contentTaps; });
        page->getBaseNode()->addChild(content);
        // Above the scene's own button at 0, so the page gets the first say on a touch.
        scene->addChild(page, 1);
        driver().runScene(scene);
    }

    static engine::ui::Button* button(std::function<void()> onClick) {
        auto* made = engine::ui::Button::create("UI/btn_add.png");
        made->setClickCallback([onClick](engine::Ref*) { onClick(); });
        return made;
    }

    // Which of the page's content button and the scene's button under the page a tap on each
    // reaches; content slid off the screen is tapped at its resting place.
    std::string tapBoth() {
        // Both counts start from zero, so the answer is about these two taps only: "content",
        // "below", both run together, or empty when neither button was reached.
        contentTaps = belowTaps = 0;
        const Vec2 at = content->convertToWorldSpaceAR(Vec2::ZERO);
        // After a slide to the bottom the content stands at y -960, where no tap can land, so the
        // screen's centre is tapped instead.
        driver().tap(engine::Rect{0, 0, 640, 960}.containsPoint(at) ? at : kCentre);
        driver().tap(kBelowButton);
        return std::string(contentTaps ? "content" : "") + (belowTaps ? "below" : "");
    }

    engine::Scene* scene = nullptr;
    engine::ui::Button* below = nullptr;
    engine::ui::Button* content = nullptr;
    UICustomPage* page = nullptr;
    int belowTaps = 0;
    int contentTaps = 0;
};

TEST_F(UICustomPageTest, AFreshPageIsModalAtOnceAndAHiddenOneTakesNoTouch) {
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(page->getBgBtn()->isVisible());
    EXPECT_FALSE(page->getDummyBtn()->isVisible());
    EXPECT_EQ(page->getBgBtn()->getDisplayedOpacity(), 100);
    EXPECT_EQ(page->getDummyBtn()->getOpacity(), 0);
    EXPECT_EQ(page->getBgBtn()->getBoundingBox(), (engine::Rect{0, 0, 640, 960})) << "covers the screen";
    EXPECT_EQ(tapBoth(), "content") << "the background swallows what misses the content";

    // With false the page stays in the scene, so show() can bring it back. With true it would be
    // taken out of the scene.
    page->hide(false);
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(tapBoth(), "below");
    page->show();
    EXPECT_EQ(tapBoth(), "content");

    auto* unset = engine::createAutoreleased<UICustomPage>();
    EXPECT_FALSE(unset->isVisible());
}

TEST_F(UICustomPageTest, PositionAndScaleMoveTheContentOnly) {
    page->setPosition(kCentre);
    page->setScale(0.5f);
    EXPECT_EQ(page->getPosition(), kCentre);
    EXPECT_EQ(page->getBaseNode()->getPosition(), kCentre);
    EXPECT_FLOAT_EQ(page->getScale(), 0.5f);
    // Through a Node pointer the engine's own getters answer, and they still say 0, 0 and scale 1.
    // The page's getters of the same names report the base node instead. Moving or scaling the
    // page node itself would drag the background off the screen's edges.
    const engine::Node* asNode = page;
    EXPECT_EQ(asNode->getPosition(), Vec2::ZERO);
    EXPECT_FLOAT_EQ(asNode->getScale(), 1);
    EXPECT_EQ(page->getBgBtn()->getBoundingBox(), (engine::Rect{0, 0, 640, 960}));
}

// Each animation keeps every touch off for its whole length, then leaves the content at rest.
TEST_F(UICustomPageTest, AnimationsBlockTouchesForTheirLengthAndEndAtRest) {
    // SHOWN leaves the page up with its background, and HIDDEN leaves the whole page invisible.
    // SHRUNK leaves the page visible, but with its content at scale 0 and its background gone.
    enum class End { SHOWN, HIDDEN, SHRUNK };
    struct Case {
        const char* name;
        std::function<void(UICustomPage*)> run;
        double seconds;
        End end;
        Vec2 position;
    };
    // A slide given no length lasts its distance over its speed, 900 units a second coming in and
    // 1800 going out. From the centre it is 480 to the top, 1440 to y -960 and 320 to the right
    // edge, so hideToBottom takes 1440 / 1800 = 0.8 seconds. A length passed in replaces that sum.
    const Case cases[] = {
        {"showFromTop", [](UICustomPage* p) { p->showFromTop(); }, 480.0 / 900, End::SHOWN, kCentre},
        {"showFromBottom", [](UICustomPage* p) { p->showFromBottom(); }, 1440.0 / 900, End::SHOWN, kCentre},
        {"showFromRight", [](UICustomPage* p) { p->showFromRight(); }, 320.0 / 900, End::SHOWN, kCentre},
        {"showFromTop 0.25", [](UICustomPage* p) { p->showFromTop(0.25f); }, 0.25, End::SHOWN, kCentre},
        {"showByScale", [](UICustomPage* p) { p->showByScale(false); }, 0.4, End::SHOWN, kCentre},
        {"hideToTop", [](UICustomPage* p) { p->hideToTop(false); }, 480.0 / 1800, End::HIDDEN, {320, 960}},
        {"hideToBottom",
         [](UICustomPage* p) { p->hideToBottom(false); },
         1440.0 / 1800,
         End::HIDDEN,
         {320, -960}},
        {"hideToRight",
         [](UICustomPage* p) { p->hideToRight(false); },
         320.0 / 1800,
         End::HIDDEN,
         {640, 480}},
        {"hideByScale", [](UICustomPage* p) { p->hideByScale(false, false); }, 1.0 / 3, End::SHRUNK, kCentre},
        {"hideByScale 0.5", [](UICustomPage* p) { p->hideByScale(false, false, 0.5f); }, 0.5, End::SHRUNK,
         kCentre},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left the content off the screen, at scale 0 or hidden. show()
        // does not bring the scale back, so place and scale are set by hand first.
        page->setPosition(kCentre);
        page->setScale(1);
        page->show();
        c.run(page);
        EXPECT_EQ(page->getBgBtn()->isVisible(), c.end == End::SHOWN)
            << "the background comes or goes at once";
        // The blocked state is read two frames before the end and the resting state one frame
        // after it, so that rounding to whole frames cannot decide the result.
        stepSeconds(c.seconds - 2 * game_test::kFrame);
        EXPECT_TRUE(page->getDummyBtn()->isVisible());
        EXPECT_EQ(tapBoth(), "") << "nothing at all takes a touch";
        stepSeconds(2 * game_test::kFrame + game_test::kFrame);
        EXPECT_FALSE(page->getDummyBtn()->isVisible());
        EXPECT_EQ(page->isVisible(), c.end != End::HIDDEN);
        EXPECT_EQ(page->getBaseNode()->getPosition(), c.position);
        EXPECT_FLOAT_EQ(page->getScale(), c.end == End::SHRUNK ? 0 : 1);
        // Hidden and shrunk pages both let the tap through to the scene, since the background is
        // down in either case.
        EXPECT_EQ(tapBoth(), c.end == End::SHOWN ? "content" : "below");
    }
}

TEST_F(UICustomPageTest, AnEntranceStartsFromTheStoredPlaceNotWhereTheContentWasMoved) {
    page->setPosition(kCentre);
    // Moves the node behind the page's back, so the place stored by setPosition is still the
    // centre. The slide is sideways, so y is right from the first frame, while x is still on its
    // way in from beyond 320.
    page->getBaseNode()->setPosition(50, 50);
    page->showFromRight(0.2f);
    step();
    EXPECT_EQ(page->getBaseNode()->getPositionY(), kCentre.y);
    EXPECT_GT(page->getBaseNode()->getPositionX(), kCentre.x);
    stepSeconds(0.25);
    EXPECT_EQ(page->getBaseNode()->getPosition(), kCentre);
}

TEST_F(UICustomPageTest, FadesRunWithTheScale) {
    // The first argument asks for the fade. After one frame of 0.4 seconds the opacity has barely
    // left 0, and the wait below runs 0.05 seconds past the end so that the full value can be
    // checked exactly.
    page->showByScale(true, 0.4f);
    step();
    EXPECT_LT(page->getBaseNode()->getOpacity(), 30);
    EXPECT_LT(content->getDisplayedOpacity(), 30) << "the content fades with its node";
    stepSeconds(0.45);
    EXPECT_EQ(page->getBaseNode()->getOpacity(), 255);
    page->hideByScale(true, false, 0.3f);
    stepSeconds(0.35);
    EXPECT_EQ(page->getBaseNode()->getOpacity(), 0);
}

TEST_F(UICustomPageTest, AShrunkPageStaysInvisibleUntilItsScaleComesBack) {
    page->hideByScale(false, false, 0.5f);
    stepSeconds(0.6);
    // show() brings back the page and its background but not the scale, so the page takes every
    // tap while its content cannot be hit. Whoever reuses a page after hideByScale has to set the
    // scale again.
    page->show();
    step();
    EXPECT_TRUE(page->isVisible());
    EXPECT_FLOAT_EQ(page->getScale(), 0);
    EXPECT_EQ(tapBoth(), "") << "the background is up, the content has no size";
    page->setScale(1);
    EXPECT_EQ(tapBoth(), "content");
}

TEST_F(UICustomPageTest, RemovingExitsLeaveTheSceneOnlyOnceTheyEnd) {
    // Keeps the page alive once the scene has let go of it, so its parent, position and actions
    // can still be read at the end.
    engine::RefPtr<UICustomPage> held(page);
    page->setPosition(kCentre);
    page->hideToBottom(true);
    // The slide from 480 to -960 takes 0.8 seconds. This stops two frames short of that, and the
    // next wait goes one frame past it.
    stepSeconds(0.8 - 2 * game_test::kFrame);
    EXPECT_EQ(page->getParent(), scene) << "the slide runs to its end first";
    stepSeconds(3 * game_test::kFrame);
    EXPECT_EQ(page->getParent(), nullptr);
    EXPECT_EQ(page->getBaseNode()->getPosition(), (Vec2{320, -960}));
    EXPECT_EQ(page->getNumberOfRunningActions(), 0u) << "cleaned up";
}

TEST_F(UICustomPageTest, HidingForGoodFreesThePageAndTheTexturesNothingUses) {
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    // Loaded into the cache but drawn by nothing, so this texture is the one that the purge on
    // removal should drop.
    ASSERT_NE(textures->addImage("UI/btn_add_press.png"), nullptr);
    ASSERT_NE(textures->getTextureForKey("UI/btn_add_press.png"), nullptr);
    step();  // the page's only holder from here on is the scene
    // The page and its content are gone after this call, so the checks below touch only the scene
    // and the texture cache. The one child left is the button below.
    page->hide(true);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(textures->getTextureForKey("UI/btn_add_press.png"), nullptr);
    EXPECT_NE(textures->getTextureForKey("UI/btn_add.png"), nullptr) << "the button below still uses it";
    // One more frame runs with the page gone, which would show up anything still reaching for it.
    step();
}

}  // namespace
