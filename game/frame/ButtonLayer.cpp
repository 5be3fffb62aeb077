#include "game/frame/ButtonLayer.h"

#include "game/frame/Singletons.h"

namespace game {

ButtonLayer* ButtonLayer::getInstance() { return NodeSingleton<ButtonLayer>::get(); }

// Until the bar is built these do nothing.
void ButtonLayer::changeScene() {}
void ButtonLayer::setNextVisible(bool) {}
void ButtonLayer::onNext(eng::Ref*) {}
void ButtonLayer::onSave(eng::Ref*) {}
void ButtonLayer::onSetOff(eng::Ref*) {}
void ButtonLayer::onDropStartAction() {}
void ButtonLayer::onDropEndAction() {}

}  // namespace game
