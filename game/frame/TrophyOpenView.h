#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The new-trophy pop-up that leads into the trophy room. Its build comes with the trophy room;
// until then it is an empty view.
class TrophyOpenView : public BaseView {};

}  // namespace game
