/*
 * Builds the dress-up list from one constant table that also drives the taps. addList reads a
 * category's row to make its cells, and each cell carries the category value as its icon style,
 * with which ZhuangBanListIconView finds the same row again through findZhuangBanCategory. A new
 * category therefore needs its enum value and a row here, with a setter and a painter that fit the
 * member pointer types.
 */
#include "game/stages/beauty/ZhuangBanListView.h"

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "game/frame/DataManager.h"
#include "game/frame/ReaderManager.h"
#include "game/stages/beauty/ZhuangBanListIconView.h"
#include "game/toolkit/SaveFaceView.h"

namespace game {

namespace {

constexpr float kDesignWidth = 768;
constexpr float kDesignHeight = 1024;

// A clear of headwear, the bouquet or the necklace takes the part off; a clear of shoes, the
// groom's hair or his clothes puts the first item back on. The bride's dress follows a rule of
// its own in ZhuangBanListIconView: item 1 and the clear cell both mean the bridal gown.
const ZHUANGBAN_CATEGORY kCategories[] = {
    {ZHUANGBAN_LIST_NV_TOUSHI, "nv", "huangguan", 8, "icon_zhuangban_nv_toushi", 1,
     &DataManager::setZhuangBanTouShi, 0, &SaveFaceView::addZhuangBanTouShi},
    {ZHUANGBAN_LIST_NV_XIEZI, "nv", "xiezi", 8, "icon_zhuangban_nv_xiezi", 1, &DataManager::setZhuangBanXieZi,
     1, &SaveFaceView::addZhuangBanXieZi},
    {ZHUANGBAN_LIST_NV_SHOUCHI, "nv", "penghua", 8, "icon_zhuangban_nv_shouchi", 2,
     &DataManager::setZhuangBanShouChi, 0, &SaveFaceView::addZhuangBanShouChi},
    {ZHUANGBAN_LIST_NV_LIANYIQUN, "nv", "yifu", 12, "icon_zhuangban_nv_lianyiqun", 2,
     &DataManager::setZhuangBanYiFu, 0, &SaveFaceView::addZhuangBanYiFu},
    {ZHUANGBAN_LIST_NV_XIANGLIAN, "nv", "xianglian", 8, "icon_zhuangban_nv_xianglian", 1,
     &DataManager::setZhuangBanXiangLian, 0, &SaveFaceView::addZhuangBanXiangLian},
    {ZHUANGBAN_LIST_NAN_TOUFA, "nan", "toufa", 8, "icon_zhuangban_nan_toufa", 1,
     &DataManager::setZhuangBanNanTouFa, 1, &SaveFaceView::addZhuangBanNanTouFa},
    {ZHUANGBAN_LIST_NAN_YIFU, "nan", "yifu", 8, "icon_zhuangban_nan_yifu", 1,
     &DataManager::setZhuangBanNanYiFu, 1, &SaveFaceView::addZhuangBanNanYiFu},
    {ZHUANGBAN_LIST_NAN_XIEZI, "nan", "xiezi", 8, "icon_zhuangban_nan_xiezi", 1,
     &DataManager::setZhuangBanNanXieZi, 1, &SaveFaceView::addZhuangBanNanXieZi},
    {ZHUANGBAN_LIST_NAN_TOUSHI, "nan", "huangguan", 8, "icon_zhuangban_nan_toushi", 1,
     &DataManager::setZhuangBanNanTouShi, 0, &SaveFaceView::addZhuangBanNanTouShi},
};

// A new cell for the list, named "item" + its number so that it can be found by path.
ZhuangBanListIconView* newCell(ZhuangBanListView* list, ZHUANGBAN_LIST style, int number,
                               const std::string& file, const std::string& iconName, int mark) {
    ZhuangBanListIconView* cell = eng::create<ZhuangBanListIconView>();
    if (cell == nullptr) return nullptr;
    cell->setName("item" + std::to_string(number));
    cell->setIconNum(number);
    cell->setIconStyle(style);
    // A tap reaches the stage through this list's parent, so a cell without its list would ignore
    // taps.
    cell->setListView(list);
    cell->setIconName(iconName);
    cell->setIsClickFlag(mark);
    cell->addFile(file, 1.0f);
    return cell;
}

}  // namespace

// Takes a plain int so that a cell's icon style can be passed as it is. The result points into the
// constant table: it stays valid for the whole run and must not be deleted.
const ZHUANGBAN_CATEGORY* findZhuangBanCategory(int list) {
    for (const ZHUANGBAN_CATEGORY& category : kCategories)
        if (category.list == list) return &category;
    return nullptr;
}

ZhuangBanListView* ZhuangBanListView::create() {
    return eng::create<ZhuangBanListView>();
}

void ZhuangBanListView::onRun() {
    eng::Node* layout = ReaderManager::getNodeFromStudio("cvb_csb/list.csb", ALIGN_RIGHT_CENTER, SCALE_SMALL,
                                                         kDesignWidth, kDesignHeight);
    setUINode(layout);
    addChild(layout);
}

// A value without a row, such as 2, still gives a list with the clear cell alone, and tapping that
// cell changes nothing because the lookup fails there too.
void ZhuangBanListView::addList(ZHUANGBAN_LIST list) {
    std::vector<ListIconView*> cells;
    if (ListIconView* clear = newCell(this, list, 0, "clear.png", "", 0)) cells.push_back(clear);
    if (const ZHUANGBAN_CATEGORY* category = findZhuangBanCategory(list)) {
        // For the bride's headwear, item 3 becomes "cvb_5_huanzhuang/nv/ui/cvb_huangguan_ui3.png".
        const std::string prefix =
            std::string("cvb_5_huanzhuang/") + category->folder + "/ui/cvb_" + category->stem + "_ui";
        // Counts from 1 because 0 is the clear cell, so the dress with its 12 items fills 13
        // cells. A cell that can't be created is skipped without renumbering the rest, as the
        // number is stored in the cell and not taken from its place in the list.
        for (int k = 1; k <= category->items; ++k) {
            if (ListIconView* cell = newCell(this, list, k, prefix + std::to_string(k) + ".png",
                                             category->iconName, category->mark))
                cells.push_back(cell);
        }
    }
    addIconView(cells, LIST_VERTICAL);
    setListVisible(true);
    playEndSlideStart();
}

}  // namespace game
