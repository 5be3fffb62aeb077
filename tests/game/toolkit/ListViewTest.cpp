/*
 * Drives a scrolling item list through simulated touches and time: sliding in and out, choosing,
 * scrolling, locked items and letting go of items. The fixture adds a hidden list and then a view
 * above it that claims touches, whose count shows what the list let through. Each test calls open,
 * which builds eight items, hands them to the list, shows it and waits for it to rest; only then
 * do the points from row match the cells. Outcomes are read from counters in the items, the unlock
 * requests noted by the list and the harness's record of sounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/widgets/TableView.h"
#include "game/frame/BaseView.h"
#include "game/frame/MainLayer.h"
#include "game/frame/ReaderManager.h"
#include "game/toolkit/ListIconView.h"
#include "game/toolkit/ListView.h"
#include "tests/game/toolkit/ToolkitFixture.h"
#include "tests/support/ClaimingView.h"

namespace {

// Records both forms of onClick separately: the one with a point keeps the last release position,
// the other counts choices. The start value (-1, -1) stands apart from the points tapped here.
class TestItem : public game::ListIconView {
public:
    void onClick(const eng::Vec2& point) override { released = point; }
    void onClick() override { ++clicks; }
    eng::Vec2 released{-1, -1};
    int clicks = 0;
};

// A list on fixtures/test_list.csb: "quyu" is 200 x 400 at (500, 300), "bg" 320 wide. Items
// numbered `locked` are locked behind a video.
class TestList : public game::ListView {
public:
    void onRun() override {
        eng::Node* ui = game::ReaderManager::getNodeFromStudio("test_list.csb", game::ALIGN_NONE, game::SCALE_NONE,
                                                               768, 1024);
        setUINode(ui);
        addChild(ui);
    }
    // Compares the item's number, not its index: open numbers from 1, so locked = 2 means item(1).
    bool getIconIsLock(game::ListIconView* item) override { return item->getIconNum() == locked; }
    void onClickIconLock(game::ListIconView* item) override { unlockAsked.push_back(item->getIconNum()); }

    // No item carries this number, so nothing is locked unless a test sets it.
    int locked = -100;
    std::vector<int> unlockAsked;
};

// A scene-graph view drawn above the list that claims every touch it is offered.
using Floor = test::ClaimingView;

// Matches the end of the recorded name, so a folder in front doesn't matter. The length check
// comes first because the subtraction would wrap round for a shorter string.
bool played(const std::vector<std::string>& sounds, const std::string& name) {
    return std::any_of(sounds.begin(), sounds.end(), [&](const std::string& s) {
        return s.size() >= name.size() && s.compare(s.size() - name.size(), name.size(), name) == 0;
    });
}

class ListViewTest : public toolkit_test::ToolkitTest {
protected:
    ListViewTest() {
        list = add(eng::create<TestList>());
        list->setVisible(false);
        floor = add(eng::create<Floor>());
    }

    // Eight 82 x 82 items (cells 100 high, four in view), shown and glided to the first item.
    void open(int flag = 1) {
        std::vector<game::ListIconView*> items;
        for (int i = 0; i < 8; ++i) {
            TestItem* item = eng::create<TestItem>();
            item->setIconNum(i + 1);
            item->setIconName("icon_test");
            item->setIsClickFlag(flag);
            item->setListView(list);
            item->addFile("sample/star.png", 1.0f);
            items.push_back(item);
        }
        // The items go in before the list is shown, since setListVisible(true) leaves the list
        // hidden while it has no table.
        list->addIconView(items, game::LIST_VERTICAL);
        list->setListVisible(true);
        list->playEndSlideStart();
        h.advance(0.6);
    }
    // The downcast holds because open fills the list with TestItem objects only.
    TestItem* item(int i) { return static_cast<TestItem*>(list->getIconViews()[i].get()); }
    // The window centre of the cell in row `row` of the view (row 0 at the top).
    static eng::Vec2 row(int r) { return {600, 650.f - 100.f * r}; }

    TestList* list = nullptr;
    Floor* floor = nullptr;
};

TEST_F(ListViewTest, SlidesInAndOutInsideItsRegion) {
    list->setListVisible(true);
    EXPECT_FALSE(list->isVisible()) << "nothing before the table exists";

    open();
    eng::TableView* table = list->getTableView();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getParent(), list->getUINode()->getChildByName("quyu"));
    EXPECT_EQ(table->getViewSize(), eng::Size(200, 400));
    EXPECT_EQ(table->getNumberOfCells(), 8);
    EXPECT_EQ(list->getIconSize(0), eng::Size(200, 100)) << "short items get 100-high cells of the region's width";
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(item(0)->getParent(), table->cellAtIndex(0)) << "the first items are in view after the glide";

    list->setListVisible(false);
    // Stops part-way through the hide, so the next call has to reverse a slide still in progress.
    h.advance(0.3);
    EXPECT_TRUE(list->isVisible());
    list->setListVisible(true);  // takes over from the hide where it stands
    h.advance(0.7);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->getPosition(), eng::Vec2(0, 0));

    list->setListVisible(false);
    h.tap(row(0));
    EXPECT_EQ(item(0)->clicks, 0) << "touches go off as the hide starts";
    h.advance(0.7);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(list->getPosition(), eng::Vec2(320, 0)) << "one width of bg to the right";
}

TEST_F(ListViewTest, ATapSelectsTheItemAndAScrollDoesNot) {
    open();
    h.down(row(1));
    // A few units of movement still count as a tap; the later drag over 300 units doesn't.
    h.move(row(1) + eng::Vec2(3, 2));
    h.up(row(1) + eng::Vec2(4, 3));
    EXPECT_EQ(item(1)->clicks, 1);
    EXPECT_EQ(item(1)->released, row(1) + eng::Vec2(4, 3)) << "the release point, not the start";
    EXPECT_EQ(floor->began, 0) << "the list, at priority -1, swallows before the views above it";
    EXPECT_TRUE(played(h.soundsPlayed(), "doudou.mp3"));
    ASSERT_NE(item(1)->getChildByName("list_yes"), nullptr);
    EXPECT_EQ(item(1)->getChildByName("list_yes")->getLocalZOrder(), -1);

    h.tap(row(0));
    EXPECT_EQ(item(0)->clicks, 1);
    EXPECT_EQ(item(1)->getChildByName("list_yes"), nullptr) << "the mark moves to the new choice";
    EXPECT_NE(item(0)->getChildByName("list_yes"), nullptr);

    h.drag(row(3), row(0), 10);
    h.advance(1.0);
    // Eight cells of 100 in a view of 400 put the offset at 400 - 800 = -400 when the first item
    // is at the top. Scrolling towards later items raises it.
    EXPECT_GT(list->getTableView()->getContentOffset().y, -400.f) << "the drag scrolled the column";
    for (int i = 0; i < 8; ++i) EXPECT_EQ(item(i)->clicks, i <= 1 ? 1 : 0) << "a scroll is no tap, item " << i;

    h.tap({100, 100});
    // The count going from 0 to exactly 1 also shows that the taps and the drag on the list never
    // reached the view above.
    EXPECT_EQ(floor->began, 1) << "touches outside the list go on";

    h.advance(1.0);
    // After the scroll the row points no longer match the items, so the position is read from the
    // item itself.
    eng::Vec2 shown = h.nodeCentre(item(7));
    h.down(shown);
    h.cancel(shown);
    EXPECT_EQ(item(7)->clicks, 0) << "a cancelled touch chooses nothing";
    h.tap(shown);
    EXPECT_EQ(item(7)->clicks, 1);
}

TEST_F(ListViewTest, LockedOrFadedItemsAreNotChosen) {
    list->locked = 2;
    open(2);
    h.tap(row(0));
    ASSERT_NE(item(0)->getChildByName("list_yes"), nullptr);
    // The tap on row 0 may have added sounds, so the count is taken after it and compared once the
    // locked item is tapped.
    const size_t soundsBefore = h.soundsPlayed().size();

    h.tap(row(1));  // item number 2: locked
    EXPECT_EQ(list->unlockAsked, std::vector<int>{2});
    EXPECT_EQ(item(1)->clicks, 0);
    EXPECT_EQ(h.soundsPlayed().size(), soundsBefore) << "no sound for a locked item";
    EXPECT_NE(item(0)->getChildByName("list_yes"), nullptr) << "the previous choice stays marked";

    // A fully transparent icon makes the item ignore taps, and unlockAsked staying at one entry
    // shows that it isn't treated as locked either.
    item(2)->getChildByName("icon")->setOpacity(0);
    h.tap(row(2));
    EXPECT_EQ(item(2)->clicks, 0);
    EXPECT_EQ(list->unlockAsked.size(), 1u);
    EXPECT_NE(item(0)->getChildByName("list_yes"), nullptr);
}

TEST_F(ListViewTest, RebuildingOrLeavingLetsGoOfTheItems) {
    open();
    TestItem* first = item(0);
    // The guard keeps the item alive after the list drops it, so its count can still be read. The
    // guard's own reference is part of held, and any drop therefore comes from elsewhere.
    eng::RefGuard keep(first);
    const uint32_t held = first->getReferenceCount();
    list->setListVisible(false);
    std::vector<game::ListIconView*> none;
    // An empty vector is valid input: the old items go and the table stays, with no cells.
    list->addIconView(none, game::LIST_VERTICAL);
    EXPECT_LT(first->getReferenceCount(), held);
    EXPECT_EQ(list->getTableView()->getNumberOfCells(), 0);

    open();
    list->removeFromParent();  // leaving the scene releases the rest; ASan reports any leak
}

}  // namespace
