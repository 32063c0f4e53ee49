/*
 * Tests the to-do page and its popup through taps, drags and direct calls. The fixture stores
 * finished items, then makes the page on a fresh scene; tests read the page's items, marks, scroll
 * view and popup. The game's dialogOpen flag links the parts: opening the popup sets it, closing
 * clears it, and while it is set taps on items do nothing.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Menu.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/text/Label.h"
#include "game/screens/ListNode.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/screens/ScreensTestSupport.h"

using engine::Vec2;

namespace {

Vec2 onScreen(const engine::Node* node) {
    return node->convertToWorldSpaceAR(Vec2::ZERO);
}

// The to-do page on a scene of its own, its popup over it, shown at the top of the list.
class TodoListTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game().initData();
    }

    // Finished items are stored before the page is made, so that it comes up with their marks.
    // Changes made later need updateBuyItem().
    void open(std::initializer_list<int> finished = {}) {
        for (int i : finished)
            finish(i);
        scene = engine::Scene::create();
        page = game_test::showTodoList(driver(), scene);
    }
    void TearDown() override {
        // The page is released while the game it was made in still exists.
        page.reset();
        GameFixture::TearDown();
    }

    static void finish(int i) { data().saveData(indexedKey("TODO_ITEM_FINISHED", i), true); }
    // Takes the zero-based item index; the extra one steps over the hearts button at the front of
    // the list.
    engine::MenuItem* item(int i) const { return page->items[static_cast<std::size_t>(i) + 1]; }
    PopupDialogForList& popup() const { return *page->popup; }
    bool popupShown() const { return popup().rootNode->isVisible(); }
    // The node has to be inside the visible part of the list for the tap to reach it, since it
    // lands at the node's place on screen.
    void tap(const engine::Node* node) { driver().tap(onScreen(node)); }

    engine::Scene* scene = nullptr;
    std::unique_ptr<listNode> page;
};

// Columns and rows are both 200 apart, starting at (120, 1710). Item 5 is in row 1, column 2,
// hence x = 120 + 400 and y = 1710 - 200. Item 25 is in row 8, column 1, hence (320, 110).
TEST_F(TodoListTest, TwentySixItemsInThreeColumnsUnderTheHeartsTotal) {
    open();
    ASSERT_EQ(page->items.size(), 27u);
    EXPECT_EQ(page->items[0]->getPosition(), (Vec2{470, 1870})) << "the hearts button first";
    EXPECT_EQ(item(0)->getPosition(), (Vec2{120, 1710}));
    EXPECT_EQ(item(5)->getPosition(), (Vec2{520, 1510}));
    EXPECT_EQ(item(25)->getPosition(), (Vec2{320, 110})) << "the ninth row holds two";
    for (int i = 0; i < todo_items::kCount; ++i)
        EXPECT_EQ(page->finishMarks[i]->getPosition(), item(i)->getPosition());
    EXPECT_EQ(page->heartLabel->getString(), "0");
    EXPECT_EQ(page->scrollView->getContentSize().height, 2010);
    EXPECT_GT(onScreen(item(0)).y, 302) << "the first row shows at the top of the list";
    EXPECT_LT(onScreen(item(0)).y, 960);
}

TEST_F(TodoListTest, FinishMarksFollowTheItemsState) {
    open({0, 4, 25});
    for (int i = 0; i < todo_items::kCount; ++i)
        EXPECT_EQ(page->finishMarks[i]->isVisible(), i == 0 || i == 4 || i == 25) << i;
    // The stored flag alone does not change a page that is already up; updateBuyItem() reads it
    // again.
    finish(7);
    page->updateBuyItem();
    EXPECT_TRUE(page->finishMarks[7]->isVisible());
}

TEST_F(TodoListTest, ATapOnAnOpenItemShowsItsPopupAndHearts) {
    open();
    tap(item(1));
    ASSERT_TRUE(popupShown());
    EXPECT_TRUE(game().dialogOpen);
    EXPECT_EQ(popup().index, 1);
    EXPECT_EQ(popup().heartLabel->getString(), "50");
    EXPECT_TRUE(popup().lockMenu->isVisible());
    EXPECT_FALSE(popup().openMenu->isVisible());
}

TEST_F(TodoListTest, TapsAreIgnoredOnFinishedItemsAndWhileADialogIsUp) {
    open({0});
    tap(item(0));
    EXPECT_FALSE(popupShown()) << "finished";
    EXPECT_FALSE(game().dialogOpen);

    // Set by hand to stand for a dialog elsewhere in the game, with the popup itself still hidden.
    game().dialogOpen = true;
    tap(item(2));
    EXPECT_FALSE(popupShown()) << "another dialog is up";

    game().dialogOpen = false;
    tap(item(2));
    ASSERT_TRUE(popupShown());
    // The popup opened just before has set dialogOpen itself, so this tap is dropped and the index
    // stays 2.
    tap(item(1));
    EXPECT_EQ(popup().index, 2) << "the item behind the open popup is ignored";
}

TEST_F(TodoListTest, EachItemNeedsItsHeartsUnderItsTitle) {
    open();
    struct Case {
        int index;
        const char* hearts;
    };
    const Case cases[] = {
        {0, "10"}, {3, "1000"}, {13, "10000000"}, {21, "5000000000"}, {25, "1000000000000"}};
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Called directly, so items far down the list need no scrolling and the popup need not be
        // closed between cases.
        popup().show(c.index);
        EXPECT_EQ(popup().heartLabel->getString(), c.hearts);
        // Every character is 24 wide, so "10" measures 48.
        EXPECT_EQ(popup().heartLabel->getContentSize().width, 24.0f * std::string(c.hearts).size());
        // Picture numbers start at 1 where indices start at 0. The cache hands back the same
        // texture for the same path, so comparing pointers tells whether the right file is shown.
        EXPECT_EQ(popup().title->getTexture(),
                  textures->addImage("3.todolist/tx_" + std::to_string(c.index + 1) + ".png"));
        const engine::Label& label = *popup().heartLabel;
        const engine::Sprite& icon = *popup().heartIcon;
        // The icon's left edge must meet the label's right edge, so the icon has to move whenever
        // the number gets longer or shorter.
        EXPECT_FLOAT_EQ(icon.getPositionX() - icon.getContentSize().width / 2,
                        label.getPositionX() + label.getContentSize().width / 2)
            << "the heart just right of the number";
    }
}

// The closed flag stays set until the page clears it: neither hiding the popup nor opening it
// again resets it. Whoever polls checkClickCloseDialog() therefore has to call
// setDialogClose(false) after handling a close.
TEST_F(TodoListTest, EitherCloseButtonClosesThePopupAndOnlyThePageClearsClosed) {
    open();
    engine::Node* lockedClose = popup().lockMenu->getChildren()[0];
    engine::Node* closeAction = popup().lockMenu->getChildren()[1];
    for (engine::Node* close : {lockedClose, closeAction}) {
        // Clears what the round before left set; otherwise the check before the close would
        // already be true.
        page->setDialogClose(false);
        tap(item(2));
        ASSERT_TRUE(popupShown());
        EXPECT_FALSE(page->checkClickCloseDialog());
        tap(close);
        EXPECT_FALSE(popupShown());
        EXPECT_FALSE(game().dialogOpen);
        EXPECT_TRUE(page->checkClickCloseDialog());
        tap(item(2));
        EXPECT_TRUE(page->checkClickCloseDialog()) << "opening again leaves it set";
        // Clears dialogOpen for the next round, whose first tap would otherwise be ignored.
        popup().hide();
    }
}

TEST_F(TodoListTest, ADragAcrossTheItemsScrollsTheListAndOpensNothing) {
    open();
    const Vec2 from = onScreen(item(4));
    const float before = page->scrollView->getContentOffset().y;
    driver().touchDown(from);
    // Ten moves of 15 add up to 150, with a frame after each so that the list follows the finger.
    // Asking for more than 100 leaves room for the distance a drag may need before it scrolls.
    for (int k = 1; k <= 10; ++k) {
        driver().touchMove({from.x, from.y + 15.0f * k});
        step();
    }
    driver().touchUp({from.x, from.y + 150});
    EXPECT_GT(page->scrollView->getContentOffset().y, before + 100);
    EXPECT_FALSE(popupShown());

    page->setTouchEnable(false);
    // Lets any movement left over from the drag run out, so that the offset read next is at rest.
    stepSeconds(1);
    const float held = page->scrollView->getContentOffset().y;
    driver().touchDown(onScreen(item(4)));
    driver().touchMove({from.x, from.y + 150});
    driver().touchUp({from.x, from.y + 150});
    step();
    EXPECT_NEAR(page->scrollView->getContentOffset().y, held, 1) << "the list stays put";
}

TEST_F(TodoListTest, BadIndicesAreLoggedAndShowNothing) {
    open();
    game_test::LogCapture log;
    // Valid indices run from 0 to kCount - 1, so -1 and kCount are the nearest wrong ones on each
    // side. The popup checks the index for itself too, which makes three messages for three calls.
    page->ItemBtnCallback(nullptr, -1);
    page->ItemBtnCallback(nullptr, todo_items::kCount);
    popup().show(todo_items::kCount);
    EXPECT_EQ(log.count("no item"), 3);
    EXPECT_FALSE(popupShown());
    EXPECT_FALSE(game().dialogOpen);
}

// Making the popup hides it, which clears the flag of any dialog that is up: no page is made in
// this game, so no dialog is up when it happens.
TEST_F(TodoListTest, MakingThePageClearsTheOpenDialogFlag) {
    game().dialogOpen = true;
    open();
    EXPECT_FALSE(game().dialogOpen);
}

}  // namespace
