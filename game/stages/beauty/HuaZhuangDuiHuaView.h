#pragma once

#include "game/toolkit/DuiHuaView.h"

namespace game {

// The make-up stage's opening line, a child of HuaZhuangView; dismissing it slides the stage's
// tool strip in from below and the dialogue goes.
class HuaZhuangDuiHuaView : public DuiHuaView {
public:
    void onRun() override;
    bool onDuiHuaEnd(int tag) override;
};

}  // namespace game
