/*
 * Supplies the bride's bar with its layout and a table pairing button names with list categories;
 * the names must match the layout's nodes, and the dressup helpers do the loading and tap
 * handling.
 */
#include "game/stages/beauty/ZhuangBanNvToolView.h"

#include "game/stages/beauty/DressUpCategoryBar.h"

namespace game {

namespace {

const std::vector<dressup::CategoryButton> kButtons = {
    {"toushi", ZHUANGBAN_LIST_NV_TOUSHI},       {"xiezi", ZHUANGBAN_LIST_NV_XIEZI},
    {"shouchi", ZHUANGBAN_LIST_NV_SHOUCHI},     {"lianyiqun", ZHUANGBAN_LIST_NV_LIANYIQUN},
    {"xianglian", ZHUANGBAN_LIST_NV_XIANGLIAN},
};

}  // namespace

void ZhuangBanNvToolView::onRun() { dressup::loadCategoryBar(this, "cvb_csb/5_nv_ui.csb"); }

void ZhuangBanNvToolView::onToolClick(eng::Touch*) { dressup::clickCategory(this, kButtons); }

}  // namespace game
