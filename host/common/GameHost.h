#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/frame/AppDelegate.h"
#include "host/common/HostOptions.h"

namespace eng {
class Renderer;
}  // namespace eng

namespace host {

// How a host wants the game launched.
struct LaunchSettings {
    eng::Size window{768, 1024};
    JavaMode java = JavaMode::Builtin;
    // The key-value store folder; "" for the store's default (the user's data folder).
    std::string dataDir;
    // The promotion server base URL handed to the game through HostSettings; "" leaves it unset.
    std::string serverUrl;
    // A fixed clock starting at these epoch seconds, advancing only with frames; unset: real time.
    std::optional<double> fixedClock;
    std::optional<uint32_t> seed;
    // Sound through SDL2_mixer; otherwise the journal backend alone (no device).
    bool soundDevice = false;
    // Getter answers of the in-process Java part, set before the launch.
    std::vector<std::pair<std::string, std::string>> javaAnswers;
};

// The game as both hosts run it: engine and services set up the same way, the game launched
// through its AppDelegate, frames, lifecycle, drawing and dumps. One at a time.
class GameHost {
public:
    GameHost();
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Sets up the engine (window size, clock, seed, asset root, store folder, audio, Java
    // bridge, host settings, a fresh journal) and calls applicationDidFinishLaunching.
    // Returns false when the game refuses to launch.
    bool launch(const LaunchSettings& settings);
    bool isLaunched() const { return _launched; }
    // The Java backend in use (the JVM falls back to the in-process part when it cannot start).
    JavaMode javaMode() const { return _javaMode; }

    // One frame of `dt` seconds.
    void frame(double dt);
    void setWindowSize(const eng::Size& size);

    // The application leaves for, and comes back from, the background. Repeated calls are ignored.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return _background; }

    // Draws the running scene (black when there is none) into the renderer's frame.
    void render();
    eng::Renderer& renderer() { return *_renderer; }

    // Each returns "" or a message saying what failed. Missing folders are created.
    std::string saveScreenshot(const std::string& path);
    std::string dumpTree(const std::string& path) const;
    std::string dumpJournal(const std::string& path) const;

    // Leaves the game: the engine back to a fresh state, services closed. Also done by the
    // destructor.
    void shutdown();

private:
    game::AppDelegate _app;
    std::unique_ptr<eng::Renderer> _renderer;
    bool _launched = false;
    bool _background = false;
    JavaMode _javaMode = JavaMode::Builtin;
};

}  // namespace host
