#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The title scene (scene 2). The title banner fills from 1.5 s to 3.5 s with a sparkle sweeping
// along it, the start button scales in until 4.0 s and then everything idles. Touching the
// start button plays its sound; releasing the touch anywhere starts the game, and 2 s later
// the stage map follows behind the curtain. The more-games, rate-us and privacy buttons and
// the language bubble sit on top, each with its own touches.
class HomeView : public BaseView {
public:
    static constexpr double kStartDelay = 1.5;  // from the build to the title fill
    static constexpr double kFillTime = 2.0;    // the fill, and the start button's wait
    static constexpr double kMapDelay = 2.0;    // from the start to the change to the map

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;

    // The title fill with its sweep, and the start button's entrance.
    void addStartAction();
    // The idle loops of the title, the start button and the two figures.
    void addAction();
    // The start: sound, burst and squash, then the map.
    void onStart();
};

}  // namespace game
