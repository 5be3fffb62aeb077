#pragma once

#include "game/toolkit/StepView.h"

namespace game {

// The bridal-gown level of the challenge stage (steps 52 to 65). The level itself comes later
// with its stage; for now it is an empty step view, so its dialogues can hand their steps back
// to it.
class TiaoZhanHunShaView : public StepView {
public:
    void decodeStep() override {}
};

}  // namespace game
