#pragma once

#include "game/toolkit/SaveFaceView.h"

namespace game {

// The photo show (scene 9); Next on it goes to the map through the button bar. The scene comes
// with its own work; until then the scene manager builds it as an empty view.
class ZhanShiView : public SaveFaceView {};

}  // namespace game
