// HuaZhuangListView, HuaZhuangListIconView (make-up item list)
//
// The list's categories, rebuilt only on a change, and what each choice writes to the shared
// game data and shows on the face and the strip.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/widgets/TableView.h"
#include "game/frame/DataManager.h"
#include "game/stages/beauty/HuaZhuangListIconView.h"
#include "game/stages/beauty/HuaZhuangListView.h"
#include "game/stages/beauty/HuaZhuangToolView.h"
#include "game/stages/beauty/HuaZhuangView.h"
#include "game/toolkit/DrawManager.h"
#include "tests/game/stages/beauty/MakeUpFixture.h"
#include "tests/game/toolkit/ListCells.h"

namespace {

using game::DataManager;
using game::HuaZhuangToolView;
using makeup_test::file;
using makeup_test::MakeUpTest;
using makeup_test::picture;
using makeup_test::pixel;
using makeup_test::samePixels;

// MakeUpTest's constructor has already booted the game and entered the stage, so stage is set when
// openStrip runs here and each test body starts with the dialogue dismissed and the strip in
// place.
class MakeUpListTest : public MakeUpTest {
protected:
    MakeUpListTest() { openStrip(); }
    // Asks for a category as the strip does and waits for the slide and the glide.
    void show(game::HUAZHUANG_LIST list) {
        // Calls the list directly instead of tapping the tool on the strip, so a test that needs
        // the strip's own reaction to a touch has to tap or grab the tool instead.
        stage->listView->addList(list);
        h.advance(0.6);
    }
    // Counts whatever action runs on the tool's node, so ask only when the strip is at rest: a
    // tool moving for another reason would also read as hopping.
    bool hopping(const std::string& name) { return tool(name)->getNumberOfRunningActions() > 0; }
};

TEST_F(MakeUpListTest, EachCategoryIsTheClearCellThenItsItems) {
    struct Case {
        game::HUAZHUANG_LIST list;
        int items;
        const char* picture;
        const char* iconName;
        int mark;
    };
    for (const Case& c : {Case{game::HUAZHUANG_LIST_YANJING, 8, "cvb_4/cvb_ui/cvb_tongkong_ui", "icon_huazhuang_yanjing", 1},
                          Case{game::HUAZHUANG_LIST_MEIMAO, 8, "cvb_4/cvb_ui/cvb_meimao_ui", "icon_huazhuang_meimao", 1},
                          Case{game::HUAZHUANG_LIST_SAIHONG, 8, "cvb_4/cvb_ui/cvb_saihong_ui", "icon_huazhuang_saihong", 1},
                          Case{game::HUAZHUANG_LIST_KOUHONG, 8, "cvb_4/cvb_ui/cvb_kouhong_ui", "icon_huazhuang_kouhong", 1},
                          Case{game::HUAZHUANG_LIST_JIEMAO, 8, "cvb_4/cvb_ui/cvb_jiemao_ui", "icon_huazhuang_jiemao", 1},
                          Case{game::HUAZHUANG_LIST_TOUFA, 12, "cvb_4/cvb_ui/cvb_toufa_ui", "icon_zhuangban_toufa", 2}}) {
        SCOPED_TRACE(c.list);
        show(c.list);
        // Fetched again on each pass, because showing the next category rebuilds the cells.
        const auto& cells = stage->listView->getIconViews();
        // The clear cell adds one to the items: 8 items make 9 cells, the 12 of the hair list make
        // 13. A wrong count ends the test before the cells are looked at one by one.
        ASSERT_EQ(static_cast<int>(cells.size()), c.items + 1);
        for (game::ListIconView* item : cells) EXPECT_NE(dynamic_cast<game::HuaZhuangListIconView*>(item), nullptr);
        storytest::expectListCells(stage->listView, c.list, c.picture, c.iconName, c.mark);
        EXPECT_TRUE(stage->listView->isVisible());
        EXPECT_EQ(stage->listView->getPosition(), eng::Vec2(0, 0));
    }
}

TEST_F(MakeUpListTest, TheSameCategoryAgainChangesNothingAnotherRebuildsFromItsStart) {
    h.tap(h.nodeCentre(tool("yanjing")));
    EXPECT_GT(stage->listView->getPositionX(), 0.f) << "sliding in from the right";
    h.advance(1.0);
    // The table's address stands for one build of the list: the same pointer later means no
    // rebuild. Once another category has been built, the old pointer is only compared and no
    // longer read through.
    eng::TableView* eyes = stage->listView->getTableView();
    ASSERT_NE(eyes, nullptr);
    EXPECT_EQ(eyes->getContentOffset(), eyes->minContainerOffset()) << "glided back to the first items";
    // The list is moved to the far end so that a glide would be noticed; left at its start, the
    // offset check after the second tap would hold with or without one.
    eyes->setContentOffset(eyes->maxContainerOffset());  // the player scrolls

    h.tap(h.nodeCentre(tool("yanjing")));
    h.advance(0.6);
    EXPECT_EQ(stage->listView->getTableView(), eyes) << "no rebuild";
    EXPECT_EQ(eyes->getContentOffset(), eyes->maxContainerOffset()) << "no glide";

    // A paint drag asks for its own category at the touch; the lips list stays as it is.
    grab("kouhong");
    // No move comes between the touch and this release, so a change of category cannot come from
    // painting.
    release();
    eng::TableView* lips = stage->listView->getTableView();
    EXPECT_EQ(stage->listView->currentList, game::HUAZHUANG_LIST_KOUHONG);
    EXPECT_NE(lips, eyes);
    grab("kouhong");
    release();
    EXPECT_EQ(stage->listView->getTableView(), lips);

    // The eye list was last left at its far end. Coming back to it must give a new table at the
    // first items, not the old scroll position.
    h.tap(h.nodeCentre(tool("yanjing")));
    h.advance(0.6);
    EXPECT_NE(stage->listView->getTableView(), lips);
    EXPECT_EQ(stage->listView->getTableView()->getContentOffset(), stage->listView->getTableView()->minContainerOffset());

    // A category without items slides the list out and keeps the cells it had.
    eng::TableView* shown = stage->listView->getTableView();
    stage->listView->addList(static_cast<game::HUAZHUANG_LIST>(4));
    h.advance(0.7);
    EXPECT_FALSE(stage->listView->isVisible());
    EXPECT_EQ(stage->listView->getTableView(), shown);
    // 9 is the eye list's 8 items and its clear cell, still held while the list is hidden.
    EXPECT_EQ(stage->listView->getIconViews().size(), 9u);
}

// What an item and the clear cell of each category write and show. The painted parts' clear
// cells also show the reset picture on the part.
TEST_F(MakeUpListTest, ChoicesAreWrittenAndShown) {
    struct Case {
        game::HUAZHUANG_LIST list;
        int32_t (DataManager::*number)() const;
        // The clear cell is number 0 in the list, but the game data never shows 0 for it: the
        // getter gives 2 for brows and lips and 1 for the other categories.
        int clearNumber;
        const char* node;          // "face/..." on the stage, "tool/..." on the strip
        const char* itemPicture;   // what `node` shows after item 3
        const char* clearPicture;  // ... and after the clear cell
        const char* hop;           // the strip's tool that keeps hopping, or null
        bool sparkle;              // item 3 plays the costume-change sparkle
    };
    // The order counts at the end: the lips row is last, so its tool is the one still hopping when
    // the loop ends, and the closing check on kouhong relies on that.
    const std::vector<Case> cases = {
        {game::HUAZHUANG_LIST_YANJING, &DataManager::getZhuangBanYanJing, 1, "face/yanjing",
         "cvb_4/cvb_zhuangban/cvb_tongkong3.png", "cvb_4/cvb_zhuangban/cvb_tongkong1.png", nullptr, true},
        {game::HUAZHUANG_LIST_TOUFA, &DataManager::getZhuangBanTouFa, 1, "toufa", "cvb_4/cvb_zhuangban/cvb_toufa3.png",
         "cvb_4/cvb_zhuangban/cvb_toufa1.png", nullptr, true},
        {game::HUAZHUANG_LIST_MEIMAO, &DataManager::getHuaZhuangMeiMao, 2, "face/meimao",
         HuaZhuangToolView::kCanvasMeiMao, "kzt_6/kzt_huazhuang/kzt_meimao1.png", "meimao", false},
        {game::HUAZHUANG_LIST_JIEMAO, &DataManager::getHuaZhuangJieMao, 1, "face/jiemao",
         HuaZhuangToolView::kCanvasJieMao, "kzt_6/kzt_huazhuang/kzt_jiemao1.png", "jiemao", false},
        {game::HUAZHUANG_LIST_SAIHONG, &DataManager::getHuaZhuangSaiHong, 1, "face/saihong",
         HuaZhuangToolView::kCanvasSaiHong, "kzt_6/kzt_huazhuang/kzt_saihong0.png", "saihong", false},
        {game::HUAZHUANG_LIST_KOUHONG, &DataManager::getHuaZhuangKouHong, 2, "face/kouhong",
         HuaZhuangToolView::kCanvasKouHong, "kzt_6/kzt_huazhuang/kzt_kouhong1.png", "kouhong", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        show(c.list);
        // The path starts at the stage's UI node, which is why the hair is plain toufa while the
        // other parts lie under face.
        eng::Node* shows = eng::findNodeByPath(stage->getUINode(), c.node);
        // The harness keeps counting sounds through all the rows, so each choice is measured
        // against a fresh count: if the eyes' item brought it to 1, the hair's item must bring it
        // to 2.
        int sparkles = played("huanzhuang_duan.mp3");
        // 3 differs from both clear numbers, 1 and 2, so reading it back shows that this tap wrote
        // it.
        choose(3);
        EXPECT_EQ((data->*c.number)(), 3);
        EXPECT_EQ(file(shows), c.itemPicture);
        EXPECT_EQ(played("huanzhuang_duan.mp3"), sparkles + (c.sparkle ? 1 : 0));
        if (c.hop != nullptr) {
            EXPECT_TRUE(hopping(c.hop));
            EXPECT_EQ(stage->toolView->getYingZi(tool(c.hop))->getOpacity(), 0);
        }
        h.advance(0.5);

        sparkles = played("huanzhuang_duan.mp3");
        choose(0);
        EXPECT_EQ((data->*c.number)(), c.clearNumber);
        EXPECT_EQ(file(shows), c.clearPicture);
        EXPECT_EQ(played("huanzhuang_duan.mp3"), sparkles) << "the clear cell redraws without the sparkle";
        if (c.hop != nullptr) {
            EXPECT_TRUE(hopping(c.hop));
        }
        h.advance(0.5);
    }
    // Only the chosen tool hops: the next tap puts the strip back.
    h.tap(h.nodeCentre(tool("toufa")));
    h.advance(0.6);
    EXPECT_FALSE(hopping("kouhong"));
}

TEST_F(MakeUpListTest, ColoursReachTheTipsAndOnlyTheNextStrokes) {
    eng::Sprite* lips = part("kouhong");
    // The two strokes lie 60 apart, so that the second does not paint over the point where the
    // first colour is read at the end.
    const eng::Vec2 first = h.nodeCentre(lips) - eng::Vec2(30, 0);
    const eng::Vec2 second = h.nodeCentre(lips) + eng::Vec2(30, 0);
    grab("kouhong");  // the default lips colour, 2
    // Two moves one unit apart give a short stroke that ends exactly on the point to be read.
    paintAt("kouhong", first - eng::Vec2(0, 1));
    paintAt("kouhong", first);
    release();

    h.advance(0.5);
    // The grab already brought up the lips list, so the cell can be tapped without asking for the
    // category.
    choose(3);
    EXPECT_EQ(file(tool("kouhong")->getChildByName("tou")), "cvb_4/cvb_gj/cvb_kouhongse3.png");
    EXPECT_TRUE(hopping("kouhong"));
    show(game::HUAZHUANG_LIST_SAIHONG);
    choose(3);  // 4 is locked behind a rewarded video
    EXPECT_EQ(file(tool("saihong")->getChildByName("tou")), "cvb_4/cvb_gj/cvb_saihongse3.png");

    grab("kouhong");
    EXPECT_FALSE(hopping("kouhong")) << "a drag puts the strip back";
    paintAt("kouhong", second - eng::Vec2(0, 1));
    paintAt("kouhong", second);
    release();
    game::DrawManager* canvases = game::DrawManager::getInstance();
    // Taken after the second release, so one canvas holds both strokes.
    const eng::Image& canvas = *canvases->getInitImageIcon(HuaZhuangToolView::kCanvasKouHong);
    // Paint takes its pixels from the colour's picture at the same place, so the window point,
    // turned into the lips' own coordinates, indexes the canvas and the picture alike. The first
    // stroke must still match picture 2 although colour 3 was chosen since.
    EXPECT_EQ(pixel(canvas, lips->convertToNodeSpace(first)),
              pixel(picture("cvb_4/cvb_zhuangban/cvb_kouhong2.png"), lips->convertToNodeSpace(first)));
    EXPECT_EQ(pixel(canvas, lips->convertToNodeSpace(second)),
              pixel(picture("cvb_4/cvb_zhuangban/cvb_kouhong3.png"), lips->convertToNodeSpace(second)));
}

TEST_F(MakeUpListTest, TheClearCellWipesThePaintAndTheNextStrokeStartsClean) {
    eng::Sprite* brows = part("meimao");
    const eng::Vec2 left = h.nodeCentre(brows) - eng::Vec2(100, 0);
    const eng::Vec2 right = h.nodeCentre(brows) + eng::Vec2(100, 0);
    grab("meimao");
    // Three moves, at 0, 1 and 2 to the right, so the stroke starts on the very point that is read
    // later.
    for (int i = 0; i < 3; ++i) paintAt("meimao", left + eng::Vec2(static_cast<float>(i), 0));
    release();
    choose(0);
    EXPECT_EQ(file(brows), "kzt_6/kzt_huazhuang/kzt_meimao1.png");
    game::DrawManager* canvases = game::DrawManager::getInstance();
    // The reset picture on the face could merely cover old paint. Comparing the canvas in memory
    // with its file, which share one name, shows that the paint itself is gone.
    EXPECT_TRUE(samePixels(*canvases->getInitImageIcon(HuaZhuangToolView::kCanvasMeiMao),
                           picture(HuaZhuangToolView::kCanvasMeiMao)));

    h.advance(0.5);
    grab("meimao");
    for (int i = 0; i < 3; ++i) paintAt("meimao", right + eng::Vec2(static_cast<float>(i), 0));
    release();
    // Reads the texture on the face rather than the canvas in memory, so it also covers the change
    // from the reset picture back to the painted canvas.
    const eng::Image shown = brows->getTexture()->readPixels();
    EXPECT_EQ(pixel(shown, brows->convertToNodeSpace(left)),
              pixel(picture(HuaZhuangToolView::kCanvasMeiMao), brows->convertToNodeSpace(left)))
        << "the earlier strokes do not come back";
    // Without this the check on the left point would also pass if the second stroke had painted
    // nothing.
    EXPECT_NE(pixel(shown, brows->convertToNodeSpace(right)),
              pixel(picture(HuaZhuangToolView::kCanvasMeiMao), brows->convertToNodeSpace(right)));
}

// The clear cells' reset pictures show each part exactly as its canvas does, so a cleared part
// looks the same before and after its next stroke.
TEST(MakeUpResetPictures, AreCopiesOfTheCanvases) {
    // The harness is built but not launched, since only picture files are compared and no stage is
    // entered.
    test::GameHarness h;
    struct Case {
        const char* reset;
        const char* canvas;
    };
    // These pairs repeat the clear pictures and canvases of the painted parts in
    // ChoicesAreWrittenAndShown; a picture changed there has to change here too.
    for (const Case& c : {Case{"kzt_6/kzt_huazhuang/kzt_meimao1.png", HuaZhuangToolView::kCanvasMeiMao},
                          Case{"kzt_6/kzt_huazhuang/kzt_jiemao1.png", HuaZhuangToolView::kCanvasJieMao},
                          Case{"kzt_6/kzt_huazhuang/kzt_saihong0.png", HuaZhuangToolView::kCanvasSaiHong},
                          Case{"kzt_6/kzt_huazhuang/kzt_kouhong1.png", HuaZhuangToolView::kCanvasKouHong}}) {
        SCOPED_TRACE(c.reset);
        // Two pictures that both failed to load do not count as equal, because samePixels refuses
        // an empty image.
        EXPECT_TRUE(samePixels(picture(c.reset), picture(c.canvas)));
    }
}

}  // namespace
