/*
 * Makes the shared pop-up counter on first use, starting at 0.
 */
#include "game/frame/SUIManager.h"


#include "game/frame/Singletons.h"

namespace game {

SUIManager* SUIManager::getInstance() { return Singleton<SUIManager>::get(); }

}  // namespace game
