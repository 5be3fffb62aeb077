#pragma once

#include <functional>
#include <string>

#include "game/toolkit/StepView.h"

namespace game {

class JinGongHuHuLiToolView;

// The palace care close-up, the first part of the palace stage: a step view running steps 38
// to 51 on the bride, seen half-body ("banshen") and, from step 50, full-body ("quanshen").
// Its children are the background, the UI layout, the care tray (JinGongHuHuLiToolView,
// hidden until step 39) and, by turns, the palace dialogue, the hair and outfit pickers and
// the stage-end view. Each step does the view's own work and is then handed to the tray, which
// ticks the finished tool and enables the next. Who sets each step:
//   38, 45, 46, 47  this view (after its build; the timed step 44; its two tap tasks);
//   39              the palace dialogue's bubble 1;
//   40 to 44, 48, 49 the tray, at the release of a finished task;
//   50, 51          the hair picker's close and the outfit picker's "sure".
// Five seconds after step 51 it asks the palace stage (JinGongView, its parent) for the next
// part. The bride blinks while her eyes are open; the tray shuts and opens them.
class JinGongHuLiView : public StepView {
public:
    static constexpr float kDesignWidth = 768;
    static constexpr float kDesignHeight = 1024;
    static constexpr double kPeelFrame = 0.2;  // each of the three frames of the mask peel

    // The tap tasks: the cucumber slices at step 45, the mask at step 46.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;
    void decodeStep() override;

    // One blink cycle on the eyelids; each cycle starts the next, for the life of the view.
    void addZhaYan();
    // Eyelids shown (shut) or hidden; the blink follows from its next cycle.
    void decodeZhaYan(bool shut);
    // The hair style stored in the shared game data, on both pictures of the bride.
    void addTouFa();
    // The outfit stored in the shared game data, on the full-body picture.
    void addYiFu();

    // A node of the UI layout by path, "banshen/zamei" for example; a missing one warns (uiNode)
    // and gives null.
    eng::Node* ui(const std::string& path);

    bool eyesOpen = true;                      // false: the eyelids stay shown
    JinGongHuHuLiToolView* toolView = nullptr;  // child of the view

private:
    // The view's own work for the stored step.
    void runStepWork();
    // `work` runs `seconds` from now, as an action of the view.
    void after(double seconds, std::function<void()> work);
    // Step 46 tap: the mask is hidden, peels off in three frames, then the eyes open and
    // step 47 follows, at the end of the last frame.
    void peelMask();
};

}  // namespace game
