#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The title scene (scene 2). Its layout, start button and widgets come with the title itself;
// until then the scene manager builds it as an empty view.
class HomeView : public BaseView {};

}  // namespace game
