#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The title scene's privacy-policy button. Not built yet: for now an empty view that claims
// no touch.
class YinSiZhengCeShuPingView : public BaseView {};

}  // namespace game
