#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The stage map (scene 3): the five stages of the story as entries on a painted map with
// drifting clouds. Each entry is a pulsing marker "step" and a stage picture "level", both
// tagged with the entry number; a flag stands on the stage chosen last. Tapping an open entry
// zooms the map towards it, keeping the entry still under the finger, and 1.5 s later opens
// scene n + 3 for entry n behind the curtain.
class MapView : public BaseView {
public:
    static constexpr float kDesignWidth = 768;
    static constexpr float kDesignHeight = 1024;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;

    // The cloud drift and the entries' pulse.
    void addAction();
    // Puts the flag on the current stage's picture and starts its flutter; nothing when no
    // picture carries that stage.
    void addCurrentMap();
    // The choice of an entry node: the flag moves, the map zooms, the stage follows.
    void onSeleteScene(eng::Node* entry);
};

}  // namespace game
