#pragma once

#include "game/toolkit/ToolView.h"

namespace game {

// The bridal-gown level's decoration tool bar along the bottom: the tools "yanse" (the gown),
// "hua" (flowers), "baoshi" (jewels), "shoutao" (gloves) and "tousha" (veil), each opening its
// list of the level's item list when it is released, and "sure", whose tap closes the sticker
// frame and sets step 64 on the level (its parent). Hidden until the level brings it up at
// step 63.
class TiaoZhanHunShaToolView : public ToolView {
public:
    void onRun() override;
    bool onToolDropBegan(eng::Touch* touch) override;
    void onToolDropMoved(eng::Touch* touch) override;
    void onToolDropEnded(eng::Touch* touch) override;
    void onToolClick(eng::Touch* touch) override;
};

}  // namespace game
