/*
 * Gives the shared list base the two things that are particular to the ring: a constant table of
 * four lists and the kind of cell that fills them. The base reads both through the overrides, so a
 * new list needs a row in the table and a matching case in the cell's onClick.
 */
#include "game/stages/challenge/TiaoZhanQiangDaoZhuangShiListView.h"

#include "engine/base/Create.h"
#include "game/stages/challenge/TiaoZhanQiangDaoZhuangShiListIconView.h"

namespace game {

namespace {

// The ring's lists: category, tool, item pictures, lock name, items, selection mark.
const std::vector<TIAOZHAN_LIST_TYPE> kLists = {
    {TIAOZHAN_LIST_QIANGDAO_ZUANSHI, "zuanshi", "cvb_3_2/cvb_jiezhi/ui/cvb_zuanshi_ui", "icon_qiangdao_zuanshi", 5, 2},
    {TIAOZHAN_LIST_QIANGDAO_ZHIHUAN, "zhihuan", "cvb_3_2/cvb_jiezhi/ui/cvb_zhihuan_ui", "icon_qiangdao_zhihuan", 3, 2},
    {TIAOZHAN_LIST_QIANGDAO_WENZHANG, "wenzhang", "cvb_3_2/cvb_jiezhi/ui/cvb_huizhang_ui", "icon_qiangdao_wenzhang", 5,
     1},
    {TIAOZHAN_LIST_QIANGDAO_BAOSHI, "baoshi", "cvb_3_2/cvb_jiezhi/ui/cvb_zuanshixiao_ui", "icon_qiangdao_baoshi", 5, 1},
};

}  // namespace

TiaoZhanQiangDaoZhuangShiListView* TiaoZhanQiangDaoZhuangShiListView::create() {
    return eng::create<TiaoZhanQiangDaoZhuangShiListView>();
}

// Hands out a reference to a table with static storage, so the rows outlive every list view and
// are shared by them.
const std::vector<TIAOZHAN_LIST_TYPE>& TiaoZhanQiangDaoZhuangShiListView::getListTypes() const { return kLists; }

ListIconView* TiaoZhanQiangDaoZhuangShiListView::newIconView() {
    return eng::create<TiaoZhanQiangDaoZhuangShiListIconView>();
}

}  // namespace game
