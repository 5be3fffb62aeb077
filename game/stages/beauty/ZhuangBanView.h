#pragma once

#include "game/toolkit/SaveFaceView.h"

namespace game {

// The dress-up stage (scene 8). The stage comes with its own work; until then the scene manager
// builds it as an empty view.
class ZhuangBanView : public SaveFaceView {
public:
    // The button bar's Next on scene 8: ends the stage. Does nothing until the stage exists.
    void onNext() override;
};

}  // namespace game
