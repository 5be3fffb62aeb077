#pragma once

#include "game/toolkit/DropView.h"

namespace game {

// One step numbering for every step-driven stage: the treatment 2 to 36 (its wound care 17 to
// 21 and soup 23 to 32), palace care 38 to 51, the bridal gown 52 to 65, the garden repair 66
// to 75, the robbers 76 to 81. A new step view or step tray is at 1, which no stage handles.
using GAME_STEP = int;

// A stage view that advances through steps: changeStep stores the step and runs the view's
// step handler at once. Nothing checks the order; the same step may be set again.
class StepView : public DropView {
public:
    // Stores the step, then runs decodeStep() before returning; decodeStep may itself change
    // the step, which completes first.
    void changeStep(GAME_STEP value);
    // Everything the stored step starts.
    virtual void decodeStep() = 0;

    GAME_STEP step = 1;
};

}  // namespace game
