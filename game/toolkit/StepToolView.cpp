/*
 * Splits a step change into a tick pass at once and an enabling pass carried by a delayed action.
 */
#include "game/toolkit/StepToolView.h"

#include "engine/actions/Actions.h"

namespace game {

void StepToolView::changeStep(GAME_STEP value) {
    // Must come before the new value is stored, since decodeStep reads `step` and would otherwise
    // enable the wrong tool.
    runPendingStep();
    step = value;
    const bool ticked = decodeStep_DuiGou();
    auto* pending = eng::Sequence::create(eng::DelayTime::create(ticked ? kTickedDelay : kPlainDelay),
                                          eng::CallFunc::create([this] {
                                              stepPending = false;
                                              decodeStep();
                                          }));
    pending->setTag(kPendingStepTag);
    stepPending = true;
    runAction(pending);
}

void StepToolView::runPendingStep() {
    // Stopping the tray's actions (a slide) cancels the pass: then no action carries it.
    if (!stepPending || getActionByTag(kPendingStepTag) == nullptr) return;
    // Cleared before decodeStep, so a changeStep made from there can queue its own pass without
    // this one running twice.
    stepPending = false;
    stopActionByTag(kPendingStepTag);
    decodeStep();
}

}  // namespace game
