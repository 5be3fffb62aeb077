#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The title scene's rate-us button in the bottom-right corner, pulsing with its layout's
// timeline. A touch that begins on "common" opens the store's rating page when it is released
// and reports the tap to the promotion server. It takes only touches that begin on "common".
class RateUsView : public BaseView {
public:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;
};

}  // namespace game
