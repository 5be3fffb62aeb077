/*
 * Plays one dialogue line and, when it ends, hands over to the stage's tool strip; any other tag
 * is answered with false.
 */
#include "game/stages/beauty/HuaZhuangDuiHuaView.h"

#include "game/stages/beauty/HuaZhuangToolView.h"
#include "game/stages/beauty/HuaZhuangView.h"

namespace game {

void HuaZhuangDuiHuaView::onRun() {
    buildDuiHua("cvb_csb/4_duihua.csb", ALIGN_BOTTOM_CENTER, SCALE_SMALL, {{1, "27"}});
}

bool HuaZhuangDuiHuaView::onDuiHuaEnd(int tag) {
    if (tag != 1) return false;
    auto* stage = dynamic_cast<HuaZhuangView*>(getParent());
    if (stage == nullptr) return true;
    if (stage->toolView != nullptr) stage->toolView->addComeAction(TOOL_COME_DOWN, true);
    // Last, because the stage is reached through getParent, which needs this view still attached.
    removeSelf();
    return true;
}

}  // namespace game
