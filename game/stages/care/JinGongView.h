#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The palace stage (scene 5), which counts its own phases. The stage comes with its own work;
// until then the scene manager builds it as an empty view.
class JinGongView : public BaseView {
public:
    // The button bar's Next on scene 5: advances the stage. Does nothing until the stage exists.
    void onNext() override;
};

}  // namespace game
