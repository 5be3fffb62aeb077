/*
 * Hands out the shared ADManager through the Singleton template.
 */
#include "game/promo/ADManager.h"

#include "game/frame/Singletons.h"

namespace game {

ADManager* ADManager::getInstance() { return Singleton<ADManager>::get(); }

}  // namespace game
