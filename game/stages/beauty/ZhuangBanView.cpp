#include "game/stages/beauty/ZhuangBanView.h"

namespace game {

void ZhuangBanView::onNext() {}

}  // namespace game
