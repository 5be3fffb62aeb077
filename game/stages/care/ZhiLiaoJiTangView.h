#pragma once

#include "game/toolkit/StepView.h"

namespace game {

// The soup close-up of the treatment stage (its own steps 23 to 32), opened by the bowl tool.
// The close-up itself comes later with its own work; for now it is an empty step view, so the
// bowl can open it.
class ZhiLiaoJiTangView : public StepView {
public:
    void decodeStep() override {}
};

}  // namespace game
