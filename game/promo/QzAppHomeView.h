#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The title scene's more-games button. Not built yet: for now an empty view that claims no
// touch.
class QzAppHomeView : public BaseView {};

}  // namespace game
