#pragma once

#include <string>

#include "game/toolkit/StepView.h"

namespace game {

// The soup close-up of the treatment stage, a pop-up the bowl tool opens over the stage at its
// step 22. Its own steps 23 to 32: seven ingredients, brought in one after another, go into the
// pot "guo" (the matches onto the firewood "chai"), each showing its layer of the pot's content
// "tang"; the soup cooks, the bowl "wan" slides in and a tap on the pot fills it.
//
// Children: the grey layer and the layout "cvb_csb/1_jitang.csb" (the UI node); a pouring
// animation lies under the UI node for 1.5 s after each pour.
// Steps are set by: onRun 23; the releases of the chicken, the matches and the mushrooms 24,
// 26 and 30; the pouring timers of the water, oil, salt and spices 25, 27, 28 and 29, 1.5 s
// after the hit, on the pouring animation; the finished soup's fade 31; the release of a touch
// that began on the pot 32. 1 s into step 32 the close-up closes and sets the stage's step 33.
// It claims every touch while it is up, so nothing under it reacts.
class ZhiLiaoJiTangView : public StepView {
public:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;
    void decodeStep() override;

private:
    // Hands back to the stage once the pop-up has shrunk.
    void close();
    // The named node of the UI layout; a slash joins a name to a child's name. A missing one
    // warns (uiNode) and gives null.
    eng::Node* ui(const std::string& path);
};

}  // namespace game
