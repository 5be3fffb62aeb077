#pragma once

#include "game/promo/QzAppBaseView.h"

namespace game {

// The map strip: the cell group "app" of "qzad_app_ditu.csb" (bottom-left, unscaled), filled
// with apps at random and filled again every 5 s, rocking forever. A tap anywhere on the strip
// opens the app of its first cell. An ordinary view: it takes only touches on the strip, and
// only while its first cell shows an app. Nothing in the game creates it.
class QzAppDiTuView : public QzAppBaseNoSUIView {
public:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;

    // Fills the strip, then again 5 s later.
    void addAction();
};

}  // namespace game
