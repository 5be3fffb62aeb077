#pragma once

#include "game/toolkit/DuiHuaView.h"

namespace game {

// The garden-repair level's closing dialogue: the king comes in with bubble 1.
class TiaoZhanXiuFuDuiHuaView : public DuiHuaView {
public:
    void onRun() override;
    // The hand-back after bubble `tag`; false when the bubble has none of its own.
    bool onDuiHuaEnd(int tag) override;
    // The king comes in, then bubble 1.
    void addGuoWang();
    // The king leaves, then step 75 and the overlay goes.
    void removeGuoWang();
};

}  // namespace game
