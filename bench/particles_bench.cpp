// Particle systems: the per-frame update and drawing at the phone's window size.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace {

namespace fs = std::filesystem;

// A fountain of `count` particles, 32 x 32 picture drawn at 48 to 16 pixels, additive;
// `colourful` fades red to blue with variance, otherwise white fading out; `spinning` turns
// each particle a full turn over its life.
std::string writeDefinition(int count, bool colourful, bool spinning) {
    // The process id keeps runs going on at the same time out of each other's folder. The picture
    // and the plist go in together, as the plist names the picture by its bare file name.
    fs::path dir = fs::temp_directory_path() / ("lunavelle-particles-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    eng::Image dot(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Four bytes per pixel, row after row: pixel (1, 2) starts at byte (2 * 32 + 1) * 4 =
            // 260.
            uint8_t* p = dot.getMutableData() + (y * 32 + x) * 4;
            // The centre lies between pixels 15 and 16, and the distance is scaled so that 1 is
            // the rim. Pixel (15, 15) gets d = 0.044 and alpha 243; a corner gets d = 1.37 and
            // alpha 0.
            float d = std::hypot(x - 15.5f, y - 15.5f) / 16.f;
            p[0] = p[1] = p[2] = 255;
            // The test on d has to come before the cast, because converting a negative float to an
            // unsigned byte is undefined.
            p[3] = static_cast<uint8_t>(d < 1 ? (1 - d) * 255 : 0);
        }
    dot.saveToPNG((dir / "dot.png").string());
    // Only the keys that differ between the two looks are chosen here; green and alpha are the
    // same for both and stand in the main text below.
    std::string c = colourful ? "<key>startColorRed</key><real>1</real><key>startColorBlue</key><real>0</real>"
                                "<key>finishColorRed</key><real>0</real><key>finishColorBlue</key><real>1</real>"
                                "<key>startColorVarianceGreen</key><real>0.5</real>"
                              : "<key>startColorRed</key><real>1</real><key>startColorBlue</key><real>1</real>"
                                "<key>finishColorRed</key><real>1</real><key>finishColorBlue</key><real>1</real>";
    std::string plist = "<plist><dict>"
                        "<key>maxParticles</key><real>" + std::to_string(count) + "</real>"
                        "<key>particleLifespan</key><real>2</real><key>particleLifespanVariance</key><real>0.5</real>"
                        "<key>angle</key><real>90</real><key>angleVariance</key><real>30</real>"
                        "<key>speed</key><real>400</real><key>speedVariance</key><real>100</real>"
                        "<key>gravityy</key><real>-300</real>"
                        "<key>startParticleSize</key><real>48</real><key>finishParticleSize</key><real>16</real>" +
                        std::string(spinning ? "<key>rotationEnd</key><real>360</real>" : "") +
                        "<key>startColorGreen</key><real>1</real><key>startColorAlpha</key><real>1</real>"
                        "<key>finishColorGreen</key><real>1</real><key>finishColorAlpha</key><real>0</real>" +
                        c +
                        "<key>blendFuncSource</key><real>770</real><key>blendFuncDestination</key><real>1</real>"
                        "<key>textureFileName</key><string>dot.png</string>"
                        "</dict></plist>";
    std::string file = (dir / "fountain.plist").string();
    // The temporary stream closes at the end of this statement, so the text is flushed before the
    // caller opens the file by the returned path.
    std::ofstream(file) << plist;
    return file;
}

// A running scene with a warmed-up fountain.
eng::ParticleSystem* startFountain(int count, bool colourful = false, bool spinning = false) {
    eng::Engine& e = eng::Engine::getInstance();
    e.reset();
    e.setWindowSize(eng::Size(1080, 1920));
    // Seeded after the reset and before the particle system exists, so each run starts from the
    // same random state and the figures can be compared.
    e.getRandom().seed(1);
    e.runWithScene(eng::Scene::create());
    std::string file = writeDefinition(count, colourful, spinning);
    eng::ParticleSystem* ps = eng::ParticleSystem::create(file);
    // With an error code the removal reports a failure instead of throwing, so a folder that
    // cannot be deleted does not stop the benchmark.
    std::error_code ec;
    fs::remove_all(fs::path(file).parent_path(), ec);  // the picture is loaded by now
    ps->setPosition(540, 400);
    e.getRunningScene()->addChild(ps);
    // 180 frames are 3 seconds, longer than the longest life of 2 + 0.5 seconds, so the first
    // particles have died and been replaced before timing starts.
    for (int i = 0; i < 180; ++i) e.mainLoop(1.0 / 60);
    return ps;
}

// Calls the system's update directly, so neither the engine loop nor any drawing is in the figure.
// The warm-up in startFountain lies outside the timed loop.
void BM_ParticleUpdate(benchmark::State& state) {
    eng::ParticleSystem* ps = startFountain(static_cast<int>(state.range(0)));
    for (auto _ : state) ps->update(1.f / 60);
    // Read before the reset, while the scene that holds the system still stands; the pointer here
    // is only borrowed.
    state.counters["particles"] = ps->getParticleCount();
    eng::Engine::getInstance().reset();
}
BENCHMARK(BM_ParticleUpdate)->Arg(100)->Arg(500);

void BM_ParticleFrame(benchmark::State& state) {
    // The second and third arguments are switches: 0 is off, any other value is on.
    eng::ParticleSystem* ps = startFountain(static_cast<int>(state.range(0)), state.range(1) != 0, state.range(2) != 0);
    eng::Renderer renderer;
    eng::Engine& e = eng::Engine::getInstance();
    for (auto _ : state) {
        // One pass is a whole frame, update and drawing together, at the window size that
        // startFountain set; the renderer is made once, outside the timing.
        e.mainLoop(1.0 / 60);
        renderer.renderScene(e.getRunningScene(), 1080, 1920);
    }
    state.counters["particles"] = ps->getParticleCount();
    e.reset();
}
// Arguments: particles, colourful, spinning. The empty case is the cost of the frame itself.
BENCHMARK(BM_ParticleFrame)
    ->Args({0, 0, 0})
    ->Args({100, 0, 0})
    ->Args({500, 0, 0})
    ->Args({500, 1, 0})
    ->Args({500, 0, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
