// The photo taken while a network banner raises the main layer holds the scene as composed:
// the picture is the whole scene, with no transparent band along its foot where the banner
// stands, and the top of the scene, which the raise pushes out of the window, is in it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/base/Create.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "game/frame/MainLayer.h"
#include "game/frame/PrintScreenManager.h"
#include "game/frame/PrintScreenView.h"
#include "game/frame/UiLayer.h"
#include "game/promo/SDKManager.h"
#include "tests/support/ClaimingView.h"
#include "tests/support/GameHarness.h"

namespace {

class PrintScreenBanner : public ::testing::TestWithParam<eng::Size> {
  protected:
    PrintScreenBanner() : h(GetParam()) {
        for (const char* method : {"showBanner", "hideBanner"}) h.javaHas(method);
        h.javaAnswers("getBannerHeight", "100");
        h.launch();
    }

    test::GameHarness h;
};

uint32_t alpha(uint32_t rgba) {
    return rgba & 0xff;
}

TEST_P(PrintScreenBanner, ThePhotoHoldsTheWholeSceneWithoutTheRaise) {
    const eng::Size window = GetParam();
    const int width = static_cast<int>(window.width), height = static_cast<int>(window.height);
    // The scene: an opaque backdrop over the whole window and a grey strip along its top.
    game::MainLayer* main = game::MainLayer::getInstance();
    main->removeAllChildren();
    auto* scene = eng::create<test::ClaimingView>();
    main->addUINode(scene);
    eng::Sprite* backdrop = eng::Sprite::create("common/hei.png");  // 64 x 64, black
    backdrop->setAnchorPoint({0, 0});
    backdrop->setScale(window.width / 64, window.height / 64);
    scene->addChild(backdrop);
    eng::Sprite* top = eng::Sprite::create("common/ad.png");  // 640 x 100, #3a3a3a
    top->setAnchorPoint({0, 1});
    top->setScale(window.width / 640, 0.5f);
    top->setPosition(0, window.height);
    scene->addChild(top);

    game::SDKManager::getInstance()->onBannerSuccess();
    game::SDKManager::getInstance()->showBanner();
    const int raise = game::SDKManager::getInstance()->getBannerHeight();
    ASSERT_EQ(main->getPositionY(), raise) << "the banner raises the scene";

    game::UiLayer::getInstance()->addHideBannerUI(eng::create<game::PrintScreenView>());
    const eng::Image photo = game::PrintScreenManager::getInstance()->getRenderTexture()->newImage();
    ASSERT_EQ(photo.getWidth(), width);
    ASSERT_EQ(photo.getHeight(), height);
    // Rows from the top: the foot of the picture is its last rows. The strip is sampled in its
    // middle row, clear of its label.
    for (int x = 0; x < width; x += 7) {
        SCOPED_TRACE(x);
        for (int row = height - 1; row >= height - 2 * raise; row -= 5)
            ASSERT_EQ(alpha(photo.pixelAt(x, row)), 0xffu) << "row " << row << " of the foot";
        if (x >= 10 && x < width / 4) EXPECT_EQ(photo.pixelAt(x, 25), 0x3a3a3affu) << "the scene's top strip";
        EXPECT_EQ(photo.pixelAt(x, 60), 0x000000ffu) << "the backdrop under the strip";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, PrintScreenBanner,
                         ::testing::Values(eng::Size(768, 1024), eng::Size(1080, 1920)),
                         [](const ::testing::TestParamInfo<eng::Size>& info) {
                             return "At" + std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
