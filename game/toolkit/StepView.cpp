/*
 * Stores the step before decodeStep, which receives no argument.
 */
#include "game/toolkit/StepView.h"

namespace game {

void StepView::changeStep(GAME_STEP value) {
    step = value;
    decodeStep();
}

}  // namespace game
