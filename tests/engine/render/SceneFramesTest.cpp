// Renderer (the game's scenes): skipping covered drawing leaves every pixel of every scene as
// drawing everything does, through the curtain, the build and the curtain's tiled leave.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "game/frame/ScreenManager.h"
#include "tests/support/GameHarness.h"

namespace {

// Draws the running scene both ways; the skipping renderer draws twice, so that its scaled
// copies are in use (the first time those made ahead under the curtain, the second time
// those made on demand), and each of its frames must equal the reference.
void expectSameFrame(eng::Renderer& skipping, eng::Renderer& reference, const std::string& when) {
    SCOPED_TRACE(when);
    eng::Engine& engine = eng::Engine::getInstance();
    const eng::Size& win = engine.getWinSize();
    const int w = static_cast<int>(win.width), h = static_cast<int>(win.height);
    reference.renderScene(engine.getRunningScene(), w, h);
    eng::Image b = reference.frameImage();
    for (int frame = 0; frame < 2; ++frame) {
        skipping.renderScene(engine.getRunningScene(), w, h);
        eng::Image a = skipping.frameImage();
        ASSERT_EQ(a.getDataSize(), b.getDataSize());
        size_t differing = 0;
        for (size_t i = 0; i < a.getDataSize(); ++i) differing += a.getData()[i] != b.getData()[i];
        EXPECT_EQ(differing, 0u) << "frame " << frame;
    }
}

}  // namespace

TEST(SceneFrames, SkippingCoveredDrawingChangesNoPixelOfAnyScene) {
    for (int scene = game::SCENE_LOGO; scene <= game::SCENE_TROPHY; ++scene) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        test::GameHarness h(eng::Size(540, 960));
        h.launch();
        eng::Renderer skipping, reference;
        reference.setShortcuts(false);
        h.advance(0.5);
        game::ScreenManager::getInstance()->changeScene(static_cast<game::CURRENTSCENE>(scene), true);
        const struct {
            double at;
            const char* what;
        } moments[] = {
            {0.2, "the curtain comes"},   {game::ScreenManager::kBuildTime, "the build"},
            {1.45, "the scene under the curtain"},
            {1.9, "the curtain leaves"},  {3.1, "the scene"},
            {5.0, "the scene later on"},
        };
        double now = 0;
        for (const auto& m : moments) {
            h.advance(m.at - now);
            now = m.at;
            expectSameFrame(skipping, reference, m.what);
            if (m.at == game::ScreenManager::kBuildTime) {
                EXPECT_TRUE(skipping.clearSkippedLastFrame()) << "the curtain covers the window";
            }
        }
    }
}
