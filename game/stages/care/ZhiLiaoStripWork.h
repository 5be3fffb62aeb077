#pragma once

#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace eng {
class Node;
struct Touch;
}  // namespace eng

namespace game {

class DropView;
class ZhiLiaoView;

// What the treatment's strips and close-ups share: their stage, the tools' states and the
// working point of a drag.
namespace zhiliao {

// The treatment stage holding the strip; null when the strip sits elsewhere.
ZhiLiaoView* stageOf(eng::Node* strip);
// The tool named `name` in the strip's group "tool"/"tool1"; a missing one warns and gives null.
eng::Node* stripTool(eng::Node* uiNode, const std::string& name);
// Tints every tool of the strip.
void tintTools(eng::Node* uiNode, const eng::Color3B& color);
// The tool is ready: white, with the appear burst.
void enableTool(eng::Node* tool);
// The touch location plus (fx, fy) of the drag ghost's scaled size.
eng::Vec2 workingPoint(DropView* strip, eng::Touch* touch, float fx, float fy);
// True while the strip has a drop node and a visible drag ghost.
bool dragLive(DropView* strip);
// Guide hands on every child of `group` that passes `wanted`.
void guideChildren(eng::Node* group, const std::function<bool(eng::Node*)>& wanted);
// Every child of `group` passes `done`; an empty group counts as done.
bool allChildren(eng::Node* group, const std::function<bool(eng::Node*)>& done);

}  // namespace zhiliao
}  // namespace game
