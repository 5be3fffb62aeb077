#pragma once

#include "game/promo/QzAppBaseView.h"

namespace game {

// The title scene's more-games button: its button and the ticker above it rise into place and
// wobble forever, the ticker shows its first four pictures in turn, 0.5 s each, and a touch
// that begins on the button opens the house interstitial's more-apps page when it is released.
// It takes only touches that begin on "app_btn", as an ordinary view. Layout
// "qzad/qzad_shuping/qzad_app_home.csb", bottom-left, fit; the button shows the Chinese picture
// when the promotion locale is "zh-CN".
class QzAppHomeView : public QzAppBaseNoSUIView {
public:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;

    // Puts `node` 2 button heights lower, brings it up with a small overshoot and wobbles it.
    void addComeAction(eng::Node* node);
    // Shows the next ticker picture, then does it again 0.5 s later.
    void addGunDongAction();
    // Wobbles one of the "app" icons at random, again and again; nothing starts it.
    void addAction();

    int getGunDongIndex() const { return gunDongIndex; }

protected:
    int gunDongIndex = 0;
};

}  // namespace game
