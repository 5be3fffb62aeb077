#pragma once

#include "engine/nodes/NodeGrid.h"

namespace eng {
class Event;
struct Touch;
}  // namespace eng

namespace game {

// The scene-change curtain, on the effect layer at z-order 200: a cover-scaled picture that
// fades in over 0.5 s and claims every touch that reaches the scene graph. The scene manager
// runs the change's timetable on it, so removing the curtain cancels every step still
// pending. It is a node grid, so that it can leave in a tiled fade-out.
class LoadingView : public eng::NodeGrid {
public:
    static constexpr int kZOrder = 200;
    static constexpr const char* kPicture = "loader/loading.png";
    static constexpr double kFadeInTime = 0.5;
    static constexpr double kClearTime = 1.5;
    static constexpr int kClearTiles = 8;

    // Registers the curtain's listener and puts up its picture, once.
    void onEnter() override;

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    virtual void onTouchCancelled(eng::Touch* touch, eng::Event* event);

    // The curtain leaves: its picture breaks into 8 x 8 tiles that vanish from the bottom-left
    // to the top-right over 1.5 s, and then it removes itself.
    void onClear();

private:
    bool built = false;
};

}  // namespace game
