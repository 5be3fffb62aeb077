#include "game/promo/QzYinSiManager.h"

#include "game/frame/Singletons.h"

namespace game {

QzYinSiManager* QzYinSiManager::getInstance() { return Singleton<QzYinSiManager>::get(); }

}  // namespace game
