#pragma once

#include "game/toolkit/ManHuaView.h"

namespace game {

// The treatment stage's opening comic: the hurt prince in the first panel, then a pan to the
// rescue in the second. Dismissing bubble 3 starts the treatment (step 3) and the comic goes.
class ZhiLiaoManHuaView : public ManHuaView {
public:
    void onRun() override;
    // The first panel fades in, then bubble 1.
    void addRen1();
    // The pan: the whole comic glides one window width to the right while the first panel
    // fades and the second slides in; bubble 3 follows 5 s later.
    void addJiuZhi();
    // The hand-back after bubble `tag`; false when the bubble has none of its own.
    bool onManHuaEnd(int tag) override;
};

}  // namespace game
