#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The new-trophy pop-up: presents the trophy waiting to be presented for 4 s, claiming every
// touch meanwhile, then opens the trophy room without the curtain and goes.
class TrophyOpenView : public BaseView {
public:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;

    // Shows the new trophy alone: it scales in with a sparkle, then pulses with the light
    // rays behind it.
    void onJiangBei();
};

}  // namespace game
