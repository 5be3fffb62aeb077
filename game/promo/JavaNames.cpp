/*
 * Asks the Java bridge for the full class name at each call and keeps no copy.
 */
#include "game/promo/JavaNames.h"

#include "engine/java/JavaBridge.h"

namespace game {

std::string JavaNames::adView() { return eng::JavaBridge::getInstance().javaClass(kADView); }

}  // namespace game
