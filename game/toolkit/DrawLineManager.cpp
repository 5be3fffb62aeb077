/*
 * Joins successive touch points into line segments: onDrawBegin sets the start, and each
 * onDrawMove draws from the stored point and then stores its own, with addDraw needed beforehand
 * for anything to appear.
 */
#include "game/toolkit/DrawLineManager.h"

#include "engine/nodes/DrawNode.h"
#include "game/frame/Singletons.h"

namespace game {

DrawLineManager* DrawLineManager::getInstance() { return Singleton<DrawLineManager>::get(); }

DrawLineManager::~DrawLineManager() = default;

void DrawLineManager::addDraw(eng::Node* parent) {
    eng::DrawNode* node = eng::DrawNode::create(2.f);
    if (node == nullptr) return;
    drawNode = node;
    if (parent != nullptr) parent->addChild(node);
}

void DrawLineManager::removeDraw() {
    if (drawNode == nullptr) return;
    drawNode->clear();
    drawNode->removeFromParent();
    drawNode = nullptr;
}

void DrawLineManager::onDrawBegin(const eng::Vec2& point) { lastPoint = point; }

void DrawLineManager::onDrawMove(const eng::Vec2& point, int32_t width, const eng::Color4F& color) {
    // Leaving early also keeps lastPoint unchanged, so a node added during the stroke gets its
    // first line from the older point.
    if (drawNode == nullptr) return;
    drawNode->setLineWidth(static_cast<float>(width));
    drawNode->drawLine(lastPoint, point, color);
    lastPoint = point;
}

}  // namespace game
