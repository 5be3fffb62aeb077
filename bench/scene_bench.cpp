// The game's scenes as the player meets them: the frame that builds each scene behind the
// curtain (a fresh launch each time, so the scene is met for the first time), the frames of the
// curtain's tiled leave over it, one drawn frame
// of each scene once the curtain is gone (and of the treatment stage with the house
// interstitial it opens closed), and a screenshot. Every scene number takes part, so
// a scene joins as soon as the scene manager builds its view. Aim: no frame over 16.7 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/support/GameRun.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/NodePath.h"
#include "host/common/TempFolder.h"

namespace {

using bench::GameRun;

eng::Size sizeOf(const benchmark::State& state) {
    return eng::Size(static_cast<float>(state.range(0)), static_cast<float>(state.range(1)));
}

void withMin(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h"})->Unit(benchmark::kMillisecond)->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
    });
}

// The frame in which the scene manager builds the scene's view (update and drawing), with
// the longest frame of the whole change beside it ("worst_ms").
void BM_BuildFrame(benchmark::State& state, int scene) {
    for (auto _ : state) {
        GameRun game(sizeOf(state));
        GameRun::Change change = game.changeScene(scene);
        if (change.build < 0) {
            state.SkipWithError("the scene built no view");
            break;
        }
        state.SetIterationTime(change.build);
        state.counters["worst_ms"] = change.worst * 1000.0;
    }
}

// One drawn frame of the scene as it stands when the curtain has gone.
void BM_SceneFrame(benchmark::State& state, int scene) {
    GameRun game(sizeOf(state));
    if (!game.showScene(scene)) {
        state.SkipWithError("the scene built no view");
        return;
    }
    game.run(0.2);
    for (int i = 0; i < 3; ++i) game.host().render();
    for (auto _ : state) {
        game.host().render();
        benchmark::DoNotOptimize(game.renderer().frameData());
    }
}

// The curtain's tiled leave over the scene just built, frame by frame as the host draws them
// (unpaced, as in the story benchmark): the mean and the slowest frame of the leave.
void BM_CurtainLeave(benchmark::State& state, int scene) {
    for (auto _ : state) {
        GameRun game(sizeOf(state));
        game::ScreenManager::getInstance()->changeScene(static_cast<game::CURRENTSCENE>(scene), true);
        game.run(game::ScreenManager::kClearTime, true);
        double total = 0, worst = 0;
        int frames = 0;
        for (double t = 0; t < game::LoadingView::kClearTime; t += GameRun::kFrame, ++frames) {
            const double seconds = game.frame();
            total += seconds;
            worst = std::max(worst, seconds);
        }
        state.SetIterationTime(total / frames);
        state.counters["worst_ms"] = worst * 1000.0;
    }
}

// The treatment stage as the child plays it: the house interstitial the stage opens over
// itself closed by a tap on its close button, then a drawn frame of the opening comic.
void BM_TreatmentStageFrame(benchmark::State& state) {
    GameRun game(sizeOf(state));
    if (!game.showScene(game::SCENE_ZHILIAO)) {
        state.SkipWithError("the treatment scene built no view");
        return;
    }
    game.run(0.2);
    eng::Node* close = eng::findNodeByPath(eng::Engine::getInstance().getRunningScene(), "*/ad_chaye/zhuti/close");
    if (close == nullptr) {
        state.SkipWithError("no interstitial to close");
        return;
    }
    const eng::Size& size = close->getContentSize();
    const eng::Vec2 at = close->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    eng::EventDispatcher& input = eng::Engine::getInstance().getEventDispatcher();
    input.dispatchTouchBegan(0, at);
    game.frame();
    input.dispatchTouchEnded(0, at);
    game.run(0.5);
    for (int i = 0; i < 3; ++i) game.host().render();
    for (auto _ : state) {
        game.host().render();
        benchmark::DoNotOptimize(game.renderer().frameData());
    }
}
BENCHMARK(BM_TreatmentStageFrame)
    ->Args({768, 1024})
    ->Args({1080, 1920})
    ->Args({1440, 2560})
    ->Apply(withMin)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

const bool registered = [] {
    bench::registerPerScene("BM_BuildFrame", BM_BuildFrame, {{768, 1024}, {1080, 1920}},
                            [](benchmark::internal::Benchmark* b) {
                                withMin(b);
                                b->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
                            });
    bench::registerPerScene("BM_CurtainLeave", BM_CurtainLeave, {{1080, 1920}, {1440, 2560}},
                            [](benchmark::internal::Benchmark* b) {
                                withMin(b);
                                b->UseManualTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
                            });
    bench::registerPerScene("BM_SceneFrame", BM_SceneFrame, {{768, 1024}, {1080, 1920}, {1440, 2560}},
                            [](benchmark::internal::Benchmark* b) {
                                withMin(b);
                                b->Repetitions(5)->ReportAggregatesOnly(true);
                            });
    return true;
}();

// A screenshot of the treatment scene: drawing the frame and writing the PNG.
void BM_Screenshot(benchmark::State& state) {
    GameRun game(sizeOf(state));
    host::TempFolder out("lunavelle-bench-shot");
    if (!game.showScene(game::SCENE_ZHILIAO)) {
        state.SkipWithError("the treatment scene built no view");
        return;
    }
    const std::string path = out.path() + "/shot.png";
    for (auto _ : state) {
        std::string error = game.host().saveScreenshot(path);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}
BENCHMARK(BM_Screenshot)->Args({1080, 1920})->Apply(withMin)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
