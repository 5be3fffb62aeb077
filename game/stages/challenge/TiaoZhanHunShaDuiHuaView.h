#pragma once

#include "game/toolkit/DuiHuaView.h"

namespace game {

// The bridal-gown level's dialogue: one overlay per bubble 1 to 6, each setting the level's
// next step when dismissed, and a king overlay for bubble 7.
class TiaoZhanHunShaDuiHuaView : public DuiHuaView {
public:
    void onRun() override;
    // The hand-back after bubble `tag`; false when the bubble has none of its own.
    bool onDuiHuaEnd(int tag) override;
    // The king comes in, then bubble 7.
    void addGuoWang();
    // The king leaves, then step 65 and the overlay goes.
    void removeGuoWang();
};

}  // namespace game
