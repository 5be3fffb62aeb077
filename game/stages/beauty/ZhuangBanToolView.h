#pragma once

#include <string>

#include "game/toolkit/ToolView.h"

namespace game {

// The dress-up stage's bride / groom switch at the bottom left: two rocking buttons in
// "tool1", "nv" and "nan", of which only the one for the figure not shown is up. A tap slides
// the figures and swaps the bars; the first switch to the groom brings Next up. Only ever a
// child of ZhuangBanView.
class ZhuangBanToolView : public ToolView {
public:
    static constexpr float kSlide = 768;  // the figures' parent's units
    static constexpr double kSlideTime = 1.0;

    void onRun() override;
    void onToolClick(eng::Touch* touch) override;
    // The figure `who` ("nv" or "nan") slides in from the right while the other leaves to the
    // left; the switch takes no touches until both have arrived.
    void addYiDong(const std::string& who);
};

}  // namespace game
