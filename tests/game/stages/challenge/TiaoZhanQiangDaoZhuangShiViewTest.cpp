// TiaoZhanQiangDaoZhuangShiView (robbers level, ring decoration): the tool bar's lists 11 to
// 14, the parts of the ring they change, "sure" with the glow, and the king to the level's end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/stages/challenge/TiaoZhanQiangDaoDuiHuaView.h"
#include "game/stages/challenge/TiaoZhanQiangDaoZhuangShiListView.h"
#include "game/stages/challenge/TiaoZhanQiangDaoZhuangShiToolView.h"
#include "game/toolkit/DuiHuaView.h"
#include "game/toolkit/ListIconView.h"
#include "game/toolkit/StepEndView.h"
#include "tests/game/stages/challenge/RobbersPlay.h"
#include "tests/game/toolkit/ListCells.h"

namespace {

using challengetest::childOf;
using challengetest::pictureOf;

// Wins the robbers' fight, covers the wounds and then decorates the ring, checking the path from
// tool to list to cell to the ring's picture. A tool opens the list of its category, and a picked
// cell swaps the picture of one part under the jiezhi node, mostly with a burst sound. "Sure" then
// closes the bar, and steps 80 and 81 bring the king in and end the level. The tests follow this
// by the level's step and the engine clock, so the waits between checks matter.
const std::string kParts = "cvb_3_2/cvb_jiezhi/j/";

// The raw pointers to the level and its views are only borrowed from the scene tree and hold as
// long as the level stays in the level select.
class RobbersRingTest : public challengetest::RobbersPlay {
protected:
    // The fight won and every wound covered; the ring view built under the cover.
    void SetUp() override {
        openRobbers();
        toFight();
        // A fatal failure inside a helper returns only from that helper. The wrapper stops the
        // setup here, before coverWounds() would use a plaster view that was never found.
        ASSERT_NO_FATAL_FAILURE(toPlasters());
        coverWounds();
        // Polls in tenths of a second for step 79, which follows the last covered wound by about
        // 6.5 s; the limit of 8 s makes a level that hangs fail at the next line instead of
        // looping forever.
        for (double t = 0; level->step == 78 && t < 8; t += 0.1) h.advance(0.1);
        ASSERT_EQ(level->step, 79);
        h.advance(1.0);
        // The cast gives null both for an absent child and for one of another type, so the one
        // check below covers both.
        ring = dynamic_cast<game::TiaoZhanQiangDaoZhuangShiView*>(level->getChildByName("zhuangshi"));
        ASSERT_NE(ring, nullptr);
    }
    eng::Node* ui(const std::string& path) { return eng::findNodeByPath(ring->getUINode(), path); }
    eng::Node* tool(const std::string& name) {
        return eng::findNodeByPath(ring->toolView->getUINode(), "tool/tool1/" + name);
    }
    // Fetched at each use, since every opened tool refills the list and its length differs: six
    // cells for the stones, four for the band.
    const auto& cells() { return ring->listView->getIconViews(); }
    // A tap on a tool: its drag starts at the touch and its release opens its list.
    void tapTool(const std::string& name) {
        h.tap(h.nodeCentre(tool(name)));
        h.advance(1.1);
    }
    void tapCell(size_t index) {
        h.tap(h.nodeCentre(cells().at(index)));
        h.step();
    }

    game::TiaoZhanQiangDaoZhuangShiView* ring = nullptr;
};

TEST_F(RobbersRingTest, EachToolOpensTheListOfItsCategory) {
    EXPECT_TRUE(ring->toolView->isVisible()) << "in place from the build";
    EXPECT_FALSE(ring->listView->isVisible());
    EXPECT_FALSE(ui("jiezhi/guang")->isVisible());
    struct Case {
        const char* tool;
        // The count leaves out the clear cell, which the size check adds back: 5 items make 6
        // cells and 3 make 4.
        int category, count;
        const char* prefix;
        const char* lockName;
        int mark;
    };
    const Case cases[] = {
        {"zuanshi", 11, 5, "cvb_3_2/cvb_jiezhi/ui/cvb_zuanshi_ui", "icon_qiangdao_zuanshi", 2},
        {"zhihuan", 12, 3, "cvb_3_2/cvb_jiezhi/ui/cvb_zhihuan_ui", "icon_qiangdao_zhihuan", 2},
        {"wenzhang", 13, 5, "cvb_3_2/cvb_jiezhi/ui/cvb_huizhang_ui", "icon_qiangdao_wenzhang", 1},
        {"baoshi", 14, 5, "cvb_3_2/cvb_jiezhi/ui/cvb_zuanshixiao_ui", "icon_qiangdao_baoshi", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        tapTool(c.tool);
        EXPECT_TRUE(ring->listView->isVisible());
        ASSERT_EQ(cells().size(), static_cast<size_t>(c.count + 1));
        storytest::expectListCells(ring->listView, c.category, c.prefix, c.lockName, c.mark);
    }
}

TEST_F(RobbersRingTest, APickedItemDressesItsPartOfTheRing) {
    struct Case {
        const char* tool;
        size_t cell;
        const char* part;
        const char* picture;  // the part's picture after the pick
        bool burst;
    };
    // Items 2 and 4 are locked behind a rewarded video; the cases pick open ones.
    const Case cases[] = {
        {"zuanshi", 3, "zuanshi", "cvb_zuanshi3.png", true},
        {"zuanshi", 0, "zuanshi", "cvb_zuanshi0.png", true},
        {"zhihuan", 3, "zhihuan", "cvb_zhihuan3.png", true},
        {"zhihuan", 0, "zhihuan", "cvb_zhihuan3.png", false},  // the band's clear cell changes nothing
        {"wenzhang", 3, "wenzhang", "cvb_huizhang3.png", true},
        {"wenzhang", 0, "wenzhang", "cvb_huizhang0.png", true},
        {"baoshi", 1, "baoshi", "cvb_zuanshixiao1.png", true},
    };
    // The cases run in order on one ring and build on each other. The band's clear cell expects
    // cvb_zhihuan3.png only because the case before it picked item 3; reordering the table would
    // break that.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tool << " " << c.cell);
        tapTool(c.tool);
        // Counted after the tool has opened its list, so that only sounds made by the cell's tap
        // enter the difference; a second burst would fail as well as a missing one.
        const int bursts = soundCount("wancheng.mp3");
        tapCell(c.cell);
        EXPECT_EQ(pictureOf(ui(std::string("jiezhi/") + c.part)), kParts + c.picture);
        EXPECT_EQ(soundCount("wancheng.mp3"), bursts + (c.burst ? 1 : 0));
    }
}

TEST_F(RobbersRingTest, SureEndsTheDecorationAndTheKingClosesTheLevel) {
    // Taken before any cell is tapped, to be compared with the same four parts once the king has
    // gone.
    const std::vector<std::string> pictures = {pictureOf(ui("jiezhi/zuanshi")), pictureOf(ui("jiezhi/zhihuan")),
                                               pictureOf(ui("jiezhi/wenzhang")), pictureOf(ui("jiezhi/baoshi"))};
    // Leaves the band's list of four cells open. The diamond list would have six, so the size
    // check further down can tell whether the closed bar still reacted.
    tapTool("zhihuan");
    ASSERT_TRUE(ring->listView->isVisible());
    h.tap(h.nodeCentre(tool("sure")));
    EXPECT_TRUE(ui("jiezhi/guang")->isVisible());
    EXPECT_EQ(ui("jiezhi/guang")->getOpacity(), 0) << "the glow fades in";

    // The bar takes no more touches.
    h.tap(h.nodeCentre(tool("zuanshi")));
    h.step();
    EXPECT_EQ(cells().size(), 4u) << "still the band's list";
    // Stops just short of the one-second mark: the glow is almost full and the bar and list are
    // hidden, but the step must still be 79. The 0.1 s after these checks crosses the mark and
    // brings step 80.
    h.advance(0.95);
    EXPECT_EQ(level->step, 79);
    EXPECT_GT(ui("jiezhi/guang")->getOpacity(), 240);
    EXPECT_FALSE(ring->toolView->isVisible());
    EXPECT_FALSE(ring->listView->isVisible());
    h.advance(0.1);
    ASSERT_EQ(level->step, 80);
    EXPECT_NEAR(ui("bg")->getScale(), 0, 1e-3) << "the backdrop has shrunk away";

    // The king comes in while the ring steps aside, half its size.
    auto* king = childOf<game::TiaoZhanQiangDaoDuiHuaView>(level);
    ASSERT_NE(king, nullptr);
    h.advance(1.05);
    // The position is compared exactly and must be reached by the end of the move, while the scale
    // gets a small tolerance.
    EXPECT_EQ(ui("jiezhi")->getPosition(), eng::Vec2(600, 471));
    EXPECT_NEAR(ui("jiezhi")->getScale(), 0.5, 1e-3);
    tapUntil([this] { return level->step == 81; }, 10);
    ASSERT_EQ(level->step, 81);
    // The zero point for the timing below, read as soon as step 81 is seen and before the ring's
    // way back is waited out.
    const double back = eng::Engine::getInstance().getClock().now();
    h.advance(1.05);
    // The ring moves 214 to the left, from x 600 to 386, and doubles from half to full size.
    EXPECT_EQ(ui("jiezhi")->getPosition(), eng::Vec2(386, 471));
    EXPECT_NEAR(ui("jiezhi")->getScale(), 1, 1e-3);
    EXPECT_NE(childOf<game::StepEndView>(level), nullptr);
    const std::vector<std::string> after = {pictureOf(ui("jiezhi/zuanshi")), pictureOf(ui("jiezhi/zhihuan")),
                                            pictureOf(ui("jiezhi/wenzhang")), pictureOf(ui("jiezhi/baoshi"))};
    EXPECT_EQ(after, pictures) << "\"sure\" before any choice keeps the layout's pictures";

    // 3 s after step 81 the level reports; the select removes it and shows the heart.
    while (select->getChildByName("qiangdao") != nullptr && eng::Engine::getInstance().getClock().now() - back < 6)
        h.step();
    // The wait gives up at 6 s, so a level that is never removed fails here with about 6 against
    // 4.0.
    EXPECT_NEAR(eng::Engine::getInstance().getClock().now() - back, 4.0, 0.05) << "addWanCheng at 3 s, removed 1 s later";
    h.advance(1.05);
    // Looked up through the select, because the level has been taken out of it; level and ring
    // must not be used from here on.
    EXPECT_TRUE(selectNode("guanka/qiangdao/xin")->isVisible());
}

}  // namespace
