// Finger painting on a 768 x 1024 canvas: one stroke segment in copy mode, as the make-up
// tools paint (radius 40, interpolation on), without the texture upload.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/base/Ref.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "game/frame/Singletons.h"
#include "game/toolkit/DrawManager.h"

namespace {

std::string writePicture(const char* name, uint8_t value) {
    eng::Image image(768, 1024);
    uint8_t* p = image.getMutableData();
    for (size_t i = 0; i < image.getDataSize(); ++i) p[i] = value;
    const std::string path = std::string("/tmp/lunavelle_paint_bench_") + name + ".png";
    image.saveToPNG(path);
    return path;
}

void BM_CopyStrokeSegment(benchmark::State& state) {
    const std::string canvas = writePicture("canvas", 100);
    const std::string brush = writePicture("brush", 200);
    eng::Sprite* sprite = eng::Sprite::create();
    sprite->retain();
    sprite->setAnchorPoint(eng::Vec2(0, 0));
    game::DrawManager* paint = game::DrawManager::getInstance();
    const float length = static_cast<float>(state.range(0));
    float x = 100;
    for (auto _ : state) {
        // Keep the upload counter away from due so only the pixel work is measured.
        paint->setDrawLockNum(-1000000);
        paint->onDrawBegan(eng::Vec2(x, 500));
        paint->drawImage(sprite, eng::Vec2(x + length, 500 + length / 2), canvas, brush, game::DRAWTYPE_COPY, 40, true);
        x = x > 600 ? 100 : x + 1;
    }
    sprite->release();
    eng::AutoreleasePool::getInstance().clear();
    game::Singletons::dropAll();
    std::remove(canvas.c_str());
    std::remove(brush.c_str());
}
BENCHMARK(BM_CopyStrokeSegment)->Arg(4)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
