#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The trophy room (scene 10). Its trophy places come with the room itself; until then the
// scene manager builds it as an empty view.
class TrophyView : public BaseView {};

}  // namespace game
