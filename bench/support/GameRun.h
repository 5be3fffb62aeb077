#pragma once

// The whole game for benchmarks, run as the hosts run it: launched through the host's game
// launch on the generated asset tree, one frame of 1/60 s at a time, each drawn. Header only:
// every benchmark program in bench/ is one source file.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/frame/LoadingView.h"
#include "game/frame/MainLayer.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/Singletons.h"
#include "host/common/GameHost.h"
#include "host/common/TempFolder.h"

namespace bench {

class GameRun {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    // The numbers of the game's scenes, first to last.
    static constexpr int kFirstScene = game::SCENE_LOGO;
    static constexpr int kLastScene = game::SCENE_TROPHY;

    explicit GameRun(eng::Size window) : _data("lunavelle-bench") {
        game::Singletons::dropAll();
        // Nothing cached or remembered from an earlier run in this process.
        eng::TextureCache::getInstance().removeAllTextures();
        host::LaunchSettings settings;
        settings.window = window;
        settings.dataDir = _data.path();
        settings.fixedClock = 1798372800.0;
        settings.seed = 1;
        _launched = _host.launch(settings);
        // The splash shows for a few frames first, as after a real launch (and changes to the
        // title by itself after half a second, which the first change here stops).
        run(0.1, true);
    }
    ~GameRun() {
        _host.shutdown();
        game::Singletons::dropAll();
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    bool launched() const { return _launched; }
    host::GameHost& host() { return _host; }
    eng::Renderer& renderer() { return _host.renderer(); }

    // One frame as a host runs it: the update, then the drawing. With `paced` it starts no
    // sooner than one 60 Hz frame after the last paced one, so worker threads get the wall
    // time they would have in the game. Returns the seconds the frame took.
    double frame(bool paced = false) {
        using Clock = std::chrono::steady_clock;
        if (paced) {
            Clock::time_point now = Clock::now();
            if (_next > now) std::this_thread::sleep_until(_next);
            _next = std::max(now, _next) + std::chrono::microseconds(16667);
        }
        Clock::time_point start = Clock::now();
        _host.frame(kFrame);
        _host.render();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    void run(double seconds, bool paced = false) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) frame(paced);
    }

    // A scene change behind the curtain, run in paced frames until the curtain is gone: how
    // long the frame that built the new view took (negative when no view came) and the
    // longest frame of the whole change.
    struct Change {
        double build = -1;
        double worst = 0;
    };
    Change changeScene(int scene) {
        game::ScreenManager::getInstance()->changeScene(static_cast<game::CURRENTSCENE>(scene), true);
        game::MainLayer* main = game::MainLayer::getInstance();
        Change change;
        bool torn = false;
        const double end = game::ScreenManager::kClearTime + game::LoadingView::kClearTime + kFrame;
        for (double t = 0; t < end; t += kFrame) {
            double seconds = frame(true);
            change.worst = std::max(change.worst, seconds);
            eng::Node* view = main->getUINode();
            if (view == nullptr) {
                torn = true;
            } else if (torn && change.build < 0) {
                change.build = seconds;
            }
        }
        return change;
    }

    // Changes to `scene` and runs until the curtain is gone.
    bool showScene(int scene) { return changeScene(scene).build >= 0; }

private:
    host::TempFolder _data;
    host::GameHost _host;
    bool _launched = false;
    std::chrono::steady_clock::time_point _next{};
};

// Registers `fn` once per scene number, named "name/scene:N", with `sizes` as its arguments.
template <typename Fn>
void registerPerScene(const std::string& name, Fn fn, std::initializer_list<std::pair<int, int>> sizes,
                      void (*configure)(benchmark::internal::Benchmark*)) {
    for (int scene = GameRun::kFirstScene; scene <= GameRun::kLastScene; ++scene) {
        auto* b = benchmark::RegisterBenchmark((name + "/scene:" + std::to_string(scene)).c_str(),
                                               [fn, scene](benchmark::State& state) { fn(state, scene); });
        for (const auto& [w, h] : sizes) b->Args({w, h});
        configure(b);
    }
}

}  // namespace bench
