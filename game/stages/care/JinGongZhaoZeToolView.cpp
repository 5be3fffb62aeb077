#include "game/stages/care/JinGongZhaoZeToolView.h"

#include "engine/actions/Actions.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/ScreenManager.h"

namespace game {

namespace {

// With a screen factor of 1.5 the drop is 600.
eng::Vec2 belowTheWindow() {
    return eng::Vec2(0, -JinGongZhaoZeToolView::kDrop *
                            ScreenManager::getInstance()->getScreenFullScaleY(JinGongZhaoZeView::kDesignHeight));
}

}  // namespace

void JinGongZhaoZeToolView::onRun() {
    eng::Node* layout = ReaderManager::getNodeFromStudio("cvb_csb/2_zhaoze_ui.csb", ALIGN_BOTTOM_CENTER, SCALE_SMALL,
                                                         JinGongZhaoZeView::kDesignWidth,
                                                         JinGongZhaoZeView::kDesignHeight);
    setUINode(layout);
    addChild(layout);
}

void JinGongZhaoZeToolView::addShouJi(SHOUJI_TYPE kind) {
    for (int k = SHOUJI_HUA; k <= SHOUJI_CAO; ++k)
        if (eng::Node* group = uiNode(shouJiName(k))) group->setVisible(k == kind);
    setPosition(belowTheWindow());
    runAction(eng::EaseBackOut::create(eng::MoveTo::create(kSlideTime, eng::Vec2())));
}

void JinGongZhaoZeToolView::removeShouJi() {
    runAction(eng::Sequence::create(eng::EaseBackIn::create(eng::MoveTo::create(kSlideTime, belowTheWindow())),
                                    eng::RemoveSelf::create()));
}

}  // namespace game
