/*
 * Routes a tapped cell to the garden level: the cell's style picks the method and its number is
 * passed on unchanged. A style outside the five cases does nothing.
 */
#include "game/stages/challenge/TiaoZhanXiuFuListIconView.h"

#include "game/stages/challenge/TiaoZhanListView.h"
#include "game/stages/challenge/TiaoZhanXiuFuView.h"

namespace game {

void TiaoZhanXiuFuListIconView::onClick() {
    eng::Node* list = getListView();
    // The level is found as the direct parent of the list. The tap is ignored when the cell has no
    // list or the list hangs under some other node.
    auto* level = dynamic_cast<TiaoZhanXiuFuView*>(list != nullptr ? list->getParent() : nullptr);
    if (level == nullptr) return;
    const int n = getIconNum();
    switch (getIconStyle()) {
        case TIAOZHAN_LIST_XIUFU_YOUQI:
            level->addYouXi(n);
            break;
        case TIAOZHAN_LIST_XIUFU_ZHUANGSHI:
            level->addZhuangShi(n);
            break;
        case TIAOZHAN_LIST_XIUFU_DIAOSU:
            level->addDiaoSu(n);
            break;
        case TIAOZHAN_LIST_XIUFU_PENQUAN:
            level->addPenQuan(n);
            break;
        case TIAOZHAN_LIST_XIUFU_HUASHU:
            level->addHuaShu(n);
            break;
        default:
            break;
    }
}

}  // namespace game
