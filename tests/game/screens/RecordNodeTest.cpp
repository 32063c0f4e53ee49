/*
 * Runs the four-cell record page inside a live game and checks its layout, texts, reloads,
 * scrolling and touches. Tests change state from outside, through finished items, game values or
 * saved data, and then let the page take it in by one of two ways: restart() rebuilds the page,
 * while update() refreshes the status labels and reloads the table when game().myPageReload is
 * set. Cell positions are read in screen coordinates, with the table's top edge at y 898 (302 +
 * 596). Cell 1 holds the status labels and cell 2 the to-do pictures, whose number sets the height
 * of the whole table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/StringUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Menu.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "game/screens/RecordNode.h"
#include "tests/game/screens/MyPageSupport.h"

using engine::Size;
using engine::Vec2;

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

class RecordNodeTest : public game_test::MyPageFixture<game_test::GameFixture> {
protected:
    // The picture a sprite shows.
    static bool shows(const engine::Node* node, const std::string& file) {
        // The texture cache hands back one shared texture per file, so equal pointers mean the
        // same picture. The null check comes first, so a sprite without a texture never matches a
        // file that failed to load.
        auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        return sprite && sprite->getTexture() &&
               sprite->getTexture() == engine::Director::getInstance()->getTextureCache()->addImage(file);
    }
    // The to-do cell's item pictures (z 1, the title excluded), in the order they were placed.
    std::vector<engine::Node*> itemPictures() {
        // Children come in the order the cell keeps them, and the tests match them by index with
        // the finished items. The title shares z 1 with the items, so its picture is what tells it
        // apart.
        std::vector<engine::Node*> pictures;
        for (engine::Node* child : todoCell()->getChildren()) {
            if (child->getLocalZOrder() == 1 && !shows(child, "4.mypage/obj_titile_todolist_finish.png"))
                pictures.push_back(child);
        }
        return pictures;
    }
    // Rows count from 1 as on the panel, while statusLabels counts from 0.
    std::string label(int row) const { return page().statusLabels[row - 1]->getString(); }
};

// Points a thousandth apart or less: the cells' heights are single-precision products.
void expectAt(const Vec2& actual, const Vec2& expected, const std::string& what = "") {
    EXPECT_LT(actual.distance(expected), 1e-3f) << what << " at " << actual.x << "," << actual.y;
}

// The content is 889.6 high and the view 596, so the first two cells lie wholly in sight and the
// cell below a corner starts where the one above ends: 866 for cell 0, 386 for cell 1.
TEST_F(RecordNodeTest, FourCellsTopDownUnderTheScreensTopBar) {
    engine::TableView& table = *page().tableView;
    EXPECT_EQ(table.getNumberOfCells(), 4);
    EXPECT_EQ(table.getViewSize(), Size(640, 960 - 364));
    EXPECT_EQ(table.getPosition(), Vec2(0, 302));
    EXPECT_EQ(table.getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(table.getDirection(), engine::ScrollView::Direction::VERTICAL);
    EXPECT_EQ(table.getVerticalFillOrder(), engine::TableView::VerticalFillOrder::TOP_DOWN);
    EXPECT_FALSE(table.isBounceable());
    EXPECT_EQ(table.getDataSource(), &page());
    EXPECT_EQ(table.getDelegate(), &page());
    EXPECT_EQ(page().savedOffset, table.getContentOffset());
    // 32 + 480 + 57.6 + 320 high: all but the lower part of the app panel in sight.
    EXPECT_FLOAT_EQ(table.getContentSize().height, 32 + 480 + 64 * 0.9f + 320);
    expectAt(cornerOnScreen(cell(0)), Vec2(0, 898 - 32));
    expectAt(cornerOnScreen(cell(1)), Vec2(0, 898 - 32 - 480));
    EXPECT_EQ(cell(0)->getContentSize(), Size(640, 32));
    EXPECT_EQ(cell(1)->getContentSize(), Size(640, 480));
    EXPECT_EQ(table.getVisibleCells().size(), 4u);
}

// The height is 64 times a scale: 0.9 with nothing finished, 4.5 for the first row and 2.7 more
// for each further row. Four items need two rows, so 4.5 + 2.7 = 7.2 and the cell is 460.8 high;
// 26 items need nine rows, so 4.5 + 8 * 2.7 = 26.1.
TEST_F(RecordNodeTest, TheToDoCellGrowsByARowOfThreeFinishedItems) {
    struct Case {
        std::vector<int> finished;  // item numbers 1..26
        float scale;
        int rows;
    };
    std::vector<int> all;
    for (int item = 1; item <= 26; ++item)
        all.push_back(item);
    const Case cases[] = {
        {{}, 0.9f, 0}, {{7}, 4.5f, 1}, {{1, 2, 3}, 4.5f, 1}, {{2, 5, 9, 26}, 7.2f, 2}, {all, 26.1f, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finished.size());
        setFinished(c.finished);
        // The finished items are read when the page is built or reloaded, so the new set needs a
        // restart before the sizes are asked for.
        restart();
        const float height = 64 * c.scale;
        EXPECT_FLOAT_EQ(page().tableCellSizeForIndex(page().tableView, 2).height, height);
        for (auto [idx, tall] : {std::pair{0, 32.0f}, {1, 480.0f}, {3, 320.0f}})
            EXPECT_EQ(page().tableCellSizeForIndex(page().tableView, idx), Size(640, tall)) << idx;
        scrollToToDo();
        ASSERT_NE(todoCell(), nullptr);
        EXPECT_FLOAT_EQ(todoCell()->getContentSize().height, height);

        const std::vector<engine::Node*> pictures = itemPictures();
        ASSERT_EQ(pictures.size(), c.finished.size());
        // Distinct rounded heights count the rows; rounding keeps float noise from splitting one
        // row into two.
        std::set<int> rows;
        const float titleY = height - 96 / 4.0f;
        for (std::size_t n = 0; n < pictures.size(); ++n) {
            EXPECT_TRUE(
                shows(pictures[n], engine::formatString("3.todolist/obj_todo_image_%d.png", c.finished[n])))
                << n;
            // Columns stand 180 apart from x 140 and rows 170 apart, downwards from 150 below the
            // title. n / 3 is a whole-number division made before the cast, so n = 4 gives column
            // 1, row 1: x 320, y titleY - 320.
            expectAt(
                pictures[n]->getPosition(),
                Vec2(140 + 180 * static_cast<float>(n % 3), titleY - 150 - 170 * static_cast<float>(n / 3)),
                std::to_string(n));
            rows.insert(static_cast<int>(std::lround(pictures[n]->getPosition().y)));
        }
        EXPECT_EQ(static_cast<int>(rows.size()), c.rows);
    }
}

TEST_F(RecordNodeTest, TheStatusPanelShowsThreeOfTheRecordsValuesGroupedBySlashes) {
    EXPECT_EQ(label(1), "0");
    EXPECT_EQ(label(2), "0");
    // The values appear in another order than they are stored: index 2 in row 1, index 1 in row 4
    // and index 0 in row 5. Labels change only once update() has run.
    game().myPageValues[0] = 1000;
    game().myPageValues[1] = 1234567;
    game().myPageValues[2] = kMax;
    page().update(1.0f / 60);
    EXPECT_EQ(label(1), "9/223/372/036/854/775/807");
    EXPECT_EQ(label(2), "0") << "nothing shows in the second row";
    EXPECT_EQ(label(4), "1/234/567");
    EXPECT_EQ(label(5), "1/000");

    struct Case {
        int64_t value;
        const char* text;
    };
    // 999 and 1000 lie on either side of the first slash. kMin is the hard case, since its
    // positive counterpart does not fit in int64_t and the sign cannot be split off by a plain
    // negation.
    for (const Case& c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1/000"}, Case{1234567, "1/234/567"},
                          Case{-1234, "-1/234"}, Case{kMin, "-9/223/372/036/854/775/808"}})
        EXPECT_EQ(RecordNode::getStringByComment(c.value), c.text) << c.value;
}

// The two dates differ in format, slashes and a colon against dashes and dots, so the text itself
// tells whether the first launch or the page supplied it.
TEST_F(RecordNodeTest, TheStartDateIsTheFirstLaunchsOrElseNowStoredOnce) {
    const std::string firstLaunch = stored("SAVE_START_GAME_TIME");
    ASSERT_EQ(firstLaunch, "2023/11/14   22:13");
    EXPECT_EQ(label(3), firstLaunch);
    EXPECT_EQ(page().statusLabels[2]->getPosition(), Vec2(320 + 245, 360 - 2 * 38));

    data().saveData("SAVE_START_GAME_TIME", std::string());
    restart();
    EXPECT_EQ(label(3), "2023-11-14;22.13.20");
    EXPECT_EQ(stored("SAVE_START_GAME_TIME"), "2023-11-14;22.13.20");
    // Time moves on before the second restart, so a date taken afresh would no longer match the
    // stored one.
    stepSeconds(5);
    restart();
    EXPECT_EQ(label(3), "2023-11-14;22.13.20") << "stored once, then shown as stored";
}

TEST_F(RecordNodeTest, AReloadWaitsForTheRequestAndKeepsItsOffsetForShow) {
    setFinished({1, 2, 3, 4});
    page().update(1.0f / 60);
    EXPECT_FLOAT_EQ(page().tableCellSizeForIndex(page().tableView, 2).height, 64 * 0.9f)
        << "no request, no reload";

    // The flag is a one-shot request: update() reloads the table and clears it. Four items now
    // make two rows, so the to-do cell grows from 57.6 to 460.8 and the saved offset has to be
    // taken again for the taller content.
    game().myPageReload = true;
    page().update(1.0f / 60);
    EXPECT_FALSE(game().myPageReload);
    EXPECT_FLOAT_EQ(page().tableCellSizeForIndex(page().tableView, 2).height, 64 * 7.2f);
    EXPECT_FLOAT_EQ(page().tableView->getContentSize().height, 32 + 480 + 64 * 7.2f + 320);
    EXPECT_EQ(page().savedOffset, page().tableView->getContentOffset());
    expectAt(cornerOnScreen(cell(0)), Vec2(0, 898 - 32), "still at the top");
    EXPECT_EQ(itemPictures().size(), 4u) << "the to-do cell made anew for the new items";

    // The offset is saved at the reload, not at hide(), so scrolling away before hiding must not
    // change where show() puts the table.
    const Vec2 saved = page().savedOffset;
    scrollToToDo();
    page().hide();
    EXPECT_FALSE(page().rootNode->isVisible());
    page().show();
    EXPECT_TRUE(page().rootNode->isVisible());
    EXPECT_EQ(page().tableView->getContentOffset(), saved);
}

TEST_F(RecordNodeTest, CellsScrolledOutAreKeptAndComeBackAsTheyWere) {
    setFinished({1, 2, 3, 4, 5, 6, 7});
    restart();
    engine::TableViewCell* status = cell(1);
    // The page's own reference in statusLabels keeps this label alive while its cell is out of the
    // table, so the raw pointer stays good.
    engine::Label* value = page().statusLabels[0].get();
    // Content height less the view's 596 is the deepest scroll there is, which puts the last cell
    // at the bottom edge.
    scrollToDepth(page().tableView->getContentSize().height - 596);
    ASSERT_NE(cell(3), nullptr) << "at the bottom";
    EXPECT_EQ(page().tableView->cellAtIndex(1), nullptr) << "the status panel went out of sight";
    game().myPageValues[2] = 5000;
    page().update(1.0f / 60);
    EXPECT_EQ(value->getString(), "5/000") << "its values still change";
    page().show();
    EXPECT_EQ(cell(1), status) << "the same cell, dequeued";
    EXPECT_EQ(label(1), "5/000");
}

TEST_F(RecordNodeTest, TouchesSwitchOnlyWhenTheyDiffer) {
    engine::TableView& table = *page().tableView;
    page().setTouchEnable(false);
    EXPECT_FALSE(table.isTouchEnabled());
    page().setTouchEnable(false);
    EXPECT_FALSE(table.isTouchEnabled());
    page().setTouchEnable(true);
    EXPECT_TRUE(table.isTouchEnabled());

    // A drag up the status panel shows the cells below it.
    const Vec2 before = table.getContentOffset();
    // The first move of 20 only starts the drag and does not scroll; the offset then follows the
    // finger from 620 to 720, which is why it changes by 100 and not 120.
    driver().touchDown(Vec2(320, 600));
    driver().touchMove(Vec2(320, 620));
    driver().touchMove(Vec2(320, 720));
    driver().touchUp(Vec2(320, 720));
    EXPECT_EQ(table.getContentOffset(), before + Vec2(0, 100));
}

// The table outlives the page here because the test holds its own reference. The button's place is
// read beforehand, as it can no longer be looked up once the page is destroyed.
TEST_F(RecordNodeTest, AMyPageGoneLeavesItsNodesInertOnTheScene) {
    const Vec2 share = centreOnScreen(shareButton(0));
    const engine::RefPtr<engine::TableView> table = page().tableView;
    destroyPage();
    EXPECT_EQ(table->getDataSource(), nullptr);
    driver().tap(share);
    driver().touchDown(Vec2(320, 600));
    driver().touchMove(Vec2(320, 700));
    driver().touchUp(Vec2(320, 800));
    // Moving the offset makes the table work out its cells again, which would call into the
    // destroyed page if it were still the data source.
    table->setContentOffset(table->getContentOffset() + Vec2(0, 300));
    step();
    EXPECT_FALSE(table->isTouchEnabled());
}

}  // namespace
