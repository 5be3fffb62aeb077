#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The hair picker of the care close-up, opened as its pop-up (scaled in with its sound) when
// the hair tool is dropped at step 49. Over a grey layer it shows one "toufa" per hair style,
// tagged with the style's number, and "close". A tapped style is stored in the shared game
// data and put on the bride at once; "close" scales the picker out and its closing sets the
// close-up's step 50. It claims every touch while it is open.
class JinGongHuLiTouFaView : public BaseView {
public:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;
};

}  // namespace game
