#pragma once

#include "game/toolkit/ManHuaView.h"

namespace game {

// The palace stage's opening comic: a messenger hurries in with news of the sick queen.
// Dismissing bubble 3 moves the palace stage on.
class JinGongManHuaView : public ManHuaView {
public:
    void onRun() override;
    // The messenger comes in from the left, then bubble 1.
    void addRen();
    // The hand-back after bubble `tag`; false when the bubble has none of its own.
    bool onManHuaEnd(int tag) override;
};

}  // namespace game
