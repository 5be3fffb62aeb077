/*
 * Shows a single bubble and, once it has slid out, sends in the parent stage's tool strip and
 * removes itself.
 */
#include "game/toolkit/HuaZhuangDuiHuaView.h"

#include "game/stages/beauty/HuaZhuangView.h"
#include "game/toolkit/ToolView.h"

namespace game {

void HuaZhuangDuiHuaView::onRun() {
    buildDuiHua("cvb_csb/4_duihua.csb", ALIGN_BOTTOM_CENTER, SCALE_SMALL, {{1, "27"}});
}

bool HuaZhuangDuiHuaView::onDuiHuaEnd(int tag) {
    if (tag != 1) return false;
    auto* stage = dynamic_cast<HuaZhuangView*>(getParent());
    // True even under another parent, so the base does not go on to a next bubble.
    if (stage == nullptr) return true;
    // The stage's tool strip is its tool tray child.
    for (eng::Node* child : stage->getChildren()) {
        if (auto* strip = dynamic_cast<ToolView*>(child)) {
            strip->addComeAction(TOOL_COME_DOWN, true);
            break;
        }
    }
    removeSelf();
    return true;
}

}  // namespace game
