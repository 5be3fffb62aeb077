#pragma once

#include "engine/scene/Node.h"

namespace eng {

// The root of what is on screen: window-sized, anchored at the bottom-left.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

// A window-sized container node.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

}  // namespace eng
