/*
 * Maps the dialogue's seven bubbles to the steps they hand to the level: 1 to 6 leave directly, 7
 * only after the king's exit.
 */
#include "game/stages/challenge/TiaoZhanHunShaDuiHuaView.h"

#include "game/stages/challenge/TiaoZhanHunShaView.h"

namespace game {

void TiaoZhanHunShaDuiHuaView::onRun() {
    buildDuiHua("cvb_csb/3_hunsha_duihua.csb", ALIGN_CENTER, SCALE_SMALL,
                {{1, "16"}, {2, "17"}, {3, "18"}, {4, "19"}, {5, "20"}, {6, "21"}, {7, "22"}});
}

bool TiaoZhanHunShaDuiHuaView::onDuiHuaEnd(int tag) {
    if (tag == 7) {
        removeGuoWang();
        return true;
    }
    // Bubble 7 is handled above because the formula's 51 + 14 = 65 must wait until the king has
    // left.
    if (tag < 1 || tag > 6) return false;
    // Bubbles 1 to 6 set the steps 53, 55, ... 63.
    leaveAtStep<TiaoZhanHunShaView>(51 + 2 * tag);
    return true;
}

void TiaoZhanHunShaDuiHuaView::addGuoWang() { kingComesIn(7); }

void TiaoZhanHunShaDuiHuaView::removeGuoWang() {
    kingLeaves([this] { leaveAtStep<TiaoZhanHunShaView>(65); });
}

}  // namespace game
