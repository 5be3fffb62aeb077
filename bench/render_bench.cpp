// One frame of a representative scene: a cover-scaled full-window background, 40 sprites (some
// turned, some scaled, some faded), two labels and 200 additive tinted quads standing for a
// particle system. Aims: under 4 ms at 768 x 1024 and under 8 ms at 1080 x 1920.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"

namespace {

using namespace eng;

// Makes a colour gradient, either opaque or, with `round`, fading from the middle to nothing at
// the edges, so that the scene has both solid and see-through pictures to blend.
Image picture(int w, int h, bool round) {
    Image img(w, h);
    // The pointer moves on in the inner loop and is not reset between rows, so the loops must run
    // row by row over the full width.
    uint8_t* p = img.getMutableData();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, p += 4) {
            p[0] = static_cast<uint8_t>(x * 255 / w);
            p[1] = static_cast<uint8_t>(y * 255 / h);
            // Stays within a byte: the fraction is below 127, so blue runs from 64 to at most 190.
            p[2] = static_cast<uint8_t>((x + y) * 127 / (w + h) + 64);
            // Offsets are taken from pixel centres and divided by each side, so d reaches 1 at the
            // middle of every edge and a 128 x 80 picture gets an ellipse. Corners go beyond 1,
            // which the clamp below turns into alpha 0.
            float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            float d = std::sqrt(dx * dx + dy * dy) * 2.f;
            p[3] = round ? static_cast<uint8_t>(std::max(0.f, 1.f - d) * 255.f) : 255;
        }
    return img;
}

// Stands for a particle system: soft dots drawn additively, each with its own colour and alpha.
class Particles : public Node {
public:
    // Owned by this node: whoever sets it must retain it, and the destructor gives that reference
    // back.
    Texture* dot = nullptr;
    struct P {
        Vec2 at;
        float size, rotation;
        Color4F color;
    };
    std::vector<P> particles;

    ~Particles() override {
        if (dot) dot->release();
    }
    void draw(Renderer& r, const DrawContext& ctx) override {
        // Has to match the 32 x 32 picture that buildScene makes for the dot.
        Rect texRect(0, 0, 32, 32);
        for (const P& p : particles) {
            // Each particle works on its own copy of the context, so its transform does not carry
            // over to the next one.
            DrawContext c = ctx;
            // Turned first, then moved. As the quad is centred on the origin, each dot spins about
            // its own middle; the other order would swing it around the node's origin.
            AffineTransform local = AffineTransform::rotationDegrees(p.rotation).then(AffineTransform::translation(p.at.x, p.at.y));
            c.world = local.then(ctx.world);
            QuadStyle style;
            style.blend = BlendFunc::additive();
            style.tint = p.color;
            r.drawTexture(dot, texRect, Rect(-p.size / 2, -p.size / 2, p.size, p.size), c, style);
        }
    }
};

// Leaves the scene running in the engine and returns a borrowed pointer, good until the engine is
// reset.
Scene* buildScene(int w, int h) {
    Engine& engine = Engine::getInstance();
    engine.setWindowSize(Size(static_cast<float>(w), static_cast<float>(h)));
    Scene* scene = Scene::create();
    engine.runWithScene(scene);

    Sprite* bg = Sprite::createWithTexture(Texture::createWithImage(picture(768, 1024, false)));
    bg->setPosition(w / 2.f, h / 2.f);
    // The larger ratio covers the window: at 1080 x 1920 it is max(1.406, 1.875) = 1.875, so the
    // picture becomes 1440 x 1920 and overhangs at the sides.
    bg->setScale(std::max(w / 768.f, h / 1024.f));
    scene->addChild(bg);

    Texture* pictures[] = {Texture::createWithImage(picture(96, 96, true)),
                           Texture::createWithImage(picture(128, 80, true)),
                           Texture::createWithImage(picture(64, 64, false))};
    for (int i = 0; i < 40; ++i) {
        Sprite* s = Sprite::createWithTexture(pictures[i % 3]);
        // The multipliers scatter the sprites without random numbers, so the scene is the same in
        // each run: in a 768 x 1024 window sprite 39 lands at (711, 769).
        s->setPosition(static_cast<float>((i * 97) % w), static_cast<float>((i * 151) % h));
        if (i % 3 == 0) s->setRotation(static_cast<float>(i * 17));
        if (i % 4 == 1) s->setScale(1.4f);
        if (i % 5 == 2) s->setOpacity(180);
        scene->addChild(s);
    }

    Label* title = Label::createWithSystemFont("Lunavelle", "", 64);
    title->setPosition(w / 2.f, h * 0.8f);
    scene->addChild(title);
    Label* body = Label::createWithSystemFont(
        "Tap the dress to try it on. Drag the flowers onto the veil, then show the bride to her friends.", "", 28,
        Size(w * 0.8f, 0), TextHAlignment::Center);
    body->setPosition(w / 2.f, h * 0.25f);
    scene->addChild(body);

    auto* particles = new Particles();
    particles->init();
    // Hands the creating reference to the pool, so that after addChild the scene is what keeps the
    // node alive.
    particles->autorelease();
    particles->dot = Texture::createWithImage(picture(32, 32, true));
    particles->dot->retain();
    for (int i = 0; i < 200; ++i) {
        float t = i / 200.f;
        // Dot 100 has t = 0.5: half the window's height, colour (1, 0.7, 0.35) and alpha 0.7.
        // Across, the sine spans -0.1 to 0.7 of the width, so some dots fall off the left edge.
        particles->particles.push_back({Vec2(w * (0.3f + 0.4f * std::sin(i * 0.7f)), h * (0.2f + 0.6f * t)),
                                        16.f + (i % 7) * 6.f, static_cast<float>(i * 13),
                                        Color4F(1.f, 0.4f + 0.6f * t, 0.2f + 0.3f * (1 - t), 0.4f + 0.6f * t)});
    }
    scene->addChild(particles);
    return scene;
}

void BM_RenderFrame(benchmark::State& state) {
    int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Scene* scene = buildScene(w, h);
    Renderer renderer;
    renderer.renderScene(scene, w, h);  // labels lay out and draw their pictures once
    for (auto _ : state) {
        // The engine loop is not run here, so nothing moves between passes and only drawing is
        // timed.
        renderer.renderScene(scene, w, h);
        benchmark::DoNotOptimize(renderer.frameData());
    }
    Engine::getInstance().reset();
}

// The median is the figure to compare with the aims; the minimum shows the cost on a quiet
// machine when others share it.
BENCHMARK(BM_RenderFrame)
    ->Args({768, 1024})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

}  // namespace
