#include "game/promo/ADBannerManager.h"

#include "game/frame/Singletons.h"

namespace game {

ADBannerManager* ADBannerManager::getInstance() { return Singleton<ADBannerManager>::get(); }

void ADBannerManager::onLoadADHttp() {}

}  // namespace game
