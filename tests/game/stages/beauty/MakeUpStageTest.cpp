// HuaZhuangView, HuaZhuangToolView (make-up stage and its tool strip)
//
// The make-up stage played through the game: the opening dialogue and the strip, every tool of
// the strip, the paint on the face parts, the face snapshot taken when the scene is left, and
// the end with Next.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/NodePath.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/DataManager.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/LoadingView.h"
#include "game/frame/MainLayer.h"
#include "game/frame/MapView.h"
#include "game/frame/ScreenManager.h"
#include "game/stages/beauty/HuaZhuangDuiHuaView.h"
#include "game/stages/beauty/HuaZhuangListView.h"
#include "game/stages/beauty/HuaZhuangToolView.h"
#include "game/stages/beauty/HuaZhuangView.h"
#include "game/toolkit/DrawManager.h"
#include "game/toolkit/StepEndView.h"
#include "tests/game/stages/beauty/MakeUpFixture.h"

namespace {

using game::HuaZhuangToolView;
using game::HuaZhuangView;
using makeup_test::childOf;
using makeup_test::file;
using makeup_test::MakeUpTest;
using makeup_test::picture;
using makeup_test::pixel;

// Pixel of a canvas or brush picture under a window point on the part.
uint32_t canvasAt(const std::string& canvas, eng::Sprite* part, eng::Vec2 window) {
    // The window point goes through the part's own node space, so one window point can be compared
    // across the canvas, the brush picture and the shown texture.
    return pixel(*game::DrawManager::getInstance()->getInitImageIcon(canvas), part->convertToNodeSpace(window));
}
uint32_t brushAt(const std::string& brush, eng::Sprite* part, eng::Vec2 window) {
    return pixel(*game::DrawManager::getInstance()->getDrawImageIcon(brush), part->convertToNodeSpace(window));
}
// Reads the sprite's texture instead of DrawManager's image, so it tells whether the painting has
// reached what the part shows.
uint32_t shownAt(eng::Sprite* part, eng::Vec2 window) {
    return pixel(part->getTexture()->readPixels(), part->convertToNodeSpace(window));
}

// Follows the entry on a clock: nothing at 1.4 s, the dialogue by 2.1 s, then a tap that closes it
// and brings the strip up from below the window.
TEST_F(MakeUpTest, OpensWithTheFaceThenTheDialogueBringsTheStripUp) {
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(game::ButtonLayer::getInstance()->getNextItem()->isVisible()) << "free play: Next from the start";
    EXPECT_FALSE(stage->toolView->isVisible());
    EXPECT_FALSE(stage->listView->isVisible());
    EXPECT_EQ(data->getZhuangBanTouFa(), 1);
    EXPECT_EQ(file(part("yanjing")), "cvb_4/cvb_zhuangban/cvb_tongkong1.png") << "the layout's eyes";
    EXPECT_EQ(file(part("kouhong")), HuaZhuangToolView::kCanvasKouHong) << "each part shows its canvas picture";

    h.advance(1.4);
    EXPECT_EQ(childOf<game::HuaZhuangDuiHuaView>(stage), nullptr);
    h.advance(0.7);
    game::HuaZhuangDuiHuaView* dialogue = childOf<game::HuaZhuangDuiHuaView>(stage);
    ASSERT_NE(dialogue, nullptr) << "1.5 s in";
    h.tap({384, 512});
    // The first 0.52 s ends with the dialogue gone and the strip still below its place; the second
    // covers the rest of the slide, which has to end exactly at the origin.
    h.advance(0.52);
    EXPECT_EQ(childOf<game::HuaZhuangDuiHuaView>(stage), nullptr);
    EXPECT_TRUE(stage->toolView->isVisible());
    EXPECT_LT(stage->toolView->getPositionY(), 0.f) << "coming up from below";
    h.advance(0.52);
    EXPECT_EQ(stage->toolView->getPosition(), eng::Vec2(0, 0));
    EXPECT_FALSE(stage->listView->isVisible()) << "until a tool asks for a category";
}

TEST_F(MakeUpTest, EntryResetsOnlyTheHairAndShowsTheLayoutsPictures) {
    // All three values differ from what the layout shows, so the checks below can tell a stored
    // choice from a picture left as the layout set it. The hair has to fall back from 7 to 1,
    // while the eyes and lips keep 5 and 4 in the data.
    data->setZhuangBanTouFa(7);
    data->setZhuangBanYanJing(5);
    data->setHuaZhuangKouHong(4);
    game::ScreenManager::getInstance()->changeScene(game::SCENE_HUAZHUANG, false);
    h.step();
    // The scene was entered a second time, so the fixture's pointer is fetched again before it is
    // used.
    stage = childOf<HuaZhuangView>(game::MainLayer::getInstance());
    EXPECT_EQ(data->getZhuangBanTouFa(), 1);
    EXPECT_EQ(data->getZhuangBanYanJing(), 5);
    EXPECT_EQ(data->getHuaZhuangKouHong(), 4);
    // The stored eyes stay at 5 while the part still shows picture 1: entering the stage does not
    // put stored choices on the face.
    EXPECT_EQ(file(part("yanjing")), "cvb_4/cvb_zhuangban/cvb_tongkong1.png");
    EXPECT_EQ(file(stage->getUINode()->getChildByName("toufa")), "cvb_4/cvb_zhuangban/cvb_toufa1.png");
    EXPECT_EQ(file(tool("kouhong")->getChildByName("tou")), "cvb_4/cvb_gj/cvb_kouhongse2.png");
}

// The eyes and the hair are tapped; a release further than 50 px from the press does nothing.
TEST_F(MakeUpTest, EyesAndHairAreTappedForTheirListAndHop) {
    openStrip();
    struct Case {
        const char* tool;
        game::HUAZHUANG_LIST list;
        int cells;
    };
    for (const Case& c : {Case{"yanjing", game::HUAZHUANG_LIST_YANJING, 9},
                          Case{"toufa", game::HUAZHUANG_LIST_TOUFA, 13}}) {
        SCOPED_TRACE(c.tool);
        eng::Node* t = tool(c.tool);
        const eng::Vec2 at = h.nodeCentre(t);
        const eng::Vec2 home = t->getPosition();
        // This release is 60 px to the side of the press, beyond the limit on the x axis alone.
        h.down(at);
        h.move(at + eng::Vec2(60, 0));
        h.up(at + eng::Vec2(60, 0));
        h.step();
        // In the second round the list is still the eyes' one from the first round, so this shows
        // that the failed tap on the hair did not switch it.
        EXPECT_NE(stage->listView->currentList, c.list) << "too far for a tap";
        EXPECT_EQ(stage->toolView->getDropingView(), nullptr) << "no drag either";

        h.down(at);
        // The release is 40 px off on both axes, about 57 px in a straight line, and still counts
        // as a tap. The 50 px limit therefore holds for x and y separately, not for the diagonal.
        h.up(at + eng::Vec2(40, -40));
        // A quarter of a second catches the tool in the middle of its hop; 0.6 s later it has to
        // be back at the exact position it started from, or a second tap would start from a
        // shifted place.
        h.advance(0.25);
        EXPECT_EQ(stage->listView->currentList, c.list);
        EXPECT_EQ(static_cast<int>(stage->listView->getIconViews().size()), c.cells);
        EXPECT_GT(t->getPositionY(), home.y) << "hopping";
        EXPECT_EQ(stage->toolView->getDropingView(), nullptr);
        h.advance(0.6);
        EXPECT_EQ(t->getPosition(), home) << "one hop";
        EXPECT_TRUE(stage->listView->isVisible());
    }
}

// Every paint tool: the list it opens at the touch, what it drags and how, and where its tip
// paints which face part.
TEST_F(MakeUpTest, EachPaintToolDragsItsGhostAndPaintsItsPartAtTheTip) {
    openStrip();
    struct Case {
        const char* tool;
        const char* dragged;  // the node hidden during the drag
        game::HUAZHUANG_LIST list;
        const char* part;
        const char* ghostFile;  // "" for a copy of the dragged tool
        float rotation;
        eng::Vec2 anchor;
        const char* particle;  // null for none
        eng::Vec2 particleAt;  // in fractions of the ghost's size
        int particleZ;
        const char* brush;
        const char* canvas;
    };
    // The two rows that drag saihong differ only in the node that is touched: pressing
    // saihong_ping hides and drags saihong and opens the same list.
    const std::vector<Case> cases = {
        {"meimao", "meimao", game::HUAZHUANG_LIST_MEIMAO, "meimao", "", 0, {0.8f, 0.2f},
         "particle/huazhuang/particle_bi.plist", {0.05f, 0.97f}, 0, "cvb_4/cvb_zhuangban/cvb_meimao2.png",
         HuaZhuangToolView::kCanvasMeiMao},
        {"jiemao", "jiemao", game::HUAZHUANG_LIST_JIEMAO, "jiemao", "cvb_4/cvb_gj/cvb_jms.png", 0, {0.8f, 0.2f},
         nullptr, {}, 0, "cvb_4/cvb_zhuangban/cvb_jiemao1.png", HuaZhuangToolView::kCanvasJieMao},
        {"saihong", "saihong", game::HUAZHUANG_LIST_SAIHONG, "saihong", "", 0, {0.8f, 0.2f},
         "particle/huazhuang/particle_kouhong.plist", {0.5f, 0.5f}, -1, "cvb_4/cvb_zhuangban/cvb_saihong1.png",
         HuaZhuangToolView::kCanvasSaiHong},
        {"saihong_ping", "saihong", game::HUAZHUANG_LIST_SAIHONG, "saihong", "", 0, {0.8f, 0.2f},
         "particle/huazhuang/particle_kouhong.plist", {0.5f, 0.5f}, -1, "cvb_4/cvb_zhuangban/cvb_saihong1.png",
         HuaZhuangToolView::kCanvasSaiHong},
        {"kouhong", "kouhong", game::HUAZHUANG_LIST_KOUHONG, "kouhong", "", -30, {0.5f, 0.2f},
         "particle/huazhuang/particle_kouhong.plist", {0.5f, 1.2f}, 0, "cvb_4/cvb_zhuangban/cvb_kouhong2.png",
         HuaZhuangToolView::kCanvasKouHong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        eng::Node* touched = tool(c.tool);
        eng::Node* dragged = tool(c.dragged);
        // The press alone has to open the list, hide the tool and set the drop node, so these are
        // checked before any move is sent.
        h.down(h.nodeCentre(touched));
        EXPECT_EQ(stage->listView->currentList, c.list) << "the list opens at the touch";
        EXPECT_EQ(stage->toolView->getDropNode(), dragged);
        EXPECT_FALSE(dragged->isVisible());
        // For a tool that is dragged itself both sides are false. For saihong_ping the touched
        // node is another one than the dragged node, so it has to stay visible.
        EXPECT_EQ(touched->isVisible(), touched != dragged) << "the pot stays";
        // The ghost needs this time to grow to scale 1.2; the scale check below would fail
        // earlier.
        h.advance(0.6);

        eng::Sprite* ghost = stage->toolView->getDropingView();
        ASSERT_NE(ghost, nullptr);
        if (*c.ghostFile != '\0') {
            EXPECT_EQ(ghost->getFile(), c.ghostFile);
        } else {
            // A copy has no file name of its own to expect here, so it is recognised by sharing
            // the dragged sprite's texture.
            EXPECT_EQ(ghost->getTexture(), static_cast<eng::Sprite*>(dragged)->getTexture()) << "a copy";
        }
        EXPECT_FLOAT_EQ(ghost->getRotation(), c.rotation);
        EXPECT_EQ(ghost->getAnchorPoint(), c.anchor);
        EXPECT_FLOAT_EQ(ghost->getScaleY(), 1.2f) << "grown to its full size";
        eng::ParticleSystem* glitter = childOf<eng::ParticleSystem>(ghost);
        // Compares two yes-or-no answers, so a particle on a tool without one (jiemao) fails just
        // as a missing particle does on the others.
        EXPECT_EQ(glitter != nullptr, c.particle != nullptr);
        if (glitter != nullptr) {
            EXPECT_EQ(glitter->getFile(), c.particle);
            const eng::Size& size = ghost->getContentSize();
            // The fractions are turned into the ghost's own units. A fraction above 1 lies outside
            // the picture: the lipstick's 1.2 puts its particle a fifth of the height above the
            // top edge.
            EXPECT_EQ(glitter->getPosition(), eng::Vec2(c.particleAt.x * size.width, c.particleAt.y * size.height));
            EXPECT_EQ(glitter->getLocalZOrder(), c.particleZ);
        }

        eng::Sprite* face = part(c.part);
        const eng::Vec2 target = h.nodeCentre(face) + eng::Vec2(20, 0);
        // Sounds add up over all rows, so each row counts from its own start.
        const int brushed = played("shua.mp3");
        // Three moves 3 px apart lead the tip to the target, at -6, -3 and 0. They come close
        // enough together to fall under one brushing sound.
        paintAt(c.tool, target + eng::Vec2(-6, 0));
        paintAt(c.tool, target + eng::Vec2(-3, 0));
        paintAt(c.tool, target);
        EXPECT_EQ(canvasAt(c.canvas, face, target), brushAt(c.brush, face, target)) << "painted at the tip";
        // The comparison is with the unpainted picture, not with the canvas as it was before these
        // strokes, because the second saihong row works on a canvas that the first has already
        // painted.
        EXPECT_NE(canvasAt(c.canvas, face, target), pixel(picture(c.canvas), face->convertToNodeSpace(target)));
        // Looks at the point of the first stroke, two moves back, and reads the part's texture
        // instead of the canvas, so the earlier paint must both remain and be on show.
        EXPECT_EQ(shownAt(face, target + eng::Vec2(-6, 0)), brushAt(c.brush, face, target + eng::Vec2(-6, 0)))
            << "the part shows its canvas";
        EXPECT_EQ(played("shua.mp3"), brushed + 1) << "brushing, at most once in 0.3 s";

        h.up(finger);
        // Letting go does not end the drag at once. Until the ghost has arrived the tool stays
        // hidden; within 0.65 s the ghost is gone, the tool is back and the drop node is cleared,
        // which leaves the strip ready for the next row.
        EXPECT_NE(stage->toolView->getDropingView(), nullptr) << "the ghost flies home";
        h.advance(0.65);
        EXPECT_EQ(stage->toolView->getDropingView(), nullptr);
        EXPECT_TRUE(dragged->isVisible());
        EXPECT_EQ(stage->toolView->getDropNode(), nullptr);
        h.advance(0.3);  // the sound gate opens again
    }
}

TEST_F(MakeUpTest, ATipOffThePartPaintsNothingThereAndStaysQuiet) {
    openStrip();
    eng::Sprite* lips = part("kouhong");
    const eng::Vec2 centre = h.nodeCentre(lips);
    const int brushed = played("shua.mp3");
    grab("kouhong");
    // Both moves keep the tip 250 and 240 px left of the lips' centre, so the tool is dragged and
    // moved as in real painting but does not reach the part.
    paintAt("kouhong", centre - eng::Vec2(250, 0));
    paintAt("kouhong", centre - eng::Vec2(240, 0));
    EXPECT_EQ(stage->toolView->getDropingView()->getPosition(), finger) << "the ghost follows the finger";
    // The lips' canvas at its centre still equals the unpainted picture, so a move off the part
    // left that point alone.
    EXPECT_EQ(canvasAt(HuaZhuangToolView::kCanvasKouHong, lips, centre),
              pixel(picture(HuaZhuangToolView::kCanvasKouHong), lips->convertToNodeSpace(centre)));
    EXPECT_EQ(played("shua.mp3"), brushed);
    release();
}

// The lipstick's tip is set by the ghost's height, so it moves out while the ghost grows.
TEST_F(MakeUpTest, TheLipstickTipFollowsTheGrowingGhost) {
    openStrip();
    eng::Sprite* lips = part("kouhong");
    const eng::Vec2 target = h.nodeCentre(lips);
    h.down(h.nodeCentre(tool("kouhong")));
    h.advance(0.05);
    eng::Sprite* ghost = stage->toolView->getDropingView();
    // The test only means something while the ghost is smaller than its full 1.2. If growth were
    // over by now, a tip worked out from the full height would pass too, so the test stops here.
    ASSERT_LT(ghost->getScaleY(), 1.0f) << "still growing";
    // The paint has to land on the target at the ghost's present height; a tip taken from the
    // full-grown height would lie too far out and miss this point.
    paintAt("kouhong", target);
    EXPECT_EQ(canvasAt(HuaZhuangToolView::kCanvasKouHong, lips, target),
              brushAt("cvb_4/cvb_zhuangban/cvb_kouhong2.png", lips, target));
    release();
}

TEST_F(MakeUpTest, NextEndsTheStageAndTheMapComesThreeSecondsLater) {
    openStrip();
    grab("meimao");
    // The eyebrows are painted first so that the canvas differs from its picture; otherwise the
    // wiping check at the end would hold without any wiping.
    for (int i = 0; i < 3; ++i) paintAt("meimao", h.nodeCentre(part("meimao")) + eng::Vec2(static_cast<float>(i), 0));
    release();
    h.tap(h.nodeCentre(barButton("mainbtn_next.png")));
    EXPECT_FALSE(game::ButtonLayer::getInstance()->getNextItem()->isVisible()) << "pressed only once";
    EXPECT_NE(childOf<game::StepEndView>(stage), nullptr);
    // The two waits add up to the 3 s delay: at 2.9 s the scene is unchanged and no snapshot
    // exists, and the last 0.1 s brings both.
    h.advance(2.9);
    EXPECT_EQ(game::ScreenManager::getInstance()->currentScene, game::SCENE_HUAZHUANG);
    EXPECT_EQ(data->getSaveFace(), nullptr);
    h.advance(0.1);
    EXPECT_EQ(game::ScreenManager::getInstance()->currentScene, game::SCENE_MAP);
    EXPECT_NE(data->getSaveFace(), nullptr) << "the face snapshot, taken as the scene is left";
    EXPECT_NE(childOf<game::LoadingView>(game::EffectLayer::getInstance()), nullptr);
    // The current scene is already the map, but its view is looked for only after the loading
    // curtain has had 1.4 s.
    h.advance(1.4);
    EXPECT_NE(dynamic_cast<game::MapView*>(game::MainLayer::getInstance()->getUINode()), nullptr);
    EXPECT_TRUE(makeup_test::samePixels(
        *game::DrawManager::getInstance()->getInitImageIcon(HuaZhuangToolView::kCanvasMeiMao),
        picture(HuaZhuangToolView::kCanvasMeiMao)))
        << "the strip's exit wiped the canvases";
}

// The bar's map button pressed 0.1 s before the end delay runs out: its own change is the only
// one, so one curtain plays it and the map is built once.
TEST_F(MakeUpTest, MapButtonDuringTheEndDelayChangesTheSceneOnce) {
    h.javaHas("hideBanner");  // asked at every scene change
    h.tap(h.nodeCentre(barButton("mainbtn_next.png")));
    // The two taps take frames of their own, so two frames are taken off the wait; the map button
    // is then pressed about 2.9 s after Next.
    h.advance(2.9 - 2 * test::Harness::kFrame);
    // Counted after Next and just before the map button, so exactly one more call has to follow,
    // whichever of the two causes the change.
    const int changes = h.javaCallCount("hideBanner");
    h.tap(h.nodeCentre(barButton("mainbtn_map.png")));
    ASSERT_EQ(game::ScreenManager::getInstance()->currentScene, game::SCENE_MAP);
    game::LoadingView* curtain = childOf<game::LoadingView>(game::EffectLayer::getInstance());
    ASSERT_NE(curtain, nullptr);
    // Leaving by the map button takes the snapshot at once, while Next leaves it until its delay
    // has run out.
    EXPECT_NE(data->getSaveFace(), nullptr);

    h.advance(0.2);  // the end delay has run out, before the teardown
    // Comparing the pointer, not just asking for some curtain, also catches a second curtain that
    // has replaced the first.
    EXPECT_EQ(childOf<game::LoadingView>(game::EffectLayer::getInstance()), curtain) << "one curtain";
    EXPECT_EQ(h.javaCallCount("hideBanner"), changes + 1) << "one scene change";
    h.advance(1.2);
    auto* map = dynamic_cast<game::MapView*>(game::MainLayer::getInstance()->getUINode());
    ASSERT_NE(map, nullptr);
    // Another 3 s leaves room for a late second change and its curtain; the same map view must
    // still be there, alone on the main layer.
    h.advance(3.0);
    EXPECT_EQ(game::MainLayer::getInstance()->getUINode(), map) << "one map";
    EXPECT_EQ(game::MainLayer::getInstance()->getChildrenCount(), 1u);
    EXPECT_EQ(childOf<game::LoadingView>(game::EffectLayer::getInstance()), nullptr);
    EXPECT_EQ(h.javaCallCount("hideBanner"), changes + 1);
}

// The snapshot taken when the stage is left holds the painted face exactly as it is on screen,
// at the face's window position and on-screen size, whatever the window.
class MakeUpSnapshotTest : public ::testing::TestWithParam<eng::Size>, public makeup_test::MakeUpStage {
protected:
    // The window size can be passed on this early because gtest sets the parameter before it
    // constructs the fixture.
    MakeUpSnapshotTest() : MakeUpStage(GetParam()) {}
};

// Compares the four bytes one by one and lets each differ by up to 2: 0x80 and 0x82 match, 0x80
// and 0x83 do not. The casts to int keep a negative difference from wrapping round as unsigned.
bool sameColour(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xffu) - static_cast<int>((b >> shift) & 0xffu)) > 2) return false;
    return true;
}

TEST_P(MakeUpSnapshotTest, HoldsThePaintedFaceWhereItIsOnScreen) {
    const eng::Size window = GetParam();
    openStrip();
    eng::Sprite* lips = part("kouhong");
    const eng::Vec2 painted = h.nodeCentre(lips);
    grab("kouhong");
    // The offsets run -6, -4, -2 and 0, so the last stroke ends on the point that is checked
    // later.
    for (int i = 0; i < 4; ++i) paintAt("kouhong", painted + eng::Vec2(2.f * i - 6, 0));
    release();
    // The reference frame has to be rendered before the map button is pressed, while the stage is
    // still on screen without the loading curtain.
    eng::Renderer renderer;
    renderer.renderScene(h.scene(), static_cast<int>(window.width), static_cast<int>(window.height));
    const eng::Image screen = renderer.frameImage();

    h.tap(h.nodeCentre(barButton("mainbtn_map.png")));
    eng::RenderTexture* snapshot = data->getSaveFace();
    ASSERT_NE(snapshot, nullptr);
    h.step();
    const eng::Image shot = snapshot->newImage();
    // The image is as large as the window although the node's content size, checked below, is only
    // the face's. Window points can therefore be used directly as pixel positions in it.
    ASSERT_EQ(shot.getWidth(), static_cast<int>(window.width));
    ASSERT_EQ(shot.getHeight(), static_cast<int>(window.height));

    // The old stage can still be read here: the scene has changed, but its teardown comes later,
    // behind the curtain.
    eng::Node* face = stage->getUINode()->getChildByName("face");
    const eng::Vec2 at = face->getParent()->convertToWorldSpace(face->getPosition());
    // The anchor is the face's window position as a fraction of the window: a face at x = 384 in
    // the 768 px window would give 0.5.
    EXPECT_FLOAT_EQ(snapshot->getSprite()->getAnchorPoint().x, at.x / window.width);
    EXPECT_FLOAT_EQ(snapshot->getSprite()->getAnchorPoint().y, at.y / window.height);
    const float scale = game::ScreenManager::getInstance()->getScreenNodeScaleX(face);
    EXPECT_FLOAT_EQ(snapshot->getContentSize().width, face->getContentSize().width * scale);

    // Makes sure the lips really are painted, so that the comparison below is not between two
    // unpainted faces.
    EXPECT_EQ(shownAt(lips, painted), brushAt("cvb_4/cvb_zhuangban/cvb_kouhong2.png", lips, painted));
    // The casts give the list one element type, which the loop needs, as the parts are Sprites and
    // the face is a Node.
    for (eng::Node* node : {static_cast<eng::Node*>(lips), static_cast<eng::Node*>(part("yanjing")), face}) {
        const eng::Vec2 p = h.nodeCentre(node);
        SCOPED_TRACE(node->getName());
        EXPECT_TRUE(sameColour(pixel(shot, p), pixel(screen, p))) << std::hex << pixel(shot, p) << " " << pixel(screen, p);
        // The low byte is the alpha: on the face the snapshot has to be fully opaque, and at the
        // hair point below fully clear.
        EXPECT_EQ(pixel(shot, p) & 0xffu, 0xffu);
    }
    // Goes straight up from the hair's centre by 0.48 of the face's on-screen height plus 20 px;
    // with a face 500 px high that is 260 px.
    const eng::Vec2 hair = h.nodeCentre(stage->getUINode()->getChildByName("toufa")) +
                           eng::Vec2(0, 0.48f * face->getContentSize().height * scale + 20);
    EXPECT_EQ(pixel(shot, hair) & 0xffu, 0u) << "the hair is not part of the face";
}

INSTANTIATE_TEST_SUITE_P(Windows, MakeUpSnapshotTest,
                         ::testing::Values(eng::Size(768, 1024), eng::Size(1080, 1920)),
                         [](const ::testing::TestParamInfo<eng::Size>& info) {
                             // The sizes are floats, and gtest takes only letters, digits and
                             // underscores in these names. Without the casts the text would be
                             // "768.000000", whose dot is not allowed; with them it is "768x1024".
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
