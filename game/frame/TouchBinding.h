#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Engine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"

namespace game {

// A swallowing one-by-one listener whose four callbacks go to the view's own touch handlers
// (onTouchBegan, onTouchMoved, onTouchEnded, onTouchCancelled). The view is kept alive for the
// length of each callback, so a handler may remove it. The listener is autoreleased.
template <typename View>
eng::EventListenerTouchOneByOne* bindTouchHandlers(View* view) {
    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [view](eng::Touch* touch, eng::Event* event) {
        eng::RefGuard keep(view);
        return view->onTouchBegan(touch, event);
    };
    listener->onTouchMoved = [view](eng::Touch* touch, eng::Event* event) {
        eng::RefGuard keep(view);
        view->onTouchMoved(touch, event);
    };
    listener->onTouchEnded = [view](eng::Touch* touch, eng::Event* event) {
        eng::RefGuard keep(view);
        view->onTouchEnded(touch, event);
    };
    listener->onTouchCancelled = [view](eng::Touch* touch, eng::Event* event) {
        eng::RefGuard keep(view);
        view->onTouchCancelled(touch, event);
    };
    return listener;
}

// A listener a view or layer owns while it is registered.
using OwnedTouchListener = eng::RefPtr<eng::EventListenerTouchOneByOne>;

// Takes an owned listener off the dispatcher and lets it go; it is null afterwards.
inline void dropTouchListener(OwnedTouchListener& listener) {
    if (listener == nullptr) return;
    eng::Engine::getInstance().getEventDispatcher().removeEventListener(listener);
    listener = nullptr;
}

}  // namespace game
