#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The swamp collecting game, the palace stage's third phase. The game itself comes later with
// its stage; for now it is an empty view, so the palace dialogue can start its first turn.
class JinGongZhaoZeView : public BaseView {
public:
    // Starts the next turn of the game; nothing yet.
    void addShouJi() {}
};

}  // namespace game
