/*
 * Builds a comic from two layouts and passes control between it and its stage one bubble at a
 * time. A touch sends the resting bubble out; once it has gone, handBack asks onManHuaEnd whether
 * the stage takes over and otherwise slides in the next number. DuiHuaView does the bubble motion
 * on the UI node that buildManHua sets.
 */
#include "game/toolkit/ManHuaView.h"

#include "engine/actions/Actions.h"
#include "engine/base/Ref.h"
#include "game/toolkit/DuiHuaView.h"

namespace game {

void ManHuaView::buildManHua(const std::string& background, const std::string& file, ALIGNTYPE align,
                             SCALETYPE scale, const std::map<int, std::string>& ids) {
    eng::Node* bg = ReaderManager::getNodeFromStudio(background, ALIGN_CENTER, SCALE_BIG, 768, 1024);
    setUIBgNode(bg);
    addChild(bg);
    eng::Node* ui = ReaderManager::getNodeFromStudio(file, align, scale, 768, 1024);
    setUINode(ui);
    addChild(ui);
    // The qualified call runs this class's version, so a subclass's onRun is not started during
    // the build.
    ManHuaView::onRun();
    DuiHuaView::setBubbleTexts(ui, ids);
}

void ManHuaView::onRun() { DuiHuaView::hideBubbles(getUINode()); }

bool ManHuaView::onTouchBegan(eng::Touch*, eng::Event*) {
    setClickNode(nullptr);
    if (eng::Node* bubble = DuiHuaView::getRestingBubble(getUINode())) removeDuiHua(bubble->getTag());
    return true;
}

void ManHuaView::addDuiHua(int tag) { DuiHuaView::slideBubbleIn(getUINode(), tag); }

void ManHuaView::removeDuiHua(int tag) {
    DuiHuaView::slideBubbleOut(getUINode(), tag, [this, tag] {
        // onManHuaEnd may release this view; the guard holds it until handBack returns.
        eng::RefGuard keep(this);
        handBack(tag);
    });
}

bool ManHuaView::onManHuaEnd(int) { return false; }

void ManHuaView::handBack(int tag) {
    if (!onManHuaEnd(tag)) addDuiHua(tag + 1);
}

void ManHuaView::runAfter(double seconds, std::function<void()> then, int tag) {
    eng::Sequence* wait =
        eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create(std::move(then)));
    wait->setTag(tag);
    runAction(wait);
}

eng::Node* ManHuaView::getPicture(const std::string& name) {
    return uiNode(name);
}

}  // namespace game
