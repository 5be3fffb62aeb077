#pragma once

#include "game/frame/SUIView.h"

namespace game {

// The waiting spinner while a network rewarded video plays: the dimming layer and
// "rewardvideo/video_loading.png" turning at the window centre. A game pop-up that claims
// every touch, so nothing below can be touched while it is up. Named "video_loading" on the
// top layer by RewardVideoManager, which also removes it.
class RewardVideoLoadingView : public SUIView {
  public:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;
};

}  // namespace game
