#pragma once

#include "game/toolkit/StepView.h"

namespace game {

// The garden-repair level of the challenge stage (steps 66 to 75). The level itself comes later
// with its stage; for now it is an empty step view, so its king dialogue can hand its step back
// to it.
class TiaoZhanXiuFuView : public StepView {
public:
    void decodeStep() override {}
};

}  // namespace game
