/*
 * Keeps one touch listener registered from onEnter to onExit and lets onTouchBegan decide whether
 * a new touch is taken.
 */
#include "game/frame/EffectLayer.h"

#include "engine/core/Engine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "game/frame/Singletons.h"
#include "game/frame/TouchBinding.h"

namespace game {

EffectLayer* EffectLayer::getInstance() { return NodeSingleton<EffectLayer>::get(); }

// A fixed-priority listener is not tied to a node's life, and its handlers call this layer, so it
// must go with the layer.
EffectLayer::~EffectLayer() { dropTouchListener(touchListener); }

void EffectLayer::onEnter() {
    // Entering again must not leave an earlier listener registered beside the new one.
    dropTouchListener(touchListener);
    touchListener = bindTouchHandlers(this);
    eng::Engine::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(touchListener,
                                                                                      kTouchPriority);
    eng::Layer::onEnter();
}

void EffectLayer::onExit() {
    dropTouchListener(touchListener);
    eng::Layer::onExit();
}

// While a drag ghost exists every further finger is swallowed here.
bool EffectLayer::onTouchBegan(eng::Touch*, eng::Event*) { return getChildByName("drop_view") != nullptr; }
// A taken touch is only absorbed, so its later phases do nothing.
void EffectLayer::onTouchMoved(eng::Touch*, eng::Event*) {}
void EffectLayer::onTouchEnded(eng::Touch*, eng::Event*) {}
void EffectLayer::onTouchCancelled(eng::Touch*, eng::Event*) {}

}  // namespace game
