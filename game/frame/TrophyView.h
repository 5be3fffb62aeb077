#pragma once

#include "engine/base/Geometry.h"
#include "game/frame/BaseView.h"

namespace game {

// The trophy room (scene 10): nine trophy places. A won trophy ("jiangbei", tagged with its
// id) shows in colour and can be dragged anywhere; where it is dropped is saved at once. A
// trophy not won shows its grey placeholder ("jiangbeihui") instead.
class TrophyView : public BaseView {
public:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;

    // Shows the won trophies and the placeholders of the others; the trophy waiting to be
    // presented gets the appear burst.
    void showOpenTrophy();

protected:
    eng::Vec2 lastTouch;  // the drag's last touch, window pixels
};

}  // namespace game
