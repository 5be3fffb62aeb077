#pragma once

#include "game/frame/SUIView.h"

namespace game {

// A notice that no video could be had (layout "rewardvideo/videofail.csb"); its "ok" closes
// it. Claims every touch while up. Nothing opens it.
class RewardVideoFailView : public SUIView {
  public:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;
};

}  // namespace game
