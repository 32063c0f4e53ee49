#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "engine/scrollview/ScrollView.h"

namespace engine {

class TableView;

// One row (or column) of a table. The table gives it its index and its size, and places it by its
// bottom-left corner in the table's container.
class TableViewCell : public Node {
public:
    static constexpr int kNoIndex = -1;

    // The identifier names the kind of cell a data source asks the table back for.
    static TableViewCell* create(const std::string& reuseIdentifier = "");

    int getIdx() const { return idx_; }
    void setIdx(int idx) { idx_ = idx; }
    const std::string& getReuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(const std::string& identifier) { reuseIdentifier_ = identifier; }
    // A cell out of sight belongs to no index.
    virtual void reset() { idx_ = kNoIndex; }

protected:
    ~TableViewCell() override = default;

private:
    std::string reuseIdentifier_;
    int idx_ = kNoIndex;
};

// What the table shows. A data source makes a cell with TableView::dequeueCell first, and only
// when that gives none makes a new one.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfCellsInTableView(TableView* table) = 0;
    virtual TableViewCell* tableCellAtIndex(TableView* table, int idx) = 0;
    // Every cell's size, unless the size of each is told.
    virtual Size cellSizeForTable(TableView*) { return Size::ZERO; }
    virtual Size tableCellSizeForIndex(TableView* table, int) { return cellSizeForTable(table); }
};

// Told of taps on cells, besides the scroll view's moves and zooms.
class TableViewDelegate : public ScrollViewDelegate {
public:
    // A finger went down and up on the cell without dragging.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableView*, TableViewCell*) {}
    virtual void tableCellUnhighlight(TableView*, TableViewCell*) {}
    // The cell goes out of sight, to wait for a data source that asks for its kind.
    virtual void tableCellWillRecycle(TableView*, TableViewCell*) {}
};

// A scroll view of cells one after another along its direction (vertical unless set horizontal),
// which only makes the cells in sight: a cell that scrolls out is taken off the container and
// kept, and the data source gets it back by its identifier for the next cell that scrolls in.
// Kept cells wait off the stage with their actions, schedules and listeners; no more of them are
// kept than the most cells that have been in sight at once. Vertical cells run bottom-up from index 0 at the
// bottom, or top-down from index 0 at the top; the content is the cells' total extent, and at least the
// view's, so a few cells sit at the starting edge.
class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

    // Data source and delegate are not owned; a table without a data source shows no cells. The
    // new table shows its first cells.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr) override;

    // Takes effect with the next reload.
    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return tableDelegate_; }
    // A change reloads and shows the first cells.
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }
    void setDirection(Direction direction) override;

    // Asks the data source again for the count, the sizes and the cells in sight. The view stays
    // as far from the starting edge as it was, within the new bounds.
    void reloadData();
    // A kept cell of that identifier, taken from the keep, or null.
    TableViewCell* dequeueCell(const std::string& identifier = "");
    // The cell in sight at the index, or null.
    TableViewCell* cellAtIndex(int idx) const;
    std::vector<TableViewCell*> getVisibleCells() const;
    int getNumberOfCells() const { return static_cast<int>(cellStarts_.size()) - 1; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    // More cells than this are taken for a damaged count.
    static constexpr int kMaxCells = 1 << 20;

protected:
    ~TableView() override = default;
    void notifyScroll() override;

private:
    bool horizontal() const { return direction_ == Direction::HORIZONTAL; }
    float extentOf(const Size& size) const { return horizontal() ? size.width : size.height; }
    // Distance into the content, from its starting edge, of a point of the container.
    float depthOf(const Vec2& inContainer) const;
    float viewDepth() const;
    Vec2 offsetAtDepth(float depth) const;
    // Asks the data source again and shows the cells from `depth` into the content on.
    void reloadAtDepth(float depth);
    void layoutCells();
    void showCell(int idx);
    void recycle(TableViewCell* cell);
    TableViewCell* cellUnder(const Touch* touch) const;
    void releaseTouchedCell();

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::BOTTOM_UP;
    // Where each cell begins along the direction, from the starting edge, and where the last ends.
    std::vector<float> cellStarts_{0.0f};
    std::vector<Size> cellSizes_;
    std::vector<RefPtr<TableViewCell>> cellsUsed_;  // in index order
    std::vector<RefPtr<TableViewCell>> cellsFree_;  // oldest first
    std::size_t mostInSight_ = 0;
    RefPtr<TableViewCell> touchedCell_;
    bool nullCellLogged_ = false;
};

}  // namespace engine
