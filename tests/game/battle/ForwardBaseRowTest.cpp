/*
 * Checks the rows of forward bases on a built battlefield: where their parts stand, how panels and
 * taps behave, and what damage, repair and purchases change. Tests set base counts in baseLevel
 * and damage in categoryDisabled, mostly before buildField so that the rows are built from them.
 * Later changes reach the rows through updateLayerInfo or the frame run by step. Results are read
 * from the rows' nodes, from popupRequest, where a row leaves the popup it wants, and from the
 * stored values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "BasesTestSupport.h"
#include "engine/base/Random.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/text/Label.h"
#include "game/bases/BaseEconomy.h"
#include "tests/java/JvmSupport.h"

using engine::Vec2;
using game_test::LogCapture;
using Strings = std::vector<std::string>;

namespace {

// The generated pictures: shadows 400 x 30, rail 640 x 20, wall pieces 300 x 60, lights 16 x 16,
// bases 44 x 44, the build panel 1100 x 200 and the upgrade panel 1090 x 200, outlines 80 x 80,
// the build button 160 wide, the add button and the toggle 64 x 64, the upgrade buttons 60 x 60.
// So row n's wall piece stands at y 510 + 250 (n - 1).
float wallYOf(int n) {
    // Row 4, for example, gives 510 + 250 * 3 = 1260.
    return 510 + 250 * static_cast<float>(n - 1);
}

// Two ways of pressing are used: worldOf gives the point for a driver tap that goes through the
// menus, while banner calls the row's touch handlers itself, so a case can choose each point and
// the scroll offset.
class ForwardBaseRowTest : public bases_test::BasesTest {
protected:
    Vec2 worldOf(engine::Node* node) { return node->convertToWorldSpaceAR(Vec2::ZERO); }
    // The sprite holding the damaged banner's stripes.
    engine::ClippingNode* stripes(int n) {
        // The holder is told from the other effects by its type, and null means the row has no
        // stripes, so a caller has to check before using it.
        for (engine::Node* child : row(n).effectsNode->getChildren()) {
            if (auto* clip = dynamic_cast<engine::ClippingNode*>(child)) return clip;
        }
        return nullptr;
    }
    bool banner(int n, Vec2 from, std::vector<Vec2> moves, Vec2 to, float offsetY = 0) {
        // Cleared first, so a request left by an earlier tap cannot pass for this one.
        game().popupRequest = -1;
        // The answer is dropped: the moves and the release are delivered even when the row did not
        // take the touch, and the row itself has to ignore them.
        row(n).onTouchBegan(touchAt(from).get(), nullptr, offsetY);
        for (Vec2 move : moves)
            row(n).onTouchMoved(touchAt(move).get(), nullptr, offsetY);
        row(n).onTouchEnded(touchAt(to).get(), nullptr, offsetY);
        return game().popupRequest == n;
    }
    void damage(int n) {
        // Only the flag in the game state is raised; the row finds it in its own check during the
        // next frame, so effects and price exist only after the step.
        game().categoryDisabled[n] = true;
        step();
    }
};

TEST_F(ForwardBaseRowTest, ARowOwnedThroughItsBaseGoesWhole) {
    // Deleting a Level4 through a ForwardBaseRow pointer, as the unique_ptr below does, is
    // undefined behaviour without a virtual destructor.
    EXPECT_TRUE(std::has_virtual_destructor_v<ForwardBaseRow>) << "Level1 to Level9 derive from it";
    std::unique_ptr<ForwardBaseRow> row = std::make_unique<Level4>();
    EXPECT_EQ(row->number(), 4);
}

TEST_F(ForwardBaseRowTest, ANumberOutsideOneToNineGetsTheNearestRowWithALogLine) {
    // Numbers below the range go up to 1 and those above it down to 9.
    for (auto [n, kept] : {std::pair{0, 1}, {-5, 1}, {10, 9}, {99, 9}}) {
        // A new capture for each number, so a line logged for the previous one cannot satisfy the
        // check.
        LogCapture log;
        ForwardBaseRow row(n);
        EXPECT_EQ(row.number(), kept) << n;
        EXPECT_TRUE(log.saw("is not a forward-base row")) << n;
    }
}

TEST_F(ForwardBaseRowTest, TheWallPanelsAndButtonsStandWhereTheirPicturesPutThem) {
    buildField();
    for (int n : {1, 4, 9}) {
        SCOPED_TRACE(testing::Message() << "row " << n);
        ForwardBaseRow& r = row(n);
        const float wallY = wallYOf(n);
        EXPECT_EQ(r.wallSprite->getPosition(), (Vec2{75, wallY}));
        // The pieces are reached by child index, so the order in which the row adds them matters
        // to these checks.
        EXPECT_EQ(r.leftWallNode->getChildren()[0]->getPosition(), (Vec2{125, wallY - 45}));
        EXPECT_EQ(r.rightWallNode->getChildren()[0]->getPosition(), (Vec2{515, wallY - 45}));
        EXPECT_EQ(r.rightWallNode->getChildren()[1]->getPosition(), (Vec2{565, wallY}));
        EXPECT_EQ(r.leftWallNode->getChildren()[2]->getPosition(), (Vec2{225, wallY + 34}));
        EXPECT_EQ(r.rightWallNode->getChildren()[2]->getPosition(), (Vec2{415, wallY + 34}));
        EXPECT_EQ(r.railNode->getChildren()[0]->getPosition(), (Vec2{320, wallY - 20}));

        EXPECT_EQ(r.menuBatch->getChildren()[0]->getPosition(), (Vec2{1200, wallY + 145}));
        EXPECT_EQ(r.upgradeBatch->getChildren()[0]->getPosition(), (Vec2{1190, wallY + 145}));
        EXPECT_EQ(r.toggleButton->getPosition(), (Vec2{600, wallY + 137}));
        EXPECT_EQ(r.countLabel->getPosition(), (Vec2{1185, wallY + 110}));
        EXPECT_EQ(r.attackLabel->getPosition(), (Vec2{1028, wallY + 220}));
        for (int k = 0; k < 3; ++k) {
            // The icons stand 80 apart: 1378, 1458 and 1538. Lock and bought mark share one place,
            // so visibility alone decides which shows.
            EXPECT_EQ(r.upgradeLockedIcons[k]->getPosition(), (Vec2{1378 + 80.0f * k, wallY + 108}));
            EXPECT_EQ(r.upgradeBoughtIcons[k]->getPosition(), r.upgradeLockedIcons[k]->getPosition());
        }
        EXPECT_EQ(r.wallRoot->getLocalZOrder(), 1);
        EXPECT_EQ(r.menuBatch->getLocalZOrder(), 17154);
        EXPECT_EQ(r.upgradeBatch->getLocalZOrder(), 17154);
        EXPECT_EQ(r.toggleMenu->getLocalZOrder(), 17155);
    }
    // The outline is level with its panel, 510 + 145 = 655, and its x is 1200 + 80 + 233 = 1513.
    EXPECT_EQ(worldOf(row(1).menuBatch->getChildren()[1]), (Vec2{1200 + 80 + 233, 655})) << "row 1's outline";
}

TEST_F(ForwardBaseRowTest, BasePicturesFillTwoBlocksByTheRowsGridAndSortByHeight) {
    buildField();
    struct Case {
        int row;
        int k;
        Vec2 position;
    };
    // Even k fill the left block leftwards and odd k the right block rightwards, ten bases to a
    // line. In row 1, k 29 is on the third line at the fifth place of the right block: 408 + 4 *
    // 50 = 608 and 682 - 2 * 60 = 562. Row 4 steps by 51 both ways, so its k 28 is at 225 - 4 * 51
    // = 21 and 1412 - 2 * 51 = 1310.
    const Case cases[] = {
        {1, 0, {230, 682}},  {1, 1, {408, 682}},  {1, 2, {180, 682}},   {1, 8, {30, 682}},
        {1, 10, {230, 622}}, {1, 29, {608, 562}}, {4, 0, {225, 1412}},  {4, 3, {464, 1412}},
        {4, 28, {21, 1310}}, {7, 0, {230, 2192}}, {8, 10, {230, 2372}}, {9, 29, {608, 2542}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " base " << c.k);
        engine::Sprite* base = row(c.row).bases[c.k];
        EXPECT_EQ(base->getPosition(), c.position);
        EXPECT_EQ(row(c.row).basePositions[c.k], c.position);
        // This is the depth given by the build, before any frame has run. In row 1, base 0 at y
        // 682 gets 250 + 3040 + 1818 = 5108 and base 10 at y 622 gets 5168, so the nearer line
        // covers the farther one.
        EXPECT_EQ(base->getLocalZOrder(), static_cast<int>(c.row * 250 + 3040 - (c.position.y - 2500)));
        EXPECT_FLOAT_EQ(base->getScale(), c.row == 4 ? 0.98f : 1.0f);
        EXPECT_TRUE(base->getTexture()->getPath().ends_with(
            engine::formatString("ForwardBase/forward_base0%d.png", c.row)));
    }
    EXPECT_GT(row(1).bases[10]->getLocalZOrder(), row(1).bases[0]->getLocalZOrder())
        << "lower draws in front";
}

TEST_F(ForwardBaseRowTest, TheStartShowsTheSavedBasesAndTheMatchingPanel) {
    struct Case {
        int32_t count;
        bool damaged;
        int visible;
        bool upgradePanel;
        const char* countText;
        bool toggle;
    };
    // The label shows the owned count while pictures stop at 30. Damage hides every picture and
    // the toggle, but the panel still follows the count, so a damaged row with bases keeps its
    // upgrade panel.
    const Case cases[] = {
        {0, false, 0, false, "0", true},  {3, false, 3, true, "3", true}, {45, false, 30, true, "45", true},
        {45, true, 0, true, "45", false}, {2, true, 0, true, "2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " bases, damaged " << c.damaged);
        // Each case starts the game again, because the saved count and damage are read while the
        // field is built.
        start({});
        game().baseLevel[6] = c.count;
        game().categoryDisabled[6] = c.damaged;
        buildField();
        ForwardBaseRow& r = row(6);
        EXPECT_EQ(r.GetEnableForward(), c.visible);
        for (int k = 0; k < ForwardBaseRow::kBaseSlots; ++k)
            EXPECT_EQ(r.bases[k]->isVisible(), k < c.visible) << k;
        EXPECT_EQ(r.upgradeBatch->isVisible(), c.upgradePanel);
        EXPECT_EQ(r.menuBatch->isVisible(), !c.upgradePanel);
        EXPECT_EQ(r.countLabel->getString(), c.countText);
        EXPECT_EQ(r.toggleButton->isVisible(), c.toggle);
        EXPECT_EQ(r.isDisableCategory(), c.damaged) << "the build's silent damage check";
        EXPECT_EQ(r.effectsNode->getChildrenCount() > 0, c.damaged);
        EXPECT_FALSE(r.menuShown);
        EXPECT_EQ(r.menuBatch->getPosition(), Vec2::ZERO);
    }
    EXPECT_TRUE(takeSounds().empty()) << "a damage found while building is silent";
}

TEST_F(ForwardBaseRowTest, WallsStartClosedOverARowBelowWithBasesAndStageDecidesWhatShows) {
    game().baseLevel[4] = 1;
    buildField();
    // Closed means both halves at their home place and the rail at full width; open moves the
    // halves 320 apart to each side and shrinks the rail to nothing.
    auto isClosed = [this](int n) {
        const ForwardBaseRow& r = row(n);
        return r.leftWallNode->getPosition() == Vec2::ZERO && r.rightWallNode->getPosition() == Vec2::ZERO &&
               r.railNode->getScaleX() == 1;
    };
    EXPECT_TRUE(isClosed(1)) << "row 1's wall never opens";
    // Row 1 has no row below it, so its wall looks closed without the flag ever being set by a
    // closing.
    EXPECT_FALSE(row(1).wallClosed);
    EXPECT_TRUE(isClosed(5));
    EXPECT_TRUE(row(5).wallClosed);
    // Having bases of its own does not close row 4's wall; only bases on row 3 would.
    EXPECT_FALSE(isClosed(4));
    EXPECT_EQ(row(4).leftWallNode->getPosition(), (Vec2{-320, 0}));
    EXPECT_EQ(row(4).rightWallNode->getPosition(), (Vec2{320, 0}));
    EXPECT_EQ(row(4).railNode->getScaleX(), 0);

    struct Case {
        int stage;
        bool wall;
        bool toggle;
    };
    // Row n's wall appears at stage n and its toggle one stage later: for row 3, stages 3 and 4.
    const Case cases[] = {{2, false, false}, {3, true, false}, {4, true, true}, {10, true, true}};
    for (const Case& c : cases) {
        stage(c.stage);
        EXPECT_EQ(row(3).wallRoot->isVisible(), c.wall) << "stage " << c.stage;
        EXPECT_EQ(row(3).toggleMenu->isVisible(), c.toggle) << "stage " << c.stage;
    }
}

TEST_F(ForwardBaseRowTest, ATabletMovesTheRailPanelsToggleAndBlocks) {
    // The tablet answer comes from the bridge's recording Java double.
    if (!bridge_test::jvmRunning()) GTEST_SKIP() << "no JVM for the bridge's Java double";
    bridge_test::resetDouble();
    bridge_test::answer("isTablet", "true");
    buildField();
    // The answer is needed only while the field is built, so the double can be cleared before the
    // checks.
    bridge_test::resetDouble();
    ForwardBaseRow& r = row(2);
    const float wallY = wallYOf(2);
    engine::Node* rail = r.railNode->getChildren()[0];
    EXPECT_EQ(rail->getPosition(), (Vec2{300, wallY - 20}));
    EXPECT_FLOAT_EQ(rail->getScaleX(), 1.4f);
    EXPECT_EQ(r.menuBatch->getChildren()[0]->getPosition(), (Vec2{1280, wallY + 145}));
    EXPECT_EQ(r.upgradeBatch->getChildren()[0]->getPosition(), (Vec2{1270, wallY + 145}));
    EXPECT_EQ(r.toggleButton->getPosition(), (Vec2{640, wallY + 137}));
    // On a tablet the two blocks move 55 apart from the middle: 230 - 55 = 175 and 408 + 55 = 463.
    EXPECT_EQ(r.bases[0]->getPositionX(), 175);
    EXPECT_EQ(r.bases[1]->getPositionX(), 463);
    EXPECT_EQ(topWall().railNode->getChildren()[0]->getPositionX(), 300);
}

TEST_F(ForwardBaseRowTest, TheToggleSlidesBothPanelsAndItselfToFixedPlaces) {
    // Row 2's toggle shows from stage 3, and a hidden button could not be tapped.
    game().enableLevel = 3;
    buildField();
    ForwardBaseRow& r = row(2);
    const Vec2 home = r.toggleButton->getPosition();
    driver().tap(worldOf(r.toggleButton));
    EXPECT_EQ(takeSounds(), Strings{"menu_in_out.mp3"});
    // The button is off for the length of the slide, which is what makes the press at 0.25 s below
    // do nothing.
    EXPECT_FALSE(r.toggleButton->isEnabled());
    EXPECT_TRUE(r.menuShown);
    stepSeconds(0.25);
    driver().tap(worldOf(r.toggleButton));
    EXPECT_TRUE(r.menuShown) << "a press during the slide does nothing";
    stepSeconds(0.3);
    EXPECT_EQ(r.menuBatch->getPosition(), (Vec2{-930, 0}));
    // Both panels travel together although only one is visible, so their offsets stay equal when a
    // first base swaps them.
    EXPECT_EQ(r.upgradeBatch->getPosition(), (Vec2{-930, 0}));
    EXPECT_EQ(r.toggleButton->getRotation(), 45);
    EXPECT_EQ(r.toggleButton->getPosition(), (home + Vec2{0, 86}));
    EXPECT_TRUE(r.toggleButton->isEnabled());

    // A slide back interrupted by another slide in: the toggle still ends at its shown place.
    r.setEnableMenu(true);
    // The slide back is cut off part of the way. Moves by a relative distance would add up to a
    // wrong place here, so each slide has to aim at a fixed destination.
    stepSeconds(0.2);
    r.setEnableMenu(false);
    stepSeconds(0.6);
    EXPECT_EQ(r.toggleButton->getPosition(), (home + Vec2{0, 86}));
    EXPECT_EQ(r.menuBatch->getPosition(), (Vec2{-930, 0}));
    r.EnableMenubtnCallback(nullptr);
    stepSeconds(0.6);
    EXPECT_EQ(r.toggleButton->getPosition(), home);
    EXPECT_EQ(r.toggleButton->getRotation(), 0);
    EXPECT_EQ(r.menuBatch->getPosition(), Vec2::ZERO);
    EXPECT_FALSE(r.menuShown);
}

TEST_F(ForwardBaseRowTest, NoButtonOrBannerTakesInputWhileADialogIsUp) {
    // With 20 or more bases the first upgrade is unlocked, which the last check of this test
    // relies on.
    game().baseLevel[2] = 25;
    game().categoryDisabled[3] = true;
    game().enableLevel = 4;
    buildField();
    step();
    game().dialogOpen = true;
    const Vec2 bannerAt = row(3).damagedBanner->getPosition();
    // The handlers are called directly, past the menus, so it is the rows' own look at dialogOpen
    // that refuses them.
    row(2).EnableMenubtnCallback(nullptr);
    row(2).updatebtnCallback(nullptr);
    row(2).ItemBtnCallback(nullptr, 0);
    EXPECT_FALSE(banner(3, bannerAt, {}, bannerAt));
    EXPECT_EQ(game().popupRequest, -1);
    EXPECT_FALSE(row(2).menuShown);
    EXPECT_TRUE(takeSounds().empty());

    // The same banner tap and upgrade press now succeed, which shows that the dialog flag alone
    // was holding them.
    game().dialogOpen = false;
    EXPECT_TRUE(banner(3, bannerAt, {}, bannerAt));
    row(2).ItemBtnCallback(nullptr, 0);
    EXPECT_EQ(game().popupRequest, 2);
    EXPECT_EQ(game().popupItem, 1);
    EXPECT_TRUE(game().popupItemUnlocked);
}

// The repair lesson holds the game with the dialog flag up while it points at row 1's banner.
TEST_F(ForwardBaseRowTest, TheTutorialsTapOnRowOneCountsWhileTheGameIsHeld) {
    game().baseLevel[1] = 1;
    game().categoryDisabled[1] = true;
    buildField();
    step();
    game().dialogOpen = true;
    const Vec2 bannerAt = row(1).damagedBanner->getPosition();
    setTutorialStatus(TutorialStatus::WaitRepair);
    game().tutorialSubStep = 1;
    // Being in the repair lesson is not enough: the tap passes the raised dialog flag only at
    // sub-step 2, and taking it moves the lesson on to 3.
    EXPECT_FALSE(banner(1, bannerAt, {}, bannerAt)) << "before the hint points at it";
    game().tutorialSubStep = 2;
    EXPECT_TRUE(banner(1, bannerAt, {}, bannerAt));
    EXPECT_EQ(game().tutorialSubStep, 3);

    game().popupRequest = -1;
    setTutorialStatus(TutorialStatus::WaitBuildBase);
    game().tutorialSubStep = 4;
    // The dialog flag is still up here; at sub-step 4 of the build lesson the press counts anyway.
    row(1).updatebtnCallback(nullptr);
    EXPECT_EQ(game().popupRequest, 1);
    EXPECT_EQ(game().tutorialSubStep, 5);
}

TEST_F(ForwardBaseRowTest, UpgradeButtonsHandTheirMarksToTheRequest) {
    game().baseLevel[7] = 20;
    game().upgradeBought[7][0] = true;
    buildField();
    step();
    struct Case {
        int k;
        bool unlocked;
        bool bought;
    };
    // With 20 bases only the first upgrade is open, since the second needs 50 and the third 100.
    // The request carries k + 1, because popupItem 0 is what a banner tap leaves.
    for (const Case& c : {Case{0, true, true}, Case{1, false, false}, Case{2, false, false}}) {
        row(7).ItemBtnCallback(nullptr, c.k);
        EXPECT_EQ(game().popupRequest, 7);
        EXPECT_EQ(game().popupItem, c.k + 1);
        EXPECT_EQ(game().popupItemUnlocked, c.unlocked) << c.k;
        EXPECT_EQ(game().popupItemBought, c.bought) << c.k;
    }
    // The loop left popupRequest at 7, so it is cleared after the switch goes off and must then
    // stay at -1.
    row(7).setTouchEnable(false);
    game().popupRequest = -1;
    row(7).ItemBtnCallback(nullptr, 0);
    row(7).updatebtnCallback(nullptr);
    EXPECT_EQ(game().popupRequest, -1) << "the owner's input switch is off";
}

TEST_F(ForwardBaseRowTest, TheBannerTapIsArmedOnTheBannerAndSpentByAVerticalMove) {
    game().baseLevel[5] = 4;
    game().categoryDisabled[5] = true;
    buildField();
    const Vec2 at = row(5).damagedBanner->getPosition();
    const engine::Size size = row(5).damagedBanner->getContentSize();
    struct Case {
        const char* name;
        Vec2 from;
        std::vector<Vec2> moves;
        Vec2 to;
        float offsetY;
        bool requested;
    };
    // A release may end 15 from the start in height but not 25, and a move of 30 spends the tap
    // even if the finger returns. The touch area reaches 9 past the picture's edge but not 10. A
    // touch at y - 300 with an offset of -300 lands on the banner, as the row takes the offset
    // away before testing.
    const Case cases[] = {
        {"released 15 higher", at, {}, at + Vec2{0, 15}, 0, true},
        {"released 25 higher", at, {}, at + Vec2{0, 25}, 0, false},
        {"30 down and back", at, {at + Vec2{0, -30}}, at, 0, false},
        {"sideways is not tested", at, {at + Vec2{200, 0}}, at + Vec2{200, 0}, 0, true},
        {"just inside the right edge", at + Vec2{size.width / 2 + 9, 0}, {}, at, 0, true},
        {"just outside it", at + Vec2{size.width / 2 + 10, 0}, {}, at, 0, false},
        {"scrolled by the battle view", at + Vec2{0, -300}, {}, at + Vec2{0, -300}, -300, true},
        {"not scrolled for it", at + Vec2{0, -300}, {}, at + Vec2{0, -300}, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(banner(5, c.from, c.moves, c.to, c.offsetY), c.requested) << c.name;
        // Whatever the outcome, the release clears the armed flag, so the next gesture has to
        // start on the banner again.
        EXPECT_FALSE(row(5).bannerTouchArmed) << c.name;
    }
    EXPECT_EQ(game().popupItem, 0);
    // Rows are 250 apart, so this is where row 4's banner would stand.
    EXPECT_FALSE(banner(4, at + Vec2{0, -250}, {}, at + Vec2{0, -250})) << "row 4 shows no damage to tap";
}

TEST_F(ForwardBaseRowTest, BuyingFadesInTheNextPictureOnlyAndClosesTheWallAboveOnce) {
    game().baseLevel[4] = 2;
    buildField();
    game().baseLevel[4] = 3;
    field().updateLayerInfo();
    // The third base has index 2; it starts clear, while the pictures that were already there must
    // not fade again.
    EXPECT_EQ(row(4).bases[2]->getOpacity(), 0);
    EXPECT_EQ(row(4).bases[0]->getOpacity(), 255);
    stepSeconds(0.5);
    // Half of a one-second fade gives 255 / 2, about 128; the tolerance covers a frame's step of
    // roughly 4.
    EXPECT_NEAR(row(4).bases[2]->getOpacity(), 128, 6);
    stepSeconds(0.6);
    EXPECT_EQ(row(4).bases[2]->getOpacity(), 255);
    EXPECT_EQ(row(4).countLabel->getString(), "3");

    ForwardBaseRow& above = row(5);
    EXPECT_TRUE(above.wallClosed) << "row 4 had bases when the battle was built";
    ForwardBaseRow& fourth = row(4);
    EXPECT_FALSE(fourth.wallClosed) << "row 3 is still empty";
    // Row 3's first base is what closes the wall of row 4, the row above it.
    game().baseLevel[3] = 1;
    field().updateLayerInfo();
    EXPECT_TRUE(fourth.wallClosed);
    // At 0.45 s the halves are already moving but the rail has not begun; 1.05 s after the
    // purchase both have finished.
    stepSeconds(0.45);
    EXPECT_GT(fourth.leftWallNode->getPositionX(), -320);
    EXPECT_EQ(fourth.railNode->getScaleX(), 0) << "the rail waits half a second";
    stepSeconds(0.6);
    EXPECT_EQ(fourth.leftWallNode->getPosition(), Vec2::ZERO);
    EXPECT_EQ(fourth.rightWallNode->getPosition(), Vec2::ZERO);
    EXPECT_EQ(fourth.railNode->getScaleX(), 1);
    // Another purchase on row 3 finds wallClosed already set, so no new slide may start.
    game().baseLevel[3] = 2;
    field().updateLayerInfo();
    EXPECT_EQ(fourth.leftWallNode->getNumberOfRunningActions(), 0u) << "the wall closes once";
}

TEST_F(ForwardBaseRowTest, ThirtyPicturesAtMostAndTheFirstBaseSwapsThePanel) {
    game().baseLevel[2] = 45;
    game().enableLevel = 3;
    buildField();
    // The 46th base has no picture to fade in: the refresh has to stay within the 30 slots and
    // change only the label.
    game().baseLevel[2] = 46;
    field().updateLayerInfo();
    EXPECT_EQ(row(2).GetEnableForward(), 30);
    EXPECT_EQ(row(2).countLabel->getString(), "46");

    ForwardBaseRow& first = row(1);
    // Row 1 has no base yet, so it is the build panel that slides in here; the first purchase then
    // hides it and sends both panels home.
    first.EnableMenubtnCallback(nullptr);
    stepSeconds(0.6);
    ASSERT_TRUE(first.menuShown);
    game().baseLevel[1] = 1;
    field().updateLayerInfo();
    EXPECT_TRUE(first.upgradeBatch->isVisible());
    EXPECT_FALSE(first.menuBatch->isVisible());
    EXPECT_FALSE(first.menuShown);
    stepSeconds(0.6);
    EXPECT_EQ(first.upgradeBatch->getPosition(), Vec2::ZERO);
    EXPECT_EQ(first.countLabel->getString(), "1");
    EXPECT_EQ(first.GetEnableForward(), 1);
}

TEST_F(ForwardBaseRowTest, RowOnesTutorialHooksMoveTheSubStepsAndHoldThePanel) {
    setTutorialStatus(8);
    game().enableLevel = 2;
    buildField();
    ForwardBaseRow& r = row(1);
    game().tutorialSubStep = 2;
    r.EnableMenubtnCallback(nullptr);
    stepSeconds(0.6);
    // The sub-step changes when the slide ends, not at the press, so the hint does not move on
    // while the panel is still travelling.
    EXPECT_EQ(game().tutorialSubStep, 3) << "the panel has arrived";
    takeSounds();
    r.EnableMenubtnCallback(nullptr);
    // The press is still answered with the sound and the disabled button, though the panel does
    // not leave.
    EXPECT_EQ(takeSounds(), Strings{"menu_in_out.mp3"});
    EXPECT_FALSE(r.toggleButton->isEnabled());
    stepSeconds(0.6);
    EXPECT_TRUE(r.menuShown) << "the shown panel stays while the tutorial waits for the build";
    EXPECT_EQ(r.menuBatch->getPosition(), (Vec2{-930, 0}));

    r.setTouchEnable(false);
    game().tutorialSubStep = 4;
    LogCapture log;
    r.updatebtnCallback(nullptr);
    EXPECT_EQ(game().tutorialSubStep, 5);
    EXPECT_EQ(game().popupRequest, 1) << "the tutorial's tap counts with the input held";
    EXPECT_TRUE(log.saw("upgradebtnmen:0"));

    setTutorialStatus(13);
    game().popupRequest = -1;
    game().tutorialSubStep = 2;
    r.updatebtnCallback(nullptr);
    EXPECT_EQ(game().tutorialSubStep, 3);
    EXPECT_EQ(game().popupRequest, 1);
    game().popupRequest = -1;
    // The press before moved the sub-step from 2 to 3, so the same press is now an ordinary one
    // and the input switch refuses it.
    r.updatebtnCallback(nullptr);
    EXPECT_EQ(game().popupRequest, -1) << "outside the hinted taps the input switch holds";
}

TEST_F(ForwardBaseRowTest, DepthsFollowTheStageExceptRowsFourAndEight) {
    game().enableLevel = 10;
    buildField();
    // The build sets depths from the row number; the first frame replaces them with depths from
    // the stage, which is why a step comes first.
    step();
    for (int n : {4, 8}) {
        engine::Sprite* base = row(n).bases[0];
        EXPECT_EQ(base->getLocalZOrder(), static_cast<int>(n * 250 + 3040 - (base->getPositionY() - 2500)))
            << n;
    }
    struct Case {
        int row;
        int depthBase;
    };
    // At stage 10 the first term is 10 * 250 = 2500. Row 1's base 12 stands at y 622, so its depth
    // is 2500 + 3070 + 1878 = 7448, and row 1's wall at y 510 gets 2500 + 3040 + 1990 = 7530.
    for (const Case& c : {Case{1, 3070}, Case{3, 3060}, Case{7, 3090}, Case{9, 3060}}) {
        engine::Sprite* base = row(c.row).bases[12];
        EXPECT_EQ(base->getLocalZOrder(),
                  static_cast<int>(2500 + c.depthBase - (base->getPositionY() - 2500)))
            << c.row;
        EXPECT_EQ(row(c.row).wallRoot->getLocalZOrder(),
                  static_cast<int>(2500 + 3040 - (wallYOf(c.row) - 2500)));
    }
    EXPECT_EQ(topWall().wallRoot->getLocalZOrder(), 1) << "the top wall is never sorted";
}

TEST_F(ForwardBaseRowTest, SoldiersStartBelowARandomVisibleBase) {
    game().baseLevel[1] = 5;
    game().baseLevel[4] = 5;
    buildField();
    // With five visible bases both scripted values pick index 2, as 7 % 5 and 12 % 5 are 2. The
    // drop below the base differs by row: 44 for row 1, none for row 4.
    engine::Random::script({7, 12});
    EXPECT_EQ(row(1).GetCharCreatePoint(), (row(1).basePositions[2] + Vec2{-2, -44}));
    EXPECT_EQ(row(4).GetCharCreatePoint(), (row(4).basePositions[2] + Vec2{-2, 0}));
    LogCapture log;
    // A row without bases has nothing to choose from, so it falls back to its first slot and logs
    // it.
    EXPECT_EQ(row(6).GetCharCreatePoint(), (row(6).basePositions[0] + Vec2{-2, -40}));
    EXPECT_TRUE(log.saw("row 6 has no base"));
}

TEST_F(ForwardBaseRowTest, AttackCountsTheHighestUpgradeAndOpensTheLocks) {
    buildField();
    struct Case {
        int32_t count;
        bool bought[3];
        int64_t attack;
        bool locks[3];
    };
    // Locks follow the count, opening at 20, 50 and 100, while marks follow the purchases, so the
    // third case shows a bought upgrade whose lock is still closed. Only the highest bought one
    // counts: with the first and third, 50 * 22 * 200 = 220000.
    const Case cases[] = {
        {19, {false, false, false}, 19 * 22, {true, true, true}},
        {20, {false, false, false}, 20 * 22, {false, true, true}},
        {50, {true, false, true}, 50 * 22 * 200, {false, false, true}},
        {100, {true, true, true}, 100 * 22 * 200, {false, false, false}},
    };
    for (const Case& c : cases) {
        game().baseLevel[3] = c.count;
        for (int k = 0; k < 3; ++k)
            game().upgradeBought[3][k] = c.bought[k];
        // This call also refreshes the label, locks and marks, so it has to come before the checks
        // on them.
        EXPECT_EQ(row(3).getAttackBySecond(), c.attack) << c.count;
        EXPECT_EQ(row(3).attackLabel->getString(),
                  "ATTACK POWER: " + ForwardBaseRow::GetStringByScore(c.attack));
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(row(3).upgradeLockedIcons[k]->isVisible(), c.locks[k]) << c.count << " lock " << k;
            EXPECT_EQ(row(3).upgradeBoughtIcons[k]->isVisible(), c.bought[k]) << c.count << " mark " << k;
        }
    }
}

TEST_F(ForwardBaseRowTest, ADamageFixesTheRepairPriceStopsTheAttackAndBurns) {
    game().baseLevel[1] = 10;
    game().score = 12345;
    buildField();
    step();
    const int64_t mother = motherBase().getAttackBySecond();
    EXPECT_EQ(attackSum(), mother + 10);
    const auto before = game_test::storedValues();
    damage(1);
    EXPECT_EQ(attackSum(), mother + 10) << "the frame that notices the damage still counts the row";
    EXPECT_EQ(game().repairCost[1], 61);
    // The whole map is compared: noticing the damage stores the repair price and nothing else, not
    // even the flag raised above.
    EXPECT_EQ(game_test::writtenSince(before),
              (std::map<std::string, std::string>{{"DATA_SAVE_USER_NEED_POWER_[1]", "61"}}));
    EXPECT_TRUE(row(1).isDisableCategory());
    EXPECT_EQ(row(1).GetEnableForward(), 0);
    step();
    EXPECT_EQ(attackSum(), mother);
    EXPECT_EQ(row(1).attackLabel->getString(), "ATTACK POWER: 10") << "the label keeps the full attack";

    // 5 explosions, 10 fires, 30 smokes, the banner and the clipped stripes.
    EXPECT_EQ(row(1).effectsNode->getChildrenCount(), 47u);
    // The lines after it use the pointer, so a missing holder has to end the test here.
    ASSERT_NE(stripes(1), nullptr);
    EXPECT_EQ(stripes(1)->getChildrenCount(), 3u);
    EXPECT_EQ(stripes(1)->getLocalZOrder(), 2500);
    EXPECT_EQ(row(1).backlines.size(), 3u);
    EXPECT_EQ(row(1).damagedBanner->getPosition(), (Vec2{280, wallYOf(1) + 137}));
    // Ten above the stripes' 2500, so the banner draws over them.
    EXPECT_EQ(row(1).damagedBanner->getLocalZOrder(), 2510);
    EXPECT_FALSE(row(1).toggleButton->isVisible());
}

TEST_F(ForwardBaseRowTest, ExplosionsSoundFiveTimesFromSevenTenthsOfASecond) {
    game().baseLevel[2] = 1;
    buildField();
    // Raised after the build, because damage found while building makes no sound.
    game().categoryDisabled[2] = true;
    std::vector<int> frames;
    std::size_t heard = 0;
    for (int frame = 1; frame <= 120; ++frame) {
        step();
        // The list of effects keeps growing, so heard remembers how many already have a frame; two
        // sounds in one frame would both be recorded.
        std::size_t now = AudioManager::getInstance()->getEffects().size();
        for (; heard < now; ++heard)
            frames.push_back(frame);
    }
    ASSERT_EQ(frames.size(), 5u);
    // At 60 frames a second 0.7 s is frame 42, and one sound every 0.2 s adds 12: 42, 54, 66, 78
    // and 90.
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(frames[i], 42 + 12 * i, 1) << "explosion " << i;
    EXPECT_EQ(takeSounds(), Strings(5, "explosion_small.mp3"));
}

TEST_F(ForwardBaseRowTest, TheScreenWidthDecidesHowManyStripesScroll) {
    struct Case {
        float width;
        std::size_t stripes;
    };
    // The two widths are neighbours on either side of the point where a fourth stripe becomes
    // necessary.
    for (const Case& c : {Case{922, 3}, Case{923, 4}}) {
        engine::testing::DriverOptions wide;
        wide.frameSize = {c.width, 960};
        start(wide);
        game().categoryDisabled[1] = true;
        buildField();
        ASSERT_EQ(Game::SCREEN_SIZE.width, c.width);
        EXPECT_EQ(row(1).backlines.size(), c.stripes) << c.width;
    }
    // The rest uses the field of the last case, width 923 with four stripes.
    engine::Sprite* last = row(1).backlines.back().get();
    const float w = last->getContentSize().width;
    const float x = last->getPositionX();
    step(10);
    EXPECT_FLOAT_EQ(last->getPositionX(), x + 10) << "a unit a frame";
    engine::Sprite* first = row(1).backlines.front().get();
    // This is the fourth stripe's place. One frame later the stripe is 1 past it and goes back by
    // four widths, 3.5w + 1 - 4w = 1 - w / 2; keeping the extra 1 leaves no gap between stripes.
    first->setPositionX(3 * w + w / 2);
    step();
    EXPECT_FLOAT_EQ(first->getPositionX(), 1 - w / 2) << "past the last place it wraps to the left edge";
}

TEST_F(ForwardBaseRowTest, ADamagedRowSendsItsShownPanelToRest) {
    game().baseLevel[2] = 3;
    game().enableLevel = 3;
    buildField();
    row(2).EnableMenubtnCallback(nullptr);
    stepSeconds(0.6);
    ASSERT_TRUE(row(2).menuShown);
    damage(2);
    step();
    // The flag drops when the slide home begins; the panel itself needs the time below to arrive.
    EXPECT_FALSE(row(2).menuShown);
    stepSeconds(0.6);
    EXPECT_EQ(row(2).upgradeBatch->getPosition(), Vec2::ZERO);
    EXPECT_FALSE(row(2).toggleButton->isVisible());
}

TEST_F(ForwardBaseRowTest, TheRepairRefreshClearsTheDamageAndFadesEveryBaseBackIn) {
    game().baseLevel[6] = 45;
    game().categoryDisabled[6] = true;
    buildField();
    // The refresh counts as a repair only for a row that had noticed its damage, so this has to
    // hold first.
    ASSERT_TRUE(row(6).isDisableCategory());
    game().categoryDisabled[6] = false;
    const auto before = game_test::storedValues();
    field().updateLayerInfo();
    // The row itself stores the lowered flag, and nothing else is written.
    EXPECT_EQ(game_test::writtenSince(before),
              (std::map<std::string, std::string>{{"DATA_SAVE_USER_DISABLE_CATEGORY_[6]", "0"}}));
    EXPECT_FALSE(row(6).isDisableCategory());
    EXPECT_EQ(row(6).effectsNode->getChildrenCount(), 0u);
    EXPECT_TRUE(row(6).backlines.empty());
    EXPECT_TRUE(row(6).toggleButton->isVisible());
    EXPECT_EQ(row(6).GetEnableForward(), 30);
    EXPECT_EQ(row(6).bases[29]->getOpacity(), 0);
    stepSeconds(1.1);
    EXPECT_EQ(row(6).bases[29]->getOpacity(), 255);
    // All 45 bases attack, not only the 30 with pictures: 45 * 2970 = 133650.
    EXPECT_EQ(row(6).getAttackBySecond(), 45 * 2970);
}

TEST_F(ForwardBaseRowTest, APurchaseBeforeTheDamageCheckLeavesAFreshHitStanding) {
    game().baseLevel[3] = 2;
    game().baseLevel[5] = 2;
    buildField();
    // The fireball's hit raises the flag; before the row's next check a purchase redraws the rows.
    game().categoryDisabled[3] = true;
    data().saveData("DATA_SAVE_USER_DISABLE_CATEGORY_[3]", true);
    game().baseLevel[5] = 3;
    // The refresh covers row 3 too, whose flag is up but not yet noticed. Taking that state for a
    // finished repair would wipe the hit from both the game and the store.
    field().updateLayerInfo();
    EXPECT_TRUE(game().categoryDisabled[3]);
    EXPECT_TRUE(data().loadData("DATA_SAVE_USER_DISABLE_CATEGORY_[3]", false));
    // The row's own check runs in this frame and only now takes the damage over.
    step();
    EXPECT_TRUE(row(3).isDisableCategory());
}

}  // namespace
