#pragma once

#include "engine/base/Geometry.h"
#include "game/promo/QzAppBaseView.h"

namespace eng {
class ScrollView;
}

namespace game {

// The more-games list: a full-window advertising pop-up over a background
// ("qzad_app_bj.csb"), the list "qzad_app.csb" (title "biaoti", row holder "app") in the
// vertical scroll view "scroll_view", four apps a row (rows "qzad_app_icon.csb" with a cell
// group "app"), and the back button "fanhui" at the top left, below the unsafe band. Building
// it sends the more-apps report; the rows are made once the list is there (asked for and
// polled every second until then). A touch that ends within 20 window units of where it began,
// on a cell, opens that app's store link; anything else scrolls. The back button slides the
// list out to the left. It slides in from the left in 0.3 s; its own opacity is 254 while it
// moves (touches do nothing) and 255 at rest. Every touch is claimed. The banner is hidden
// while it is up and comes back when it goes only if it was wanted before. Opened by the exit
// dialog's more-games button.
class QzAppView : public QzAppBaseView {
public:
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;

    void addScroll();
    void addComeAction();
    // Makes the rows once the list is there; until then asks for it and looks again 1 s later.
    void decodeApp();
    // One row per four apps, the scroll view sized to them and showing the first row.
    void addIcon();
    void addExitAction();

private:
    eng::ScrollView* scroll();

    bool bannerWasVisible = false;
    eng::Vec2 touchStart;
};

}  // namespace game
