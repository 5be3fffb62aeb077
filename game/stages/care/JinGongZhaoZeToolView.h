#pragma once

#include "game/frame/BaseView.h"
#include "game/stages/care/JinGongZhaoZeView.h"

namespace game {

// The swamp game's find panel, at the bottom of the window. Its layout holds one group per
// kind, named like the items; each group holds a grey slot "hui" per item, with the item's
// tag. The swamp view creates one per turn, names it "tool" and finds it by that name. It
// claims no touch.
class JinGongZhaoZeToolView : public BaseView {
public:
    static constexpr float kDrop = 400;  // below its place, in design units of the window height
    static constexpr double kSlideTime = 0.5;

    void onRun() override;
    // Shows only the group of `kind` and slides the panel up into place.
    void addShouJi(SHOUJI_TYPE kind);
    // Slides the panel down out of the window, then removes it.
    void removeShouJi();
};

}  // namespace game
