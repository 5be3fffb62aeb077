#include "game/toolkit/SelectOperateManager.h"

#include "game/frame/Singletons.h"

namespace game {

SelectOperateManager* SelectOperateManager::getInstance() { return Singleton<SelectOperateManager>::get(); }

void SelectOperateManager::removeSelectOperate() {}

}  // namespace game
