// Every frame of the whole story (tests/e2e/WholeStory.txt, the walkthrough the end-to-end test
// plays) timed one by one, in process with the in-process Java part and no promotion server:
// the game logic of each frame alone, and the logic plus drawing the frame, as the desktop
// window does. Frames run faster than real time, so after each one the worker threads get what
// is left of a real 60 Hz frame (untimed) for the pictures they decode and the files they
// write, as on a device. After each run a table gives, per scene, the frames, their mean, the
// slowest frame and the frames over one 60 Hz frame (16.7 ms), and then each frame over it by
// story time; the counters give the same for the whole story.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/WorkerPool.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/Singletons.h"
#include "host/common/GameHost.h"
#include "host/headless/Script.h"
#include "host/headless/ScriptRunner.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

const char* sceneName(int scene) {
    static const char* const names[] = {"",          "splash",     "title",     "map",
                                        "treatment", "palace",     "challenge", "make-up",
                                        "dress-up",  "photo show", "trophies"};
    return scene >= 1 && scene <= 10 ? names[scene] : "none";
}

struct SlowFrame {
    double at, ms;
    int scene;
};

struct SceneFrames {
    int frames = 0;
    int over = 0;  // frames over kBudgetMs
    double totalMs = 0, slowestMs = 0, slowestAt = 0;
};

// A scratch folder for the saved keys and the photo, removed afterwards.
struct Scratch {
    std::string path;
    Scratch() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lunavelle-story-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

// Plays the story at the window size `width` x `height`; `draw` draws every frame too.
void playStory(benchmark::State& state, int width, int height, bool draw) {
    const std::string script =
        eng::FileUtils::readFile(std::string(LUNAVELLE_SOURCE_DIR) + "/tests/e2e/WholeStory.txt")
            .value_or("");
    std::vector<host::ScriptCommand> commands;
    const std::string error = host::parseScript(script, commands);
    if (script.empty() || !error.empty()) {
        state.SkipWithError(("cannot read the walkthrough: " + error).c_str());
        return;
    }
    // Only the play: the walkthrough's screenshots and dumps are for the test that reads them.
    using Kind = host::ScriptCommand::Kind;
    commands.erase(std::remove_if(commands.begin(), commands.end(),
                                  [](const host::ScriptCommand& c) {
                                      return c.kind == Kind::Shot || c.kind == Kind::DumpTree ||
                                             c.kind == Kind::DumpJournal;
                                  }),
                   commands.end());
    std::map<int, SceneFrames> scenes;
    SceneFrames whole;
    std::vector<SlowFrame> slow;
    for (auto _ : state) {
        Scratch scratch;
        host::GameHost game;
        host::LaunchSettings settings;
        settings.window = eng::Size(static_cast<float>(width), static_cast<float>(height));
        settings.fixedClock = 1798372800;
        settings.dataDir = scratch.path;
        settings.javaAnswers = {{"getSDPictures", scratch.path + "/photo.png"}};
        if (!game.launch(settings)) {
            state.SkipWithError("the game did not launch");
            return;
        }
        scenes.clear();
        whole = SceneFrames();
        slow.clear();
        double storyTime = 0;
        host::ScriptRunner runner(game);
        runner.setFrameStep([&](double dt) {
            const auto start = std::chrono::steady_clock::now();
            game.frame(dt);
            if (draw) game.render();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            // The frame runs much faster than real time here; the workers (decoding pictures,
            // writing files) get what is left of a real 60 Hz frame, as on a device.
            eng::WorkerPool::getInstance().waitUntilIdle(
                start + std::chrono::microseconds(static_cast<int64_t>(kBudgetMs * 1000)));
            storyTime += dt;
            const int scene = game::ScreenManager::getInstance()->currentScene;
            if (ms > kBudgetMs) slow.push_back({storyTime, ms, scene});
            for (SceneFrames* tally : {&scenes[scene], &whole}) {
                ++tally->frames;
                tally->totalMs += ms;
                tally->over += ms > kBudgetMs;
                if (ms > tally->slowestMs) {
                    tally->slowestMs = ms;
                    tally->slowestAt = storyTime;
                }
            }
        });
        const std::string failed = runner.run(commands);
        // The next run starts a game of its own, as a new process would.
        game::Singletons::dropAll();
        game.shutdown();
        if (!failed.empty()) {
            state.SkipWithError(failed.c_str());
            return;
        }
    }
    state.counters["frames"] = whole.frames;
    state.counters["mean_ms"] = whole.frames > 0 ? whole.totalMs / whole.frames : 0;
    state.counters["slowest_ms"] = whole.slowestMs;
    state.counters["over_16.7ms"] = whole.over;

    std::printf("\n%s, %dx%d, last run: %d frames\n", draw ? "logic and drawing" : "logic", width, height,
                whole.frames);
    std::printf("  %-11s %7s %9s %11s %11s %9s\n", "scene", "frames", "mean ms", "slowest ms", "at story s",
                "> 16.7 ms");
    for (const auto& [scene, tally] : scenes)
        std::printf("  %-11s %7d %9.3f %11.3f %11.2f %9d\n", sceneName(scene), tally.frames,
                    tally.frames > 0 ? tally.totalMs / tally.frames : 0, tally.slowestMs, tally.slowestAt,
                    tally.over);
    constexpr size_t kListed = 60;
    if (!slow.empty())
        std::printf("  frames over 16.7 ms%s: story s, scene, ms\n", slow.size() > kListed ? " (the first 60)" : "");
    for (size_t i = 0; i < slow.size() && i < kListed; ++i)
        std::printf("    %8.2f  %-11s %7.3f\n", slow[i].at, sceneName(slow[i].scene), slow[i].ms);
}

void BM_StoryLogic(benchmark::State& state) {
    playStory(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
}

void BM_StoryLogicAndDrawing(benchmark::State& state) {
    playStory(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
}

// 540 x 960 is the desktop window's default frame.
BENCHMARK(BM_StoryLogic)->Args({768, 1024})->Args({1080, 1920})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoryLogicAndDrawing)
    ->Args({540, 960})
    ->Args({768, 1024})
    ->Args({1080, 1920})
    ->Args({1440, 2560})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
