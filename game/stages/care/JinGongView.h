#pragma once

#include <cstdint>

#include "game/frame/BaseView.h"

namespace game {

// The palace stage (scene 5), a plain view that counts its phases. It has no layout of its
// own: its only child is the part of the story on show, and each onNext replaces it by the
// next part, behind the black transition from the second part on:
//   phase 1  the care close-up (JinGongHuLiView), built at once when the view is built;
//   phase 2  the palace comic (JinGongManHuaView);
//   phase 3  the swamp game (JinGongZhaoZeView) to the music "sound/bg1.mp3", ending with its
//            potion pop-up;
//   phase 4  the potion comic (JinGongYaoShuiManHuaView), the music back to "sound/bg.mp3";
//   then     the stage map, with the curtain.
// onNext comes from the view's own build, the care close-up 5 s after its last step, the
// palace comic's third bubble, and the button bar's Next (which the potion pop-up and the
// potion comic show).
class JinGongView : public BaseView {
public:
    static constexpr double kSwapDelay = 1.0;  // the swap, under the full black cover

    // Shows the first part.
    void onRun() override;
    // Hides Next, then moves on one phase.
    void onNext() override;

    int32_t phase = 0;  // parts started so far
};

}  // namespace game
