#pragma once

#include "engine/base/Geometry.h"
#include "game/toolkit/StepView.h"

namespace game {

class ZhiLiaoToolView;
class ZhiLiaoTool2View;

// The treatment stage (scene 4), a step view running steps 2 to 36. Each step does its own
// work on the stage and is then handed to both tool strips, which tick the finished tool and
// enable the next one; the strips' drags do the care work and set the next step. The
// butterfly game of step 12 is played on the view's own touch handlers.
//
// Children: the background and UI layouts, the two strips, the comics of steps 2 and 35, the
// stage-end view of step 36, and while one is open a close-up: the wound care (opened at step
// 16, it sets step 22 when it closes) or the soup (opened by the bowl at step 22, it sets 33).
class ZhiLiaoView : public StepView {
public:
    static constexpr float kDesignWidth = 768;
    static constexpr float kDesignHeight = 1024;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;
    void decodeStep() override;

    // True while the wound-care or the soup close-up is open over the stage; no second one
    // opens then.
    bool isCloseUpOpen();

    ZhiLiaoToolView* toolView = nullptr;    // child of the view
    ZhiLiaoTool2View* tool2View = nullptr;  // child of the view
    eng::Vec2 panziPosition;                // the plate's layout position

private:
    // The step's own work on the stage.
    void runStepWork();
    // `value` becomes the step `seconds` from now, unless the view is gone or stopped by then.
    void changeStepAfter(double seconds, GAME_STEP value);
    // The named node of the UI layout; a slash joins a name to a child's name. A missing one
    // warns (uiNode) and gives null.
    eng::Node* ui(const std::string& path);
};

}  // namespace game
