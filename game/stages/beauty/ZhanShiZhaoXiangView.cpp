/*
 * Turns drags on the two zoom controls into one extra scale, which applyZoom adds to the parent
 * stage's background and couple. onTouchBegan picks the control, and later moves and the release
 * act on that control wherever the finger goes. No zoom value is kept here: it lives in the
 * stage's nodes, and closing restores them from the two base scales and the stage's uiHome.
 */
#include "game/stages/beauty/ZhanShiZhaoXiangView.h"

#include <algorithm>

#include "engine/events/Touch.h"
#include "engine/scene/NodePath.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/ScreenManager.h"
#include "game/stages/beauty/ZhanShiToolView.h"
#include "game/stages/beauty/ZhanShiView.h"

namespace game {

namespace {

float fitScale() {
    return ScreenManager::getInstance()->getScreenSmallScale(768, 1024);
}
float coverScale() {
    return ScreenManager::getInstance()->getScreenBigScale(768, 1024);
}

}  // namespace

void ZhanShiZhaoXiangView::onRun() {
    eng::Node* layout = ReaderManager::getNodeFromStudio("cvb_csb/6_zhaoxiang.csb", ALIGN_CENTER, SCALE_SMALL,
                                                         kDesignWidth, kDesignHeight);
    setUINode(layout);
    addChild(layout);
}

bool ZhanShiZhaoXiangView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    setClickNode(nullptr);
    const eng::Vec2 at = touch->getLocation();
    for (const char* name : {"zhaoxiang", "dian", "kedu", "fanhui"}) {
        eng::Node* node = uiNode(name);
        if (!getIsClickNode(node, at)) continue;
        setClickNode(node);
        // The ruler follows the finger's travel and needs a starting point; the knob jumps to the
        // finger and needs none.
        if (node->getName() == "kedu") lastRulerTouch = node->getParent()->convertToNodeSpace(at);
        break;
    }
    // Nothing below the overlay takes touches while it is open.
    return true;
}

void ZhanShiZhaoXiangView::onTouchMoved(eng::Touch* touch, eng::Event*) {
    eng::Node* control = getClickNode();
    if (control == nullptr) return;
    const float s = fitScale();
    if (control->getName() == "dian") {
        const float y =
            std::clamp(control->getParent()->convertToNodeSpace(touch->getLocation()).y, kKnobLow, kKnobHigh);
        control->setPositionY(y);
        // A knob at y 538.5 is halfway, (538.5 - 256) / 565 = 0.5, so with s = 1 the extra scale
        // is 0.2.
        applyZoom((y - kKnobLow) / (kKnobHigh - kKnobLow) * kZoomRange * s);
    } else if (control->getName() == "kedu") {
        const eng::Vec2 at = control->getParent()->convertToNodeSpace(touch->getLocation());
        eng::Node* scale = eng::requireNodeByPath(control, "kedu");
        if (scale == nullptr) return;
        const float y = std::clamp(scale->getPositionY() + (at.y - lastRulerTouch.y), kRulerLow, 0.f);
        scale->setPositionY(y);
        // Updated even when the clamp stops the scale, so a finger that overshoots and turns back
        // moves it at once.
        lastRulerTouch = at;
        applyZoom(y / kRulerLow * kZoomRange * s);
    }
}

void ZhanShiZhaoXiangView::applyZoom(float z) {
    auto* stage = dynamic_cast<ZhanShiView*>(getParent());
    if (stage == nullptr) return;
    const float s = fitScale();
    eng::Node* ui = stage->getUINode();
    stage->getUIBgNode()->setScale(coverScale() + z);
    ui->setScale(s + z);
    // Needs the new scale set first, because the drop is multiplied by it. With s = 1 and z = 0.4
    // the scale is 1.4 and the node sits 1.4 * 256 = 358.4 below uiHome; z = 0 puts it at uiHome.
    ui->setPositionY(stage->uiHome.y + z / (s * -kZoomRange) * (ui->getScaleY() * kZoomDrop));
}

void ZhanShiZhaoXiangView::onTouchEnded(eng::Touch*, eng::Event*) {
    eng::Node* clicked = getClickNode();
    setClickNode(nullptr);
    auto* stage = dynamic_cast<ZhanShiView*>(getParent());
    if (clicked == nullptr || stage == nullptr) return;
    if (clicked->getName() == "zhaoxiang") {
        // The screenshot is taken during the call, without the overlay.
        setVisible(false);
        ButtonLayer::getInstance()->onSave(nullptr);
        setVisible(true);
    } else if (clicked->getName() == "fanhui") {
        stage->getUIBgNode()->setScale(coverScale());
        stage->getUINode()->setScale(fitScale());
        stage->toolView->setVisible(true);
        stage->getUINode()->setPosition(stage->uiHome);
        // Comes last, since leaving the parent may destroy this view.
        removeFromParent();
    }
}

}  // namespace game
