/*
 * Shows a long row or column of cells while keeping only those in view on the container. A reload
 * asks the data source for count and sizes, turns them into running start positions, then moves
 * the container. In this class cells are laid out only from didScroll, which recycles cells that
 * left the view and asks the data source for the newly visible ones. A cell moves between two
 * retained lists, in view and waiting for reuse, and placement or recycling carries its reference
 * along. Touches use the same positions to find the cell to highlight and to decide on a tap.
 */
#include "engine/widgets/TableView.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/events/Touch.h"

namespace eng {

namespace {

// Cells kept for reuse beyond those in view; older ones are let go.
constexpr size_t kSpareCells = 4;

bool isHorizontal(ScrollView::Direction d) { return d == ScrollView::Direction::Horizontal; }

}  // namespace

TableViewCell* TableViewCell::create() { return eng::create<TableViewCell>(); }

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
    TableView* table = eng::create<TableView>();
    if (table == nullptr) return nullptr;
    // The view size and container must be set before reloadData, which computes the content size
    // and offset from them.
    table->initWithViewSize(viewSize, container);
    table->setDataSource(dataSource);
    if (dataSource != nullptr) table->reloadData();
    return table;
}

TableView::TableView() = default;

TableView::~TableView() {
    // The touched cell holds a reference of its own, on top of the one its list holds.
    if (_touchedCell != nullptr) _touchedCell->release();
    for (TableViewCell* c : _used) c->release();
    for (TableViewCell* c : _free) c->release();
}

bool TableView::init() {
    if (!ScrollView::init()) return false;
    _direction = Direction::Vertical;
    return true;
}

void TableView::setDelegate(TableViewDelegate* d) {
    _tableDelegate = d;
    ScrollView::setDelegate(d);
}

void TableView::setDirection(Direction d) {
    if (d == _direction) return;
    // Measured before the switch, because the distance is read along the current direction. A
    // table scrolled 120 down ends up scrolled 120 across, if the new content is long enough.
    float fromStart = scrolledFromStart();
    ScrollView::setDirection(d);
    if (_dataSource != nullptr && !_positions.empty()) relayout(fromStart);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == _fillOrder) return;
    float fromStart = scrolledFromStart();
    _fillOrder = order;
    if (_dataSource != nullptr && !_positions.empty()) relayout(fromStart);
}

// --- geometry ---

void TableView::updateCellPositions() {
    // A negative count is taken as an empty table, which leaves one entry, 0.
    ssize_t n = _dataSource != nullptr ? std::max<ssize_t>(0, _dataSource->numberOfCellsInTableView(this)) : 0;
    _positions.assign(static_cast<size_t>(n) + 1, 0.f);
    for (ssize_t i = 0; i < n; ++i) {
        Size s = _dataSource->tableCellSizeForIndex(this, i);
        float extent = isHorizontal(_direction) ? s.width : s.height;
        // Sizes 40, 60 and 50 give 0, 40, 100, 150. Negative sizes count as 0, so the positions
        // never decrease; the binary searches over them depend on that.
        _positions[i + 1] = _positions[i] + std::max(0.f, extent);
    }
}

void TableView::updateContentSize() {
    float total = _positions.empty() ? 0.f : _positions.back();
    ScrollView::setContentSize(isHorizontal(_direction) ? Size(total, _viewSize.height)
                                                        : Size(_viewSize.width, total));
}

// `idx` must be a laid-out cell; it isn't checked. Container y grows upwards, so a top-down cell's
// lower edge is the content height minus the cell's end: with sizes 40, 60 and 50, index 0 sits at
// y = 150 - 40 = 110.
Vec2 TableView::cellOrigin(ssize_t idx) const {
    float start = _positions[idx];
    if (isHorizontal(_direction)) return Vec2(start, 0);
    if (_fillOrder == VerticalFillOrder::BottomUp) return Vec2(0, start);
    return Vec2(0, ScrollView::getContentSize().height - _positions[idx + 1]);
}

float TableView::distanceFromStart(const Vec2& p) const {
    if (isHorizontal(_direction)) return p.x;
    if (_fillOrder == VerticalFillOrder::BottomUp) return p.y;
    return ScrollView::getContentSize().height - p.y;
}

ssize_t TableView::indexAtDistance(float d) const {
    ssize_t n = getNumberOfCells();
    if (n == 0 || d < 0 || d > _positions.back()) return TableViewCell::kInvalidIndex;
    // The first start beyond d, less one: with starts 0, 40, 100 and end 150, d = 40 gives index
    // 1. At d = 150 the search runs past the end, and the clamp below returns the last cell.
    auto it = std::upper_bound(_positions.begin(), _positions.end(), d);
    ssize_t idx = static_cast<ssize_t>(it - _positions.begin()) - 1;
    return std::min(std::max<ssize_t>(idx, 0), n - 1);
}

// Only the coordinate along the scrolling direction counts, so a point beside a narrow cell still
// gives its index.
ssize_t TableView::indexAtContainerPoint(const Vec2& point) const { return indexAtDistance(distanceFromStart(point)); }

// --- cells ---

TableViewCell* TableView::cellAtIndex(ssize_t idx) const {
    // Relies on _used being sorted by index. kInvalidIndex matches no placed cell, so callers may
    // pass it and get null.
    auto it = std::lower_bound(_used.begin(), _used.end(), idx,
                               [](const TableViewCell* c, ssize_t i) { return c->getIdx() < i; });
    return it != _used.end() && (*it)->getIdx() == idx ? *it : nullptr;
}

TableViewCell* TableView::dequeueCell() {
    if (_free.empty()) return nullptr;
    TableViewCell* cell = _free.front();
    _free.erase(_free.begin());
    cell->autorelease();  // our reference goes to the pool; the caller hands the cell back
    return cell;
}

void TableView::recycleCell(TableViewCell* cell) {
    auto it = std::find(_used.begin(), _used.end(), cell);
    if (it == _used.end()) return;
    _used.erase(it);
    // Done before reset(), so the delegate still sees the cell's index when it is unhighlighted.
    if (cell == _touchedCell) clearTouchedCell(true);
    cell->reset();
    if (cell->getParent() == _container) _container->removeChild(cell, false);
    _free.push_back(cell);  // keeps the reference _used held
}

void TableView::placeCell(TableViewCell* cell, ssize_t idx) {
    // Taken first, so that giving up the cell's old place below can't destroy it. This becomes the
    // reference _used holds.
    cell->retain();
    // A cell handed out for another index, or still in the pool, leaves its old place.
    auto used = std::find(_used.begin(), _used.end(), cell);
    if (used != _used.end()) {
        _used.erase(used);
        cell->release();
    }
    auto freed = std::find(_free.begin(), _free.end(), cell);
    if (freed != _free.end()) {
        _free.erase(freed);
        cell->release();
    }
    if (TableViewCell* old = cellAtIndex(idx)) recycleCell(old);
    cell->setIdx(idx);
    cell->setPosition(cellOrigin(idx));
    if (cell->getParent() != _container) {
        if (cell->getParent() != nullptr) cell->removeFromParentAndCleanup(false);
        _container->addChild(cell);
    }
    auto at = std::lower_bound(_used.begin(), _used.end(), idx,
                               [](const TableViewCell* c, ssize_t i) { return c->getIdx() < i; });
    _used.insert(at, cell);
}

void TableView::layOutVisibleCells() {
    // The data source and delegate are called from here; if they scroll the table, the nested call
    // must not change the lists under this one.
    if (_layingOut) return;
    _layingOut = true;
    RefGuard keep(this);
    ssize_t n = getNumberOfCells();
    ssize_t first = 0, last = -1;
    if (n > 0 && _dataSource != nullptr) {
        // The view rectangle in the container's space.
        AffineTransform toContainer = _container->getParentToNodeTransform();
        Vec2 a = toContainer.apply(Vec2(0, 0)), b = toContainer.apply(Vec2(_viewSize.width, _viewSize.height));
        // The nearer corner depends on the fill order, so both are measured and sorted. With sizes
        // 40, 60 and 50, an 80-high view scrolled by 50 spans 50 to 130, which gives cells 1 to 2.
        float d0 = std::min(distanceFromStart(a), distanceFromStart(b));
        float d1 = std::max(distanceFromStart(a), distanceFromStart(b));
        d0 = std::max(d0, 0.f);
        d1 = std::min(d1, _positions.back());
        // With nothing in view the range stays 0 to -1, so every used cell is recycled.
        if (d1 > d0) {
            first = indexAtDistance(d0);
            // The cell whose start is below d1 (one starting exactly at d1 is out of view).
            auto it = std::lower_bound(_positions.begin(), _positions.end(), d1);
            last = std::min(static_cast<ssize_t>(it - _positions.begin()) - 1, n - 1);
        }
    }
    // Collected first, since recycleCell erases from _used.
    std::vector<TableViewCell*> leaving;
    for (TableViewCell* c : _used)
        if (c->getIdx() < first || c->getIdx() > last) leaving.push_back(c);
    for (TableViewCell* c : leaving) recycleCell(c);
    for (ssize_t idx = first; idx <= last && _dataSource != nullptr; ++idx) {
        if (cellAtIndex(idx) != nullptr) continue;
        TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
        // A null cell leaves a gap, and the index is asked for again at the next layout.
        if (cell != nullptr) placeCell(cell, idx);
    }
    // With 6 cells in view, up to 10 wait for reuse; the longest waiting go first.
    size_t keepFree = _used.size() + kSpareCells;
    while (_free.size() > keepFree) {
        TableViewCell* oldest = _free.front();
        _free.erase(_free.begin());
        oldest->release();
    }
    _layingOut = false;
}

void TableView::didScroll() {
    // Cells are placed before the base class handles the scroll, so its listeners find the table
    // already up to date.
    layOutVisibleCells();
    ScrollView::didScroll();
}

float TableView::scrolledFromStart() const {
    if (_positions.empty()) return 0;  // never laid out: the start
    Vec2 offset = getContentOffset();
    if (isHorizontal(_direction)) return -offset.x;
    if (_fillOrder == VerticalFillOrder::BottomUp) return -offset.y;
    // The part of the content above the view's top edge: content 500, view 200 and offset -250
    // give 500 - 450 = 50.
    return ScrollView::getContentSize().height - (_viewSize.height - offset.y);
}

void TableView::reloadData() { relayout(scrolledFromStart()); }

// `fromStart` has to be measured by the caller beforehand, as the content size it depends on is
// replaced here.
void TableView::relayout(float fromStart) {
    RefGuard keep(this);
    clearTouchedCell(true);
    // A copy, because recycleCell shrinks _used. The recycled cells are then ready for dequeueCell
    // when the data source is asked again.
    std::vector<TableViewCell*> used = _used;
    for (TableViewCell* c : used) recycleCell(c);
    updateCellPositions();
    updateContentSize();

    // The inverse of scrolledFromStart: if content grows from 500 to 800 in a view of 200, a
    // distance of 50 gives 200 - 750 = -550. Clamping then handles content that became too short.
    Vec2 offset;
    if (isHorizontal(_direction)) offset = Vec2(-fromStart, 0);
    else if (_fillOrder == VerticalFillOrder::BottomUp) offset = Vec2(0, -fromStart);
    else offset = Vec2(0, _viewSize.height - (ScrollView::getContentSize().height - fromStart));
    stopScrolling();
    moveContainer(clampOffset(offset));
}

void TableView::updateCellAtIndex(ssize_t idx) {
    if (_dataSource == nullptr || idx < 0 || idx >= getNumberOfCells()) return;
    if (TableViewCell* old = cellAtIndex(idx)) {
        recycleCell(old);
    } else {
        return;  // not in view: it is asked for when it scrolls in
    }
    TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
    if (cell != nullptr) placeCell(cell, idx);
}

// --- touches ---

void TableView::clearTouchedCell(bool unhighlight) {
    TableViewCell* cell = _touchedCell;
    if (cell == nullptr) return;
    // Cleared before the delegate is called, so a callback that recycles the cell or reloads
    // doesn't unhighlight or release it twice. The release comes last to keep the cell alive
    // during the call.
    _touchedCell = nullptr;
    if (unhighlight && _tableDelegate != nullptr) _tableDelegate->tableCellUnhighlight(this, cell);
    cell->release();
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (touch != nullptr && isTrackedTouch(touch)) return true;  // the same touch forwarded twice
    if (!ScrollView::onTouchBegan(touch, event)) return false;
    clearTouchedCell(true);  // from an earlier touch of this finger whose end was lost
    TableViewCell* cell = cellAtIndex(indexAtContainerPoint(_container->convertTouchToNodeSpace(touch)));
    if (cell != nullptr) {
        cell->retain();
        _touchedCell = cell;
        if (_tableDelegate != nullptr) _tableDelegate->tableCellHighlight(this, cell);
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    // Runs first, so the drag check below sees this move.
    ScrollView::onTouchMoved(touch, event);
    // A tap barely moves, across the scrolling direction too.
    if (_touchedCell != nullptr && touch != nullptr && touch->getID() == _trackedTouch &&
        (isTouchMoved() || distanceFromTouchStart(touch) >= kDragThreshold))
        clearTouchedCell(true);
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    // Other fingers are ignored; only the tracked touch can end the drag or tap.
    if (touch == nullptr || !isDragging() || touch->getID() != _trackedTouch) return;
    // A tap handler may remove the table, which is still needed afterwards.
    RefGuard keep(this);
    TableViewCell* cell = _touchedCell;
    if (cell != nullptr) {
        // clearTouchedCell gives up the touch's reference, yet the cell is used after it.
        RefGuard keepCell(cell);
        clearTouchedCell(true);
        // Checked after the unhighlight callback, which may have recycled the cell; one taken off
        // the container gives no tap.
        bool overCell = !isTouchMoved() && cell->getParent() == _container &&
                        indexAtContainerPoint(_container->convertTouchToNodeSpace(touch)) == cell->getIdx();
        if (overCell && _tableDelegate != nullptr) _tableDelegate->tableCellTouched(this, cell);
    }
    ScrollView::onTouchEnded(touch, event);
}

void TableView::onExit() {
    clearTouchedCell(true);
    ScrollView::onExit();
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    if (touch == nullptr || !isDragging() || touch->getID() != _trackedTouch) return;
    RefGuard keep(this);
    clearTouchedCell(true);
    ScrollView::onTouchCancelled(touch, event);
}

}  // namespace eng
