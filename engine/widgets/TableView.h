#pragma once

#include <sys/types.h>

#include <vector>

#include "engine/widgets/ScrollView.h"

namespace eng {

class TableView;

// One cell of a table: a node that knows which index it shows. Anchor (0, 0); the table
// places it and sizes nothing, so give it its content size.
class TableViewCell : public Node {
public:
    static constexpr ssize_t kInvalidIndex = -1;

    static TableViewCell* create();

    ssize_t getIdx() const { return _idx; }
    void setIdx(ssize_t idx) { _idx = idx; }
    // Forgets the index; called when the cell is taken off the table for reuse.
    virtual void reset() { _idx = kInvalidIndex; }

private:
    ssize_t _idx = kInvalidIndex;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t idx) = 0;
    // The cell to show for `idx`: usually table->dequeueCell() filled anew, or a new cell.
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    // A tap: a touch that began and ended on the cell without dragging.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    // The finger is down on the cell / left it (moved, lifted or cancelled).
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
};

// A scroll view showing a column (vertical) or a row (horizontal) of cells from a data
// source. Only the cells in view are children of the container; cells that scroll out are kept
// for dequeueCell(). A vertical table fills top-down by default (index 0 at the top).
class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TopDown, BottomUp };

    // Lays the cells out at once when a data source is given.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize, Node* container = nullptr);

    TableView();
    ~TableView() override;
    bool init() override;

    void setDataSource(TableViewDataSource* source) { _dataSource = source; }
    TableViewDataSource* getDataSource() const { return _dataSource; }
    // Also the scroll delegate: it hears did-scroll.
    void setDelegate(TableViewDelegate* d);
    TableViewDelegate* getDelegate() const { return _tableDelegate; }
    // Changing the direction or fill order lays the table out again.
    void setDirection(Direction d) override;
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return _fillOrder; }

    // Asks the data source again for the count, the sizes and the visible cells. The scroll
    // position, measured from the start of the content, stays where the new content allows.
    void reloadData();
    // The cell shown for `idx`, or null when that index is not in view.
    TableViewCell* cellAtIndex(ssize_t idx) const;
    // A cell that scrolled out (or was dropped by a reload), ready to be filled anew; null when
    // none waits.
    TableViewCell* dequeueCell();
    // Asks the data source for the cell of `idx` again, when that index is in view.
    void updateCellAtIndex(ssize_t idx);
    // The cell under the current touch, until the touch drags or ends.
    TableViewCell* getTouchedCell() const { return _touchedCell; }
    // The cell index at a point of the container's space, or kInvalidIndex.
    ssize_t indexAtContainerPoint(const Vec2& point) const;
    ssize_t getNumberOfCells() const { return static_cast<ssize_t>(_positions.empty() ? 0 : _positions.size() - 1); }

    // As the scroll view's, plus taps: the end of a touch that began on a cell and barely
    // moved reports tableCellTouched. onTouchCancelled ends a touch without a tap.
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;

protected:
    void didScroll() override;
    // How far the view has scrolled from the start of the content.
    float scrolledFromStart() const;
    // Lays the table out anew, scrolled `fromStart` from the start where the content allows.
    void relayout(float fromStart);
    void updateCellPositions();
    void updateContentSize();
    // Where cell `idx` sits in the container.
    Vec2 cellOrigin(ssize_t idx) const;
    // Distance from the start of the content (top for a top-down column) of a container point.
    float distanceFromStart(const Vec2& point) const;
    ssize_t indexAtDistance(float distance) const;
    void layOutVisibleCells();
    void recycleCell(TableViewCell* cell);
    void placeCell(TableViewCell* cell, ssize_t idx);
    void clearTouchedCell(bool unhighlight);

    TableViewDataSource* _dataSource = nullptr;
    TableViewDelegate* _tableDelegate = nullptr;
    VerticalFillOrder _fillOrder = VerticalFillOrder::TopDown;
    std::vector<float> _positions;        // start of each cell along the direction, then the end
    std::vector<TableViewCell*> _used;    // in view, sorted by index; children of the container
    std::vector<TableViewCell*> _free;    // retained, off the table
    TableViewCell* _touchedCell = nullptr;  // retained
    bool _layingOut = false;
};

}  // namespace eng
