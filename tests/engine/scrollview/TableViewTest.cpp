/*
 * Drives a table through offsets, simulated touches and reloads, and checks which cells exist,
 * where they sit on screen and what the delegate hears. Source is both data source and delegate:
 * it makes or reuses a cell when the table asks and records the exchange, and the tests read those
 * records afterwards. The fixture runs a scene first, since makeTable adds its table to it.
 * CountedCell keeps one static count of live cells, so a test can bound how many the table holds
 * on to.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/scrollview/TableView.h"
#include "engine/testing/Driver.h"
#include "engine/testing/LogCapture.h"

using namespace engine;
using engine::testing::Driver;
using engine::testing::LogCapture;
using FillOrder = TableView::VerticalFillOrder;

namespace {

constexpr float kFrame = 1.0f / 60;

// A cell that counts how many of its kind are alive.
class CountedCell : public TableViewCell {
public:
    static CountedCell* create(const std::string& identifier) {
        auto* cell = createAutoreleased<CountedCell>();
        cell->setReuseIdentifier(identifier);
        return cell;
    }
    CountedCell() { ++alive; }
    // Static and not reset between tests, so a cell that outlived one test would still count in
    // the next.
    static inline int alive = 0;

protected:
    ~CountedCell() override { --alive; }
};

// Cells of 100 points (unless told), the even ones and the odd ones of two kinds; it dequeues
// unless told not to, and notes what it was asked and told.
struct Source : TableViewDataSource, TableViewDelegate {
    int numberOfCellsInTableView(TableView*) override { return count; }
    Size tableCellSizeForIndex(TableView*, int idx) override {
        auto it = heights.find(idx);
        return {300, it == heights.end() ? 100.0f : it->second};
    }
    // Dequeues by kind and makes a cell only when none is handed out, so made plus reused is the
    // number of requests. The cell goes back without an index; the table assigns it, and visible()
    // and the touch records read it from the cell.
    TableViewCell* tableCellAtIndex(TableView* table, int idx) override {
        asked.insert(idx);
        const std::string kind = idx % 2 ? "odd" : "even";
        TableViewCell* cell = dequeue ? table->dequeueCell(kind) : nullptr;
        if (cell) {
            ++reused;
            EXPECT_EQ(cell->getReuseIdentifier(), kind);
            EXPECT_EQ(cell->getIdx(), TableViewCell::kNoIndex) << "a kept cell belongs to no index";
        } else {
            cell = CountedCell::create(kind);
            ++made;
        }
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override {
        told.push_back("touched " + std::to_string(cell->getIdx()));
    }
    void tableCellHighlight(TableView*, TableViewCell* cell) override {
        told.push_back("highlight " + std::to_string(cell->getIdx()));
    }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override {
        told.push_back("unhighlight " + std::to_string(cell->getIdx()));
    }
    void scrollViewDidScroll(ScrollView*) override {}
    void scrollViewDidZoom(ScrollView*) override {}

    int count = 20;
    std::map<int, float> heights;
    bool dequeue = true;
    std::set<int> asked;
    int made = 0;
    int reused = 0;
    std::vector<std::string> told;
};

// A vertical table of 300 x 400 at (100, 200): four cells of 100 in sight.
class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = Scene::create();
        driver_.runScene(scene_);
    }
    TableView* makeTable(FillOrder order = FillOrder::TOP_DOWN) {
        table_ = TableView::create(&source_, Size(300, 400));
        table_->setDelegate(&source_);
        table_->setPosition(100, 200);
        table_->setVerticalFillOrder(order);
        scene_->addChild(table_);
        return table_;
    }
    std::vector<int> visible() const {
        std::vector<int> indices;
        for (TableViewCell* cell : table_->getVisibleCells())
            indices.push_back(cell->getIdx());
        return indices;
    }
    // Where a cell's bottom-left corner is on screen.
    Vec2 onScreen(int idx) const { return table_->cellAtIndex(idx)->convertToWorldSpace(Vec2::ZERO); }

    Driver driver_;
    Scene* scene_ = nullptr;
    Source source_;
    TableView* table_ = nullptr;
};

// Twenty cells of 100 make 2000 points, of which 400 show, so 1600 is the far end. Top-down after
// 50, cell 0 is half out with its bottom at 500 + 50 = 550, and cell 4 is half in. Bottom-up after
// 250, cell 2 starts at 200 + 200 - 250 = 150.
TEST_F(TableViewTest, OnlyTheCellsInSightLiveInEitherFillOrder) {
    struct Case {
        FillOrder order;
        float scrolled;  // from the first cells, towards the last
        std::vector<int> visible;
        Vec2 firstOnScreen;
    };
    const Case cases[] = {
        {FillOrder::TOP_DOWN, 0, {0, 1, 2, 3}, {100, 500}},
        {FillOrder::TOP_DOWN, 50, {0, 1, 2, 3, 4}, {100, 550}},
        {FillOrder::TOP_DOWN, 1600, {16, 17, 18, 19}, {100, 500}},
        {FillOrder::BOTTOM_UP, 0, {0, 1, 2, 3}, {100, 200}},
        {FillOrder::BOTTOM_UP, 250, {2, 3, 4, 5, 6}, {100, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scrolled);
        makeTable(c.order);
        EXPECT_EQ(table_->getContentSize(), Size(300, 2000));
        // Top-down, going towards the last cells raises the content, so the offset grows;
        // bottom-up the content sinks and the offset falls.
        const float sign = c.order == FillOrder::TOP_DOWN ? 1.0f : -1.0f;
        table_->setContentOffset(table_->getContentOffset() + Vec2(0, sign * c.scrolled));
        EXPECT_EQ(visible(), c.visible);
        EXPECT_EQ(onScreen(c.visible.front()), c.firstOnScreen);
        EXPECT_EQ(table_->cellAtIndex(c.visible.front())->getContentSize(), Size(300, 100));
        table_->removeFromParent();
    }
}

// Eight strokes of 300 points ask for 2400, more than the 1600 there is to scroll, so the table
// ends on its last four cells. Twenty indices served by at most six new cells leave at least
// fourteen reuses.
TEST_F(TableViewTest, CellsScrolledOutAreDequeuedByTheirKindForTheCellsScrolledIn) {
    makeTable();
    // Strokes of the finger up the view, 30 points a frame, each followed by its glide.
    for (int stroke = 0; stroke < 8; ++stroke) {
        driver_.touchDown(Vec2(250, 250));
        for (float y = 280; y <= 550; y += 30) {
            driver_.touchMove(Vec2(250, y));
            driver_.step(1, kFrame);
            EXPECT_LE(table_->getVisibleCells().size(), 5u);
        }
        driver_.touchUp(Vec2(250, 550));
        driver_.step(40, kFrame);
    }
    EXPECT_EQ(visible(), (std::vector<int>{16, 17, 18, 19}));
    EXPECT_EQ(source_.asked.size(), 20u);
    EXPECT_LE(source_.made, 6) << "the cells in sight at once, and one of each kind in hand";
    EXPECT_GE(source_.reused, 14);
    EXPECT_LE(CountedCell::alive, 2 * 5);
}

TEST_F(TableViewTest, CellsNobodyDequeuesAreLetGo) {
    source_.dequeue = false;
    makeTable();
    source_.made = 0;
    // 59 steps of 27 come to 1593, just short of the end but enough to bring cell 19 into sight. A
    // step is shorter than a cell, so no index from 4 to 19 is jumped over.
    for (int step = 0; step < 59; ++step)
        table_->setContentOffset(table_->getContentOffset() + Vec2(0, 27));
    driver_.step(1, kFrame);  // the new cells' autorelease
    EXPECT_EQ(source_.made, 16) << "those past the first four";
    EXPECT_LE(CountedCell::alive, 2 * 5) << "kept cells never outnumber the most cells in sight";
}

// The view stays 250 from the start. Cell 3 spans 300 to 400 at first; once cell 0 is 40 long it
// spans 240 to 340 and becomes the first in sight, while cell 7, from 640, comes in before 650.
// The content is then 40 + 29 x 100 = 2940.
TEST_F(TableViewTest, AReloadAsksAgainAndKeepsTheViewAsFarFromTheStart) {
    makeTable();
    table_->setContentOffset(table_->getContentOffset() + Vec2(0, 250));
    ASSERT_EQ(visible(), (std::vector<int>{2, 3, 4, 5, 6}));
    const Vec2 third = onScreen(3);
    source_.heights[0] = 40;  // the first cell shrinks: everything after it moves up by 60
    source_.count = 30;
    table_->reloadData();
    EXPECT_EQ(table_->getContentSize(), Size(300, 2940));
    EXPECT_EQ(visible(), (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(onScreen(3), third + Vec2(0, 60));

    // Three cells come to 40 + 100 + 100 = 240, less than the view, so the content is held at 400
    // and the old distance of 250 no longer fits.
    source_.count = 3;
    table_->reloadData();
    EXPECT_EQ(table_->getContentSize(), Size(300, 400)) << "at least the view";
    EXPECT_EQ(visible(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(onScreen(0), Vec2(100, 600 - 40)) << "the few cells sit at the top";

    source_.count = 0;
    table_->reloadData();
    EXPECT_TRUE(visible().empty());
}

TEST_F(TableViewTest, ATapOnACellTellsTheDelegateADragDoesNot) {
    makeTable();
    driver_.tap(Vec2(200, 550));
    EXPECT_EQ(source_.told, (std::vector<std::string>{"highlight 0", "unhighlight 0", "touched 0"}));
    source_.told.clear();
    driver_.touchDown(Vec2(200, 450));
    // After 20 points the finger is still inside cell 1, so it is the movement, not leaving the
    // cell, that cancels the tap.
    driver_.touchMove(Vec2(200, 470));
    driver_.touchUp(Vec2(200, 470));
    EXPECT_EQ(source_.told, (std::vector<std::string>{"highlight 1", "unhighlight 1"}));
    source_.told.clear();
    driver_.touchesDown({{0, {200, 450}}, {1, {200, 250}}});
    driver_.touchesUp({{0, {200, 450}}, {1, {200, 250}}});
    EXPECT_EQ(source_.told, (std::vector<std::string>{"highlight 1", "unhighlight 1"}))
        << "two fingers make no tap";
}

// A bad count leaves the table empty, but a bad size only costs that cell its length: with cell 1
// at zero, cells 0, 2, 3 and 4 fill the 400 points and cell 1 still appears between them, hence
// five indices.
TEST_F(TableViewTest, ADamagedDataSourceGivesEmptyCellsAndALogLine) {
    struct Case {
        const char* name;
        int count;
        float height;  // of cell 1
        const char* said;
        std::vector<int> visible;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"negative count", -5, 100, "counts -5 cells", {}},
        {"count past the bound", TableView::kMaxCells + 1, 100, "showing none", {}},
        {"negative size", 20, -100, "cell 1 is -100 long", {0, 1, 2, 3, 4}},
        {"no size", 20, nan, "cell 1 is nan long", {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        LogCapture log;
        source_.count = c.count;
        source_.heights[1] = c.height;
        makeTable();
        EXPECT_TRUE(log.saw(c.said)) << c.name;
        EXPECT_EQ(visible(), c.visible) << c.name;
        table_->removeFromParent();
    }

    // Takes its other answers from Source, so the count and sizes are good and only the cell is
    // lacking.
    struct NoCells : Source {
        TableViewCell* tableCellAtIndex(TableView*, int) override { return nullptr; }
    } none;
    LogCapture log;
    auto* empty = TableView::create(&none, Size(300, 400));
    EXPECT_TRUE(empty->getVisibleCells().empty());
    empty->setContentOffset(empty->getContentOffset() + Vec2(0, 50));
    EXPECT_EQ(log.count("gave no cell"), 1) << "once a reload";
    EXPECT_TRUE(TableView::create(nullptr, Size(300, 400))->getVisibleCells().empty());
}

}  // namespace
