/*
 * Helpers that the strips and close-ups call to find their stage, set tool colours and read a drag
 * in progress. They keep no state of their own and work on the node or strip passed in. The
 * lookups and group walks accept null, but workingPoint reads the drag ghost unchecked, so
 * dragLive has to be asked first.
 */
#include "game/stages/care/ZhiLiaoStripWork.h"

#include "engine/base/Color.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/NodePath.h"
#include "game/frame/ParManager.h"
#include "game/stages/care/ZhiLiaoView.h"
#include "game/toolkit/DropView.h"
#include "game/toolkit/HeadManager.h"

namespace game {
namespace zhiliao {

ZhiLiaoView* stageOf(eng::Node* strip) {
    return strip != nullptr ? dynamic_cast<ZhiLiaoView*>(strip->getParent()) : nullptr;
}

eng::Node* stripTool(eng::Node* uiNode, const std::string& name) {
    return uiNode != nullptr ? eng::requireNodeByPath(uiNode, "tool/tool1/" + name) : nullptr;
}

void tintTools(eng::Node* uiNode, const eng::Color3B& color) {
    eng::Node* group = uiNode != nullptr ? eng::requireNodeByPath(uiNode, "tool/tool1") : nullptr;
    if (group == nullptr) return;
    for (eng::Node* tool : group->getChildren()) tool->setColor(color);
}

void enableTool(eng::Node* tool) {
    if (tool == nullptr) return;
    tool->setColor(eng::Color3B::white());
    ParManager::getInstance()->addChuXianParticle(tool);
}

// With a ghost 200 wide at scale 0.5, an fx of -0.3 moves the point 30 units to the left of the
// finger.
eng::Vec2 workingPoint(DropView* strip, eng::Touch* touch, float fx, float fy) {
    eng::Sprite* ghost = strip->getDropingView();
    const eng::Size& size = ghost->getContentSize();
    return touch->getLocation() +
           eng::Vec2(fx * size.width * ghost->getScaleX(), fy * size.height * ghost->getScaleY());
}

// Callers hide the ghost when its work is done, so the remaining moves of that drag count as dead.
bool dragLive(DropView* strip) {
    return strip->getDropNode() != nullptr && strip->getDropingView() != nullptr &&
           strip->getDropingView()->isVisible();
}

void guideChildren(eng::Node* group, const std::function<bool(eng::Node*)>& wanted) {
    if (group == nullptr) return;
    for (eng::Node* child : group->getChildren())
        if (wanted(child)) HeadManager::getInstance()->addGuideHead(child, HEAD_BOTTOM_LEFT);
}

bool allChildren(eng::Node* group, const std::function<bool(eng::Node*)>& done) {
    // A missing group counts as done as well, so a release then moves the step on.
    if (group == nullptr) return true;
    for (eng::Node* child : group->getChildren())
        if (!done(child)) return false;
    return true;
}

}  // namespace zhiliao
}  // namespace game
