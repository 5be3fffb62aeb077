#include "game/promo/QzAppManager.h"

#include "game/frame/Singletons.h"

namespace game {

QzAppManager* QzAppManager::getInstance() { return Singleton<QzAppManager>::get(); }

}  // namespace game
