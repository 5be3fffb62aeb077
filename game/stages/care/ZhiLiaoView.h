#pragma once

#include "game/toolkit/StepView.h"

namespace game {

// The treatment stage (scene 4), a step view (steps 2 to 36). The stage, its steps and tool
// strips come with the stage itself; until then the scene manager builds it as an empty view.
class ZhiLiaoView : public StepView {
public:
    void decodeStep() override {}
};

}  // namespace game
