#pragma once

#include "game/toolkit/StepToolView.h"

namespace game {

// The treatment stage's strip at the right edge: tweezers, alcohol, oil lamp, needle, empty
// bowl, soup and new clothes, used one after another. Each tool can be dragged only at its own
// step; its drag does the care work on the stage's nodes and sets the stage's next step.
class ZhiLiaoToolView : public StepToolView {
public:
    void onRun() override;
    bool onToolDropBegan(eng::Touch* touch) override;
    void onToolDropMoved(eng::Touch* touch) override;
    void onToolDropEnded(eng::Touch* touch) override;
    bool decodeStep_DuiGou() override;
    void decodeStep() override;

private:
    // The tweezers: picking a piece off the prince and putting it on the plate.
    void moveTweezers(eng::Touch* touch, const eng::Vec2& point);
    void endTweezers();
};

}  // namespace game
