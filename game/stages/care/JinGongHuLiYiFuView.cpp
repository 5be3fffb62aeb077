#include "game/stages/care/JinGongHuLiYiFuView.h"

#include "engine/actions/Actions.h"
#include "engine/events/Touch.h"
#include "game/frame/DataManager.h"
#include "game/frame/EffectManager.h"
#include "game/frame/ParManager.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/ScreenManager.h"
#include "game/stages/care/JinGongHuLiView.h"

namespace game {

void JinGongHuLiYiFuView::onRun() {
    eng::Node* layout = ReaderManager::getNodeFromStudio("cvb_csb/2_yifu.csb", ALIGN_RIGHT_CENTER, SCALE_SMALL,
                                                         JinGongHuLiView::kDesignWidth, JinGongHuLiView::kDesignHeight);
    setUINode(layout);
    addChild(layout);
    if (eng::Node* sure = uiNode("sure")) sure->setVisible(false);
}

bool JinGongHuLiYiFuView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    ParManager::getInstance()->addParticle("cvb_2/particle_dianji.plist", touch->getLocation());
    setClickNode(nullptr);
    for (eng::Node* child : getUINode()->getChildren()) {
        if (child->getName() != "yifu" && child->getName() != "sure") continue;
        if (!getIsClickNode(child, touch->getLocation())) continue;
        setClickNode(child);
        break;
    }
    return true;
}

void JinGongHuLiYiFuView::onTouchEnded(eng::Touch*, eng::Event*) {
    eng::Node* tapped = getClickNode();
    setClickNode(nullptr);
    auto* care = dynamic_cast<JinGongHuLiView*>(getParent());
    if (tapped == nullptr || care == nullptr) return;
    if (tapped->getName() == "yifu") {
        eng::Node* sure = uiNode("sure");
        if (sure != nullptr && !sure->isVisible()) {
            sure->setVisible(true);
            ParManager::getInstance()->addChuXianParticle(sure);
        }
        for (eng::Node* outfit : getUINode()->getChildren())
            if (outfit->getName() == "yifu") outfit->removeChildByName("duigou", true);
        EffectManager::getInstance()->addDuiGou(tapped);
        EffectManager::getInstance()->playToFlatToInit(tapped, 1, 1);
        DataManager::getInstance()->setZhuangBanYiFu(tapped->getTag());
        care->addYiFu();
        return;
    }
    clearEvent(true);
    const float s = ScreenManager::getInstance()->getScreenSmallScale(JinGongHuLiView::kDesignWidth,
                                                                      JinGongHuLiView::kDesignHeight);
    runAction(eng::EaseBackIn::create(eng::MoveTo::create(kSlideTime, eng::Vec2(kSlideAside * s, 0))));
    care->changeStep(51);
}

}  // namespace game
