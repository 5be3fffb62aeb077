/*
 * Decides what follows each palace bubble: the first leaves for the care close-up at step 39, the
 * tray's first tool step, and the second hands over to the swamp.
 */
#include "game/stages/care/JinGongDuiHuaView.h"

#include "game/stages/care/JinGongHuLiView.h"
#include "game/stages/care/JinGongZhaoZeView.h"

namespace game {

void JinGongDuiHuaView::onRun() {
    buildDuiHua("cvb_csb/2_duihua.csb", ALIGN_BOTTOM_CENTER, SCALE_SMALL, {{1, "6"}, {2, "10"}});
}

bool JinGongDuiHuaView::onDuiHuaEnd(int tag) {
    if (tag == 1) {
        leaveAtStep<JinGongHuLiView>(39);
        return true;
    }
    if (tag == 2) {
        // The parent is fetched and used before removeSelf, which detaches this view from it.
        if (auto* swamp = dynamic_cast<JinGongZhaoZeView*>(getParent())) {
            swamp->addShouJi();
            removeSelf();
        }
        return true;
    }
    return false;
}

}  // namespace game
