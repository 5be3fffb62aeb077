// TiaoZhanHunShaListView (bridal-gown decoration): each tool of the bar rebuilds the item list
// with its category, a tapped cell applies its item, stickers, and "sure".

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/NodePath.h"
#include "game/frame/DataManager.h"
#include "game/stages/challenge/TiaoZhanHunShaDuiHuaView.h"
#include "game/stages/challenge/TiaoZhanHunShaListView.h"
#include "game/stages/challenge/TiaoZhanHunShaToolView.h"
#include "game/toolkit/ListIconView.h"
#include "game/toolkit/SelectOperateManager.h"
#include "game/toolkit/SelectOperateView.h"
#include "tests/game/stages/challenge/ChallengePlay.h"
#include "tests/game/toolkit/ListCells.h"

namespace {

using challengetest::pictureOf;

// Plays the bridal-gown level up to its decoration step and checks the item list that the tool bar
// opens over the dress. A tool opens the list of its category, a tapped cell changes the dress,
// the gloves or the veil, and flowers and gems become child nodes of the dress, which the tests
// count and read from the end of its child list. The first test walks every category and stays at
// step 63. The second handles flower stickers and their operate frame, then presses "sure", which
// must move the level to step 64 and put the bar and the list away.
class TiaoZhanHunShaListViewTest : public challengetest::ChallengePlay {
protected:
    // gtest builds a new fixture for each test, so this whole play-through runs again per test and
    // neither sees the stickers the other laid.
    TiaoZhanHunShaListViewTest() {
        openGown();
        playToDecoration();
    }
    eng::Node* tool(const std::string& name) {
        return eng::findNodeByPath(gown->toolView->getUINode(), "tool/tool1/" + name);
    }
    // Asked for anew at each use, because opening a tool rebuilds the list; an index therefore
    // goes to the cells of the list now open.
    const auto& cells() { return gown->listView->getIconViews(); }
    void tapCell(size_t index) {
        h.tap(h.nodeCentre(cells().at(index)));
        h.step();
    }
    eng::Node* dress() { return ui("nv/hunsha"); }
    // The frame is a child of the sticker it edits, so its parent tells which sticker is selected;
    // null means that no frame is open.
    eng::Node* openFrameSticker() {
        game::SelectOperateView* frame = game::SelectOperateManager::getInstance()->getOperateView();
        return frame != nullptr ? frame->getParent() : nullptr;
    }
};

TEST_F(TiaoZhanHunShaListViewTest, EachToolRebuildsTheListAndACellAppliesItsItem) {
    ASSERT_TRUE(gown->toolView->isVisible());
    EXPECT_FALSE(gown->listView->isVisible()) << "until the first tool";
    game::DataManager* data = game::DataManager::getInstance();
    const std::string st = "cvb_3_1/cvb_st/";
    // One tool with what its list must show, and two callbacks for what its cells must do. The
    // callbacks take the change in the dress's child count, so a category without stickers can
    // ignore it.
    struct Case {
        const char* tool;
        int category;
        const char* prefix;
        const char* lockName;
        int mark;
        // What item 3, then the clear cell, did; `added` counts the new stickers.
        std::function<void(int added)> afterItem3, afterClear;
    };
    const Case cases[] = {
        {"yanse", 1, "cvb_3_1/cvb_zhizuo/ui/cvb_yanse", "icon_hunsha_yanse", 2,
         [&](int added) {
             EXPECT_EQ(pictureOf(dress()), st + "cvb_hunsha3.png");
             EXPECT_EQ(added, 0);
         },
         [&](int) { EXPECT_EQ(pictureOf(dress()), st + "cvb_hunshamoren.png"); }},
        {"hua", 2, "cvb_3_1/cvb_zhizuo/ui/cvb_hua", "icon_hunsha_hua", 2,
         [&](int added) {
             // A fatal assertion inside the lambda leaves only the lambda, not the test. Here it
             // keeps back() from reading a wrong or absent sticker, and the loop still goes on to
             // the clear cell.
             ASSERT_EQ(added, 1);
             eng::Node* sticker = dress()->getChildren().back();
             EXPECT_EQ(pictureOf(sticker), "cvb_3_1/cvb_zhizuo/ui/cvb_hua3.png");
             EXPECT_EQ(openFrameSticker(), sticker);
         },
         [&](int added) { EXPECT_EQ(added, 0); }},
        {"baoshi", 3, "cvb_3_1/cvb_zhizuo/ui/cvb_zuanshi", "icon_hunsha_baoshi", 1,
         [&](int added) {
             ASSERT_EQ(added, 1);
             EXPECT_EQ(pictureOf(dress()->getChildren().back()), "cvb_3_1/cvb_zhizuo/ui/cvb_zuanshi3.png");
         },
         [&](int added) { EXPECT_EQ(added, 0); }},
        {"shoutao", 4, "cvb_3_1/cvb_zhizuo/ui/cvb_shoutao", "icon_hunsha_shoutao", 1,
         [&](int) {
             // The gloves are checked twice, as the number kept in the data manager and as the
             // picture on the figure, so the two cannot drift apart. The veil below is checked the
             // same way; for both, the clear cell is item 0 with a picture of its own.
             EXPECT_EQ(data->getZhuangBanShouTao(), 3);
             EXPECT_EQ(pictureOf(ui("nv/shoutao")), st + "cvb_shoutao3.png");
         },
         [&](int) {
             EXPECT_EQ(data->getZhuangBanShouTao(), 0);
             EXPECT_EQ(pictureOf(ui("nv/shoutao")), st + "cvb_shoutao0.png");
         }},
        {"tousha", 5, "cvb_3_1/cvb_zhizuo/ui/cvb_tousha", "icon_hunsha_tousha", 1,
         [&](int) {
             EXPECT_EQ(data->getZhuangBanTouSha(), 3);
             EXPECT_EQ(pictureOf(ui("nv/tousha")), st + "cvb_tousha3.png");
         },
         [&](int) {
             EXPECT_EQ(data->getZhuangBanTouSha(), 0);
             EXPECT_EQ(pictureOf(ui("nv/tousha")), st + "cvb_tousha0.png");
         }},
    };
    // False only for the first tool, which is therefore opened by a drag; the other four are
    // opened by taps.
    bool dragged = false;
    for (const Case& c : cases) {
        // Adds the tool's name to each failure of this round, including those raised in the
        // callbacks and in the shared list check.
        SCOPED_TRACE(c.tool);
        // A tap on the tool opens its list; so does a drag released far away.
        if (dragged) {
            h.tap(h.nodeCentre(tool(c.tool)));
        } else {
            h.drag(h.nodeCentre(tool(c.tool)), {40, 900});
        }
        dragged = true;
        h.advance(1.1);
        ASSERT_TRUE(gown->listView->isVisible());
        // Index 0 is the clear cell and 1 to 8 are the items, so a cell's index is also its item
        // number: cell 3 gives cvb_hua3.png.
        ASSERT_EQ(cells().size(), 9u);
        storytest::expectListCells(gown->listView, c.category, c.prefix, c.lockName, c.mark);

        size_t stickers = dress()->getChildrenCount();
        tapCell(3);
        // The counts are unsigned, and the cast turns their difference back into a signed change:
        // from 1 child to 2 gives 1, and a lost child would show as -1.
        c.afterItem3(static_cast<int>(dress()->getChildrenCount() - stickers));
        EXPECT_NE(cells()[3]->getChildByName("list_yes"), nullptr) << "the mark";
        // Closes the frame that a new sticker opens, so that the clear cell is tapped with no
        // sticker selected.
        game::SelectOperateManager::getInstance()->removeSelectOperate();

        // Counted again because item 3 may have added a sticker. With the old count, the clear
        // cell of the flowers would seem to add 1 instead of 0.
        stickers = dress()->getChildrenCount();
        const int shortSparkles = soundCount("huanzhuang_duan.mp3");
        tapCell(0);
        c.afterClear(static_cast<int>(dress()->getChildrenCount() - stickers));
        EXPECT_EQ(soundCount("huanzhuang_duan.mp3"), shortSparkles) << "the clear cell has no sparkle";
        EXPECT_EQ(cells()[3]->getChildByName("list_yes"), nullptr) << "the mark moved";
    }
    // Five categories of picking and clearing leave the step alone; moving on is left to "sure",
    // as the next test shows.
    EXPECT_EQ(gown->step, 63);
}

TEST_F(TiaoZhanHunShaListViewTest, StickersKeepTheirPlaceAndSureClosesTheFrameAndEndsTheDecoration) {
    h.tap(h.nodeCentre(tool("hua")));
    h.advance(1.1);
    tapCell(1);
    // The newest child is the last one, so this must be read before another sticker is added. The
    // pointer is kept to the end of the test to follow this one sticker.
    eng::Node* first = dress()->getChildren().back();
    ASSERT_EQ(openFrameSticker(), first);
    // The open frame moves its sticker.
    h.drag(h.nodeCentre(first), h.nodeCentre(first) + eng::Vec2(60, -50));
    h.step();
    const eng::Vec2 moved = first->getPosition();
    // Rules out the middle of the dress, where a sticker that ignored the drag could still lie;
    // the exact spot is not pinned down.
    EXPECT_NE(moved, eng::Vec2(dress()->getContentSize().width / 2, dress()->getContentSize().height / 2));

    tapCell(1);
    // An absolute count, unlike the differences in the first test: it holds because the dress
    // starts without children and this test has picked just two flowers.
    ASSERT_EQ(dress()->getChildrenCount(), 2u) << "the same flower twice: two stickers";
    eng::Node* second = dress()->getChildren().back();
    EXPECT_EQ(first->getPosition(), moved);
    EXPECT_EQ(openFrameSticker(), second);

    // The open frame takes the first touch elsewhere and closes; the next touch re-selects.
    h.tap(h.nodeCentre(first));
    EXPECT_EQ(openFrameSticker(), nullptr);
    h.tap(h.nodeCentre(first));
    EXPECT_EQ(openFrameSticker(), first);

    // Pressed while the first sticker's frame is open, so the same tap has to close the frame as
    // well as end the decoration.
    h.tap(h.nodeCentre(tool("sure")));
    EXPECT_EQ(openFrameSticker(), nullptr);
    EXPECT_EQ(gown->step, 64);
    EXPECT_NE(challengetest::childOf<game::TiaoZhanHunShaDuiHuaView>(gown), nullptr) << "the king's dialogue";
    h.advance(0.7);
    EXPECT_FALSE(gown->toolView->isVisible());
    EXPECT_FALSE(gown->listView->isVisible());
    // Ending the decoration must not move the stickers: the first one still lies where the drag
    // left it.
    EXPECT_EQ(first->getPosition(), moved);
}

}  // namespace
