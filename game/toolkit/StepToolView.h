#pragma once

#include "game/toolkit/StepView.h"
#include "game/toolkit/ToolView.h"

namespace game {

// A tool tray that follows its stage's steps: it ticks the tool whose task the new step has
// finished, then enables the next tool 1 s later (0.1 s when nothing was ticked). The delay is
// an action of the tray, so a slide of the tray, any other stop of its actions or its removal
// cancels the step still pending.
class StepToolView : public ToolView {
public:
    static constexpr double kTickedDelay = 1.0;
    static constexpr double kPlainDelay = 0.1;
    static constexpr int kPendingStepTag = 0x5354;  // the delayed enabling pass

    // Stores the step, runs the tick pass now and decodeStep() after the delay. A step still
    // waiting for its enabling pass gets that pass first, at once and for its own step, so
    // every step enables its own tool exactly once.
    void changeStep(GAME_STEP value);
    // Runs the enabling pass still waiting, now; nothing when none waits.
    void runPendingStep();
    // Ticks the tool the stored step has finished; true when a tick was shown.
    virtual bool decodeStep_DuiGou() = 0;
    // Enables what the stored step needs.
    virtual void decodeStep() = 0;

    GAME_STEP step = 1;

private:
    bool stepPending = false;  // between a tick pass and its enabling pass, unless stopped
};

}  // namespace game
