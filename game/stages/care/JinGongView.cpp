#include "game/stages/care/JinGongView.h"

namespace game {

void JinGongView::onNext() {}

}  // namespace game
