#pragma once

#include "engine/events/EventListener.h"
#include "engine/scene/Scene.h"

namespace eng {
class Event;
class EventListenerTouchOneByOne;
struct Touch;
}  // namespace eng

namespace game {

// The layer above the button bar: the drag ghost, guide hands, effects, particles and the
// loading curtain. While a drag ghost "drop_view" is on it, it swallows every new touch
// (fixed priority -3: after the pop-ups, before the item lists and all views).
class EffectLayer : public eng::Layer {
public:
    static constexpr int kTouchPriority = -3;

    static EffectLayer* getInstance();

    ~EffectLayer() override;
    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);
    void onTouchCancelled(eng::Touch* touch, eng::Event* event);

private:
    eng::RefPtr<eng::EventListenerTouchOneByOne> touchListener;  // while in the scene
};

}  // namespace game
