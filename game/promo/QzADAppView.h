#pragma once

#include "game/promo/QzAppBaseView.h"

namespace game {

// A strip of promoted apps at the bottom of the window: the sprite "app" of
// "qzad_chaye_app.csb" ("gengduo_z.png" for the Chinese promotion locale), whose children are
// cells filled with apps at random. A tap on a cell opens that app's store link. An advertising
// pop-up that lets through the touches that miss its cells, and leaves the banner alone. Its
// own opacity is 254 while the strip moves (every touch then claimed, nothing done) and 255 at
// rest; nothing calls the moves, so it shows in place at once. Nothing in the game creates it.
class QzADAppView : public QzAppBaseView {
public:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;

    // The strip rises by its height into place in 0.3 s.
    void addComeAction();
    // The strip sinks by its height in 0.3 s and stays there.
    void addExitAction();
};

}  // namespace game
