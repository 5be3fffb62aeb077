#pragma once

#include "engine/scene/Scene.h"

namespace game {

// The persistent button bar, the second layer of the root scene. The public operations are
// the ones the scene manager, the stages and the drag ghost call; the bar's own build comes
// with the bar itself.
class ButtonLayer : public eng::Layer {
public:
    static ButtonLayer* getInstance();

    // Called by the scene manager when a scene is built.
    virtual void changeScene();
    virtual void setNextVisible(bool flag);
    virtual void onNext(eng::Ref* sender);
    virtual void onSave(eng::Ref* sender);
    virtual void onSetOff(eng::Ref* sender);
    // The drag ghost slides the bar's corners out of the way and back.
    virtual void onDropStartAction();
    virtual void onDropEndAction();
};

}  // namespace game
