#include "game/promo/ADChaYeManager.h"

#include "game/frame/Singletons.h"

namespace game {

ADChaYeManager* ADChaYeManager::getInstance() { return Singleton<ADChaYeManager>::get(); }

void ADChaYeManager::onLoadADHttp() {}

}  // namespace game
