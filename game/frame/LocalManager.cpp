#include "game/frame/LocalManager.h"

#include "engine/store/KeyValueStore.h"
#include "game/frame/Singletons.h"
#include "game/promo/QzADManager.h"

namespace game {

LocalManager* LocalManager::getInstance() { return Singleton<LocalManager>::get(); }

void LocalManager::readLocal() { readLocal_QzAD(); }

void LocalManager::readLocal_QzAD() {
    QzADManager::getInstance()->setMac_Ip(eng::KeyValueStore::getInstance().getString(kInstallIdKey, ""));
}

void LocalManager::writeLocal_QzAD() {
    eng::KeyValueStore::getInstance().setString(kInstallIdKey, QzADManager::getInstance()->getMac_Ip());
}

}  // namespace game
