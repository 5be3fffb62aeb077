#pragma once

#include <new>
#include <utility>

namespace eng {

// The view creation convention: allocation that cannot throw, two-phase init(), then
// autorelease. Returns null when allocation or init() fails (the object is deleted).
template <typename T, typename... Args>
T* create(Args&&... args) {
    T* object = new (std::nothrow) T(std::forward<Args>(args)...);
    if (object == nullptr) return nullptr;
    if (!object->init()) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace eng
