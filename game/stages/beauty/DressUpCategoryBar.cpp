/*
 * Puts a category bar's layout on screen and turns the bar's click node into a list number for the
 * stage. The bar has to be a direct child of that stage, which is found through getParent.
 */
#include "game/stages/beauty/DressUpCategoryBar.h"

#include "game/frame/ReaderManager.h"
#include "game/stages/beauty/ZhuangBanView.h"
#include "game/toolkit/ToolView.h"

namespace game {
namespace dressup {

void loadCategoryBar(ToolView* bar, const char* file) {
    eng::Node* layout = ReaderManager::getNodeFromStudio(file, ALIGN_BOTTOM_CENTER, SCALE_SMALL,
                                                         ZhuangBanView::kDesignWidth, ZhuangBanView::kDesignHeight);
    bar->setUINode(layout);
    bar->addChild(layout);
}

void clickCategory(ToolView* bar, const std::vector<CategoryButton>& buttons) {
    auto* stage = dynamic_cast<ZhuangBanView*>(bar->getParent());
    eng::Node* button = bar->getClickNode();
    if (stage == nullptr || button == nullptr) return;
    int list = 0;
    // The loop runs to the end, so if a name were listed twice the last entry would win.
    for (const CategoryButton& entry : buttons)
        if (button->getName() == entry.name) list = entry.list;
    stage->onCategoryClick(bar, list);
}

}  // namespace dressup
}  // namespace game
