/*
 * Builds the landscape layout as the view's UI node and leaves the choice of button and the taps
 * to the base class.
 */
#include "game/promo/YinSiZhengCeHengPingView.h"

#include "game/frame/ReaderManager.h"

namespace game {

void YinSiZhengCeHengPingView::onRun() {
    eng::Node* ui = ReaderManager::getNodeFromStudio("yinsizhengce/yinsizhengce_hengping.csb", ALIGN_BOTTOM_RIGHT,
                                                     SCALE_SMALL, 680, 1024);
    setUINode(ui);
    addChild(ui);
    addAction();
}

}  // namespace game
