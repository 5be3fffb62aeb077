#pragma once

#include <new>

#include "engine/base/Create.h"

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

// A node that lives for the whole run (the layers): made by the view convention on first use
// and held by one reference. When making it fails, get() gives null and the next call tries
// again.
template <typename T>
class NodeSingleton {
public:
    static T* get() {
        if (s_instance == nullptr) {
            s_instance = eng::create<T>();
            if (s_instance == nullptr) return nullptr;
            s_instance->retain();
            Singletons::remember(&drop);
        }
        return s_instance;
    }

private:
    static void drop() {
        s_instance->release();
        s_instance = nullptr;
    }
    static inline T* s_instance = nullptr;
};

}  // namespace game
