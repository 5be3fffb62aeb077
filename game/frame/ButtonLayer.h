#pragma once

#include "engine/scene/Scene.h"

namespace game {

// The persistent button bar, the second layer of the root scene. For now it is the empty
// layer that start-up stacks; its menus come with the bar itself.
class ButtonLayer : public eng::Layer {
public:
    static ButtonLayer* getInstance();
};

}  // namespace game
