#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The stage map (scene 3). Its entries and their zoom come with the map itself; until then the
// scene manager builds it as an empty view.
class MapView : public BaseView {};

}  // namespace game
