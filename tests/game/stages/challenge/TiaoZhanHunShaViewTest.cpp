// TiaoZhanHunShaView (bridal-gown level): the bride's look, the pen over the dots, the pattern
// onto the clamp, the cut, and the gown snapshot at two window sizes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/core/Journal.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/render/Image.h"
#include "game/frame/DataManager.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/MainLayer.h"
#include "game/promo/SDKManager.h"
#include "game/stages/challenge/TiaoZhanHunShaListView.h"
#include "game/stages/challenge/TiaoZhanHunShaToolView.h"
#include "game/toolkit/SelectOperateManager.h"
#include "tests/game/stages/challenge/ChallengePlay.h"

namespace {

using challengetest::pictureOf;

// Plays the gown level from the bride's first look to the finished cut, then checks the picture
// taken of the gown. The step number is the thread through it: 52 after the opening second, 55 and
// 57 for drawing the two halves, 59 for carrying the pattern to the clamp, 61 for the cut and 62
// at its end. Each test starts from a fresh level and has to play the earlier steps before its
// own. The pen strokes and the snapshot have fixtures of their own, because they run once for each
// row of a table.
class TiaoZhanHunShaViewTest : public challengetest::ChallengePlay {
protected:
    // The guide hand hangs on the shared EffectLayer and not on the gown view, so it is looked up
    // there by name; null means no hand is showing.
    eng::Node* moveHead() { return game::EffectLayer::getInstance()->getChildByName("move_head"); }
};

TEST_F(TiaoZhanHunShaViewTest, DressesTheBrideInHerStoredLookAndWaitsASecond) {
    struct Case {
        int hair, outfit;
        const char* backHair;
        int storedOutfit;
    };
    // Outfit 0 is the odd row: the view puts 1 in its place and stores that, while 2 and 5 stay as
    // they are. Hair 1 is the other exception, with cvb_toufa0.png at the back instead of a
    // cvb_toufahou picture.
    const Case cases[] = {
        {1, 2, "cvb_3_1/cvb_st/cvb_toufa0.png", 2},
        {3, 0, "cvb_3_1/cvb_st/cvb_toufahou3.png", 1},
        {4, 5, "cvb_3_1/cvb_st/cvb_toufahou4.png", 5},
    };
    enterStage();
    game::DataManager* data = game::DataManager::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hair);
        // The look has to be stored before the view is created, since the pictures are checked
        // straight after creation with no frame in between.
        data->setZhuangBanTouFa(c.hair);
        data->setZhuangBanYiFu(c.outfit);
        gown = eng::create<game::TiaoZhanHunShaView>();
        // This view is not put into the scene, so the guard holds it for the length of the pass.
        // After the loop `gown` must not be used until openGown() has set it again.
        eng::RefGuard keep(gown);
        EXPECT_EQ(pictureOf(ui("nv/toufa")), "cvb_3_1/cvb_st/cvb_toufa" + std::to_string(c.hair) + ".png");
        EXPECT_EQ(pictureOf(ui("nv/toufa_hou")), c.backHair);
        EXPECT_EQ(data->getZhuangBanYiFu(), c.storedOutfit);
        // Both outfit pictures follow the stored number and not the one put in: for outfit 0 they
        // are cvb_yifushang1.png and cvb_yifu1.png.
        const std::string n = std::to_string(c.storedOutfit);
        EXPECT_EQ(pictureOf(ui("nv/yifu")), "cvb_2/cvb_quanshen/cvb_yifushang" + n + ".png");
        EXPECT_EQ(pictureOf(ui("nv/yifu_hou")), "cvb_2/cvb_quanshen/cvb_yifu" + n + ".png");
    }

    // The last row left outfit 5 in the shared data.
    data->setZhuangBanYiFu(1);
    openGown();
    for (const char* hidden : {"tuzhi", "tuzhi/tuzhi", "tuzhi/shang", "tuzhi/xia", "jiazi", "nv/hunsha"})
        EXPECT_FALSE(ui(hidden)->isVisible()) << hidden;
    // The two clamp pieces wait at opacity 1 of 255 instead of being hidden. "chushi" goes to 255
    // when the pattern is brought to the clamp, "caijian" once the cutting animation is over.
    EXPECT_EQ(ui("jiazi/chushi")->getOpacity(), 1);
    EXPECT_EQ(ui("jiazi/caijian")->getOpacity(), 1);
    EXPECT_FALSE(gown->toolView->isVisible());
    EXPECT_FALSE(gown->listView->isVisible());
    EXPECT_EQ(gown->step, 1);
    h.advance(1.0);
    EXPECT_EQ(gown->step, 52);
}

// The pen's strokes at step 55, 0 standing for a release and a new grab of the pen.
struct PenCase {
    const char* name;
    std::vector<int> visits;
    // The tags that should end at full opacity. The size of the set is also the number of pen
    // sounds expected, so a dot visited twice must be listed once, which a set ensures.
    std::set<int> reached;
    // 56 when the strokes finish the half, 55 when dots are left; with 55 the dots and lines are
    // checked one by one as well.
    int stepAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of PenCase.
// Failures then show the case name instead of raw bytes.
void PrintTo(const PenCase& c, std::ostream* os) { *os << c.name; }

class PenDrawingTest : public challengetest::ChallengePlay, public ::testing::WithParamInterface<PenCase> {};

// Plays the strokes of one case, then works out from `reached` what each sound, dot and line
// should be.
TEST_P(PenDrawingTest, ReachesTheDotsOnlyInTagOrder) {
    const PenCase& c = GetParam();
    openGown();
    tapUntilStep(55);
    // The count comes from the scene, but the table is written for five dots: strokes 1 to 5 must
    // be just enough to reach step 56.
    const int n = dotCount("shang");
    ASSERT_GE(n, 3);
    for (int tag = 1; tag <= n; ++tag) EXPECT_EQ(dot("shang", tag)->isVisible(), tag == 1) << tag;
    // The journal keeps earlier entries, so the sounds are compared with this starting count.
    const int sounds = static_cast<int>(eng::Journal::getInstance().find("sound", "file", "cvb_3_1/bi.mp3").size());

    grab(ui("tuzhi/bi"));
    for (int visit : c.visits) {
        // Letting go and grabbing again must not lose the dots already reached; the last case does
        // this between dots 2 and 3.
        if (visit == 0) {
            release();
            grab(ui("tuzhi/bi"));
        } else {
            penOn(dot("shang", visit));
        }
    }
    release();

    EXPECT_EQ(gown->step, c.stepAfter);
    EXPECT_EQ(static_cast<int>(eng::Journal::getInstance().find("sound", "file", "cvb_3_1/bi.mp3").size()),
              sounds + static_cast<int>(c.reached.size()));
    if (c.stepAfter != 55) return;  // the dots of a drawn half are hidden
    for (int tag = 1; tag <= n; ++tag) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(dot("shang", tag)->getOpacity() == 255, c.reached.count(tag) == 1);
        // A dot appears once the one before it is reached. With visits 1, 3 only dot 1 is reached,
        // so dot 2 shows and dot 3 stays hidden, which is why the pen misses it.
        EXPECT_EQ(dot("shang", tag)->isVisible(), tag == 1 || c.reached.count(tag - 1) == 1);
        if (tag < n) {
            EXPECT_EQ(line("shang", tag)->isVisible(), c.reached.count(tag + 1) == 1);
        }
    }
    EXPECT_TRUE(ui("tuzhi/bi")->isVisible()) << "the ghost has flown back";
    EXPECT_EQ(gown->getDropNode(), nullptr);
}

// The lambda makes the case name part of the test name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Strokes, PenDrawingTest,
    ::testing::Values(PenCase{"InTagOrder", {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, 56},
                      PenCase{"AHiddenDotFirstIsMissed", {3, 1, 2}, {1, 2}, 55},
                      PenCase{"AJumpPastTheNextDotMissesIt", {1, 3}, {1}, 55},
                      PenCase{"AReachedDotAgainDoesNothing", {1, 1, 2, 1}, {1, 2}, 55},
                      PenCase{"ReleasedMidwayGoesOnFromTheNextDot", {1, 2, 0, 3, 4, 5}, {1, 2, 3, 4, 5}, 56}),
    [](const ::testing::TestParamInfo<PenCase>& info) { return std::string(info.param.name); });

TEST_F(TiaoZhanHunShaViewTest, TheLowerHalfDrawnThePenFliesOffAndCannotBeTouchedAgain) {
    openGown();
    tapUntilStep(55);
    drawHalf("shang");
    ASSERT_EQ(gown->step, 56);
    for (int tag = 1; tag <= dotCount("shang"); ++tag) EXPECT_FALSE(dot("shang", tag)->isVisible());
    EXPECT_TRUE(line("shang", 1)->isVisible()) << "the drawn lines stay";

    tapUntilStep(57);
    grab(ui("tuzhi/bi"));
    for (int tag = 1; tag <= dotCount("xia"); ++tag) penOn(dot("xia", tag));
    // Taken from the pen's own node before the finger lifts, as the mark from which the flight to
    // the left is measured.
    const float penX = h.nodeCentre(ui("tuzhi/bi")).x;
    // Lifted directly and not through release(), which lets the ghost's flight finish before it
    // returns; here the pen has to be seen halfway.
    h.up(finger);
    EXPECT_EQ(gown->step, 58);
    EXPECT_EQ(ui("tuzhi/bi")->getOpacity(), 0);
    h.advance(0.25);
    ASSERT_NE(gown->getDropingView(), nullptr);
    EXPECT_LT(gown->getDropingView()->getPositionX(), penX - 300) << "off to the left";
    // Lets the flight end before the tapping starts.
    h.advance(0.2);
    tapUntilStep(59);
    // The pen still has its place on screen at opacity 0, so the touch lands where it was and must
    // pick up nothing. The up that follows leaves no finger down.
    h.down(h.nodeCentre(ui("tuzhi/bi")));
    EXPECT_EQ(gown->getDropNode(), nullptr);
    h.up(h.nodeCentre(ui("tuzhi/bi")));
}

TEST_F(TiaoZhanHunShaViewTest, ThePatternDroppedOnTheClampIsCutIntoTheGown) {
    openGown();
    tapUntilStep(55);
    drawHalf("shang");
    tapUntilStep(57);
    drawHalf("xia");
    tapUntilStep(59);
    EXPECT_TRUE(ui("jiazi")->isVisible());
    EXPECT_FALSE(ui("tuzhi/tuzhi")->isVisible());
    // At step 59 the drawn halves still show; within 1.1 s the whole pattern takes their place and
    // the hand comes to point the way.
    h.advance(1.1);
    EXPECT_FALSE(ui("tuzhi/shang")->isVisible());
    EXPECT_TRUE(ui("tuzhi/tuzhi")->isVisible());
    ASSERT_NE(moveHead(), nullptr);

    // Let go short of the clamp: back it goes, and the hand stays away.
    grab(ui("tuzhi/tuzhi"));
    EXPECT_EQ(moveHead(), nullptr);
    pointAt(gown, h.nodeCentre(ui("tuzhi/tuzhi")), {-0.3f, 0.3f});
    release();
    EXPECT_EQ(gown->step, 59);
    EXPECT_EQ(ui("jiazi/chushi")->getOpacity(), 1);
    EXPECT_TRUE(ui("tuzhi/tuzhi")->isVisible());
    EXPECT_EQ(moveHead(), nullptr);

    grab(ui("tuzhi/tuzhi"));
    // The clamp takes the pattern while the finger is still down: the ghost hides and "chushi"
    // turns opaque at once. The step waits for the release.
    pointAt(gown, h.nodeCentre(ui("jiazi/pos")), {-0.3f, 0.3f});
    EXPECT_FALSE(gown->getDropingView()->isVisible());
    EXPECT_EQ(ui("jiazi/chushi")->getOpacity(), 255);
    release();
    EXPECT_EQ(gown->step, 60);
    EXPECT_EQ(ui("tuzhi/tuzhi")->getOpacity(), 0);

    // The cut, timed from step 61.
    tapUntil([this] { return gown->step == 61; }, 10);
    // Time zero for the checks below, so the level must really be at step 61 here.
    ASSERT_EQ(gown->step, 61);
    EXPECT_FALSE(ui("nv")->isVisible());
    EXPECT_EQ(soundCount("jiandao.mp3"), 1);
    ASSERT_NE(gown->getUINode()->getChildByName("caijian_animate"), nullptr);
    // Measured now, while the bride is hidden, as the place the cut piece has to reach.
    const eng::Vec2 gownPlace = h.nodeCentre(ui("nv/hunsha"));
    // The checks stand on both sides of each event, counted from step 61: at 1.95 s the cutting
    // still runs, by 2.05 s it is over, at 3.0 s the piece lies on the bride, by 3.1 s the real
    // gown has replaced piece and outfit, and by 4.1 s the clamp is gone and the step is 62.
    h.advance(1.95);
    EXPECT_EQ(gown->step, 61);
    h.advance(0.1);
    EXPECT_TRUE(ui("nv")->isVisible());
    EXPECT_EQ(gown->getUINode()->getChildByName("caijian_animate"), nullptr);
    EXPECT_FALSE(ui("jiazi/chushi")->isVisible());
    EXPECT_EQ(ui("jiazi/caijian")->getOpacity(), 255);
    h.advance(0.95);
    EXPECT_LT(h.nodeCentre(ui("jiazi/caijian")).distance(gownPlace), 2.f) << "the piece lies on the bride";
    h.advance(0.1);
    EXPECT_FALSE(ui("jiazi/caijian")->isVisible());
    EXPECT_TRUE(ui("nv/hunsha")->isVisible());
    EXPECT_FALSE(ui("nv/yifu")->isVisible());
    EXPECT_FALSE(ui("nv/yifu_hou")->isVisible());
    h.advance(1.0);
    EXPECT_FALSE(ui("jiazi")->isVisible());
    EXPECT_EQ(gown->step, 62);
}

// --- the gown snapshot ---

struct SnapshotCase {
    const char* name;
    eng::Size window;
    bool banner;
};

void PrintTo(const SnapshotCase& c, std::ostream* os) { *os << c.name; }

class GownSnapshotTest : public challengetest::ChallengePlay, public ::testing::WithParamInterface<SnapshotCase> {
protected:
    // GetParam() is static, so it can already give the window size to the base class. The banner
    // height is set here, before a test can put a banner up.
    GownSnapshotTest() : ChallengePlay(GetParam().window) { h.javaAnswers("getBannerHeight", "90"); }

    // The node's content rectangle on screen.
    static eng::Rect onScreen(eng::Node* node) {
        const eng::Size& size = node->getContentSize();
        const eng::Vec2 a = node->convertToWorldSpace(eng::Vec2(0, 0));
        const eng::Vec2 b = node->convertToWorldSpace(eng::Vec2(size.width, size.height));
        // For a flipped node the second corner lies left of or below the first; min and fabs still
        // give a proper rectangle. With two corners alone, it fits nodes that are not turned.
        return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    }
    // The box of the picture's non-transparent pixels, in window coordinates (y up).
    static eng::Rect drawnBox(const eng::Image& image) {
        // Starts inside out, so the first drawn pixel sets all four sides; x1 still at -1
        // afterwards means nothing was drawn.
        int x0 = image.getWidth(), y0 = image.getHeight(), x1 = -1, y1 = -1;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x) {
                // The lowest byte of a pixel is its alpha.
                if ((image.pixelAt(x, y) & 0xff) == 0) continue;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        if (x1 < 0) return eng::Rect(0, 0, 0, 0);
        // Image rows count down from the top, so the lowest drawn row gives the bottom edge: in a
        // picture 1024 high, row 1023 becomes y 0. The + 1 in the size is there because both end
        // pixels belong to the box.
        return eng::Rect(static_cast<float>(x0), static_cast<float>(image.getHeight() - 1 - y1),
                         static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1));
    }
};

TEST_P(GownSnapshotTest, HoldsTheGownAndItsStickersWhereTheyAreOnScreen) {
    const SnapshotCase& c = GetParam();
    openGown();
    // The scene's build put the house banner up; a network banner takes its place.
    if (c.banner)
        game::SDKManager::getInstance()->onBannerSuccess();
    else
        game::SDKManager::getInstance()->hideBanner(true);
    // A network banner lifts the main layer. The assert makes sure each case really runs with the
    // layout it is named for.
    ASSERT_EQ(game::MainLayer::getInstance()->getPositionY() > 0, c.banner);

    eng::Node* dress = ui("nv/hunsha");
    dress->setVisible(true);  // as after the cut
    gown->addHua(1);
    // The frame is a child of its sticker, so left open it could be drawn into the picture.
    game::SelectOperateManager::getInstance()->removeSelectOperate();  // as "sure" does
    eng::Node* flower = dress->getChildren().back();
    flower->setPosition(60, 80);

    gown->onSaveHunSha();
    eng::RenderTexture* snapshot = game::DataManager::getInstance()->getSaveHunSha();
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->getParent(), gown);
    // Parked a full window to the left and below, out of sight though it is a child of the gown
    // view.
    EXPECT_EQ(snapshot->getPosition(), eng::Vec2(-c.window.width, -c.window.height));
    // The texture covers the whole window, while the content size checked below is that of the
    // gown alone.
    EXPECT_EQ(snapshot->getPixelsWide(), static_cast<int>(c.window.width));
    EXPECT_EQ(snapshot->getPixelsHigh(), static_cast<int>(c.window.height));

    const eng::Rect screen = onScreen(dress);
    const eng::Vec2 at = dress->getParent()->convertToWorldSpace(dress->getPosition());
    // The anchor is the gown's screen position as a share of the window: a gown at (384, 512) in a
    // 768 by 1024 window would give (0.5, 0.5).
    EXPECT_NEAR(snapshot->getSprite()->getAnchorPoint().x, at.x / c.window.width, 1e-4);
    EXPECT_NEAR(snapshot->getSprite()->getAnchorPoint().y, at.y / c.window.height, 1e-4);
    EXPECT_NEAR(snapshot->getContentSize().width, screen.size.width, 0.01);
    EXPECT_NEAR(snapshot->getContentSize().height, screen.size.height, 0.01);

    const eng::Image picture = snapshot->newImage();
    const eng::Rect drawn = drawnBox(picture);
    EXPECT_NEAR(drawn.origin.x, screen.origin.x, 1.5);
    EXPECT_NEAR(drawn.origin.y, screen.origin.y, 1.5);
    EXPECT_NEAR(drawn.size.width, screen.size.width, 2.0);
    EXPECT_NEAR(drawn.size.height, screen.size.height, 2.0);
    const eng::Vec2 petal = flower->getParent()->convertToWorldSpace(flower->getPosition());
    // The row is flipped because world y goes up and image rows go down.
    const uint32_t pixel = picture.pixelAt(static_cast<int>(petal.x), c.window.height - 1 - static_cast<int>(petal.y));
    // Setting the alpha bits on the pixel leaves just its colour to compare with white.
    EXPECT_NE(pixel | 0xff, 0xffffffffu) << "the flower, not the white gown, where the flower is";

    // Another snapshot takes the first one's place and lets go of it.
    eng::RefGuard first(snapshot);
    const uint32_t held = snapshot->getReferenceCount();
    gown->onSaveHunSha();
    EXPECT_NE(game::DataManager::getInstance()->getSaveHunSha(), snapshot);
    EXPECT_EQ(snapshot->getReferenceCount(), held - 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, GownSnapshotTest,
                         ::testing::Values(SnapshotCase{"Design768x1024", {768, 1024}, false},
                                           SnapshotCase{"Tall1080x1920WithBanner", {1080, 1920}, true}),
                         [](const ::testing::TestParamInfo<SnapshotCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
