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
#include "game/frame/DataManager.h"
#include "game/frame/MainLayer.h"
#include "game/frame/MapView.h"
#include "game/frame/ScreenManager.h"
#include "host/common/GameHost.h"
#include "tests/e2e/BeautyWalks.h"
#include "tests/e2e/HostProcess.h"
#include "tests/e2e/InProcessPlay.h"

namespace {

using game::ScreenManager;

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
        ASSERT_TRUE(game.launch(e2e::launchSettings(e2e::MakeUpWalk::window(), e2e::MakeUpWalk::kSeed, data.path())));
    }
    void play(const std::string& script) { walkthrough.play(script); }
    template <typename View>
    bool showing() {
        return dynamic_cast<View*>(game::MainLayer::getInstance()->getUINode()) != nullptr;
    }

    e2e::ScratchDir data;
    host::GameHost game;
    e2e::Walkthrough walkthrough{game};
    e2e::MakeUpWalk walk{walkthrough};
};

// The window centre of the node at `path` (below the stage view).
eng::Vec2 centreOf(const std::string& path) {
    eng::Node* node = eng::findNodeByPath(game::MainLayer::getInstance()->getUINode(), path);
    if (node == nullptr) return {};
    const eng::Size& size = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
}

TEST_F(MakeUpPlay, FromTheMapThroughMakeUpAndBack) {
    walk.enterFromTitle();
    ASSERT_EQ(ScreenManager::getInstance()->currentScene, game::SCENE_HUAZHUANG);
    play("shot " + (data / "before.png") + "\n");
    walk.makeUp();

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
    walk.pressNext();
    EXPECT_EQ(ScreenManager::getInstance()->currentScene, game::SCENE_HUAZHUANG);
    walk.reachMap();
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
