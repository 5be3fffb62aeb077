#pragma once

#include "game/promo/QzAppHomeView.h"

namespace game {

// The button bar's floating more-games button (layout "qzad/qzad_shuping/qzad_app_zhuanniu.csb",
// fit-scaled, its root left at (0, 0) with the button at the root's origin, so that the bar
// places the button by placing this view). It keeps the title button's ticker and tap; at
// every scene build it jumps two button widths to the left, slides back in 0.8 s after 1 s and
// wobbles, with a rest between wobbles. Every motion runs on the layout root or its children:
// the bar moves the view node itself.
class QzAppZhuAnNiuView : public QzAppHomeView {
public:
    void onRun() override;

    // A scene was built: the entrance starts afresh (no wobble is ever stacked).
    void changeScene();
    // The button takes "app_home1_z.png" for the promotion locale "zh-CN", "app_home1.png"
    // otherwise.
    void changeLanguage();
};

}  // namespace game
