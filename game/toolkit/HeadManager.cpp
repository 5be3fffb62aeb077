#include "game/toolkit/HeadManager.h"

#include "game/frame/Singletons.h"

namespace game {

HeadManager* HeadManager::getInstance() { return Singleton<HeadManager>::get(); }

void HeadManager::removeClickHead() {}
void HeadManager::removeMoveHead() {}

}  // namespace game
