#pragma once

// Finding a test's way in the scene graph: children by class or by name and tag, and the
// picture a sprite shows.

#include <string>

#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"

namespace test {

// The first child of `parent` of class T; null when there is none or no parent.
template <typename T>
T* childOf(eng::Node* parent) {
    if (parent == nullptr) return nullptr;
    for (eng::Node* child : parent->getChildren())
        if (auto* found = dynamic_cast<T*>(child)) return found;
    return nullptr;
}

// How many children of `parent` are of class T.
template <typename T>
int countOf(eng::Node* parent) {
    int n = 0;
    for (eng::Node* child : parent->getChildren()) n += dynamic_cast<T*>(child) != nullptr ? 1 : 0;
    return n;
}

// The first child of `parent` with that name and tag; null when there is none or no parent.
inline eng::Node* tagged(eng::Node* parent, const std::string& name, int tag) {
    if (parent == nullptr) return nullptr;
    for (eng::Node* child : parent->getChildren())
        if (child->getName() == name && child->getTag() == tag) return child;
    return nullptr;
}

// The picture file of a sprite; "" for any other node or none.
inline std::string pictureOf(eng::Node* node) {
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    return sprite != nullptr ? sprite->getFile() : "";
}

}  // namespace test
