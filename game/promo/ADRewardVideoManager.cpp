#include "game/promo/ADRewardVideoManager.h"

#include "game/frame/Singletons.h"

namespace game {

ADRewardVideoManager* ADRewardVideoManager::getInstance() { return Singleton<ADRewardVideoManager>::get(); }

void ADRewardVideoManager::onLoadADHttp() {}

}  // namespace game
