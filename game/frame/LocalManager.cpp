/*
 * Copies progress and settings between the key-value store and the managers that own them.
 * readLocal fills those managers in one pass, and each writeLocal method later stores one group
 * from its manager's current state. Reader and writers build their keys with the same recordKey
 * parts, so a key changed on one side must change on the other or the saved value is lost to the
 * game. No copy is kept here.
 */
#include "game/frame/LocalManager.h"

#include "engine/store/KeyValueStore.h"
#include "game/frame/CollectionManager.h"
#include "game/frame/DailyManager.h"
#include "game/frame/MapManager.h"
#include "game/frame/Singletons.h"
#include "game/frame/SoundManager.h"
#include "game/frame/TrophyManager.h"
#include "game/promo/QzADManager.h"

namespace game {

namespace {

eng::KeyValueStore& store() { return eng::KeyValueStore::getInstance(); }

}  // namespace

LocalManager* LocalManager::getInstance() { return Singleton<LocalManager>::get(); }

// Nothing is put between the parts, so the suffix brings its own underscore: "daily", 4 and
// "_open" give "daily4_open".
std::string LocalManager::recordKey(const char* prefix, int number, const char* suffix) {
    return std::string(prefix) + std::to_string(number) + suffix;
}

void LocalManager::readLocal() {
    readLocal_QzAD();

    for (MAP_TYPE& map : MapManager::getInstance()->maps) map.open = true;

    // The loop walks the records the manager already holds, not the stored keys, so a key for an
    // id outside the table is not read. A card without a key comes out closed.
    for (COLLECT_TYPE& card : CollectionManager::getInstance()->collects)
        card.open = store().getBool(recordKey("collection", card.id, "_open"), false);

    for (TROPHY_TYPE& trophy : TrophyManager::getInstance()->trophys) {
        trophy.x = store().getInt(recordKey("trophy", trophy.id, "_x"), 0);
        trophy.y = store().getInt(recordKey("trophy", trophy.id, "_y"), 0);
        trophy.open = store().getBool(recordKey("trophy", trophy.id, "_open"), false);
    }

    DailyManager* daily = DailyManager::getInstance();
    daily->setDailyTime(store().getInt(kDailyTimeKey, 0));
    for (DAILY_TYPE& day : daily->dailys) day.open = store().getBool(recordKey("daily", day.day, "_open"), false);

    // Sound is on until a player's choice has been saved.
    SoundManager::getInstance()->setSoundFlag(store().getBool(kSoundKey, true));
}

void LocalManager::readLocal_QzAD() {
    QzADManager::getInstance()->setMac_Ip(store().getString(kInstallIdKey, ""));
}

void LocalManager::writeLocal_QzAD() { store().setString(kInstallIdKey, QzADManager::getInstance()->getMac_Ip()); }

void LocalManager::writeLocal_Map() {
    for (const MAP_TYPE& map : MapManager::getInstance()->maps)
        store().setBool(recordKey("map", map.id, "_open"), map.open);
}

void LocalManager::writeLocal_Collect() {
    for (const COLLECT_TYPE& card : CollectionManager::getInstance()->collects)
        store().setBool(recordKey("collection", card.id, "_open"), card.open);
}

void LocalManager::writeLocal_Trophy() {
    for (const TROPHY_TYPE& trophy : TrophyManager::getInstance()->trophys) {
        store().setInt(recordKey("trophy", trophy.id, "_x"), trophy.x);
        store().setInt(recordKey("trophy", trophy.id, "_y"), trophy.y);
        store().setBool(recordKey("trophy", trophy.id, "_open"), trophy.open);
    }
}

// The time and the day flags form one group and are written together, so the next start reads back
// a matching pair.
void LocalManager::writeLocal_Daily() {
    DailyManager* daily = DailyManager::getInstance();
    store().setInt(kDailyTimeKey, daily->getDailyTime());
    for (const DAILY_TYPE& day : daily->dailys) store().setBool(recordKey("daily", day.day, "_open"), day.open);
}

void LocalManager::writeLocal_Sound() { store().setBool(kSoundKey, SoundManager::getInstance()->getSoundFlag()); }

}  // namespace game
