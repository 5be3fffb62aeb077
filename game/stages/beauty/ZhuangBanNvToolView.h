#pragma once

#include "game/toolkit/ToolView.h"

namespace game {

// The bride's category bar of the dress-up stage, at the bottom centre: the buttons
// "lianyiqun", "xiezi", "shouchi", "toushi" and "xianglian", each opening its item list. It
// starts no drags, so every touch on a button is a tap. Only ever a child of ZhuangBanView.
class ZhuangBanNvToolView : public ToolView {
public:
    void onRun() override;
    void onToolClick(eng::Touch* touch) override;
};

}  // namespace game
