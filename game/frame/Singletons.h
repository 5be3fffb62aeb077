#pragma once

#include <new>

#include "engine/base/Create.h"
#include "engine/base/Ref.h"

namespace game {

// Every game singleton lives from its first getInstance() to the end of the process. Tests run
// many games in one process, so each singleton also leaves a way to drop it here when it is
// created; nothing in the game itself ever calls dropAll().
namespace Singletons {

// Called by a singleton right after it has been created.
void remember(void (*drop)());
// Drops every singleton made so far, newest first; the next getInstance() makes a fresh one.
void dropAll();

}  // namespace Singletons

// A manager: made with a non-throwing allocation on first use.
template <typename T>
class Singleton {
public:
    static T* get() {
        if (s_instance == nullptr) {
            s_instance = new (std::nothrow) T();
            if (s_instance != nullptr) Singletons::remember(&drop);
        }
        return s_instance;
    }

private:
    static void drop() {
        delete s_instance;
        s_instance = nullptr;
    }
    static inline T* s_instance = nullptr;
};

// The one reference a node that lives for the whole run is held by. The holder itself is never
// destroyed, so the end of the process touches no node after the engine has gone.
template <typename T>
eng::RefPtr<T>& runLongReference() {
    static auto* held = new eng::RefPtr<T>();
    return *held;
}

// A node that lives for the whole run (the layers): made by the view convention on first use
// and held by one reference. When making it fails, get() gives null and the next call tries
// again.
template <typename T>
class NodeSingleton {
public:
    static T* get() {
        eng::RefPtr<T>& held = runLongReference<T>();
        if (held == nullptr) {
            T* made = eng::create<T>();
            if (made == nullptr) return nullptr;
            held = made;
            Singletons::remember(&drop);
        }
        return held;
    }

private:
    static void drop() { runLongReference<T>() = nullptr; }
};

}  // namespace game
