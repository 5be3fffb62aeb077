#pragma once

// Stand-ins for the stage views the story overlays hand control back to, and the boot that
// brings a test to a quiet title scene to lay them over.

#include <vector>

#include "game/frame/BaseView.h"
#include "game/frame/MainLayer.h"
#include "tests/support/GameHarness.h"

namespace storytest {

// Launch, the splash and the curtain to the title; after this no scene change is pending.
// The house interstitials the stage scenes open are closed at once.
inline void bootToTitle(test::GameHarness& h) {
    h.closeHouseInterstitialsAsTheyOpen();
    h.launch();
    h.advance(4.0);
}

// A stage view of class `Stage` that records the steps set on it, whether an overlay of class
// `Overlay` was still its child at each, and the touches that reach it.
template <typename Stage, typename Overlay>
struct Recording : Stage {
    // The stage's own build is left out: only the hand-backs are of interest here.
    void onRun() override {}
    void decodeStep() override {
        steps.push_back(this->step);
        bool present = false;
        for (eng::Node* child : this->getChildren()) present = present || dynamic_cast<Overlay*>(child) != nullptr;
        overlayPresent.push_back(present);
    }
    bool onTouchBegan(eng::Touch*, eng::Event*) override {
        ++touches;
        return true;
    }
    std::vector<int> steps;
    std::vector<bool> overlayPresent;
    int touches = 0;
};

// A plain view, for overlays opened over a stage of the wrong class.
struct OtherView : game::BaseView {};

// Adds the stage to the main layer, the way the scene manager holds a scene's view.
template <typename View>
View* addStage(View* view) {
    game::MainLayer::getInstance()->addChild(view);
    return view;
}

}  // namespace storytest
