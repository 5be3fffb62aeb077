#include "game/frame/ButtonLayer.h"

#include "game/frame/Singletons.h"

namespace game {

ButtonLayer* ButtonLayer::getInstance() { return NodeSingleton<ButtonLayer>::get(); }

}  // namespace game
