// Peak memory of a whole run at 1440 x 2560: the game launched, every scene met in turn behind
// the curtain, every frame drawn as a host draws it, and a screenshot of each scene. Reported
// as the process's peak resident size ("peak_MB"), so this program runs nothing else.
// Aim: under 100 MB.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>

#include "bench/support/GameRun.h"
#include "host/common/TempFolder.h"

namespace {

using bench::GameRun;

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_WholeRunPeakMemory(benchmark::State& state) {
    host::TempFolder out("lunavelle-bench-run");
    for (auto _ : state) {
        GameRun game(eng::Size(static_cast<float>(state.range(0)), static_cast<float>(state.range(1))));
        game.run(1.0);
        for (int scene = GameRun::kFirstScene; scene <= GameRun::kLastScene; ++scene) {
            if (!game.showScene(scene)) {
                state.SkipWithError("a scene built no view");
                return;
            }
            game.run(1.0);
            std::string error = game.host().saveScreenshot(out.path() + "/scene" + std::to_string(scene) + ".png");
            if (!error.empty()) {
                state.SkipWithError(error.c_str());
                return;
            }
        }
    }
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_WholeRunPeakMemory)->Args({1440, 2560})->ArgNames({"w", "h"})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
