#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The treatment stage (scene 4). The stage, its steps and tool strips come with the stage
// itself; until then the scene manager builds it as an empty view.
class ZhiLiaoView : public BaseView {};

}  // namespace game
