// Particle definitions are asset files that may be damaged: any bytes must give a system
// (possibly empty) that runs and draws without a crash, undefined behaviour or a leak.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticlePlist.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace {

// Reaches the definition step without a file.
struct FuzzedSystem : eng::ParticleSystem {
    using eng::ParticleSystem::applyDefinition;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::ParticlePlist plist;
    std::string error;
    if (!plist.parse(std::string(reinterpret_cast<const char*>(data), size), error)) return 0;
    eng::Engine& engine = eng::Engine::getInstance();
    engine.reset();
    engine.setWindowSize(eng::Size(64, 64));
    engine.runWithScene(eng::Scene::create());
    FuzzedSystem* system = eng::create<FuzzedSystem>();
    if (system == nullptr) return 0;
    system->applyDefinition(plist, "/nonexistent/fuzz.plist");
    system->setTotalParticles(std::min(system->getTotalParticles(), 200));  // keeps each run quick
    engine.getRunningScene()->addChild(system);
    for (int i = 0; i < 5; ++i) engine.mainLoop(1.0 / 60);
    eng::Renderer renderer;
    renderer.renderScene(engine.getRunningScene(), 64, 64);
    engine.reset();
    return 0;
}
