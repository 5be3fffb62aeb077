/*
 * Splits a choice over two halves of a touch: the press remembers the first matching child under
 * the finger, and the release acts on it. The picker changes no hair picture itself; it hands a
 * number over and leaves the pictures to the close-up.
 */
#include "game/stages/care/JinGongHuLiTouFaView.h"

#include "engine/events/Touch.h"
#include "game/frame/DataManager.h"
#include "game/frame/EffectManager.h"
#include "game/frame/ParManager.h"
#include "game/frame/ReaderManager.h"
#include "game/stages/care/JinGongHuLiView.h"

namespace game {

void JinGongHuLiTouFaView::onRun() {
    addGrayLayer();
    eng::Node* layout = ReaderManager::getNodeFromStudio("cvb_csb/2_toufa.csb", ALIGN_CENTER, SCALE_SMALL,
                                                         JinGongHuLiView::kDesignWidth, JinGongHuLiView::kDesignHeight);
    setUINode(layout);
    addChild(layout);
}

bool JinGongHuLiTouFaView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    setClickNode(nullptr);
    for (eng::Node* child : getUINode()->getChildren()) {
        if (child->getName() != "toufa" && child->getName() != "close") continue;
        if (!getIsClickNode(child, touch->getLocation())) continue;
        setClickNode(child);
        break;
    }
    return true;
}

void JinGongHuLiTouFaView::onTouchEnded(eng::Touch*, eng::Event*) {
    eng::Node* tapped = getClickNode();
    setClickNode(nullptr);
    auto* care = dynamic_cast<JinGongHuLiView*>(getParent());
    if (tapped == nullptr || care == nullptr) return;
    if (tapped->getName() == "toufa") {
        EffectManager::getInstance()->playToFlatToInit(tapped, 1, 1);
        ParManager::getInstance()->addWanChengParticle(tapped, true);
        // The number has to be stored before addTouFa, which takes no argument and reads it back
        // from DataManager.
        DataManager::getInstance()->setZhuangBanTouFa(tapped->getTag());
        care->addTouFa();
        return;
    }
    // Touches go off before the closing starts, so a second tap can't ask for it twice. The
    // callback holds the close-up and not the picker that is being removed.
    clearEvent(true);
    care->removeSUINode(this, ADD_UI_WHOLE, [care] { care->changeStep(50); });
}

}  // namespace game
