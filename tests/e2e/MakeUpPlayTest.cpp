// The make-up stage played through the headless host's runner: from the map's fourth entry,
// the opening line, the eyes and the hair from their lists, colours chosen and brows, lashes,
// blush and lips painted by dragging the tools, then Next, the stage end and back to the map.
// A screenshot shows the painted face, and the face snapshot kept for the dress-up holds it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/scene/NodePath.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/DataManager.h"
#include "game/frame/MainLayer.h"
#include "game/frame/MapView.h"
#include "game/frame/ScreenManager.h"
#include "host/common/GameHost.h"
#include "tests/e2e/HostProcess.h"
#include "tests/e2e/InProcessPlay.h"

namespace {

using game::ScreenManager;

const char* const kToTheStage = R"(
# The title, its start button, and the stage map.
wait 6.0
tap node **/start
wait 5.2
# The fourth entry of the map: the make-up stage, behind the curtain.
tap node **/level#4
wait 3.5
# No network interstitial is ready, so the stage opens a house one; the player closes it once
# it has slid in.
tap node */ad_chaye/zhuti/close
wait 0.1
# The bride's opening line comes after 1.5 s; a tap on it sends it off and the tool strip
# comes up from below.
wait 2.0
tap node **/duihua/qipao#1
wait 1.2
)";

// A tap on a tool of the strip or a cell of the list, and time for the list to slide and glide.
std::string tapTool(const std::string& tool) { return "tap node **/tool/" + tool + "\nwait 1.2\n"; }
std::string choose(int item) { return "tap node **/quyu/**/item" + std::to_string(item) + "\nwait 0.5\n"; }

// Where the tool's tip lies from the finger once its ghost has grown (1.2 x its picture):
// above and left of the finger, so the finger stays off the part it paints.
eng::Vec2 tipOffset(const std::string& tool) {
    if (tool == "tool2/meimao") return {-0.8f * 36 * 1.2f, 0.8f * 150 * 1.2f};   // the pencil
    if (tool == "tool2/jiemao") return {-0.8f * 50 * 1.2f, 0.8f * 140 * 1.2f};   // the lash brush
    if (tool == "tool1/kouhong") return {-0.5285014f * 140 * 1.2f, 1.0877877f * 140 * 1.2f};
    return {-0.3f * 60 * 1.2f, 0.3f * 150 * 1.2f};  // the blush brush, from the brush or the pot
}

// A drag from the tool that ends with its tip `dx` right of the face part's centre, found by
// path on the running scene; then time for the ghost to fly home.
std::string stroke(const std::string& tool, const std::string& part, float dx) {
    eng::Node* node = eng::findNodeByPath(game::MainLayer::getInstance()->getUINode(), "**/face/" + part);
    EXPECT_NE(node, nullptr) << part;
    if (node == nullptr) return "";
    const eng::Size& size = node->getContentSize();
    const eng::Vec2 end = node->convertToWorldSpace(eng::Vec2(size.width / 2 + dx, size.height / 2)) - tipOffset(tool);
    return "drag node **/tool/" + tool + " " + std::to_string(end.x) + " " + std::to_string(end.y) + " 0.8\nwait 0.8\n";
}

// "tap X Y" at the centre of the bar's button with that picture.
std::string tapBar(const std::string& picture) {
    if (const eng::MenuItem* item = e2e::barButton(picture)) return e2e::tapAtCentre(item);
    ADD_FAILURE() << "no bar button " << picture;
    return "";
}

uint32_t windowPixel(const eng::Image& image, eng::Vec2 at) {
    return image.pixelAt(static_cast<int>(at.x), image.getHeight() - 1 - static_cast<int>(at.y));
}

// The colour at the middle of a picture file.
uint32_t middleOf(const std::string& name) {
    eng::Image image;
    EXPECT_TRUE(image.initWithFile(eng::FileUtils::getInstance().fullPathForFilename(name))) << name;
    return image.pixelAt(image.getWidth() / 2, image.getHeight() / 2);
}

std::string pictureOf(eng::Node* root, const std::string& path) {
    auto* sprite = dynamic_cast<eng::Sprite*>(eng::findNodeByPath(root, path));
    return sprite != nullptr ? sprite->getFile() : "";
}

class MakeUpPlay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.launch(e2e::launchSettings({768, 1024}, 7, data.path())));
    }
    void play(const std::string& script) { e2e::playScript(game, script); }
    template <typename View>
    bool showing() {
        return dynamic_cast<View*>(game::MainLayer::getInstance()->getUINode()) != nullptr;
    }

    e2e::ScratchDir data;
    host::GameHost game;
};

// The window centre of the node at `path` (below the stage view).
eng::Vec2 centreOf(const std::string& path) {
    eng::Node* node = eng::findNodeByPath(game::MainLayer::getInstance()->getUINode(), path);
    if (node == nullptr) return {};
    const eng::Size& size = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
}

TEST_F(MakeUpPlay, FromTheMapThroughMakeUpAndBack) {
    play(kToTheStage);
    ASSERT_EQ(ScreenManager::getInstance()->currentScene, game::SCENE_HUAZHUANG);
    play("shot " + (data / "before.png") + "\n");

    // The eyes tool opens the eye list at the right: the third eyes. The hair: the third too.
    play(tapTool("tool2/yanjing") + choose(3));
    play(tapTool("tool2/toufa") + choose(3));
    // The eyebrow pencil opens the eyebrow colours as it is touched: the brows drawn in the
    // default colour, then in the third over their right half.
    play(stroke("tool2/meimao", "meimao", -60) + choose(3) + stroke("tool2/meimao", "meimao", 60));
    // The eyelash brush along the lashes.
    play(stroke("tool2/jiemao", "jiemao", -40) + stroke("tool2/jiemao", "jiemao", 40));
    // The blush pot opens the blush colours and drags its brush: the third blush on both cheeks.
    play(stroke("tool1/saihong_ping", "saihong", 0) + choose(3));
    play(stroke("tool1/saihong_ping", "saihong", -110) + stroke("tool1/saihong", "saihong", 110));
    // The lipstick: the first colour, then across the lips.
    play(stroke("tool1/kouhong", "kouhong", 0) + choose(1));
    play(stroke("tool1/kouhong", "kouhong", -28) + stroke("tool1/kouhong", "kouhong", 0) +
         stroke("tool1/kouhong", "kouhong", 28));

    game::DataManager* chosen = game::DataManager::getInstance();
    EXPECT_EQ(chosen->getZhuangBanYanJing(), 3);
    EXPECT_EQ(chosen->getZhuangBanTouFa(), 3);
    EXPECT_EQ(chosen->getHuaZhuangMeiMao(), 3);
    EXPECT_EQ(chosen->getHuaZhuangSaiHong(), 3);
    EXPECT_EQ(chosen->getHuaZhuangKouHong(), 1);

    // What the player sees: the chosen eyes and hair, the lips in colour 1, brows, lashes and
    // cheeks painted.
    eng::Node* stage = game::MainLayer::getInstance()->getUINode();
    EXPECT_EQ(pictureOf(stage, "**/face/yanjing"), "cvb_4/cvb_zhuangban/cvb_tongkong3.png");
    EXPECT_EQ(pictureOf(stage, "**/toufa"), "cvb_4/cvb_zhuangban/cvb_toufa3.png");
    play("shot " + (data / "makeup.png") + "\n");
    eng::Image before, shot;
    ASSERT_TRUE(before.initWithFile(data / "before.png"));
    ASSERT_TRUE(shot.initWithFile(data / "makeup.png"));
    const eng::Vec2 lips = centreOf("**/face/kouhong");
    EXPECT_EQ(windowPixel(shot, lips), middleOf("cvb_4/cvb_zhuangban/cvb_kouhong1.png"));
    const eng::Vec2 faceAt = centreOf("**/face");
    for (const eng::Vec2 painted : {centreOf("**/face/meimao") - eng::Vec2(60, 0),
                                    centreOf("**/face/jiemao") - eng::Vec2(40, 0),
                                    centreOf("**/face/saihong") - eng::Vec2(110, 0),
                                    centreOf("**/face/saihong") + eng::Vec2(110, 0), lips})
        EXPECT_NE(windowPixel(shot, painted), windowPixel(before, painted)) << painted.x << ", " << painted.y;

    // Next: the stage end, and 3 s later the map behind the curtain.
    play(tapBar("mainbtn_next.png") + "wait 2.5\n");
    EXPECT_EQ(ScreenManager::getInstance()->currentScene, game::SCENE_HUAZHUANG);
    play("wait 2.0\n");
    EXPECT_EQ(ScreenManager::getInstance()->currentScene, game::SCENE_MAP);
    EXPECT_TRUE(showing<game::MapView>());

    // The face the dress-up will show: the snapshot taken as the stage was left, with its paint.
    // The banner went as the scene changed, so the face was captured where it stood then: at
    // the snapshot's anchor.
    eng::RenderTexture* face = chosen->getSaveFace();
    ASSERT_NE(face, nullptr);
    ASSERT_TRUE(face->newImage().saveToPNG(data / "face.png"));
    eng::Image saved;
    ASSERT_TRUE(saved.initWithFile(data / "face.png"));
    int opaque = 0;
    for (int y = 0; y < saved.getHeight(); y += 4)
        for (int x = 0; x < saved.getWidth(); x += 4) opaque += (saved.pixelAt(x, y) & 0xffu) == 0xffu ? 1 : 0;
    EXPECT_GT(opaque, 1000) << "the face is in the snapshot";
    const eng::Vec2 anchor = face->getSprite()->getAnchorPoint();
    const eng::Vec2 moved = eng::Vec2(anchor.x * 768, anchor.y * 1024) - faceAt;
    EXPECT_EQ(windowPixel(saved, lips + moved), windowPixel(shot, lips));
    EXPECT_EQ(windowPixel(saved, lips + moved + eng::Vec2(0, 450)) & 0xffu, 0u) << "and nothing but the face";
}

}  // namespace
