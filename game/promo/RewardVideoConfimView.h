#pragma once

#include <functional>

#include "game/frame/SUIView.h"

namespace game {

// A yes/no question before a video (layout "ministore/videoconfim.csb"): "yes" runs the
// confirm callback, and either button closes it. Claims every touch while up. Nothing opens it.
class RewardVideoConfimView : public SUIView {
  public:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;

    void setConfirmCallBack(std::function<void()> callback) { confirmCallBack = std::move(callback); }

  private:
    std::function<void()> confirmCallBack;
};

}  // namespace game
