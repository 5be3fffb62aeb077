#pragma once

#include "game/toolkit/DuiHuaView.h"

namespace game {

// The make-up stage's opening line; dismissing it slides the stage's tool strip in from below.
class HuaZhuangDuiHuaView : public DuiHuaView {
public:
    void onRun() override;
    // The hand-back after bubble `tag`; false when the bubble has none of its own.
    bool onDuiHuaEnd(int tag) override;
};

}  // namespace game
