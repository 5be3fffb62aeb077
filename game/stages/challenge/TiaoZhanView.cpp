#include "game/stages/challenge/TiaoZhanView.h"

namespace game {

void TiaoZhanView::onNext() {}

}  // namespace game
