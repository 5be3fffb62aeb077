#pragma once

#include "engine/base/Geometry.h"
#include "game/toolkit/SaveFaceView.h"

namespace game {

class ZhanShiToolView;

// The photo show (scene 9), the story's last stage: the couple dressed from the shared game
// data before a background chosen from the bar. The figures are dragged and, by a tap,
// mirrored on this view's own touches; the scene's camera node and the bar's camera button
// open the photo overlay ZhanShiZhaoXiangView, which zooms the scene and takes the
// screenshot. No steps and no end of its own: Next, shown from the start, goes to the map
// through the button bar. Writes nothing to the shared data.
class ZhanShiView : public SaveFaceView {
public:
    static constexpr float kDesignWidth = 768;
    static constexpr float kDesignHeight = 1024;
    static constexpr float kSlide = 768;  // the backgrounds' units
    static constexpr double kSlideTime = 0.5;
    static constexpr int kTapSlop = 10;  // window pixels, either axis

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;
    // Background n slides in from the right with its particle, pushing out the one shown.
    void addBj(int n);

    ZhanShiToolView* toolView = nullptr;  // the bar, a child of the view
    eng::Vec2 uiHome;                     // where the layout was placed; the zoom moves the UI node from here
    eng::Vec2 pressPoint;                 // window point where the current touch began
    eng::Vec2 lastTouch;                  // window point of the current touch at its last move
};

}  // namespace game
