#include "game/stages/beauty/HuaZhuangView.h"

namespace game {

void HuaZhuangView::onNext() {}

}  // namespace game
