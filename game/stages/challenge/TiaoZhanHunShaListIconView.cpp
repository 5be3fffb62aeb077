/*
 * Turns a tap on a cell into a call on the level, which it finds as the parent of the cell's list;
 * under any other parent the tap does nothing.
 */
#include "game/stages/challenge/TiaoZhanHunShaListIconView.h"

#include "game/frame/DataManager.h"
#include "game/stages/challenge/TiaoZhanHunShaView.h"
#include "game/stages/challenge/TiaoZhanListView.h"

namespace game {

void TiaoZhanHunShaListIconView::onClick() {
    eng::Node* list = getListView();
    auto* level = dynamic_cast<TiaoZhanHunShaView*>(list != nullptr ? list->getParent() : nullptr);
    if (level == nullptr) return;
    const int n = getIconNum();
    DataManager* data = DataManager::getInstance();
    switch (getIconStyle()) {
        case TIAOZHAN_LIST_HUNSHA_YANSE:
            level->addHunSha(n);
            break;
        case TIAOZHAN_LIST_HUNSHA_HUA:
            level->addHua(n);
            break;
        case TIAOZHAN_LIST_HUNSHA_BAOSHI:
            level->addBaoShi(n);
            break;
        case TIAOZHAN_LIST_HUNSHA_SHOUTAO:
            // The number is stored before the level is called, since the call passes only whether
            // there is one: 3 gives true, 0 gives false.
            data->setZhuangBanShouTao(n);
            level->addShouTao(n != 0);
            break;
        case TIAOZHAN_LIST_HUNSHA_TOUSHA:
            data->setZhuangBanTouSha(n);
            level->addTouSha(n != 0);
            break;
        default:
            break;
    }
}

}  // namespace game
