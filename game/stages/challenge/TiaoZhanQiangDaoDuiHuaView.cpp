/*
 * Shows the level's two dialogues from one layout and turns the end of each into a step. Bubble 1
 * leaves at step 77 directly, while bubble 2 first sends the king out and sets step 81 from his
 * exit's callback.
 */
#include "game/stages/challenge/TiaoZhanQiangDaoDuiHuaView.h"

#include "game/stages/challenge/TiaoZhanQiangDaoView.h"

namespace game {

void TiaoZhanQiangDaoDuiHuaView::onRun() {
    buildDuiHua("cvb_csb/3_qiangdao_duihua.csb", ALIGN_BOTTOM_CENTER, SCALE_SMALL, {{1, "23"}, {2, "24"}});
}

bool TiaoZhanQiangDaoDuiHuaView::onDuiHuaEnd(int tag) {
    if (tag == 1) {
        leaveAtStep<TiaoZhanQiangDaoView>(77);
        return true;
    }
    if (tag == 2) {
        removeGuoWang();
        return true;
    }
    return false;
}

void TiaoZhanQiangDaoDuiHuaView::addGuoWang() { kingComesIn(2); }

void TiaoZhanQiangDaoDuiHuaView::removeGuoWang() {
    kingLeaves([this] { leaveAtStep<TiaoZhanQiangDaoView>(81); });
}

}  // namespace game
