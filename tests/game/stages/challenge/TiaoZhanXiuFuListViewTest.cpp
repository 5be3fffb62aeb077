// TiaoZhanXiuFuListView (garden decoration): each decoration tool opens its list, a tapped
// cell changes its garden picture, and the fountain's water.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "game/stages/challenge/TiaoZhanXiuFuListView.h"
#include "game/toolkit/ListIconView.h"
#include "tests/game/stages/challenge/GardenPlay.h"
#include "tests/game/toolkit/ListCells.h"

namespace {

using challengetest::pictureOf;
using namespace gardentest;

// Every test starts with the garden open at step 73 and settled, because the constructor runs
// before each test body.
class TiaoZhanXiuFuListViewTest : public GardenPlay {
protected:
    TiaoZhanXiuFuListViewTest() {
        openGarden();
        garden->changeStep(73);
        settle();
    }
    const auto& cells() { return garden->listView->getIconViews(); }
    void openList(const char* name) {
        // The tap lands on the tool named here, and the 1.1 s wait lets the list come to rest,
        // since tapCell works from the cells' positions on screen.
        h.tap(h.nodeCentre(tool(name)));
        h.advance(1.1);
    }
    // Scrolls the list until the cell lies well inside its area, then taps it.
    void tapCell(size_t index) {
        // Both edges of the area are taken in world space, so they compare directly with the cell
        // centres the harness gives.
        eng::Node* area = eng::findNodeByPath(garden->listView->getUINode(), "quyu");
        const float bottom = area->convertToWorldSpace(eng::Vec2()).y;
        const float top = area->convertToWorldSpace(eng::Vec2(0, area->getContentSize().height)).y;
        const float x = h.nodeCentre(area).x;
        // Each pass measures the cell afresh, because the previous drag has moved it. The 70
        // margin keeps the tap off the cut-off edges, and six passes bound the search if the cell
        // can't be brought inside.
        for (int tries = 0; tries < 6; ++tries) {
            const float y = h.nodeCentre(cells().at(index)).y;
            if (y > bottom + 70 && y < top - 70) break;
            // A cell too low needs the content raised, so the drag goes up: from 100 below the
            // area's centre to 100 above it. A cell too high gets the reverse.
            const float by = y <= bottom + 70 ? 200.f : -200.f;
            h.drag({x, h.nodeCentre(area).y - by / 2}, {x, h.nodeCentre(area).y + by / 2});
            h.advance(1.0);
        }
        h.tap(h.nodeCentre(cells().at(index)));
        h.step();
    }
    // Only direct children of the fountain node count, and the cast skips those that aren't
    // particle systems.
    std::vector<eng::ParticleSystem*> water() {
        std::vector<eng::ParticleSystem*> found;
        for (eng::Node* child : node("penquan")->getChildren())
            if (auto* system = dynamic_cast<eng::ParticleSystem*>(child)) found.push_back(system);
        return found;
    }
};

TEST_F(TiaoZhanXiuFuListViewTest, EachToolOpensItsListAndACellChangesItsPicture) {
    const std::string z = "cvb_3_3/zhuangban/";
    struct Case {
        const char* tool;
        int category;
        const char* prefix;
        const char* lockName;
        int mark;
        const char* node;
        // Pictures expected after tapping cell 3 and then cell 0, the clear cell.
        std::string item3, clear;
        bool clearSparkles;
    };
    const Case cases[] = {
        {"youqi", 6, "cvb_3_3/ui/cvb_qiang_ui", "icon_xiufu_youxi", 2, "qiang", z + "cvb_qiang3.png",
         z + "cvb_qiangmoren.png", true},
        {"zhuangshi", 7, "cvb_3_3/ui/cvb_ding_ui", "icon_xiufu_zhuangshi", 2, "wuding", z + "cvb_ding3.png",
         z + "edc_dingmoren.png", true},
        {"diaosu", 8, "cvb_3_3/ui/cvb_diaosu_ui", "icon_xiufu_diaosu", 1, "diaosu", z + "cvb_diaosu3.png",
         z + "cvb_diaosu1.png", true},
        {"penquan", 9, "cvb_3_3/ui/cvb_penquan_ui", "icon_xiufu_penquan", 1, "penquan",
         z + "cvb_penquan3.png", z + "cvb_penquan0.png", false},
        {"huashu", 10, "cvb_3_3/ui/cvb_huatan_ui", "icon_xiufu_huashu", 1, "huashu", z + "cvb_huatan3.png",
         z + "cvb_huatan0.png", false},
    };
    EXPECT_FALSE(garden->listView->isVisible()) << "until the first tool";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        openList(c.tool);
        ASSERT_TRUE(garden->listView->isVisible());
        // expectListCells loops over whatever cells exist and would pass on an empty list, so the
        // count is pinned first: the clear cell and six items.
        ASSERT_EQ(cells().size(), 7u);
        storytest::expectListCells(garden->listView, c.category, c.prefix, c.lockName, c.mark);
        // The sound count runs on through the whole loop, so each tap is judged by the difference
        // from a count taken just before it.
        int sparkles = soundCount("huanzhuang_duan.mp3");
        tapCell(3);
        EXPECT_EQ(pictureOf(node(c.node)), c.item3);
        EXPECT_EQ(soundCount("huanzhuang_duan.mp3"), sparkles + 1);
        sparkles = soundCount("huanzhuang_duan.mp3");
        tapCell(0);
        EXPECT_EQ(pictureOf(node(c.node)), c.clear);
        EXPECT_EQ(soundCount("huanzhuang_duan.mp3"), sparkles + (c.clearSparkles ? 1 : 0));
    }
    EXPECT_EQ(garden->step, 73);
}

TEST_F(TiaoZhanXiuFuListViewTest, EachFountainBringsItsOwnWaterAndTheClearCellKeepsIt) {
    openList("penquan");
    tapCell(3);
    ASSERT_EQ(water().size(), 1u);
    tapCell(5);
    ASSERT_EQ(water().size(), 1u) << "the water of fountain 3 has gone";
    EXPECT_FLOAT_EQ(water()[0]->getPositionX(), 145.4f);
    EXPECT_FLOAT_EQ(water()[0]->getPositionY(), 193.8f);

    tapCell(3);
    // Keeping the pointer lets the last check tell the same system playing on from a new one put
    // in its place.
    eng::ParticleSystem* third = water().at(0);
    tapCell(0);
    EXPECT_EQ(pictureOf(node("penquan")), "cvb_3_3/zhuangban/cvb_penquan0.png");
    ASSERT_EQ(water().size(), 1u);
    EXPECT_EQ(water()[0], third) << "fountain 3's water plays on";
}

}  // namespace
