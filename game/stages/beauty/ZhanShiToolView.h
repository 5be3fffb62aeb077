#pragma once

#include "game/toolkit/ToolView.h"

namespace game {

// The photo show's bar at the bottom centre: a camera button "zhaoxiang" and the background
// buttons "beijing", each tagged with its background number. It starts no drags, so its
// buttons only take taps. Only ever a child of ZhanShiView.
class ZhanShiToolView : public ToolView {
public:
    void onRun() override;
    void onToolClick(eng::Touch* touch) override;
};

}  // namespace game
