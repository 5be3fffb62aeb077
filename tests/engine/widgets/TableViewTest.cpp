#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/TableView.h"
#include "tests/support/Harness.h"

using eng::ScrollView;
using eng::Size;
using eng::TableView;
using eng::TableViewCell;
using eng::Vec2;

namespace {

// Cells of 50 along the direction, as wide (or high) as the 200 x 200 view, reusing cells.
struct Source : eng::TableViewDataSource, eng::TableViewDelegate {
    ssize_t count = 20;
    bool horizontal = false;
    int created = 0, reused = 0, highlights = 0, unhighlights = 0;
    std::vector<ssize_t> touched;

    ssize_t numberOfCellsInTableView(TableView*) override { return count; }
    Size tableCellSizeForIndex(TableView*, ssize_t) override { return horizontal ? Size(50, 200) : Size(200, 50); }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) override {
        TableViewCell* cell = table->dequeueCell();
        if (cell != nullptr) {
            ++reused;
            EXPECT_EQ(cell->getIdx(), TableViewCell::kInvalidIndex);  // reset when it left
        } else {
            cell = TableViewCell::create();
            ++created;
        }
        cell->setContentSize(tableCellSizeForIndex(table, idx));
        cell->setName(std::to_string(idx));
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
    void tableCellHighlight(TableView*, TableViewCell*) override { ++highlights; }
    void tableCellUnhighlight(TableView*, TableViewCell*) override { ++unhighlights; }
};

// The table sits at (100, 100) inside a holder scaled by 1/2, itself scaled by 2 (as a list
// does to undo its layout's scale): its view space maps 1:1 to window pixels from (50, 50).
struct TableScene {
    test::Harness h;
    Source source;
    eng::Node* holder = nullptr;
    TableView* table = nullptr;

    explicit TableScene(bool horizontal = false,
                        TableView::VerticalFillOrder order = TableView::VerticalFillOrder::TopDown) {
        source.horizontal = horizontal;
        holder = eng::Node::create();
        holder->setScale(0.5f);
        h.scene()->addChild(holder);
        table = TableView::create(&source, Size(200, 200));
        table->setScale(2.f);
        table->setPosition(100, 100);
        table->setDelegate(&source);
        table->setVerticalFillOrder(order);
        if (horizontal) table->setDirection(ScrollView::Direction::Horizontal);
        holder->addChild(table);
    }
    Vec2 at(float x, float y) const { return table->convertToWorldSpace(Vec2(x, y)); }
    // The index of the cell drawn at a point of the view, -1 for none.
    ssize_t cellAt(float x, float y) const {
        Vec2 p = table->getContainer()->convertToNodeSpace(at(x, y));
        for (eng::Node* n : table->getContainer()->getChildren()) {
            auto* cell = dynamic_cast<TableViewCell*>(n);
            if (cell != nullptr && cell->getBoundingBox().containsPoint(p)) return cell->getIdx();
        }
        return -1;
    }
    std::vector<ssize_t> shownIndices() const {
        std::vector<ssize_t> out;
        for (eng::Node* n : table->getContainer()->getChildren()) out.push_back(static_cast<TableViewCell*>(n)->getIdx());
        std::sort(out.begin(), out.end());
        return out;
    }
    void slowDrag(Vec2 from, Vec2 to) {
        h.down(at(from.x, from.y));
        for (int i = 1; i <= 10; ++i) {
            h.step();
            Vec2 p = from.lerp(to, i / 10.f);
            h.move(at(p.x, p.y));
        }
        h.step(20);
        h.up(at(to.x, to.y));
    }
};

const std::vector<ssize_t> kFirstFour{0, 1, 2, 3};

}  // namespace

TEST(TableView, FillsFromTheStartWithTheVisibleCellsOnly) {
    struct Case {
        const char* what;
        bool horizontal;
        TableView::VerticalFillOrder order;
        Vec2 first, fourth;  // view points where cells 0 and 3 show
    };
    const Case cases[] = {
        {"vertical, top-down", false, TableView::VerticalFillOrder::TopDown, {100, 190}, {100, 10}},
        {"vertical, bottom-up", false, TableView::VerticalFillOrder::BottomUp, {100, 10}, {100, 190}},
        {"horizontal", true, TableView::VerticalFillOrder::TopDown, {10, 100}, {190, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableScene s(c.horizontal, c.order);
        EXPECT_EQ(s.shownIndices(), kFirstFour);
        EXPECT_EQ(s.cellAt(c.first.x, c.first.y), 0);
        EXPECT_EQ(s.cellAt(c.fourth.x, c.fourth.y), 3);
        EXPECT_EQ(s.table->getContentSize(), c.horizontal ? Size(1000, 200) : Size(200, 1000));
        EXPECT_NE(s.table->cellAtIndex(3), nullptr);
        EXPECT_EQ(s.table->cellAtIndex(4), nullptr);
    }
}

TEST(TableView, CellsThatScrollOutAreReused) {
    TableScene s;
    EXPECT_EQ(s.source.created, 4);
    // Down the list by two and a half cells: 2..6 in view (2 and 6 in part).
    s.table->setContentOffset(s.table->getContentOffset() + Vec2(0, 125));
    EXPECT_EQ(s.shownIndices(), (std::vector<ssize_t>{2, 3, 4, 5, 6}));
    EXPECT_EQ(s.source.created, 5);  // the view holds five now
    EXPECT_EQ(s.source.reused, 2);
    EXPECT_EQ(s.cellAt(100, 190), 2);

    // To the end: the pool serves every new index.
    s.table->setContentOffset(s.table->maxContainerOffset());
    EXPECT_EQ(s.shownIndices(), (std::vector<ssize_t>{16, 17, 18, 19}));
    EXPECT_EQ(s.source.created, 5);
    EXPECT_EQ(s.cellAt(100, 10), 19);

    // updateCellAtIndex asks again for a cell in view only.
    int asked = s.source.created + s.source.reused;
    s.table->updateCellAtIndex(17);
    s.table->updateCellAtIndex(3);
    EXPECT_EQ(s.source.created + s.source.reused, asked + 1);
    EXPECT_EQ(s.shownIndices(), (std::vector<ssize_t>{16, 17, 18, 19}));
}

TEST(TableView, TapTouchesACellAndADragDoesNot) {
    TableScene s;
    s.h.tap(s.at(100, 160));
    s.h.tap(s.at(100, 10));
    EXPECT_EQ(s.source.touched, (std::vector<ssize_t>{0, 3}));
    EXPECT_EQ(s.source.highlights, 2);
    EXPECT_EQ(s.source.unhighlights, 2);

    // A small wobble is still a tap; a drag is not, and it scrolls by the finger's way.
    s.h.down(s.at(100, 160));
    s.h.move(s.at(103, 155));
    s.h.up(s.at(103, 155));
    EXPECT_EQ(s.source.touched.size(), 3u);
    float before = s.table->getContentOffset().y;
    s.slowDrag({100, 60}, {100, 160});
    EXPECT_EQ(s.source.touched.size(), 3u);
    EXPECT_EQ(s.source.highlights, s.source.unhighlights);
    EXPECT_NEAR(s.table->getContentOffset().y, before + 100, 0.01f);
    // Two cells further down the list now sit under the same point.
    s.h.tap(s.at(100, 160));
    EXPECT_EQ(s.source.touched.back(), 2);

    // Below the last cell, and outside the view, nothing is touched.
    s.source.count = 2;
    s.table->reloadData();
    s.h.tap(s.at(100, 20));
    s.h.tap(s.at(100, 220));
    EXPECT_EQ(s.source.touched.size(), 4u);
}

TEST(TableView, ReloadFollowsTheCountAndKeepsThePlace) {
    TableScene s;
    // Cell 5 at the top.
    s.table->setContentOffset(s.table->getContentOffset() + Vec2(0, 250));
    ASSERT_EQ(s.cellAt(100, 190), 5);

    struct Case {
        ssize_t count;
        ssize_t atTop;  // the cell at the top of the view afterwards
        std::vector<ssize_t> shown;
    };
    const Case cases[] = {
        {30, 5, {5, 6, 7, 8}},  // more cells: the same place
        {8, 4, {4, 5, 6, 7}},   // fewer: as far down as the new end allows
        {3, 0, {0, 1, 2}},      // shorter than the view: at the top
        {0, -1, {}},
        {20, 0, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        s.source.count = c.count;
        s.table->reloadData();
        EXPECT_EQ(s.table->getNumberOfCells(), c.count);
        EXPECT_EQ(s.cellAt(100, 190), c.atTop);
        EXPECT_EQ(s.shownIndices(), c.shown);
    }
}

TEST(TableView, HorizontalTableScrollsSideways) {
    TableScene s(true);
    EXPECT_EQ(s.table->getContentOffset(), Vec2(0, 0));
    s.slowDrag({180, 100}, {80, 100});  // two cells to the left
    EXPECT_EQ(s.shownIndices(), (std::vector<ssize_t>{2, 3, 4, 5}));
    s.h.tap(s.at(10, 100));
    EXPECT_EQ(s.source.touched, std::vector<ssize_t>{2});
    // A swipe across the list scrolls nothing and is no tap.
    s.slowDrag({100, 20}, {100, 180});
    EXPECT_EQ(s.table->getContentOffset(), Vec2(-100, 0));
    EXPECT_EQ(s.source.touched.size(), 1u);
}

namespace {

// A cell that counts how many of its kind are alive.
struct CountedCell : TableViewCell {
    static int alive;
    CountedCell() { ++alive; }
    ~CountedCell() override { --alive; }
};
int CountedCell::alive = 0;

// Like an item list: a new cell every time, holding one of the source's own item nodes,
// which moves from its old cell to the new one.
struct ItemSource : eng::TableViewDataSource, eng::TableViewDelegate {
    std::vector<eng::Node*> items;  // retained
    std::function<void(TableViewCell*)> onTouched;

    ItemSource() {
        for (int i = 0; i < 30; ++i) {
            eng::Node* item = eng::Node::create();
            item->retain();
            items.push_back(item);
        }
    }
    ~ItemSource() override {
        for (eng::Node* item : items) item->release();
    }
    ssize_t numberOfCellsInTableView(TableView*) override { return static_cast<ssize_t>(items.size()); }
    Size tableCellSizeForIndex(TableView*, ssize_t) override { return Size(200, 50); }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) override {
        if (TableViewCell* shown = table->cellAtIndex(idx)) return shown;
        auto* cell = eng::create<CountedCell>();
        cell->setContentSize(Size(200, 50));
        eng::Node* item = items[idx];
        if (item->getParent() != nullptr) item->removeFromParent();
        cell->addChild(item);
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override {
        if (onTouched) onTouched(cell);
    }
};

}  // namespace

TEST(TableView, SourcesThatNeverDequeueKeepFewCellsAlive) {
    test::Harness h;
    ItemSource source;
    TableView* table = TableView::create(&source, Size(200, 200));
    table->setDelegate(&source);
    h.scene()->addChild(table);
    for (int round = 0; round < 20; ++round) {
        table->setContentOffsetInDuration(table->maxContainerOffset(), 0.2f);
        h.advance(0.2);
        table->setContentOffsetInDuration(table->minContainerOffset(), 0.2f);
        h.advance(0.2);
        table->reloadData();
    }
    h.step();  // the autorelease pool lets go of the cells nobody kept
    EXPECT_LE(CountedCell::alive, 16);
    EXPECT_EQ(source.items[0]->getParent(), table->cellAtIndex(0));

    // The delegate may take the table off the screen while it is told of a tap.
    int taps = 0;
    source.onTouched = [table, &taps](TableViewCell*) {
        ++taps;
        table->removeFromParent();  // its last reference: it lives on until the touch is done
    };
    h.tap(table->convertToWorldSpace(Vec2(100, 180)));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(h.scene()->getChildrenCount(), 0u);
    h.step();
}
