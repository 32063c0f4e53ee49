/*
 * Keeps the cells a scroll view overlaps on its container and recycles the others. A reload
 * measures the cells through the data source into cellStarts_ (running totals) and cellSizes_,
 * then sets the content size and the offset. Scroll notifications reach layoutCells, which
 * searches those totals for the range in view, recycles cells outside it and shows the missing
 * ones. Positions along the table are handled as depth, a distance from the starting edge, so one
 * search serves the three layouts. Taps run beside this through touchedCell_, which a drag, a
 * second finger or a recycle clears.
 */
#include "engine/scrollview/TableView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Touch.h"

namespace engine {

TableViewCell* TableViewCell::create(const std::string& reuseIdentifier) {
    auto* cell = createAutoreleased<TableViewCell>();
    if (cell) cell->setReuseIdentifier(reuseIdentifier);
    return cell;
}

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    auto* table = createWithInit<TableView>(&TableView::initWithViewSize, viewSize, nullptr);
    if (!table) return nullptr;
    // Init ran without a data source, so the explicit reload below is what fetches the first
    // cells.
    table->dataSource_ = dataSource;
    table->reloadAtDepth(0);
    return table;
}

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!ScrollView::initWithViewSize(viewSize, container)) return false;
    // Assigned directly, because setDirection would also run a reload.
    direction_ = Direction::VERTICAL;
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    // Kept a second time under its own type for the cell callbacks; the base class gets the same
    // object for scrolling.
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    // An unchanged order returns early and so keeps the scroll position.
    if (fillOrder_ == order) return;
    fillOrder_ = order;
    reloadAtDepth(0);
}

void TableView::setDirection(Direction direction) {
    // The base class goes first, since the reload measures cells along the new direction.
    ScrollView::setDirection(direction);
    reloadAtDepth(0);
}

// --- where the cells lie --------------------------------------------------------------------------

float TableView::depthOf(const Vec2& inContainer) const {
    // Top-down content starts at the container's top, so y is flipped: in content 1000 high, a
    // point at y 900 lies at depth 100.
    if (horizontal()) return inContainer.x;
    if (fillOrder_ == VerticalFillOrder::BOTTOM_UP) return inContainer.y;
    return container_->getContentSize().height - inContainer.y;
}

float TableView::viewDepth() const {
    // The view's starting edge, in the container.
    const bool topDown = !horizontal() && fillOrder_ == VerticalFillOrder::TOP_DOWN;
    // Going through world space takes in the container's position and scale. The starting edge
    // passes through the view's top-left corner for top-down and through its origin otherwise.
    Vec2 edge =
        container_->convertToNodeSpace(convertToWorldSpace(topDown ? Vec2(0, viewSize_.height) : Vec2::ZERO));
    return depthOf(edge);
}

Vec2 TableView::offsetAtDepth(float depth) const {
    // Depth is in container units and the offset is not, hence the scale. With low.y -700, high.y
    // 0 and scale 1, depth 100 gives -100 bottom-up and -600 top-down. Clamping keeps a depth past
    // the end within the bounds.
    const Vec2 low = minContainerOffset();
    const Vec2 high = maxContainerOffset();
    Vec2 offset = getContentOffset();
    if (horizontal()) {
        offset.x = std::max(low.x, std::min(high.x, high.x - container_->getScaleX() * depth));
    } else if (fillOrder_ == VerticalFillOrder::BOTTOM_UP) {
        offset.y = std::max(low.y, std::min(high.y, high.y - container_->getScaleY() * depth));
    } else {
        offset.y = std::max(low.y, std::min(high.y, low.y + container_->getScaleY() * depth));
    }
    return offset;
}

// --- cells ----------------------------------------------------------------------------------------

void TableView::reloadData() {
    // The depth is measured while the old content size still stands, before the reload replaces
    // it.
    reloadAtDepth(viewDepth());
}

void TableView::reloadAtDepth(float depth) {
    releaseTouchedCell();
    for (TableViewCell* cell : getVisibleCells())
        recycle(cell);
    // Allows one more log line about unusable cells after each reload.
    nullCellLogged_ = false;

    int count = dataSource_ ? dataSource_->numberOfCellsInTableView(this) : 0;
    if (count < 0 || count > kMaxCells) {
        log("table view: the data source counts %d cells; showing none", count);
        count = 0;
    }
    // Holds one entry more than there are cells: lengths 50, 30 and 40 give 0, 50, 80, 120, so
    // cell i spans entries i to i + 1.
    cellStarts_.assign(1, 0.0f);
    cellSizes_.clear();
    bool sizeLogged = false;
    for (int i = 0; i < count; ++i) {
        Size size = dataSource_->tableCellSizeForIndex(this, i);
        // The negated comparison catches NaN as well as negative lengths, and isfinite catches
        // infinity. Any of these would spoil the later starts, which must never decrease for the
        // binary searches in layoutCells.
        if (!(extentOf(size) >= 0) || !std::isfinite(extentOf(size))) {
            if (!sizeLogged)
                log("table view: cell %d is %g long; taken as empty", i, static_cast<double>(extentOf(size)));
            sizeLogged = true;
            (horizontal() ? size.width : size.height) = 0;
        }
        cellSizes_.push_back(size);
        cellStarts_.push_back(cellStarts_.back() + extentOf(size));
    }
    const float total = cellStarts_.back();
    setContentSize(horizontal() ? Size(std::max(total, viewSize_.width), viewSize_.height)
                                : Size(viewSize_.width, std::max(total, viewSize_.height)));
    // Comes last, because a scroll notification runs layoutCells over the starts and sizes filled
    // above.
    setContentOffset(offsetAtDepth(depth));
}

TableViewCell* TableView::dequeueCell(const std::string& identifier) {
    // Takes the first match from the front, which is the matching cell kept longest.
    auto it = std::find_if(cellsFree_.begin(), cellsFree_.end(), [&](const RefPtr<TableViewCell>& cell) {
        return cell->getReuseIdentifier() == identifier;
    });
    if (it == cellsFree_.end()) return nullptr;
    TableViewCell* cell = it->get();
    // Alive for the data source to hand back, as a new cell would be.
    cell->retain();
    cell->autorelease();
    cellsFree_.erase(it);
    return cell;
}

TableViewCell* TableView::cellAtIndex(int idx) const {
    auto it = std::find_if(cellsUsed_.begin(), cellsUsed_.end(),
                           [&](const RefPtr<TableViewCell>& cell) { return cell->getIdx() == idx; });
    return it == cellsUsed_.end() ? nullptr : it->get();
}

std::vector<TableViewCell*> TableView::getVisibleCells() const {
    // A copy, so that callers can recycle cells while walking it, although recycle erases from
    // cellsUsed_.
    std::vector<TableViewCell*> cells;
    for (const RefPtr<TableViewCell>& cell : cellsUsed_)
        cells.push_back(cell.get());
    return cells;
}

void TableView::notifyScroll() {
    // Cells are updated first, so whatever the base class notifies finds them matching the new
    // position.
    layoutCells();
    ScrollView::notifyScroll();
}

void TableView::layoutCells() {
    const int count = getNumberOfCells();
    const float scale = horizontal() ? container_->getScaleX() : container_->getScaleY();
    // This empty range stands when there are no cells or the scale is not positive: cells in use
    // are recycled and none is shown.
    int first = 0;
    int last = -1;
    if (count > 0 && scale > 0) {
        // With starts 0, 50, 80, 120 and a view from 50 to 80, first and last both become 1: cells
        // 0 and 2 merely touch the edges. A view wholly past either end gives first > last, so
        // nothing is shown.
        const float from = viewDepth();
        const float to = from + extentOf(viewSize_) / scale;
        // The cells that overlap (from, to): the first to end past its start, the last to begin before its
        // end.
        first = static_cast<int>(std::upper_bound(cellStarts_.begin() + 1, cellStarts_.end(), from) -
                                 (cellStarts_.begin() + 1));
        last = static_cast<int>(std::lower_bound(cellStarts_.begin(), cellStarts_.end() - 1, to) -
                                cellStarts_.begin()) -
               1;
    }
    // Recycling comes before showing, so the data source can dequeue the cells that just left for
    // the ones coming in.
    for (TableViewCell* cell : getVisibleCells()) {
        if (cell->getIdx() < first || cell->getIdx() > last) recycle(cell);
    }
    for (int i = first; i <= last; ++i) {
        if (!cellAtIndex(i)) showCell(i);
    }
    // As many are kept as have been in sight at once: enough for a view that bounces back past an
    // end, where fewer cells are in sight, and a bound for a data source that never dequeues.
    mostInSight_ = std::max(mostInSight_, cellsUsed_.size());
    while (cellsFree_.size() > mostInSight_)
        cellsFree_.erase(cellsFree_.begin());
}

void TableView::showCell(int idx) {
    // The reference keeps the cell alive while it is taken off the keep or a former parent below.
    RefPtr<TableViewCell> cell = dataSource_ ? dataSource_->tableCellAtIndex(this, idx) : nullptr;
    // A cell already in use would otherwise be moved away from its index and listed twice.
    const bool shown = cell && std::find(cellsUsed_.begin(), cellsUsed_.end(), cell) != cellsUsed_.end();
    if (!cell || shown) {
        if (!nullCellLogged_) {
            log("table view: the data source gave %s for cell %d; it stays empty",
                shown ? "a cell already in sight" : "no cell", idx);
        }
        nullCellLogged_ = true;
        // The index stays out of cellsUsed_, so the next layoutCells asks the data source for it
        // again.
        return;
    }
    // Covers a data source that returns a kept cell without dequeuing it, which would leave the
    // cell both in use and free.
    std::erase(cellsFree_, cell);
    cell->setIdx(idx);
    const Size& size = cellSizes_[static_cast<std::size_t>(idx)];
    cell->setContentSize(size);
    const float start = cellStarts_[static_cast<std::size_t>(idx)];
    if (horizontal()) {
        cell->setPosition(start, 0);
    } else if (fillOrder_ == VerticalFillOrder::BOTTOM_UP) {
        cell->setPosition(0, start);
    } else {
        // Cells are placed by their bottom edge, which top-down is where they end: with content
        // 300 high and starts 0, 50, 80, cell 1 sits at y 220.
        cell->setPosition(
            0, container_->getContentSize().height - cellStarts_[static_cast<std::size_t>(idx) + 1]);
    }
    if (cell->getParent() != container_) {
        if (cell->getParent()) cell->removeFromParentAndCleanup(false);
        container_->addChild(cell.get());
    }
    // Inserting before the first higher index keeps cellsUsed_ in index order, also when scrolling
    // back.
    auto at = std::find_if(cellsUsed_.begin(), cellsUsed_.end(),
                           [&](const RefPtr<TableViewCell>& used) { return used->getIdx() > idx; });
    cellsUsed_.insert(at, cell);
}

void TableView::recycle(TableViewCell* cell) {
    // Keeps the cell alive between leaving cellsUsed_ and its parent and joining cellsFree_.
    RefPtr<TableViewCell> hold = cell;
    // Both delegate calls come before reset, so the delegate can still read the cell's index.
    if (touchedCell_ == cell) releaseTouchedCell();
    if (tableDelegate_) tableDelegate_->tableCellWillRecycle(this, cell);
    std::erase(cellsUsed_, hold);
    // Without clean-up: the cell keeps its actions, schedules and menus for when it comes back.
    if (cell->getParent()) cell->removeFromParentAndCleanup(false);
    cell->reset();
    cellsFree_.push_back(hold);
}

// --- taps -----------------------------------------------------------------------------------------

TableViewCell* TableView::cellUnder(const Touch* touch) const {
    // Cell positions are in container space, so converting the touch there accounts for scrolling
    // and zoom.
    const Vec2 at = container_->convertToNodeSpace(touch->getLocation());
    for (const RefPtr<TableViewCell>& cell : cellsUsed_) {
        if (Rect(cell->getPosition(), cell->getContentSize()).containsPoint(at)) return cell.get();
    }
    return nullptr;
}

void TableView::releaseTouchedCell() {
    if (!touchedCell_) return;
    // The member is emptied before the callback, so a delegate that reloads the table from it does
    // not get a second unhighlight.
    RefPtr<TableViewCell> cell = std::move(touchedCell_);
    touchedCell_.reset();
    if (tableDelegate_) tableDelegate_->tableCellUnhighlight(this, cell.get());
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::onTouchBegan(touch, event)) return false;
    if (touches_.size() == 1) {
        // Null when the finger lands beside the cells; no highlight or tap follows then.
        touchedCell_ = cellUnder(touch);
        if (touchedCell_ && tableDelegate_) tableDelegate_->tableCellHighlight(this, touchedCell_.get());
    } else {
        releaseTouchedCell();  // two fingers make no tap
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    ScrollView::onTouchMoved(touch, event);
    // Once dragging has begun the cell is forgotten, so lifting the finger is no tap even back on
    // the same cell.
    if (touchMoved_) releaseTouchedCell();
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    // Checked before the base class handles the lift, while touches_ still counts this finger.
    if (touchedCell_ && holds(touch) && touches_.size() == 1 && !touchMoved_) {
        // A separate reference, since releaseTouchedCell clears the member. The lookup after it
        // rejects a finger lifted elsewhere, and a cell the unhighlight callback caused to be
        // recycled.
        RefPtr<TableViewCell> cell = touchedCell_;
        releaseTouchedCell();
        if (tableDelegate_ && cellUnder(touch) == cell.get())
            tableDelegate_->tableCellTouched(this, cell.get());
    }
    ScrollView::onTouchEnded(touch, event);
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    releaseTouchedCell();
    ScrollView::onTouchCancelled(touch, event);
}

}  // namespace engine
