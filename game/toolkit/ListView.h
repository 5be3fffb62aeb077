#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/widgets/TableView.h"
#include "game/toolkit/DropView.h"

namespace game {

class ListIconView;

// How an item list lays out its items; any value but LIST_VERTICAL gives a row.
enum LIST_DIRECTION : int32_t {
    LIST_VERTICAL = 1,    // a column, scrolled up and down
    LIST_HORIZONTAL = 2,  // a row
};

// The scrolling item picker. Its layout (the UI node, set by the list classes in onRun) holds
// "quyu", the region a table view of the items fills, and "bg", the panel whose size sets how
// far the list slides. The list is the table's data source and delegate and forwards the
// touches of its own swallowing listener (fixed priority -1) to it; a tap on an item selects
// it, or asks for the rewarded video when the item is locked.
class ListView : public DropView, public eng::TableViewDataSource, public eng::TableViewDelegate {
public:
    static constexpr int kTouchPriority = -1;
    static constexpr double kSlideTime = 0.5;
    static constexpr double kHideDelay = 0.1;
    static constexpr double kGlideTime = 0.5;
    static constexpr float kMinCellSide = 100;
    static constexpr float kPullOut = 60;  // design pixels across the list to drag an item out

    ~ListView() override;
    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    // A cancelled touch ends a drag or a scroll, but never taps an item.
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

    // Dragging an item out of the list (only while getIsDroped()).
    virtual void onListDropBegan(eng::Touch* touch);
    virtual void onListDropMoved(eng::Touch* touch);
    virtual void onListDropEnded(eng::Touch* touch);

    void scrollViewDidScroll(eng::ScrollView* view) override;
    void scrollViewDidZoom(eng::ScrollView* view) override;
    eng::Size tableCellSizeForIndex(eng::TableView* table, ssize_t idx) override;
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(eng::TableView* table) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;

    virtual bool getIsDroped() { return isDroped; }
    virtual void setIsDroped(bool on) { isDroped = on; }

    // Rebuilds the table from `items`, holding each; the items held before are let go.
    void addIconView(const std::vector<ListIconView*>& items, LIST_DIRECTION dir);
    // Slides the list in to (0, 0) or out past the edge of the screen (right for a column,
    // down for a row) in 0.5 s. Nothing before the first addIconView.
    void setListVisible(bool show);
    // Reloads and glides from the last items to the first in 0.5 s.
    void playEndSlideStart();
    // Reloads and glides from the minimum content offset to the maximum in 0.5 s.
    void playStartSlideEnd();
    eng::Vec2 getListMinContentOffset();
    // The size of the cell for item `idx`.
    eng::Size getIconSize(ssize_t idx);

    eng::TableView* getTableView() const { return tableView; }
    const std::vector<eng::RefPtr<ListIconView>>& getIconViews() const { return iconViews; }

protected:
    std::vector<eng::RefPtr<ListIconView>> iconViews;
    eng::Vec2 touchBegin;                  // the release point once the touch ended
    ListIconView* touchIconView = nullptr;
    bool isPlaced = false;
    eng::RefPtr<eng::TableView> tableView;  // a child of "quyu"
    LIST_DIRECTION direction = LIST_VERTICAL;
    bool isDroped = false;

    // The rewarded-video lock of an item, asked before a tap selects it and before it is
    // dragged out, and the unlock flow a tap on a locked item starts.
    virtual bool getIconIsLock(ListIconView* item);
    virtual void onClickIconLock(ListIconView* item);

private:
    void releaseIconViews();
    eng::Vec2 offScreenPoint();
};

}  // namespace game
