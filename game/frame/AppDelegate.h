#pragma once

namespace game {

// The game's launch and lifecycle callbacks, called by a host: once when the engine has
// finished launching, then whenever the application goes to the background or comes back.
class AppDelegate {
public:
    // Sets up the window view and frame loop, runs the start-up and shows the splash.
    bool applicationDidFinishLaunching();
    // Stops the engine's frame loop; nothing else.
    void applicationDidEnterBackground();
    // Restarts the engine's frame loop; nothing else.
    void applicationWillEnterForeground();
};

}  // namespace game
