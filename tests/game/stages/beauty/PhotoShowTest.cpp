// ZhanShiView, ZhanShiToolView and ZhanShiZhaoXiangView (photo show): the couple from the
// shared data, the backgrounds sliding in with their particle, dragging and mirroring the
// figures, the photo overlay's zoom knob and ruler with their clamps, the shutter and back.

#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/widgets/MenuItem.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/DataManager.h"
#include "game/frame/PrintScreenManager.h"
#include "game/frame/PrintScreenView.h"
#include "game/frame/UiLayer.h"
#include "game/stages/beauty/ZhanShiToolView.h"
#include "game/stages/beauty/ZhanShiView.h"
#include "game/stages/beauty/ZhanShiZhaoXiangView.h"
#include "tests/game/stages/beauty/DressUpFixture.h"

namespace {

using dressup_test::at;
using dressup_test::childOf;
using dressup_test::fileOf;
using game::ZhanShiView;
using game::ZhanShiZhaoXiangView;

// Fixture for the photo show. enterStage has to run first, since the other helpers look things up
// under the stage it stores. The lookups search afresh at each call, so they follow nodes that are
// replaced or removed during a test.
class PhotoShowTest : public dressup_test::BeautyTest {
  protected:
    // The ASSERT needs a function returning void, so the stage and the scales are handed over in
    // members.
    void enterStage() {
        enter(game::SCENE_ZHANSHI);
        stage = dressup_test::current<ZhanShiView>();
        ASSERT_NE(stage, nullptr);
        // At rest s is the scale of the UI node and b that of the background node; the zoom tests
        // add to both.
        s = game::ScreenManager::getInstance()->getScreenSmallScale(768, 1024);
        b = game::ScreenManager::getInstance()->getScreenBigScale(768, 1024);
    }
    eng::Node* backgrounds() { return stage->getUIBgNode()->getChildByName("bj"); }
    // Several buttons share the name "beijing" and are told apart by their tag. A negative tag
    // accepts the first button of that name, and null comes back when none fits.
    eng::Node* barButton(const char* name, int tag = -1) {
        for (eng::Node* button : at(stage->toolView, "tool/tool1")->getChildren())
            if (button->getName() == name && (tag < 0 || button->getTag() == tag)) return button;
        return nullptr;
    }
    // Null while the overlay is closed, so control() may be used only when it is open.
    ZhanShiZhaoXiangView* overlay() { return childOf<ZhanShiZhaoXiangView>(stage); }
    eng::Node* control(const char* path) { return at(overlay(), path); }
    void openOverlay() {
        h.tap(h.nodeCentre(barButton("zhaoxiang")));
        ASSERT_NE(overlay(), nullptr);
    }
    // Presses on `from`, moves to each point a frame apart and releases at the last.
    void stroke(eng::Vec2 from, const std::vector<eng::Vec2>& path) {
        h.down(from);
        for (const eng::Vec2& to : path) {
            h.move(to);
            // A frame for each move lets the stage react to every point, not only to the last one.
            h.step();
        }
        // back() may not be called on an empty vector, so an empty path releases where it was
        // pressed.
        h.up(path.empty() ? from : path.back());
        h.step();
    }
    // The window point of y (in the knob's parent space) on the knob's vertical line.
    eng::Vec2 knobLine(float y) {
        // Keeps the knob's own x, so a stroke along these points is purely vertical. A y beyond
        // the track is allowed and is how the tests reach the clamps.
        eng::Node* knob = control("dian");
        return knob->getParent()->convertToWorldSpace(eng::Vec2(knob->getPositionX(), y));
    }

    ZhanShiView* stage = nullptr;
    float s = 1, b = 1;
};

TEST_F(PhotoShowTest, TheCoupleComesDressedAndBackgroundOneSlidesIn) {
    game::DataManager* data = game::DataManager::getInstance();
    // The choices are stored before the scene is entered, because the couple is dressed from them
    // on entry: 3 gives the groom cvb_yifu3 and 4 gives the bride cvb_huangguan4.
    data->setZhuangBanYiFu(0);
    data->setZhuangBanNanYiFu(3);
    data->setZhuangBanTouShi(4);
    // Taken before entering, so that only sounds from the entry on are searched.
    const size_t sounds = h.soundsPlayed().size();
    enterStage();
    EXPECT_TRUE(at(stage, "nv")->isVisible());
    EXPECT_TRUE(at(stage, "nan")->isVisible());
    EXPECT_TRUE(at(stage, "nv/hunsha")->isVisible()) << "dress 0: the bridal gown";
    EXPECT_EQ(fileOf(at(stage, "nv/toushi")), "cvb_5_huanzhuang/nv/st/cvb_huangguan4.png");
    EXPECT_EQ(fileOf(at(stage, "nan/yifu")), "cvb_5_huanzhuang/nan/st/cvb_yifu3.png");
    EXPECT_TRUE(dressup_test::played(h.soundsPlayed(), "huanzhuang_duan.mp3", sounds))
        << "the veil's sparkle";
    EXPECT_TRUE(stage->toolView->isVisible());
    EXPECT_TRUE(game::ButtonLayer::getInstance()->getNextItem()->isVisible());
    EXPECT_EQ(stage->uiHome, stage->getUINode()->getPosition());

    ASSERT_EQ(backgrounds()->getChildrenCount(), 1u);
    auto* picture = dynamic_cast<eng::Sprite*>(backgrounds()->getChildren()[0]);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getFile(), "cvb_5/cvb_changjing1.jpg");
    // Just after entry the picture is still near the right edge of the 768 px window; 0.55 s later
    // it has to rest exactly at 0.
    EXPECT_GT(picture->getPositionX(), 700.f) << "from the right";
    // The particle is a child of the picture, so it slides in and leaves together with it.
    auto* particle = childOf<eng::ParticleSystem>(picture);
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->getPosition(), eng::Vec2(picture->getContentSize().width / 2, 0)) << "bottom middle";
    h.advance(0.55);
    EXPECT_EQ(picture->getPosition(), eng::Vec2(0, 0));

    // A dress chosen in dress-up hides the gown.
    data->setZhuangBanYiFu(3);
    enter(game::SCENE_ZHANSHI);
    // The scene was entered again, so the pointer has to be fetched anew before the checks.
    stage = dressup_test::current<ZhanShiView>();
    EXPECT_FALSE(at(stage, "nv/hunsha")->isVisible());
    EXPECT_EQ(fileOf(at(stage, "nv/yifu")), "cvb_5_huanzhuang/nv/st/cvb_yifu3.png");
}

TEST_F(PhotoShowTest, BackgroundButtonsPushTheShownPictureOut) {
    enterStage();
    h.advance(0.6);
    eng::Node* first = backgrounds()->getChildren()[0];
    // The extra reference keeps the picture alive after the stage has removed it; without it the
    // position and parent checks below could read a freed node. The release() after them gives it
    // back.
    first->retain();
    h.tap(h.nodeCentre(barButton("beijing", 2)));
    ASSERT_EQ(backgrounds()->getChildrenCount(), 2u);
    EXPECT_EQ(fileOf(backgrounds()->getChildren()[1]), "cvb_5/cvb_changjing2.jpg");
    EXPECT_NE(barButton("beijing", 2)->getNumberOfRunningActions(), 0u) << "the tapped button rocks";
    h.advance(0.55);
    // One window width to the left, just out of sight.
    EXPECT_EQ(first->getPosition(), eng::Vec2(-768, 0));
    EXPECT_EQ(first->getParent(), nullptr) << "removed once out";
    first->release();
    ASSERT_EQ(backgrounds()->getChildrenCount(), 1u);

    // The button of the background shown: the same picture out and a new copy in.
    eng::Node* second = backgrounds()->getChildren()[0];
    h.tap(h.nodeCentre(barButton("beijing", 2)));
    ASSERT_EQ(backgrounds()->getChildrenCount(), 2u);
    // The child at index 0 has to be the very node shown before, so the old copy is the one pushed
    // out and the new one is added after it.
    EXPECT_EQ(backgrounds()->getChildren()[0], second);
    EXPECT_EQ(fileOf(backgrounds()->getChildren()[1]), "cvb_5/cvb_changjing2.jpg");
    h.advance(0.55);
    EXPECT_EQ(backgrounds()->getChildrenCount(), 1u);
}

TEST_F(PhotoShowTest, FiguresAreDraggedAndMirroredByATap) {
    enterStage();
    h.advance(0.6);
    eng::Node* groom = at(stage, "nan");
    eng::Node* bride = at(stage, "nv");
    const float groomScale = groom->getScaleX();

    h.tap(h.nodeCentre(groom));
    // Mirroring only flips the sign of the x scale, so a second tap restores the exact value.
    EXPECT_EQ(groom->getScaleX(), -groomScale);
    h.tap(h.nodeCentre(groom));
    EXPECT_EQ(groom->getScaleX(), groomScale) << "mirrored back";

    const eng::Vec2 press = h.nodeCentre(bride);
    const float brideScale = bride->getScaleX();
    // The finger goes 200 px away and comes back, and it still counts as a tap: only the release
    // point is compared with the press. That point is 9 and 10 px off, about 13.5 px in a straight
    // line, so the limit of 10 holds per axis and includes 10 itself.
    stroke(press, {press + eng::Vec2(100, 0), press + eng::Vec2(200, 0), press + eng::Vec2(9, -10)});
    EXPECT_EQ(bride->getScaleX(), -brideScale) << "released within 10 px of the press";
    // The figure follows the finger even when the stroke ends as a tap, so it is both moved by 9
    // px and mirrored.
    EXPECT_NEAR(h.nodeCentre(bride).x, press.x + 9, 0.01);

    // Measured again, because the last stroke has moved the bride.
    const eng::Vec2 start = h.nodeCentre(bride);
    stroke(start, {start + eng::Vec2(100, 50), start + eng::Vec2(11, 0)});
    EXPECT_EQ(bride->getScaleX(), -brideScale) << "11 px is a drag";
    EXPECT_NEAR(h.nodeCentre(bride).x, start.x + 11, 0.01);
    const float before = bride->getPositionY();
    stroke(start + eng::Vec2(11, 0), {start + eng::Vec2(-300, -400)});
    // The figure lies inside the UI node scaled by s, so window pixels are divided by s: with s =
    // 0.5, 400 px would be 800 layout units.
    EXPECT_NEAR(bride->getPositionY(), before - 400 / s, 0.01) << "in the layout's units, off the screen too";
}

TEST_F(PhotoShowTest, TheOverlayTakesEveryTouchAndZoomsWithinItsBounds) {
    enterStage();
    eng::Node* ui = stage->getUINode();
    eng::Node* camera = ui->getChildByName("zhaoxiang");

    // The scene's own camera node opens it, and stays hidden.
    h.tap(h.nodeCentre(camera));
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(stage->getChildren().back(), overlay());
    EXPECT_FALSE(camera->isVisible());
    EXPECT_FALSE(stage->toolView->isVisible());
    const float groomScale = at(stage, "nan")->getScaleX();
    // The groom would be mirrored by this tap if it reached him.
    h.tap(h.nodeCentre(at(stage, "nan")));
    EXPECT_EQ(at(stage, "nan")->getScaleX(), groomScale) << "nothing below the overlay takes touches";

    eng::Node* knob = control("dian");
    eng::Node* scale = control("kedu/kedu");
    ASSERT_EQ(knob->getPositionY(), 256.f);
    ASSERT_EQ(scale->getPositionY(), 0.f);
    // z is the zoom added to both scales, from 0 to 0.4 * s. The UI node also sinks by the share
    // of the full zoom times its new scale times 256: at half zoom that is 0.5 * 1.2 * s * 256 =
    // 153.6 * s, at full zoom 358.4 * s. Its x never changes.
    auto expectZoom = [&](float z, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_NEAR(stage->getUIBgNode()->getScale(), b + z, 1e-4);
        EXPECT_NEAR(ui->getScale(), s + z, 1e-4);
        EXPECT_NEAR(ui->getPositionY(), stage->uiHome.y - z / (0.4f * s) * (s + z) * 256, 1e-3);
        EXPECT_EQ(ui->getPositionX(), stage->uiHome.x);
    };

    // The knob: past its top it stops at 821, full zoom; below 256 no zoom.
    stroke(h.nodeCentre(knob), {knobLine(500), knobLine(900)});
    EXPECT_EQ(knob->getPositionY(), 821.f);
    expectZoom(0.4f * s, "knob at the top");
    EXPECT_NEAR(ui->getPositionY(), stage->uiHome.y - 256 * 1.4f * s, 1e-3);
    // 538.5 is 256 plus half of 565, hence half the zoom, 0.2 * s.
    stroke(h.nodeCentre(knob), {knobLine(538.5f)});
    expectZoom(0.2f * s, "knob half way");
    stroke(h.nodeCentre(knob), {knobLine(100)});
    EXPECT_EQ(knob->getPositionY(), 256.f);
    expectZoom(0, "knob at the bottom");

    // The ruler: pulled down past -80 it stops there, full zoom; pushed up past 0, none.
    eng::Node* ruler = control("kedu");
    // The grip is on the outer kedu, while the positions checked are those of the inner kedu/kedu
    // that slides. One grip point therefore serves all pulls.
    const eng::Vec2 grip = h.nodeCentre(ruler);
    const float unit = 1 / (ruler->getParent()->getScale());  // window pixels to the ruler's units
    // Dividing by unit turns ruler units back into window pixels: with a parent scale of 2, unit
    // is 0.5 and 40 units are 80 px. The pull asks for -200 and has to stop at -80.
    stroke(grip, {grip - eng::Vec2(0, 40 / unit), grip - eng::Vec2(0, 200 / unit)});
    EXPECT_EQ(scale->getPositionY(), -80.f);
    expectZoom(0.4f * s, "ruler at the bottom");
    // The pull starts from the stopped position, so 40 units up from -80 gives -40, half of the
    // ruler's way and half the zoom.
    stroke(grip, {grip + eng::Vec2(0, 40 / unit)});
    EXPECT_EQ(scale->getPositionY(), -40.f);
    expectZoom(0.2f * s, "ruler half way");

    // The knob after the ruler: the knob alone decides, the ruler stays.
    stroke(h.nodeCentre(knob), {knobLine(256 + 565 / 4.f)});
    expectZoom(0.1f * s, "knob after ruler");
    EXPECT_EQ(scale->getPositionY(), -40.f);
    stroke(grip, {grip + eng::Vec2(0, 500 / unit)});
    EXPECT_EQ(scale->getPositionY(), 0.f);
    expectZoom(0, "ruler at the top");
}

TEST_F(PhotoShowTest, ShutterPhotographsTheSceneWithoutTheOverlayAndBackResetsTheZoom) {
    enterStage();
    h.advance(0.6);
    eng::Node* groom = at(stage, "nan");
    // The groom is mirrored first so that the end of the test can tell a reset of the zoom alone
    // from a reset of the figures too.
    h.tap(h.nodeCentre(groom));  // mirrored
    const eng::Vec2 groomAt = groom->getPosition();
    const float mirrored = groom->getScaleX();
    openOverlay();
    EXPECT_FALSE(stage->toolView->isVisible());
    EXPECT_TRUE(stage->getUINode()->getChildByName("zhaoxiang")->isVisible()) << "the bar's camera leaves it";
    eng::Node* knob = control("dian");
    // Zooms in fully, so the back button has something to undo.
    stroke(h.nodeCentre(knob), {knobLine(900)});

    // Beside the shutter's label, inside its disc.
    const eng::Vec2 shutterAt = h.nodeCentre(control("zhaoxiang")) + eng::Vec2(0, 45 * s);
    // Proves that the sampled point really shows the shutter's colour on screen. Without this, the
    // photo check below would pass at a badly chosen point as well.
    ASSERT_EQ(dressup_test::pixel(dressup_test::screen(h), shutterAt), 0xff4d4dffu)
        << "the shutter on screen";
    const size_t sounds = h.soundsPlayed().size();
    h.tap(shutterAt);
    ASSERT_EQ(game::UiLayer::getInstance()->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<game::PrintScreenView*>(game::UiLayer::getInstance()->getChildren()[0]), nullptr);
    EXPECT_TRUE(dressup_test::played(h.soundsPlayed(), "click_btn.mp3", sounds));
    EXPECT_TRUE(overlay()->isVisible()) << "shown again after the picture";
    eng::Image photo = game::PrintScreenManager::getInstance()->getRenderTexture()->newImage();
    EXPECT_NE(dressup_test::pixel(photo, shutterAt), 0xff4d4dffu) << "no shutter in the photo";
    // The photo view is taken off the UI layer by hand before the overlay is used again.
    game::UiLayer::getInstance()->removeHideBannerUI(game::UiLayer::getInstance()->getChildren()[0]);

    h.tap(h.nodeCentre(control("fanhui")));
    h.step();
    EXPECT_EQ(overlay(), nullptr);
    // The scales have to be exactly the entry values again, not merely close, so that repeated
    // visits to the overlay add up to no drift.
    EXPECT_EQ(stage->getUIBgNode()->getScale(), b);
    EXPECT_EQ(stage->getUINode()->getScale(), s);
    EXPECT_EQ(stage->getUINode()->getPosition(), stage->uiHome);
    EXPECT_TRUE(stage->toolView->isVisible());
    EXPECT_EQ(groom->getPosition(), groomAt);
    EXPECT_EQ(groom->getScaleX(), mirrored);

    // The first overlay was closed with its knob at the top, 821, so 256 here shows that no knob
    // position is carried over.
    openOverlay();
    EXPECT_EQ(control("dian")->getPositionY(), 256.f) << "a new overlay starts where the layout puts it";
}

}  // namespace
