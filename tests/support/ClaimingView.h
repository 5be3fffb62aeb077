#pragma once

#include "engine/events/EventListener.h"
#include "game/frame/BaseView.h"

namespace test {

// A view that claims every touch that reaches it and counts them: stands for "the scene" in
// tests of who gets a touch first.
class ClaimingView : public game::BaseView {
public:
    bool onTouchBegan(eng::Touch*, eng::Event*) override {
        ++began;
        return true;
    }
    int began = 0;
};

}  // namespace test
