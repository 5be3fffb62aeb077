#pragma once

#include "game/toolkit/ManHuaView.h"

namespace game {

// The challenge stage's proposal comic: the prince fades in and proposes. Dismissing bubble 2
// moves the challenge stage on to its level select.
class TiaoZhanQiuHunManHuaView : public ManHuaView {
public:
    void onRun() override;
    // The prince fades in; bubble 1 follows 1 s after the fade began.
    void addRen();
    // The hand-back after bubble `tag`; false when the bubble has none of its own.
    bool onManHuaEnd(int tag) override;
};

}  // namespace game
