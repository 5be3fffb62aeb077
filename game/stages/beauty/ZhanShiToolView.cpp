/*
 * Routes taps on the photo show's bar to the stage: the camera swaps the bar for the photo
 * overlay, and a background button passes its tag on as the background number.
 */
#include "game/stages/beauty/ZhanShiToolView.h"

#include "engine/base/Create.h"
#include "game/frame/ReaderManager.h"
#include "game/stages/beauty/ZhanShiView.h"
#include "game/stages/beauty/ZhanShiZhaoXiangView.h"

namespace game {

void ZhanShiToolView::onRun() {
    eng::Node* layout =
        ReaderManager::getNodeFromStudio("cvb_csb/6_ui.csb", ALIGN_BOTTOM_CENTER, SCALE_SMALL,
                                         ZhanShiView::kDesignWidth, ZhanShiView::kDesignHeight);
    setUINode(layout);
    addChild(layout);
}

void ZhanShiToolView::onToolClick(eng::Touch*) {
    auto* stage = dynamic_cast<ZhanShiView*>(getParent());
    eng::Node* button = getClickNode();
    if (stage == nullptr || button == nullptr) return;
    initTool();
    onToolClickShake();
    if (button->getName() == "zhaoxiang") {
        setVisible(false);
        // Added to the stage and not to the bar, so hiding the bar does not hide it.
        stage->addChild(eng::create<ZhanShiZhaoXiangView>());
    } else if (button->getName() == "beijing") {
        stage->addBj(button->getTag());
    }
}

}  // namespace game
