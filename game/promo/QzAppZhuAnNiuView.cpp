#include "game/promo/QzAppZhuAnNiuView.h"

namespace game {

void QzAppZhuAnNiuView::changeScene() {}
void QzAppZhuAnNiuView::changeLanguage() {}

}  // namespace game
