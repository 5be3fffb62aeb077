#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"


namespace eng {
class Node;
}

namespace game {
namespace promo {

// The promotion pop-ups keep their state in their own (invisible) opacity: 254 while they
// slide in or out, when touches do nothing, and 255 at rest.
constexpr uint8_t kSliding = 254;
constexpr uint8_t kResting = 255;
constexpr double kSlideTime = 0.3;

// Puts `node` at `from` and moves it to `to` in 0.3 s, `view` at 254 until it is there.
void slideIn(eng::Node* view, eng::Node* node, const eng::Vec2& from, const eng::Vec2& to);
// Moves `node` to `to` in 0.3 s, `view` at 254, then removes `view` from its parent.
// Without a node, both end at once: the view rests, or goes.
void slideOut(eng::Node* view, eng::Node* node, const eng::Vec2& to);
// The window size.
eng::Size window();
// The unsafe band at the top of the window: window height - safe-area y - safe-area height.
float topInset();
// The promotion spinner "qzad/loading.png", named "loader_view", turning forever: to 180
// degrees in 1 s, to 360 in 1 s, then set back to 0. Not added to anything yet.
eng::Node* createSpinner();

}  // namespace promo
}  // namespace game
