#include "game/frame/LanguageManager.h"

#include "game/frame/Singletons.h"

namespace game {

LanguageManager* LanguageManager::getInstance() { return Singleton<LanguageManager>::get(); }

}  // namespace game
