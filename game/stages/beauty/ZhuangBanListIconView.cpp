/*
 * Turns a tapped cell's style and number into a stored choice and a repaint, with setter and
 * painter taken from the category table except for the dress.
 */
#include "game/stages/beauty/ZhuangBanListIconView.h"

#include "game/frame/DataManager.h"
#include "game/stages/beauty/ZhuangBanListView.h"
#include "game/stages/beauty/ZhuangBanView.h"

namespace game {

void ZhuangBanListIconView::onClick() {
    eng::Node* list = getListView();
    auto* stage = dynamic_cast<ZhuangBanView*>(list != nullptr ? list->getParent() : nullptr);
    const ZHUANGBAN_CATEGORY* category = findZhuangBanCategory(getIconStyle());
    if (stage == nullptr || category == nullptr) return;
    DataManager* data = DataManager::getInstance();
    const int k = getIconNum();

    if (category->list == ZHUANGBAN_LIST_NV_LIANYIQUN) {
        // Item 1 is the bridal gown of the challenge stage, as the clear cell is.
        const bool dress = k >= 2;
        // Cells 0 and 1 both store 0, while cell 5 stores 5; the gown shows exactly when no dress
        // is chosen.
        data->setZhuangBanYiFu(dress ? k : 0);
        stage->addZhuangBanYiFu(dress);
        if (eng::Node* gown = stage->uiNode("nv/hunsha")) gown->setVisible(!dress);
        return;
    }
    (data->*category->store)(k >= 1 ? k : category->clearNumber);
    (stage->*category->paint)(k >= 1);
}

}  // namespace game
