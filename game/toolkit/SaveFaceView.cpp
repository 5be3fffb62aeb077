#include "game/toolkit/SaveFaceView.h"

namespace game {

void SaveFaceView::onSaveFace() {}

}  // namespace game
