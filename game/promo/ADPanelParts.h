#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
}

namespace game {
namespace adpanel {

// The building blocks the house-advert panels share. Their layouts hold a body node with a
// picture strip: a clipping node "icon" cut to a stencil picture, holding the strip layout
// "ad", whose child "ad" is the slot container. Each slot's child 0 is the picture sprite and
// child 1 the waiting sign (or a group whose child 0 is the spinner).

constexpr double kSlideTime = 0.3;
constexpr double kRetryTime = 0.5;

// The clipping node "icon" (stencil `stencil`, not inverted, alpha threshold 0) added to
// `body` at z-order -1 at `at`, holding the strip layout `stripLayout` as loaded, named "ad".
// Nothing without a body.
void addMask(eng::Node* body, const std::string& stencil, const eng::Vec2& at,
             const std::string& stripLayout);

// Every slot of `container` waits: its picture is hidden and its spinner shown and turning.
// `spinnerInGroup`: the spinner is child 0 of the slot's child 1, not child 1 itself. Nothing
// without a container.
void addPngLoading(eng::Node* container, bool spinnerInGroup);

// The window point lies on the node, or else on its fallback (both may be null).
bool hits(eng::Node* node, eng::Node* fallback, const eng::Vec2& point);

}  // namespace adpanel
}  // namespace game
