#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The stage-complete flourish: "guankajieshu.mp3" and three bursts on the effect layer, two
// rising from the bottom centre of the window and one at its centre. Stages add it as a child
// of their own view when their last step is reached; it claims no touch.
class StepEndView : public BaseView {
public:
    void onRun() override;
};

}  // namespace game
