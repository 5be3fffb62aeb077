#pragma once

#include "game/toolkit/StepView.h"

namespace game {

// The wound-care close-up of the treatment stage (its own steps 17 to 21), opened over the
// stage at step 16. The close-up itself comes later with its own work; for now it is an empty
// step view, so the stage can open it.
class ZhiLiaoDaoShangView : public StepView {
public:
    void decodeStep() override {}
};

}  // namespace game
