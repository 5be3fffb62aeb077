#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The screenshot panel that the button bar's camera button opens on the top layer. Building it
// flashes the camera, captures the main and top layers and shows the capture in a frame with
// three buttons: "photo" (into the gallery), "email" and "close". While it is open it is modal:
// its own listener at fixed priority -5 swallows every touch, and the effect layer is hidden.
class PrintScreenView : public BaseView {
public:
    static constexpr int kTouchPriority = -5;

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    // Builds the panel and takes the capture; runs inside creation, before the panel is added.
    void onRun() override;

private:
};

}  // namespace game
