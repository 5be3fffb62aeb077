// The privacy view with a long text (about 0.7 MB, as a hostile server may send): the view
// opened over the title, every frame drawn and paced at 60 Hz until the text shows, then the
// text scrolled from its top to its end. Reports the slowest frame (`worst_ms`), the frames
// until the text showed and the process's peak resident size (`peak_MB`).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <string>

#include "bench/support/GameRun.h"
#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/ScrollView.h"
#include "game/promo/QzYinSiManager.h"
#include "game/promo/QzYinSiView.h"

namespace {

void BM_LongPrivacyText(benchmark::State& state) {
    std::string text;
    while (text.size() < 700000) text += "Policy text of the maker, in many words, for every child and parent. ";
    text += "\n";
    double worst = 0;
    int framesToShow = 0;
    for (auto _ : state) {
        bench::GameRun game(eng::Size(768, 1024));
        game.run(1.0, true);
        game::QzYinSiManager::getInstance()->yinSiInfo = text;
        auto* view = eng::create<game::QzYinSiView>();
        eng::RefGuard keep(view);
        eng::Engine::getInstance().getRunningScene()->addChild(view, 100);
        framesToShow = 0;
        while (view->getChildByName("scroll_view") == nullptr && framesToShow < 100000) {
            worst = std::max(worst, game.frame(true));
            ++framesToShow;
        }
        auto* scroll = static_cast<eng::ScrollView*>(view->getChildByName("scroll_view"));
        if (scroll == nullptr) {
            state.SkipWithError("the text never showed");
            return;
        }
        // Down the text a window at a time, each step a frame.
        const float step = scroll->getViewSize().height;
        for (float y = scroll->minContainerOffset().y; y < 0; y += step) {
            scroll->setContentOffset(eng::Vec2(0, y), false);
            worst = std::max(worst, game.frame(true));
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["worst_ms"] = worst * 1000;
    state.counters["frames_to_show"] = framesToShow;
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_LongPrivacyText)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
