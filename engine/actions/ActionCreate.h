#pragma once

#include <new>
#include <utility>

namespace eng {

// The creation convention for actions, as eng::create<T>() for views: allocation that cannot
// throw, then init(args...), then autorelease. Null when allocation or init fails.
template <typename T, typename... Args>
T* createAction(Args&&... args) {
    T* action = new (std::nothrow) T();
    if (action == nullptr) return nullptr;
    if (!action->init(std::forward<Args>(args)...)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

}  // namespace eng
