#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The padlock badge of a locked item: "lock_ad.png" at the view's origin. It takes no touches.
class RewardVideoLockView : public BaseView {
  public:
    // Adds the padlock and names the view "lock_rewardvideo".
    void addLockPng();
};

}  // namespace game
