// ZhuangBanView and ZhanShiView showing the face snapshot of the make-up stage and the gown
// snapshot of the challenge stage: each fills the bride's holder exactly, at two window sizes.

#include <string>

#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/nodes/DrawNode.h"
#include "game/frame/DataManager.h"
#include "game/stages/beauty/ZhanShiView.h"
#include "game/stages/beauty/ZhuangBanView.h"
#include "game/toolkit/SaveFaceView.h"
#include "tests/game/stages/beauty/DressUpFixture.h"

namespace {

// Packed red, green, blue, alpha from the top byte down: 0xff0000ff is the opaque red that {1, 0,
// 0, 1} draws, 0x0000ffff the opaque blue of {0, 0, 1, 1}.
constexpr uint32_t kFace = 0xff0000ffu;  // the made-up face: red
constexpr uint32_t kGown = 0x0000ffffu;  // the finished gown: blue

// The rectangle spans the content size from the lower-left corner while the anchor is in the
// middle, so the node's position is the block's centre. leave() relies on this when it anchors the
// gown's snapshot.
eng::DrawNode* block(const char* name, eng::Size size, const eng::Color4F& colour) {
    eng::DrawNode* node = eng::DrawNode::create();
    node->setName(name);
    node->setContentSize(size);
    node->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    node->drawSolidRect(eng::Vec2(0, 0), eng::Vec2(size.width, size.height), colour);
    return node;
}

// The earlier stages as they leave the bride: the make-up view's "face", snapshotted by its
// own onSaveFace, and the challenge level's gown, drawn into a window-sized render target where
// it sits on screen, anchored at its window position and sized as it is on screen.
class EarlierStages : public game::SaveFaceView {
  public:
    void onRun() override {
        const float s = game::ScreenManager::getInstance()->getScreenSmallScale(768, 1024);
        eng::Node* ui = eng::Node::create();
        ui->setScale(s);
        setUINode(ui);
        addChild(ui);
        ui->addChild(block("face", {200, 260}, {1, 0, 0, 1}));
        ui->getChildByName("face")->setPosition(300, 650);
        gown = block("gown", {150, 280}, {0, 0, 1, 1});
        gown->setPosition(520, 380);
        ui->addChild(gown);
    }
    // Puts both snapshots into the state shared with the later stages, so it has to run after
    // onRun, which creates the gown, and before one of those stages is entered.
    void leave() {
        onSaveFace();

        const eng::Size& window = eng::Engine::getInstance().getWinSize();
        eng::RenderTexture* snapshot =
            eng::RenderTexture::create(static_cast<int>(window.width), static_cast<int>(window.height));
        game::DataManager::getInstance()->setSaveHunSha(snapshot);
        snapshot->begin();
        snapshot->visitNode(gown);
        snapshot->end();
        const eng::Vec2 world = gown->getParent()->convertToWorldSpace(gown->getPosition());
        // The gown's centre becomes the sprite's anchor, as a fraction of the window: a centre at
        // (520, 380) in a 768x1024 window gives about (0.677, 0.371). Placing the sprite then
        // places the gown, not the middle of the mostly empty target.
        snapshot->getSprite()->setAnchorPoint(eng::Vec2(world.x / window.width, world.y / window.height));
        game::ScreenManager* screen = game::ScreenManager::getInstance();
        snapshot->setContentSize(
            eng::Size(gown->getContentSize().width * screen->getScreenNodeScaleX(gown),
                      gown->getContentSize().height * screen->getScreenNodeScaleY(gown)));
        addChild(snapshot);
        // One whole window to the left and down, so that the snapshot's own blue gown stays out of
        // the screen pictures sampled later.
        snapshot->setPosition(-window.width, -window.height);
    }
    eng::Node* gown = nullptr;
};

class DressUpSnapshotTest : public dressup_test::BeautyTest, public ::testing::WithParamInterface<eng::Size> {
  protected:
    DressUpSnapshotTest() : BeautyTest(GetParam()) {}

    // The holder's colour inside its box and beside it, on screen.
    void expectFilled(game::SaveFaceView* view, const char* path, uint32_t colour) {
        SCOPED_TRACE(path);
        eng::Node* holder = dressup_test::at(view, path);
        ASSERT_NE(holder, nullptr);
        // A single child means the snapshot took the place of the layout's moren picture instead
        // of being laid over it.
        ASSERT_EQ(holder->getChildrenCount(), 1u);
        EXPECT_NE(dynamic_cast<eng::RenderTexture*>(holder->getChildren()[0]), nullptr);
        const eng::Image picture = dressup_test::screen(h);
        const eng::Size& size = holder->getContentSize();
        auto point = [&](float fx, float fy) {
            return holder->convertToWorldSpace({fx * size.width, fy * size.height});
        };
        // The centre and two points near opposite corners: a picture clearly too small or shifted
        // leaves one of them uncovered. The points outside catch the opposite case, a picture that
        // spills over the left, right or top edge.
        for (eng::Vec2 inside : {point(0.5f, 0.5f), point(0.08f, 0.1f), point(0.92f, 0.9f)})
            EXPECT_EQ(dressup_test::pixel(picture, inside), colour) << inside.x << "," << inside.y;
        for (eng::Vec2 outside : {point(-0.1f, 0.5f), point(1.1f, 0.5f), point(0.5f, 1.06f)})
            EXPECT_NE(dressup_test::pixel(picture, outside), colour) << outside.x << "," << outside.y;
    }
};

TEST_P(DressUpSnapshotTest, FaceAndGownFillTheBrideInDressUpAndThePhotoShow) {
    EarlierStages* earlier = eng::create<EarlierStages>();
    game::MainLayer::getInstance()->addChild(earlier);
    earlier->leave();

    enter(game::SCENE_ZHUANGBAN);
    auto* dressUp = dressup_test::current<game::ZhuangBanView>();
    ASSERT_NE(dressUp, nullptr);
    h.step();
    expectFilled(dressUp, "nv/face", kFace);
    expectFilled(dressUp, "nv/hunsha", kGown);

    enter(game::SCENE_ZHANSHI);
    auto* photo = dressup_test::current<game::ZhanShiView>();
    ASSERT_NE(photo, nullptr);
    h.advance(0.6);
    expectFilled(photo, "nv/face", kFace);
    expectFilled(photo, "nv/hunsha", kGown);
}

TEST_P(DressUpSnapshotTest, WithoutSnapshotsTheLayoutsOwnFaceAndGownStay) {
    enter(game::SCENE_ZHUANGBAN);
    auto* dressUp = dressup_test::current<game::ZhuangBanView>();
    ASSERT_NE(dressUp, nullptr);
    for (const char* path : {"nv/face/moren", "nv/hunsha/moren"})
        EXPECT_NE(dressup_test::at(dressUp, path), nullptr);
}

// The two sizes differ in shape as well as in scale, 0.75 against 0.5625 wide per unit of height,
// so a fit that holds for one aspect ratio alone fails at the other.
INSTANTIATE_TEST_SUITE_P(WindowSizes, DressUpSnapshotTest,
                         ::testing::Values(eng::Size(768, 1024), eng::Size(1080, 1920)),
                         [](const ::testing::TestParamInfo<eng::Size>& size) {
                             // The cast to int keeps the dot out: to_string on 768.0f would give
                             // 768.000000, and a test name may hold only letters, digits and
                             // underscores. The result is 768x1024.
                             return std::to_string(static_cast<int>(size.param.width)) + "x" +
                                    std::to_string(static_cast<int>(size.param.height));
                         });

}  // namespace
