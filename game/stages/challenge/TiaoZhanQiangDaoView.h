#pragma once

#include "game/toolkit/StepView.h"

namespace game {

// The robbers level of the challenge stage (steps 76 to 81). The level itself comes later with
// its stage; for now it is an empty step view, so its dialogues can hand their steps back to it.
class TiaoZhanQiangDaoView : public StepView {
public:
    void decodeStep() override {}
};

}  // namespace game
