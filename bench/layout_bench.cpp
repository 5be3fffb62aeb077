// Layout costs: parsing and building a layout of typical size, and one frame of its timeline.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Engine.h"
#include "engine/layout/LayoutDocument.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/LayoutTimeline.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

// A scene-sized layout: `count` groups of a node with a label-less sprite child, and a timeline
// moving and fading every group.
std::string makeLayout(int count) {
    // Both strings grow from the same index, since the tracks find their nodes by name: group 3 is
    // named "g3", and its tracks address "g3" and the child path "g3/s".
    std::string nodes, tracks;
    for (int i = 0; i < count; ++i) {
        std::string n = std::to_string(i);
        // The comma goes before each group but the first, because JSON allows none after the last.
        // The x position wraps at the design width: group 110 gives 770 % 768 = 2.
        nodes += std::string(i ? "," : "") + R"({"type": "node", "name": "g)" + n + R"(", "tag": )" + n +
                 R"(, "position": [)" + std::to_string(i * 7 % 768) + R"(, 300], "children": [{"type": "sprite", "name": "s", "scale": 1.5}]})";
        // Two tracks per group, so a count of 20 makes 40 tracks.
        tracks += std::string(i ? "," : "") + R"({"node": "g)" + n +
                  R"(", "property": "position", "keys": [{"frame": 0, "value": [0, 0]}, {"frame": 60, "value": [100, 50], "ease": "sine_in_out"}]},)" +
                  R"({"node": "g)" + n + R"(/s", "property": "opacity", "keys": [{"frame": 0, "value": 0}, {"frame": 60, "value": 255}]})";
    }
    return R"({"designSize": [768, 1024], "root": {"type": "node", "children": [)" + nodes +
           R"(]}, "timeline": {"frameRate": 60, "length": 60, "tracks": [)" + tracks + "]}}";
}

void BM_ParseAndBuildLayout(benchmark::State& state) {
    const std::string text = makeLayout(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The document and the error list start empty in each pass, so no parse adds to the result
        // of the one before.
        eng::LayoutDocument doc;
        std::vector<eng::LayoutIssue> errors;
        bool ok = eng::parseLayoutDocument(text, doc, errors);
        eng::Node* root = eng::LayoutLoader::createNode(doc);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(root);
        // Clearing inside the timed loop counts the release of pooled objects in the cost and
        // keeps them from piling up over the passes.
        eng::AutoreleasePool::getInstance().clear();
    }
}
BENCHMARK(BM_ParseAndBuildLayout)->Arg(20)->Arg(100);

// One frame of game time for a layout whose timeline animates 2 x N nodes.
void BM_TimelineFrame(benchmark::State& state) {
    eng::Engine& engine = eng::Engine::getInstance();
    engine.reset();
    engine.runWithScene(eng::Scene::create());
    const std::string text = makeLayout(static_cast<int>(state.range(0)));
    auto doc = std::make_shared<eng::LayoutDocument>();
    std::vector<eng::LayoutIssue> errors;
    eng::parseLayoutDocument(text, *doc, errors);
    eng::Node* root = eng::LayoutLoader::createNode(*doc);
    engine.getRunningScene()->addChild(root);
    // This shared pointer points at the timeline member but shares ownership of the whole
    // document, so the description cannot dangle while a copy of the pointer is held.
    eng::LayoutTimeline* timeline = eng::LayoutTimeline::create(std::shared_ptr<const eng::TimelineDesc>(doc, &doc->timeline));
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, true);
    for (auto _ : state) engine.mainLoop(1.0 / 60.0);
    engine.reset();
}
BENCHMARK(BM_TimelineFrame)->Arg(20)->Arg(100);

}  // namespace
