#include "game/promo/RewardVideoManager.h"

#include "game/frame/Singletons.h"

namespace game {

RewardVideoManager* RewardVideoManager::getInstance() { return Singleton<RewardVideoManager>::get(); }

// Nothing is locked until the lock table exists.
bool RewardVideoManager::getNodeIsLock(eng::Node*) { return false; }
void RewardVideoManager::addNodeLock(eng::Node*) {}
void RewardVideoManager::onClickNodeLock(eng::Node*, bool) {}
bool RewardVideoManager::getIconIsLock(ListIconView*) { return false; }
void RewardVideoManager::addIconLock(ListIconView*) {}
void RewardVideoManager::onClickIconLock(ListIconView*) {}
void RewardVideoManager::onRewardVideoClose(bool) {}

}  // namespace game
