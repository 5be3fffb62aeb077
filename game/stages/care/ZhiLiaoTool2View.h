#pragma once

#include "game/toolkit/StepToolView.h"

namespace game {

// The treatment stage's cleaning strip at the bottom (steps 6 to 8): cotton rubs the dirt
// away, medicine is rubbed on and the plasters are put on, each spot by its opacity.
class ZhiLiaoTool2View : public StepToolView {
public:
    void onRun() override;
    bool onToolDropBegan(eng::Touch* touch) override;
    void onToolDropMoved(eng::Touch* touch) override;
    void onToolDropEnded(eng::Touch* touch) override;
    bool decodeStep_DuiGou() override;
    void decodeStep() override;
};

}  // namespace game
