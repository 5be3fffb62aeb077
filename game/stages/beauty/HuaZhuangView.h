#pragma once

#include "game/toolkit/SaveFaceView.h"

namespace game {

// The make-up stage (scene 7). The stage comes with its own work; until then the scene manager
// builds it as an empty view.
class HuaZhuangView : public SaveFaceView {
public:
    // The button bar's Next on scene 7: ends the stage. Does nothing until the stage exists.
    void onNext() override;
};

}  // namespace game
