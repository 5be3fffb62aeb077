#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The title scene's rate-us button. Not built yet: for now an empty view that claims no touch.
class RateUsView : public BaseView {};

}  // namespace game
