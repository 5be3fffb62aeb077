// ZhuangBanListView and ZhuangBanListIconView (dress-up item list): the cells of the nine
// categories, a choice stored in the shared data and painted on the figure with or without
// the sparkle, the bride's dress deciding over the bridal gown, and a rebuild on every request.

#include <string>
#include <vector>

#include "game/frame/DataManager.h"
#include "game/stages/beauty/ZhuangBanListIconView.h"
#include "game/stages/beauty/ZhuangBanListView.h"
#include "game/stages/beauty/ZhuangBanView.h"
#include "tests/game/stages/beauty/DressUpFixture.h"
#include "tests/game/toolkit/ListCells.h"

namespace {

using dressup_test::at;
using dressup_test::fileOf;
using dressup_test::played;
using game::DataManager;

// The base class brings the game to a quiet title, and this one enters the dress-up scene on top
// of that. The tests drive the list through the scene's view, and each `open` rebuilds the cells,
// so a cell is looked up again by its index after it.
class DressUpListTest : public dressup_test::BeautyTest {
  protected:
    DressUpListTest() {
        enter(game::SCENE_ZHUANGBAN);
        // Null if the scene shows some other view. A fatal assertion cannot be used in a
        // constructor, so each test checks `stage` first.
        stage = dressup_test::current<game::ZhuangBanView>();
    }
    // Opens a category as its bar button does and waits for the list to settle.
    void open(int list) {
        // The number is cast without a check, which lets a test ask for a value that has no items,
        // such as 2.
        stage->addList(static_cast<game::ZHUANGBAN_LIST>(list));
        h.advance(0.7);
    }
    game::ListIconView* cell(size_t i) { return stage->listView->getIconViews().at(i); }
    // Taps cell i and returns the sounds its tap played.
    std::vector<std::string> tapCell(size_t i) {
        // The harness keeps one growing list of sounds, so the count before the tap marks where
        // this tap's own sounds begin.
        const size_t before = h.soundsPlayed().size();
        EXPECT_NE(cell(i)->getParent(), nullptr) << "cell " << i << " is in view";
        h.tap(h.nodeCentre(cell(i)));
        h.step();
        std::vector<std::string> sounds = h.soundsPlayed();
        return std::vector<std::string>(sounds.begin() + static_cast<long>(before), sounds.end());
    }

    game::ZhuangBanView* stage = nullptr;
};

TEST_F(DressUpListTest, EveryCategoryListsAClearCellAndItsItems) {
    ASSERT_NE(stage, nullptr);
    // Each row gives the category's number, the start of its picture names, its item count, its
    // icon's name and its kind of mark. The clear cell is not in the count: category 7 has 12
    // items and so 13 cells.
    const struct {
        int list;
        std::string prefix;
        int items;
        const char* iconName;
        int mark;
    } categories[] = {
        {1, "cvb_5_huanzhuang/nv/ui/cvb_huangguan_ui", 8, "icon_zhuangban_nv_toushi", 1},
        {3, "cvb_5_huanzhuang/nv/ui/cvb_xiezi_ui", 8, "icon_zhuangban_nv_xiezi", 1},
        {4, "cvb_5_huanzhuang/nv/ui/cvb_penghua_ui", 8, "icon_zhuangban_nv_shouchi", 2},
        {7, "cvb_5_huanzhuang/nv/ui/cvb_yifu_ui", 12, "icon_zhuangban_nv_lianyiqun", 2},
        {9, "cvb_5_huanzhuang/nv/ui/cvb_xianglian_ui", 8, "icon_zhuangban_nv_xianglian", 1},
        {10, "cvb_5_huanzhuang/nan/ui/cvb_toufa_ui", 8, "icon_zhuangban_nan_toufa", 1},
        {11, "cvb_5_huanzhuang/nan/ui/cvb_yifu_ui", 8, "icon_zhuangban_nan_yifu", 1},
        {12, "cvb_5_huanzhuang/nan/ui/cvb_xiezi_ui", 8, "icon_zhuangban_nan_xiezi", 1},
        {13, "cvb_5_huanzhuang/nan/ui/cvb_huangguan_ui", 8, "icon_zhuangban_nan_toushi", 1},
    };
    for (const auto& c : categories) {
        SCOPED_TRACE(c.list);
        open(c.list);
        const auto& cells = stage->listView->getIconViews();
        ASSERT_EQ(cells.size(), static_cast<size_t>(c.items + 1));
        storytest::expectListCells(stage->listView, c.list, c.prefix, c.iconName, c.mark);
    }
    open(2);
    EXPECT_EQ(stage->listView->getIconViews().size(), 1u) << "a value without items: the clear cell alone";
}

// Category 7 is left out, because the dress also switches the gown and has a test of its own. For
// the other eight, the index of the tapped cell is the value stored.
TEST_F(DressUpListTest, AChoiceIsStoredAndPaintedAndTheClearCellPutsTheDefaultBack) {
    ASSERT_NE(stage, nullptr);
    DataManager* data = DataManager::getInstance();
    // `get` reads the stored choice, `stem` plus a number gives the picture's file, and `clear` is
    // the value the clear cell puts back. Shoes, hair and suit go back to item 1, the other
    // categories to 0.
    const struct {
        int list;
        int32_t (DataManager::*get)() const;
        const char* part;
        std::string stem;
        int clear;
        const char* sparkle;
    } cases[] = {
        {1, &DataManager::getZhuangBanTouShi, "nv/toushi", "nv/st/cvb_huangguan", 0, "huanzhuang_duan.mp3"},
        {3, &DataManager::getZhuangBanXieZi, "nv/xiezi", "nv/st/cvb_xiezi", 1, "huanzhuang_duan.mp3"},
        {4, &DataManager::getZhuangBanShouChi, "nv/shouchi", "nv/st/cvb_penghua", 0, "huanzhuang_duan.mp3"},
        {9, &DataManager::getZhuangBanXiangLian, "nv/xianglian", "nv/st/cvb_xianglian", 0,
         "huanzhuang_duan.mp3"},
        {10, &DataManager::getZhuangBanNanTouFa, "nan/toufa", "nan/st/cvb_toufa", 1, "huanzhuang_duan.mp3"},
        {11, &DataManager::getZhuangBanNanYiFu, "nan/yifu", "nan/st/cvb_yifu", 1, "huanzhuang.mp3"},
        {12, &DataManager::getZhuangBanNanXieZi, "nan/xiezi", "nan/st/cvb_xiezi", 1, "huanzhuang_duan.mp3"},
        {13, &DataManager::getZhuangBanNanTouShi, "nan/toushi", "nan/st/cvb_huangguan", 0,
         "huanzhuang_duan.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        open(c.list);
        // For category 3 this must store 3 and show cvb_xiezi3.png on the figure.
        std::vector<std::string> sounds = tapCell(3);
        EXPECT_EQ((data->*c.get)(), 3);
        EXPECT_EQ(fileOf(at(stage, c.part)), "cvb_5_huanzhuang/" + c.stem + "3.png");
        EXPECT_TRUE(played(sounds, c.sparkle));
        EXPECT_TRUE(played(sounds, "doudou.mp3"));
        EXPECT_NE(cell(3)->getChildByName("list_yes"), nullptr) << "marked";

        // The clear cell stores the default and not always 0: for category 3 that is 1, so the
        // figure shows cvb_xiezi1.png again.
        sounds = tapCell(0);
        EXPECT_EQ((data->*c.get)(), c.clear);
        EXPECT_EQ(fileOf(at(stage, c.part)), "cvb_5_huanzhuang/" + c.stem + std::to_string(c.clear) + ".png");
        EXPECT_FALSE(played(sounds, "huanzhuang_duan.mp3") || played(sounds, "huanzhuang.mp3"))
            << "no sparkle";
        EXPECT_EQ(cell(0)->getChildByName("list_yes"), nullptr) << "the clear cell has no mark";
        EXPECT_EQ(cell(3)->getChildByName("list_yes"), nullptr);
    }
    // The suit was put back to 1 in the row for category 11, and the two rows after it change only
    // shoes and headgear, so its back layer can still be checked here.
    EXPECT_EQ(fileOf(at(stage, "nan/yifu_hou")), "cvb_5_huanzhuang/nan/st/cvb_yifuhou1.png");
    EXPECT_TRUE(at(stage, "nan/yifu_hou")->isVisible()) << "suit 1 has its back layer again";
}

// Here cell index and stored value part ways: cell 3 stores 3, but cells 0 and 1 both store 0,
// which stands for the gown. A value of 0 shows the gown and hides the dress's upper layer, and 3
// does the opposite.
TEST_F(DressUpListTest, TheBridesDressDecidesOverTheBridalGown) {
    ASSERT_NE(stage, nullptr);
    DataManager* data = DataManager::getInstance();
    eng::Node* gown = at(stage, "nv/hunsha");
    open(7);

    std::vector<std::string> sounds = tapCell(3);
    EXPECT_EQ(data->getZhuangBanYiFu(), 3);
    EXPECT_FALSE(gown->isVisible());
    EXPECT_EQ(fileOf(at(stage, "nv/yifu")), "cvb_5_huanzhuang/nv/st/cvb_yifu3.png");
    EXPECT_TRUE(at(stage, "nv/yifu_shang")->isVisible());
    EXPECT_TRUE(played(sounds, "huanzhuang.mp3")) << "the big sparkle";

    sounds = tapCell(1);  // the bridal gown again, as the clear cell
    EXPECT_EQ(data->getZhuangBanYiFu(), 0);
    EXPECT_TRUE(gown->isVisible());
    EXPECT_EQ(fileOf(at(stage, "nv/yifu")), "cvb_5_huanzhuang/nv/st/cvb_yifu0.png");
    EXPECT_FALSE(at(stage, "nv/yifu_shang")->isVisible());
    EXPECT_FALSE(played(sounds, "huanzhuang.mp3") || played(sounds, "huanzhuang_duan.mp3"));

    // A dress is chosen again first, as the value is already 0 and the clear cell would otherwise
    // have nothing to undo.
    tapCell(3);
    tapCell(0);
    EXPECT_EQ(data->getZhuangBanYiFu(), 0);
    EXPECT_TRUE(gown->isVisible());
}

TEST_F(DressUpListTest, EveryRequestRebuildsTheListAndDropsTheMark) {
    ASSERT_NE(stage, nullptr);
    open(3);
    tapCell(1);
    // Kept to be compared with the new cell. After the rebuild only the pointer's value is used,
    // since the old cell may be gone.
    game::ListIconView* marked = cell(1);
    ASSERT_NE(marked->getChildByName("list_yes"), nullptr);

    open(3);  // the same button again
    EXPECT_NE(cell(1), marked) << "new cells";
    // Every cell is looked at, not just cell 1, so a mark carried over to another place would be
    // found too.
    for (game::ListIconView* each : stage->listView->getIconViews())
        EXPECT_EQ(each->getChildByName("list_yes"), nullptr);
    EXPECT_TRUE(stage->listView->isVisible());
    EXPECT_EQ(stage->listView->getPosition(), eng::Vec2(0, 0));
}

}  // namespace
