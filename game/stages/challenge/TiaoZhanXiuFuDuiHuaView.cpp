/*
 * Runs the one-bubble dialogue with the king: addGuoWang brings him in for bubble 1, and the end
 * of that bubble sends him off. Step 75 is passed on from the callback of his leaving, so it waits
 * for that to finish.
 */
#include "game/stages/challenge/TiaoZhanXiuFuDuiHuaView.h"

#include "game/stages/challenge/TiaoZhanXiuFuView.h"

namespace game {

void TiaoZhanXiuFuDuiHuaView::onRun() {
    buildDuiHua("cvb_csb/3_xiufu_duihua.csb", ALIGN_BOTTOM_CENTER, SCALE_SMALL, {{1, "25"}});
}

bool TiaoZhanXiuFuDuiHuaView::onDuiHuaEnd(int tag) {
    if (tag != 1) return false;
    removeGuoWang();
    return true;
}

void TiaoZhanXiuFuDuiHuaView::addGuoWang() { kingComesIn(1); }

void TiaoZhanXiuFuDuiHuaView::removeGuoWang() {
    kingLeaves([this] { leaveAtStep<TiaoZhanXiuFuView>(75); });
}

}  // namespace game
