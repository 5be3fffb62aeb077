/*
 * Sets up window-sized containers: each init runs the Node setup first, then copies the engine's
 * window size, as it is then, into the content size.
 */
#include "engine/scene/Scene.h"

#include "engine/base/Create.h"
#include "engine/core/Engine.h"

namespace eng {

Scene* Scene::create() { return eng::create<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Engine::getInstance().getWinSize());
    return true;
}

Layer* Layer::create() { return eng::create<Layer>(); }

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Engine::getInstance().getWinSize());
    return true;
}

}  // namespace eng
