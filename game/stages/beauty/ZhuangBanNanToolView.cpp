#include "game/stages/beauty/ZhuangBanNanToolView.h"

#include "game/frame/ReaderManager.h"
#include "game/stages/beauty/ZhuangBanView.h"

namespace game {

namespace {

struct CategoryButton {
    const char* name;
    ZHUANGBAN_LIST list;
};

const CategoryButton kButtons[] = {
    {"toufa", ZHUANGBAN_LIST_NAN_TOUFA},
    {"yifu", ZHUANGBAN_LIST_NAN_YIFU},
    {"xiezi", ZHUANGBAN_LIST_NAN_XIEZI},
    {"toushi", ZHUANGBAN_LIST_NAN_TOUSHI},
};

}  // namespace

void ZhuangBanNanToolView::onRun() {
    eng::Node* layout =
        ReaderManager::getNodeFromStudio("cvb_csb/5_nan_ui.csb", ALIGN_BOTTOM_CENTER, SCALE_SMALL,
                                         ZhuangBanView::kDesignWidth, ZhuangBanView::kDesignHeight);
    setUINode(layout);
    addChild(layout);
}

void ZhuangBanNanToolView::onToolClick(eng::Touch*) {
    auto* stage = dynamic_cast<ZhuangBanView*>(getParent());
    eng::Node* button = getClickNode();
    if (stage == nullptr || button == nullptr) return;
    int list = 0;
    for (const CategoryButton& entry : kButtons)
        if (button->getName() == entry.name) list = entry.list;
    stage->onCategoryClick(this, list);
}

}  // namespace game
