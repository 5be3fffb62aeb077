/*
 * Creates both kinds of listener; when memory runs out the result is null instead of an exception,
 * so callers must check.
 */
#include "engine/events/EventListener.h"

#include <new>

namespace eng {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new (std::nothrow) EventListenerTouchOneByOne();
    if (l) l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new (std::nothrow) EventListenerKeyboard();
    if (l) l->autorelease();
    return l;
}

}  // namespace eng
