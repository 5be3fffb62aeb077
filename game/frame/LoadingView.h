#pragma once

#include "engine/scene/Node.h"

namespace eng {
class Event;
struct Touch;
}  // namespace eng

namespace game {

// The scene-change curtain. For now only its touch handlers stand: it claims every touch and
// does nothing with it. The curtain's picture, listener and timetable come with the scene
// manager.
class LoadingView : public eng::Node {
public:
    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    virtual void onTouchCancelled(eng::Touch* touch, eng::Event* event);
};

}  // namespace game
