#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The potion pop-up that ends the swamp game, a plain child of the swamp view over a grey
// layer. Its panel shrinks away at 1.5 s, a character slides in from the left, and the potion
// spins and shrinks with a sparkle; at 6 s it shows the button bar's Next, which moves the
// palace stage on to its potion comic. It claims no touch.
class JinGongZhaoZeYaoShuiView : public BaseView {
public:
    static constexpr double kRenDelay = 1.5;

    void onRun() override;
    // The panel's background shrinks, the character comes in from the left.
    void addRen();
    // The potion spins and shrinks, sparkles, and Next shows.
    void addYaoShui();
};

}  // namespace game
