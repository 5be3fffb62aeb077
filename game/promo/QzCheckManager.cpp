#include "game/promo/QzCheckManager.h"

#include "game/frame/Singletons.h"

namespace game {

QzCheckManager* QzCheckManager::getInstance() { return Singleton<QzCheckManager>::get(); }

void QzCheckManager::onCheckHttp() {}

}  // namespace game
