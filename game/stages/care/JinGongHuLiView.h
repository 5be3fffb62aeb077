#pragma once

#include "game/toolkit/StepView.h"

namespace game {

// The palace care close-up, the first phase of the palace stage (steps 38 to 51). The care
// itself comes later with its stage; for now it is an empty step view, so the palace dialogue
// can hand its step back to it.
class JinGongHuLiView : public StepView {
public:
    void decodeStep() override {}
};

}  // namespace game
