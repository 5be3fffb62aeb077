#include "game/stages/beauty/ZhuangBanNvToolView.h"

#include "game/frame/ReaderManager.h"
#include "game/stages/beauty/ZhuangBanView.h"

namespace game {

namespace {

struct CategoryButton {
    const char* name;
    ZHUANGBAN_LIST list;
};

const CategoryButton kButtons[] = {
    {"toushi", ZHUANGBAN_LIST_NV_TOUSHI},       {"xiezi", ZHUANGBAN_LIST_NV_XIEZI},
    {"shouchi", ZHUANGBAN_LIST_NV_SHOUCHI},     {"lianyiqun", ZHUANGBAN_LIST_NV_LIANYIQUN},
    {"xianglian", ZHUANGBAN_LIST_NV_XIANGLIAN},
};

}  // namespace

void ZhuangBanNvToolView::onRun() {
    eng::Node* layout =
        ReaderManager::getNodeFromStudio("cvb_csb/5_nv_ui.csb", ALIGN_BOTTOM_CENTER, SCALE_SMALL,
                                         ZhuangBanView::kDesignWidth, ZhuangBanView::kDesignHeight);
    setUINode(layout);
    addChild(layout);
}

void ZhuangBanNvToolView::onToolClick(eng::Touch*) {
    auto* stage = dynamic_cast<ZhuangBanView*>(getParent());
    eng::Node* button = getClickNode();
    if (stage == nullptr || button == nullptr) return;
    int list = 0;
    for (const CategoryButton& entry : kButtons)
        if (button->getName() == entry.name) list = entry.list;
    stage->onCategoryClick(this, list);
}

}  // namespace game
