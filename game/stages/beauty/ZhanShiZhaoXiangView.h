#pragma once

#include "engine/base/Geometry.h"
#include "game/frame/BaseView.h"

namespace game {

// The photo show's photo overlay, a child of ZhanShiView while open: the shutter
// "zhaoxiang", the zoom knob "dian" on its track, the ruler "kedu" (a holder whose child
// "kedu" is the sliding scale) and the back button "fanhui". It claims every touch while
// open. Knob and ruler each set the zoom of the scene from their own place, from none to 0.4
// times the fit scale; the shutter takes the screenshot without the overlay in it; back
// resets the zoom, brings the bar back and closes the overlay.
class ZhanShiZhaoXiangView : public BaseView {
public:
    static constexpr float kDesignWidth = 768;
    static constexpr float kDesignHeight = 1024;
    static constexpr float kKnobLow = 256;     // the knob's y range, in its parent's space
    static constexpr float kKnobHigh = 821;
    static constexpr float kRulerLow = -80;    // the scale's lowest y, in the holder's space
    static constexpr float kZoomRange = 0.4f;  // the largest zoom, times the fit scale
    static constexpr float kZoomDrop = 256;    // how far full zoom lowers the couple, per unit of scale

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;

    eng::Vec2 lastRulerTouch;  // the last touch on the ruler, in the holder's parent's space

private:
    // The extra scale z applied to the scene below.
    void applyZoom(float z);
};

}  // namespace game
