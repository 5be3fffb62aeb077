#pragma once

#include "engine/scene/Scene.h"

namespace game {

// The bottom layer of the root scene: holds the current scene's view, and is raised by the
// banner height while a banner shows. It also owns the back key, which opens the exit panel
// on every scene.
class MainLayer : public eng::Layer {
public:
    // Null only when the layer could not be made; the next call tries again.
    static MainLayer* getInstance();

    void onEnter() override;

    // Adds `node` and makes it the current view; the previous view stays until the layer is
    // emptied. A null node changes nothing.
    void addUINode(eng::Node* node);
    virtual eng::Node* getUINode() { return UINode; }
    virtual void setUINode(eng::Node* node) { UINode = node; }

private:
    eng::Node* UINode = nullptr;  // owned by the child list
};

}  // namespace game
