// One touch dispatched through 1,000 scene-graph listeners, none of which claims it, so every
// listener is asked: the worst case of a busy scene.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

void BM_TouchThrough1000Listeners(benchmark::State& state) {
    eng::Engine& engine = eng::Engine::getInstance();
    engine.reset();
    engine.runWithScene(eng::Scene::create());
    eng::Scene* scene = engine.getRunningScene();
    int asked = 0;
    for (int i = 0; i < 1000; ++i) {
        // A few levels deep, as views hold panels that hold buttons.
        eng::Node* parent = scene;
        if (i % 10 != 0 && !scene->getChildren().empty()) parent = scene->getChildren().back();
        eng::Node* n = eng::Node::create();
        parent->addChild(n, i % 3);
        auto* l = eng::EventListenerTouchOneByOne::create();
        l->onTouchBegan = [&asked](eng::Touch*, eng::Event*) {
            ++asked;
            return false;
        };
        engine.getEventDispatcher().addEventListenerWithSceneGraphPriority(l, n);
    }
    engine.mainLoop(1.0 / 60);
    for (auto _ : state) {
        engine.getEventDispatcher().dispatchTouchBegan(0, {100, 100});
        engine.getEventDispatcher().dispatchTouchEnded(0, {100, 100});
    }
    benchmark::DoNotOptimize(asked);
    engine.reset();
}
BENCHMARK(BM_TouchThrough1000Listeners)->Unit(benchmark::kMicrosecond);

}  // namespace
