/*
 * Supplies the garden's five lists and their cell class to the shared list base. The tool names in
 * the table match the decoration tools of the strip, and each category has its own case in the
 * cell's onClick, so all three places have to change together when a list is added.
 */
#include "game/stages/challenge/TiaoZhanXiuFuListView.h"

#include "engine/base/Create.h"
#include "game/stages/challenge/TiaoZhanXiuFuListIconView.h"

namespace game {

namespace {

// The garden's lists: category, tool, item pictures, lock name, items, selection mark.
const std::vector<TIAOZHAN_LIST_TYPE> kLists = {
    {TIAOZHAN_LIST_XIUFU_YOUQI, "youqi", "cvb_3_3/ui/cvb_qiang_ui", "icon_xiufu_youxi", 6, 2},
    {TIAOZHAN_LIST_XIUFU_ZHUANGSHI, "zhuangshi", "cvb_3_3/ui/cvb_ding_ui", "icon_xiufu_zhuangshi", 6, 2},
    {TIAOZHAN_LIST_XIUFU_DIAOSU, "diaosu", "cvb_3_3/ui/cvb_diaosu_ui", "icon_xiufu_diaosu", 6, 1},
    {TIAOZHAN_LIST_XIUFU_PENQUAN, "penquan", "cvb_3_3/ui/cvb_penquan_ui", "icon_xiufu_penquan", 6, 1},
    {TIAOZHAN_LIST_XIUFU_HUASHU, "huashu", "cvb_3_3/ui/cvb_huatan_ui", "icon_xiufu_huashu", 6, 1},
};

}  // namespace

TiaoZhanXiuFuListView* TiaoZhanXiuFuListView::create() { return eng::create<TiaoZhanXiuFuListView>(); }

// The table is a file-level constant, so the returned reference does not depend on this view's
// lifetime.
const std::vector<TIAOZHAN_LIST_TYPE>& TiaoZhanXiuFuListView::getListTypes() const { return kLists; }

ListIconView* TiaoZhanXiuFuListView::newIconView() { return eng::create<TiaoZhanXiuFuListIconView>(); }

}  // namespace game
