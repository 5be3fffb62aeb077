/*
 * Ties each pop-up's touch listener to its time on stage: entering makes and registers one,
 * leaving or destruction drops it.
 */
#include "game/frame/SUIView.h"

#include "engine/core/Engine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "game/frame/SUIManager.h"

namespace game {

// With firstPriority -4 the first pop-up gets -4, the second -5, the third -6. Closing a pop-up
// does not lower the count, so a later one never reuses a number before the count is reset.
void registerPopUpListener(eng::EventListenerTouchOneByOne* listener, int firstPriority) {
    SUIManager* counter = SUIManager::getInstance();
    int opened = counter->getSUIView_index();
    eng::Engine::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener,
                                                                                      firstPriority - opened);
    counter->setSUIView_index(opened + 1);
}

// Takes the pointer by reference to null it, so the destructor can run this again after onExit
// without a second release.
void dropPopUpListener(eng::EventListenerTouchOneByOne*& listener) {
    if (listener == nullptr) return;
    eng::Engine::getInstance().getEventDispatcher().removeEventListener(listener);
    listener->release();
    listener = nullptr;
}

SUIView::~SUIView() { dropPopUpListener(touchListener); }

void SUIView::onEnter() {
    dropPopUpListener(touchListener);
    touchListener = createTouchListener();
    registerPopUpListener(touchListener, kFirstPriority);
    eng::Node::onEnter();
}

void SUIView::onExit() {
    dropPopUpListener(touchListener);
    eng::Node::onExit();
}

}  // namespace game
