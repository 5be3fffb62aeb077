#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace eng {

class Renderer;

// What a node is drawn with: its full transform to window space and the opacity and colour
// it shows after cascading from its ancestors.
struct DrawContext {
    AffineTransform world;
    float opacity = 1.f;  // 0..1
    Color3B color;
};

}  // namespace eng
