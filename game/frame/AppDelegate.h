#pragma once

namespace game {

// The game's launch and lifecycle callbacks, called by a host: once when the engine has
// finished launching, then whenever the application goes to the background or comes back.
class AppDelegate {
public:
    // Sets up the window view and the frame loop, runs the start-up and shows the splash at
    // once, without the curtain.
    bool applicationDidFinishLaunching();
    // Stops the engine's frame loop; music and effects go on.
    void applicationDidEnterBackground();
    // Restarts the engine's frame loop.
    void applicationWillEnterForeground();
};

}  // namespace game
