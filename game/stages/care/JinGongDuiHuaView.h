#pragma once

#include "game/toolkit/DuiHuaView.h"

namespace game {

// The palace dialogue: bubble 1 welcomes the girl to the care close-up (JinGongHuLiView),
// bubble 2 opens the swamp game (JinGongZhaoZeView).
class JinGongDuiHuaView : public DuiHuaView {
public:
    void onRun() override;
    // The hand-back after bubble `tag`; false when the bubble has none of its own.
    bool onDuiHuaEnd(int tag) override;
};

}  // namespace game
