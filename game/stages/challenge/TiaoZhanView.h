#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The challenge stage (scene 6): the proposal comic, the level select and the ending comic. The
// stage comes with its own work; until then the scene manager builds it as an empty view.
class TiaoZhanView : public BaseView {
public:
    // The button bar's Next on scene 6: advances the stage. Does nothing until the stage exists.
    void onNext() override;
};

}  // namespace game
