#pragma once

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {
class DrawNode;
class Node;
}  // namespace eng

namespace game {

template <typename T>
class Singleton;

// Draws finger strokes as vector lines into a draw node.
class DrawLineManager {
public:
    static DrawLineManager* getInstance();

    // A new draw node (line width 2) added to the parent; a node made before is forgotten.
    void addDraw(eng::Node* parent);
    // Clears and removes the draw node, if there is one.
    void removeDraw();
    void onDrawBegin(const eng::Vec2& point);
    // A line from the previous point to this one; nothing without a draw node.
    void onDrawMove(const eng::Vec2& point, int32_t width, const eng::Color4F& color);

private:
    friend class Singleton<DrawLineManager>;
    DrawLineManager() = default;
    ~DrawLineManager();

    eng::Vec2 lastPoint;
    eng::RefPtr<eng::DrawNode> drawNode;  // held, so a parent gone first leaves no dangling node
};

}  // namespace game
