// The dress-up stage and the photo show played through the headless host's runner: from the
// map's fifth entry, the bride and the groom dressed from their lists, Next into the photo
// show, a background, a mirrored groom and a dragged bride, a photo taken with the shutter and
// saved to the picture folder, and Next back to the map.
//
// The walkthrough is DressUpWalk's; this test checks what each part left on the scene.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/scene/NodePath.h"
#include "engine/widgets/MenuItem.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/DataManager.h"
#include "game/frame/MainLayer.h"
#include "game/frame/MapView.h"
#include "game/frame/ScreenManager.h"
#include "game/stages/beauty/ZhanShiToolView.h"
#include "game/stages/beauty/ZhanShiView.h"
#include "game/stages/beauty/ZhuangBanView.h"
#include "host/common/GameHost.h"
#include "tests/e2e/BeautyWalks.h"
#include "tests/e2e/HostProcess.h"
#include "tests/e2e/InProcessPlay.h"

namespace {

using game::DataManager;

template <typename View>
View* showing() {
    return dynamic_cast<View*>(game::MainLayer::getInstance()->getUINode());
}

class DressUpPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        host::LaunchSettings settings =
            e2e::launchSettings(e2e::DressUpWalk::window(), e2e::DressUpWalk::kSeed, data.path());
        settings.javaAnswers = {{"getSDPictures", picture}};
        ASSERT_TRUE(game.launch(settings));
    }
    void play(const std::string& script) { walkthrough.play(script); }

    e2e::ScratchDir data;
    const std::string picture = data / "photo.png";
    host::GameHost game;
    e2e::Walkthrough walkthrough{game};
    e2e::DressUpWalk walk{walkthrough};
};

TEST_F(DressUpPlay, FromTheMapThroughDressUpAndThePhotoShowBackToTheMap) {
    ASSERT_NO_FATAL_FAILURE(walk.enterFromTitle());
    auto* dressUp = showing<game::ZhuangBanView>();
    ASSERT_NE(dressUp, nullptr);
    EXPECT_FALSE(game::ButtonLayer::getInstance()->getNextItem()->isVisible());

    walk.dress();
    play("shot " + (data / "dressup.png") + "\n");
    DataManager* chosen = DataManager::getInstance();
    EXPECT_EQ(chosen->getZhuangBanTouShi(), 3);
    EXPECT_EQ(chosen->getZhuangBanYiFu(), 3);
    EXPECT_EQ(chosen->getZhuangBanNanYiFu(), 3);
    EXPECT_EQ(chosen->getZhuangBanNanTouShi(), 0);
    ASSERT_TRUE(game::ButtonLayer::getInstance()->getNextItem()->isVisible());

    // Next: the bars leave, the stage-end flourish, the photo show 3 s later and its curtain
    // gone 3 s after that.
    walk.toPhotoShow();
    auto* photoShow = showing<game::ZhanShiView>();
    ASSERT_NE(photoShow, nullptr);
    eng::Node* groom = eng::findNodeByPath(photoShow->getUINode(), "nan");
    eng::Node* bride = eng::findNodeByPath(photoShow->getUINode(), "nv");
    EXPECT_FALSE(eng::findNodeByPath(bride, "hunsha")->isVisible()) << "she wears dress 3";
    const float groomScale = groom->getScaleX();
    const eng::Vec2 brideAt = bride->getPosition();

    ASSERT_NO_FATAL_FAILURE(walk.takePhoto());
    play("shot " + (data / "panel.png") + "\n");
    walk.savePhoto();
    EXPECT_EQ(groom->getScaleX(), -groomScale);
    EXPECT_LT(bride->getPositionX(), brideAt.x - 50);
    auto* shown =
        dynamic_cast<eng::Sprite*>(photoShow->getUIBgNode()->getChildByName("bj")->getChildren().back());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getFile(), "cvb_5/cvb_changjing3.jpg");
    EXPECT_EQ(photoShow->getUINode()->getPosition(), photoShow->uiHome) << "back undid the zoom";
    EXPECT_TRUE(photoShow->toolView->isVisible());

    // The photo on disk: the whole window, and not a blank one.
    eng::Image saved;
    ASSERT_TRUE(saved.initWithFile(picture)) << picture;
    EXPECT_EQ(saved.getWidth(), 1080);
    EXPECT_EQ(saved.getHeight(), 1920);
    std::set<uint32_t> colours;
    for (int y = 0; y < saved.getHeight(); y += 16)
        for (int x = 0; x < saved.getWidth(); x += 16) colours.insert(saved.pixelAt(x, y));
    EXPECT_GT(colours.size(), 20u) << "the couple before the background";

    // Next on the photo show goes back to the map.
    walk.leave();
    EXPECT_EQ(game::ScreenManager::getInstance()->currentScene, game::SCENE_MAP);
    EXPECT_NE(showing<game::MapView>(), nullptr);
}

}  // namespace
