/*
 * Keeps a pointer to the current scene's view among this layer's children and listens for the back
 * key. Entering the layer sets up the key listener; addUINode attaches a view and records it as
 * current.
 */
#include "game/frame/MainLayer.h"

#include "engine/core/Engine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "game/frame/Singletons.h"
#include "game/promo/QzSDKManager.h"

namespace game {

MainLayer* MainLayer::getInstance() { return NodeSingleton<MainLayer>::get(); }

void MainLayer::onEnter() {
    eng::EventDispatcher& dispatcher = eng::Engine::getInstance().getEventDispatcher();
    bool hasKeyListener = false;
    // The layer is a single instance that can enter again. Looking for an existing keyboard
    // listener keeps one back press from asking for the exit panel twice.
    for (eng::EventListener* listener : eng::EventDispatcher::sceneGraphListenersOf(this))
        if (listener->getType() == eng::EventListener::Type::Keyboard) hasKeyListener = true;
    if (!hasKeyListener) {
        eng::EventListenerKeyboard* keys = eng::EventListenerKeyboard::create();
        keys->onKeyReleased = [](eng::KeyCode key, eng::Event*) {
            if (key == eng::KeyCode::Back) QzSDKManager::getInstance()->showInterstitialTuiChu();
        };
        dispatcher.addEventListenerWithSceneGraphPriority(keys, this);
    }
    eng::Layer::onEnter();
}

void MainLayer::addUINode(eng::Node* node) {
    if (node == nullptr) return;
    addChild(node, 0);
    setUINode(node);
}

}  // namespace game
