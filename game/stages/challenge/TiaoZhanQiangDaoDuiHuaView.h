#pragma once

#include "game/toolkit/DuiHuaView.h"

namespace game {

// The robbers level's dialogues: one overlay with bubble 1 opens the fight; a king overlay
// with bubble 2 closes the level.
class TiaoZhanQiangDaoDuiHuaView : public DuiHuaView {
public:
    void onRun() override;
    // The hand-back after bubble `tag`; false when the bubble has none of its own.
    bool onDuiHuaEnd(int tag) override;
    // The king comes in, then bubble 2.
    void addGuoWang();
    // The king leaves, then step 81 and the overlay goes.
    void removeGuoWang();
};

}  // namespace game
