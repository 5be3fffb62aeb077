/*
 * Turns a click on a list icon into a call on the ring view: the icon's style picks the method and
 * its number is the argument. The view is found as the list's parent at each click, and without
 * one the click does nothing.
 */
#include "game/stages/challenge/TiaoZhanQiangDaoZhuangShiListIconView.h"

#include "game/stages/challenge/TiaoZhanListView.h"
#include "game/stages/challenge/TiaoZhanQiangDaoZhuangShiView.h"

namespace game {

void TiaoZhanQiangDaoZhuangShiListIconView::onClick() {
    eng::Node* list = getListView();
    auto* host = dynamic_cast<TiaoZhanQiangDaoZhuangShiView*>(list != nullptr ? list->getParent() : nullptr);
    if (host == nullptr) return;
    const int n = getIconNum();
    switch (getIconStyle()) {
        case TIAOZHAN_LIST_QIANGDAO_ZUANSHI:
            host->addZuanShi(n);
            break;
        case TIAOZHAN_LIST_QIANGDAO_ZHIHUAN:
            // Numbers below 1 are dropped for this style alone; the other three pass theirs on
            // unchecked.
            if (n >= 1) host->addZhiHuan(n);
            break;
        case TIAOZHAN_LIST_QIANGDAO_WENZHANG:
            host->addWenZhang(n);
            break;
        case TIAOZHAN_LIST_QIANGDAO_BAOSHI:
            host->addBaoShi(n);
            break;
        default:
            break;
    }
}

}  // namespace game
