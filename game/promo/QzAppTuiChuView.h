#pragma once

#include "game/promo/QzAppBaseView.h"

namespace game {

// The exit dialog with promoted apps: the dialog "tuichu" of "qzad_tuichu.csb" with its quit
// button "tuichu" (ends the application), its more-games button "gengguo" (opens QzAppView on
// the running scene), "close" (slides the dialog out to the left) and a group "app" of cells
// filled with apps at random; a tap on a cell opens that app's store link. Outside the
// Chinese promotion locale the dialog and its two buttons take their international pictures.
// It slides in from the left in 0.3 s; its own opacity is 254 while it moves (touches do
// nothing) and 255 at rest. A modal advertising pop-up: every touch is claimed. The banner is
// hidden while it is up and comes back only if it was wanted before. Nothing in the game
// creates it.
class QzAppTuiChuView : public QzAppBaseView {
public:
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;

    void addComeAction();
    void addExitAction();

private:
    bool bannerWasVisible = false;
};

}  // namespace game
