/*
 * Gives each pop-up its own touch listener for as long as it is in the scene, numbered from a
 * counter that leaving does not lower.
 */
#include "game/frame/SUIView.h"

#include "engine/core/Engine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "game/frame/SUIManager.h"
#include "game/frame/TouchBinding.h"

namespace game {

void registerPopUpListener(eng::EventListenerTouchOneByOne* listener, int firstPriority) {
    SUIManager* counter = SUIManager::getInstance();
    int opened = counter->getSUIView_index();
    // A lower number is served earlier: from -4, with two pop-ups already counted, the third gets
    // -6.
    eng::Engine::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener,
                                                                                      firstPriority - opened);
    counter->setSUIView_index(opened + 1);
}

// The listener's callbacks hold a bare pointer to this view, so it must not outlive it.
SUIView::~SUIView() { dropTouchListener(touchListener); }

void SUIView::onEnter() {
    dropTouchListener(touchListener);
    touchListener = createTouchListener();
    registerPopUpListener(touchListener, kFirstPriority);
    eng::Node::onEnter();
}

void SUIView::onExit() {
    dropTouchListener(touchListener);
    eng::Node::onExit();
}

}  // namespace game
