// One frame of the engine loop with many nodes running actions.
#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

// 5,000 nodes in the running scene, each going back and forth forever along an eased move.
void BM_FrameWithEasedMoves(benchmark::State& state) {
    eng::Engine& engine = eng::Engine::getInstance();
    engine.reset();
    engine.runWithScene(eng::Scene::create());
    eng::Scene* scene = engine.getRunningScene();
    const int nodes = static_cast<int>(state.range(0));
    for (int i = 0; i < nodes; ++i) {
        eng::Node* n = eng::Node::create();
        n->setPosition(static_cast<float>(i % 100) * 7.f, static_cast<float>(i / 100) * 20.f);
        scene->addChild(n);
        // Durations differ so that the nodes do not all turn on the same frame.
        auto* move = eng::EaseInOut::create(eng::MoveBy::create(0.5 + (i % 7) * 0.1, {40.f, 25.f}), 2.f);
        n->runAction(eng::RepeatForever::create(eng::Sequence::create(move, move->reverse())));
    }
    engine.mainLoop(1.0 / 60.0);  // first frame: the pool drains

    for (auto _ : state) engine.mainLoop(1.0 / 60.0);

    state.counters["nodes"] = nodes;
    benchmark::DoNotOptimize(scene->getChildren().front()->getPosition());
    engine.reset();
}

BENCHMARK(BM_FrameWithEasedMoves)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
