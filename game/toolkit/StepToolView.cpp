/*
 * Stores the step before the tick pass, since neither handler takes it as an argument, and lets
 * the pass's result choose the delay.
 */
#include "game/toolkit/StepToolView.h"

#include "engine/actions/Actions.h"

namespace game {

void StepToolView::changeStep(GAME_STEP value) {
    step = value;
    const bool ticked = decodeStep_DuiGou();
    runAction(eng::Sequence::create(eng::DelayTime::create(ticked ? kTickedDelay : kPlainDelay),
                                    eng::CallFunc::create([this] { decodeStep(); })));
}

}  // namespace game
