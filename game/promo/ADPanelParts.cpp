/*
 * Shared pieces for the advert panels: the clipped picture strip, the waiting signs in its slots
 * and a hit test with a second chance. addMask has to run before addPngLoading, as the slots come
 * with the strip it loads.
 */
#include "game/promo/ADPanelParts.h"

#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"
#include "game/frame/BaseView.h"
#include "game/frame/EffectManager.h"
#include "game/frame/ReaderManager.h"

namespace game {
namespace adpanel {

void addMask(eng::Node* body, const std::string& stencil, const eng::Vec2& at,
             const std::string& stripLayout) {
    if (body == nullptr) return;
    eng::ClippingNode* clip = eng::ClippingNode::create(eng::Sprite::create(stencil));
    clip->setInverted(false);
    clip->setAlphaThreshold(0.f);
    clip->setPosition(at);
    // The names "icon" here and "ad" below are parts of the paths the panels use to reach the
    // slots; renaming either breaks those lookups. Order -1 puts the strip behind siblings of
    // order 0 or more.
    body->addChild(clip, -1, "icon");
    eng::Node* strip = ReaderManager::getNodeFromStudio(stripLayout, ALIGN_NONE, SCALE_NONE, 768, 1024);
    strip->setName("ad");
    clip->addChild(strip);
}

void addPngLoading(eng::Node* container, bool spinnerInGroup) {
    if (container == nullptr) return;
    for (eng::Node* slot : container->getChildren()) {
        const auto& parts = slot->getChildren();
        // A slot needs a picture and a waiting sign; one with fewer parts is left untouched.
        if (parts.size() < 2) continue;
        parts[0]->setVisible(false);
        eng::Node* spinner = parts[1];
        // In a grouped layout the second part is only a holder, so it is shown and its first child
        // spins. An empty holder stays visible without a spinner.
        if (spinnerInGroup) {
            spinner->setVisible(true);
            if (spinner->getChildren().empty()) continue;
            spinner = spinner->getChildren()[0];
        }
        spinner->setVisible(true);
        EffectManager::getInstance()->addXuanZhuanLoading(spinner);
    }
}

bool hits(eng::Node* node, eng::Node* fallback, const eng::Vec2& point) {
    return BaseView::getIsClickNode(node, point) || BaseView::getIsClickNode(fallback, point);
}

}  // namespace adpanel
}  // namespace game
