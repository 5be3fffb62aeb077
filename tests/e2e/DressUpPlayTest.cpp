// The dress-up stage and the photo show played through the headless host's runner: from the
// map's fifth entry, the bride and the groom dressed from their lists, Next into the photo
// show, a background, a mirrored groom and a dragged bride, a photo taken with the shutter and
// saved to the picture folder, and Next back to the map.
//
// Stage nodes are tapped by path. The map's entries and the background buttons share their
// names and differ by tag, and the bar's Next has no name, so those taps are made at the
// node's centre, found the same way the player sees it.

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
#include "tests/e2e/HostProcess.h"
#include "tests/e2e/InProcessPlay.h"
#include "tests/support/SceneQueries.h"

namespace {

using e2e::tapAtCentre;
using game::DataManager;
using test::tagged;

template <typename View>
View* showing() {
    return dynamic_cast<View*>(game::MainLayer::getInstance()->getUINode());
}

class DressUpPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        host::LaunchSettings settings = e2e::launchSettings({1080, 1920}, 8, data.path());
        settings.javaAnswers = {{"getSDPictures", picture}};
        ASSERT_TRUE(game.launch(settings));
    }
    void play(const std::string& script) { e2e::playScript(game, script); }
    std::string tapNext() { return tapAtCentre(game::ButtonLayer::getInstance()->getNextItem()); }

    e2e::ScratchDir data;
    const std::string picture = data / "photo.png";
    host::GameHost game;
};

TEST_F(DressUpPlay, FromTheMapThroughDressUpAndThePhotoShowBackToTheMap) {
    // The title's start button, then the map.
    play(
        "wait 6.0\n"
        "tap node **/kaichang/start\n"
        "wait 5.1\n");
    auto* map = showing<game::MapView>();
    ASSERT_NE(map, nullptr);

    // The fifth entry opens the dress-up stage; the curtain has gone 4.5 s after the tap.
    play(tapAtCentre(tagged(map->getUINode(), "level", 5)) + "wait 4.8\n");
    auto* dressUp = showing<game::ZhuangBanView>();
    ASSERT_NE(dressUp, nullptr);
    EXPECT_FALSE(game::ButtonLayer::getInstance()->getNextItem()->isVisible());

    play(
        "# The bride: a crown and a dress from the lists of her bar.\n"
        "tap node **/5_nv_ui/tool/tool1/toushi\n"
        "wait 0.8\n"
        "tap node **/quyu/**/item3\n"
        "wait 0.3\n"
        "tap node **/5_nv_ui/tool/tool1/lianyiqun\n"
        "wait 0.8\n"
        "tap node **/quyu/**/item3\n"
        "wait 0.5\n"
        "# Over to the groom: he slides in and Next comes up.\n"
        "tap node **/5_ui/tool/tool1/nan\n"
        "wait 1.2\n"
        "# His suit, and no crown: the clear cell of his headwear.\n"
        "tap node **/5_nan_ui/tool/tool1/yifu\n"
        "wait 0.8\n"
        "tap node **/quyu/**/item3\n"
        "wait 0.3\n"
        "tap node **/5_nan_ui/tool/tool1/toushi\n"
        "wait 0.8\n"
        "tap node **/quyu/**/item0\n"
        "wait 0.5\n"
        "shot " +
        (data / "dressup.png") + "\n");
    DataManager* chosen = DataManager::getInstance();
    EXPECT_EQ(chosen->getZhuangBanTouShi(), 3);
    EXPECT_EQ(chosen->getZhuangBanYiFu(), 3);
    EXPECT_EQ(chosen->getZhuangBanNanYiFu(), 3);
    EXPECT_EQ(chosen->getZhuangBanNanTouShi(), 0);
    ASSERT_TRUE(game::ButtonLayer::getInstance()->getNextItem()->isVisible());

    // Next: the bars leave, the stage-end flourish, the photo show 3 s later and its curtain
    // gone 3 s after that.
    play(tapNext() + "wait 6.2\n");
    auto* photoShow = showing<game::ZhanShiView>();
    ASSERT_NE(photoShow, nullptr);
    eng::Node* groom = eng::findNodeByPath(photoShow->getUINode(), "nan");
    eng::Node* bride = eng::findNodeByPath(photoShow->getUINode(), "nv");
    EXPECT_FALSE(eng::findNodeByPath(bride, "hunsha")->isVisible()) << "she wears dress 3";
    const float groomScale = groom->getScaleX();
    const eng::Vec2 brideAt = bride->getPosition();

    eng::Node* backgrounds =
        photoShow->toolView->getUINode()->getChildByName("tool")->getChildByName("tool1");
    play("# Background 3, a mirrored groom and the bride moved to the left.\n" +
         tapAtCentre(tagged(backgrounds, "beijing", 3)) +
         "wait 0.6\n"
         "tap node **/6/nan\n"
         "wait 0.2\n"
         "drag node **/6/nv 200 700 0.5\n"
         "wait 0.2\n"
         "# The scene's camera opens the photo overlay; the shutter opens the picture panel.\n"
         "tap node **/6/zhaoxiang\n"
         "wait 0.3\n"
         "drag node **/6_zhaoxiang/dian 980 1300 0.4\n"
         "wait 0.2\n"
         "tap node **/6_zhaoxiang/zhaoxiang\n"
         "wait 0.3\n"
         "shot " +
         (data / "panel.png") +
         "\n"
         "# Into the picture folder, then close the panel and go back.\n"
         "tap node **/printscreen/photo\n"
         "wait 0.5\n"
         "tap node **/printscreen/close\n"
         "wait 0.3\n"
         "tap node **/6_zhaoxiang/fanhui\n"
         "wait 0.3\n");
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
    play(tapNext() + "wait 1.5\n");
    EXPECT_EQ(game::ScreenManager::getInstance()->currentScene, game::SCENE_MAP);
    EXPECT_NE(showing<game::MapView>(), nullptr);
}

}  // namespace
