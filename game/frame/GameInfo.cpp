/*
 * Hands out the constant window title through a plain function.
 */
#include "game/frame/GameInfo.h"

namespace game {

const char* gameTitle() { return kGameTitle; }

}  // namespace game
