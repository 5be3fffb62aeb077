#pragma once

#include "game/frame/SUIView.h"

namespace eng {
class ScrollView;
}

namespace game {

// The privacy text as a full-window pop-up: a background ("qzad_yinsi_bj.csb"), the back bar
// "fanhui" at the top ("qzad_yinsi_fanhui.csb": the button "fanhui" and the bar picture
// "tiao", lowered below the unsafe band) and, once QzYinSiManager has the text, the label
// "info" of "qzad_yinsi.csb" in the vertical scroll view "scroll_view" under the bar, showing
// the top of the text. Until then the spinner "loader_view" turns at the window centre and the
// text is asked for again every second. It slides in from the left in 0.3 s; the back button
// slides it out to the left and removes it. A game pop-up: every touch is claimed, and those
// that miss the back button scroll the text. The banner is hidden while it is up and shown
// when it goes. Its own opacity is 254 while it moves and 255 at rest. Nothing in the game
// creates it.
class QzYinSiView : public SUIView {
public:
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;

    // Shows the text, or the spinner and a new try 1 s later.
    void addYinSi();
    void addComeAction();
    void addExitAction();

private:
    eng::ScrollView* scroll();
};

}  // namespace game
