#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The outfit picker of the care close-up: a panel at the right edge, added as a plain child
// when the outfit tool is dropped at step 50. One "yifu" per outfit, tagged with its number;
// a tapped outfit is ticked, stored in the shared game data and put on the full-body picture.
// "sure" shows after the first choice; it slides the picker partly out to the right, switches
// its touches off and sets the close-up's step 51. The picker then stays until the close-up
// goes. Every touch plays the tap sparkle and is claimed.
class JinGongHuLiYiFuView : public BaseView {
public:
    static constexpr float kSlideAside = 150;  // design units, times the fit scale
    static constexpr double kSlideTime = 0.5;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;
};

}  // namespace game
