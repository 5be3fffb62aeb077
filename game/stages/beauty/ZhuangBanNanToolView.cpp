/*
 * Supplies the groom's bar with its layout and a table pairing button names with list categories,
 * and leaves loading and taps to the dressup helpers shared with the bride's bar.
 */
#include "game/stages/beauty/ZhuangBanNanToolView.h"

#include "game/stages/beauty/DressUpCategoryBar.h"

namespace game {

namespace {

const std::vector<dressup::CategoryButton> kButtons = {
    {"toufa", ZHUANGBAN_LIST_NAN_TOUFA},
    {"yifu", ZHUANGBAN_LIST_NAN_YIFU},
    {"xiezi", ZHUANGBAN_LIST_NAN_XIEZI},
    {"toushi", ZHUANGBAN_LIST_NAN_TOUSHI},
};

}  // namespace

void ZhuangBanNanToolView::onRun() { dressup::loadCategoryBar(this, "cvb_csb/5_nan_ui.csb"); }

void ZhuangBanNanToolView::onToolClick(eng::Touch*) { dressup::clickCategory(this, kButtons); }

}  // namespace game
