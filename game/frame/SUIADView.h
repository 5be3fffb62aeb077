#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The base of the advertising panels: like SUIView, with the fixed priority -1000 - n and
// the same counter, so every advertising panel is served before every game pop-up.
class SUIADView : public BaseView {
public:
    static constexpr int kFirstPriority = -1000;

    ~SUIADView() override;
    void onEnter() override;
    void onExit() override;
};

}  // namespace game
