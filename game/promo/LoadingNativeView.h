#pragma once

#include "game/frame/LoadingView.h"

namespace game {

// A loading screen with a percentage bar: a cover-scaled background
// ("yuansheng_loading/loading_bj.csb") and, fitted to the width, the bar "bar" and its label
// "jindu" ("yuansheng_loading/loading.csb"), counting from 0 % to 100 % in 4 s. It takes every
// touch that reaches its place in the scene graph (the curtain's handlers) and stays when
// full. Nothing in the game creates it.
class LoadingNativeView : public LoadingView {
public:
    // Registers the listener and builds the screen, on every entry, from 0 % again.
    void onEnter() override;
    // One percent every 0.04 s, 100 times, on the bar and its label.
    void addAction(eng::Node* loading);
};

}  // namespace game
