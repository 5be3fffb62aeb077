/*
 * Supplies the two things that make a general item list the gown's own: the table of its five
 * categories and the type of its cells.
 */
#include "game/stages/challenge/TiaoZhanHunShaListView.h"

#include "engine/base/Create.h"
#include "game/stages/challenge/TiaoZhanHunShaListIconView.h"

namespace game {

namespace {

// The gown's lists: category, tool, item pictures, lock name, items, selection mark.
const std::vector<TIAOZHAN_LIST_TYPE> kLists = {
    {TIAOZHAN_LIST_HUNSHA_YANSE, "yanse", "cvb_3_1/cvb_zhizuo/ui/cvb_yanse", "icon_hunsha_yanse", 8, 2},
    {TIAOZHAN_LIST_HUNSHA_HUA, "hua", "cvb_3_1/cvb_zhizuo/ui/cvb_hua", "icon_hunsha_hua", 8, 2},
    {TIAOZHAN_LIST_HUNSHA_BAOSHI, "baoshi", "cvb_3_1/cvb_zhizuo/ui/cvb_zuanshi", "icon_hunsha_baoshi", 8, 1},
    {TIAOZHAN_LIST_HUNSHA_SHOUTAO, "shoutao", "cvb_3_1/cvb_zhizuo/ui/cvb_shoutao", "icon_hunsha_shoutao", 8, 1},
    {TIAOZHAN_LIST_HUNSHA_TOUSHA, "tousha", "cvb_3_1/cvb_zhizuo/ui/cvb_tousha", "icon_hunsha_tousha", 8, 1},
};

}  // namespace

TiaoZhanHunShaListView* TiaoZhanHunShaListView::create() { return eng::create<TiaoZhanHunShaListView>(); }

// The table lives as long as the program, so the returned reference stays valid after the view is
// gone.
const std::vector<TIAOZHAN_LIST_TYPE>& TiaoZhanHunShaListView::getListTypes() const { return kLists; }

// The cell's onClick switches on the category, so a new row in kLists also needs a case there, or
// its taps do nothing.
ListIconView* TiaoZhanHunShaListView::newIconView() { return eng::create<TiaoZhanHunShaListIconView>(); }

}  // namespace game
