#pragma once

#include <string>

#include "game/toolkit/StepView.h"

namespace game {

// The wound-care close-up of the treatment stage, a pop-up the stage opens over itself at its
// step 16. Its own steps 17 to 21: the swab cleans the wound, the needle stitches it with a
// 2 s sewing animation, the gauze covers it, and the dressing falls away.
//
// Children: the grey layer and the layout "cvb_csb/1_daoshang.csb" (the UI node: "shangkou",
// "shangkou_qian", "fenghe", "shabu" and the tools under "tool"); during step 19 the sewing
// animation lies under the UI node.
// Steps are set by: onRun 17; the swab's release 18; the needle's hit 19; the sewing timer
// 20; the gauze's release 21. 3 s into step 21 the close-up closes and sets the stage's step
// 22. It claims every touch while it is up, so nothing under it reacts.
class ZhiLiaoDaoShangView : public StepView {
public:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;
    void decodeStep() override;

private:
    // Hides the stage's wound and hands back to the stage once the pop-up has shrunk.
    void close();
    // The named node of the UI layout; a slash joins a name to a child's name. A missing one
    // warns (uiNode) and gives null.
    eng::Node* ui(const std::string& path);
};

}  // namespace game
