/*
 * Plays the game's comic scenes on a simulated clock, tapping the screen and checking what is
 * visible at chosen moments. A test puts a comic on a stage, advances time to just before and just
 * after an expected event, and taps speech bubbles away until the comic hands back. Bubbles are
 * found by tag under the comic's UI node, while the guide hand and the next button are read from
 * layers shared by the whole game. Steps must run in the written order, because each wait counts
 * from the tap or advance before it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/nodes/Label.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/widgets/MenuItem.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/LanguageManager.h"
#include "game/stages/care/JinGongManHuaView.h"
#include "game/stages/care/JinGongView.h"
#include "game/stages/care/JinGongYaoShuiManHuaView.h"
#include "game/stages/care/ZhiLiaoJinGongManHuaView.h"
#include "game/stages/care/ZhiLiaoManHuaView.h"
#include "game/stages/care/ZhiLiaoView.h"
#include "game/stages/challenge/TiaoZhanManHuaView.h"
#include "game/stages/challenge/TiaoZhanQiuHunManHuaView.h"
#include "game/stages/challenge/TiaoZhanView.h"
#include "game/toolkit/DuiHuaView.h"
#include "game/toolkit/HeadManager.h"
#include "tests/game/toolkit/StoryStages.h"

namespace {

using game::DuiHuaView;
using game::ManHuaView;
using Treatment = storytest::Recording<game::ZhiLiaoView, game::ManHuaView>;

class ManHuaViewTest : public ::testing::Test {
protected:
    // Members are built before the constructor body runs, so the harness is ready when the game
    // boots on it. A derived fixture can therefore create views in its own constructor.
    ManHuaViewTest() { storytest::bootToTitle(h); }

    eng::Node* bubble(ManHuaView* comic, int tag) { return DuiHuaView::getBubble(comic->getUINode(), tag); }
    bool showing(ManHuaView* comic, int tag) { return bubble(comic, tag)->isVisible(); }
    eng::Node* moveHead() { return game::EffectLayer::getInstance()->getChildByName("move_head"); }

    test::GameHarness h;
};

// The waits add up to one timeline: fade-in after 1.5 s, bubble 1 at about 2.5 s, two taps that
// clear bubbles 1 and 2, a pan, then bubble 3 and the hand-back.
TEST_F(ManHuaViewTest, TheTreatmentOpeningPlaysThroughItsPanAndHandsBackStepThree) {
    auto* stage = storytest::addStage(eng::create<Treatment>());
    auto* comic = eng::create<game::ZhiLiaoManHuaView>();
    // The comic leaves its parent at the end of the test, and its parent pointer is still read
    // after that. The guard holds a reference so that the object outlives its removal.
    eng::RefGuard keep(comic);
    stage->addChild(comic);
    eng::Node* first = comic->getUINode()->getChildByName("1");
    eng::Node* second = comic->getUINode()->getChildByName("2");
    EXPECT_EQ(first->getOpacity(), 0);
    EXPECT_FALSE(second->isVisible());
    for (int tag : {1, 2, 3}) EXPECT_FALSE(showing(comic, tag));
    EXPECT_EQ(dynamic_cast<eng::Label*>(bubble(comic, 2)->getChildren().front())->getString(),
              game::LanguageManager::getInstance()->getInfo("2"));

    h.advance(1.49);
    EXPECT_EQ(first->getOpacity(), 0);
    h.advance(0.1);
    EXPECT_GT(first->getOpacity(), 0) << "the first panel fades in from 1.5 s";
    h.advance(0.95);  // 2.54 s: bubble 1 slides in while the panel still fades
    EXPECT_TRUE(showing(comic, 1));
    EXPECT_EQ(bubble(comic, 1)->getOpacity(), DuiHuaView::kSliding);
    EXPECT_LT(first->getOpacity(), 255);
    // This tap arrives while the bubble is still sliding and must not dismiss it. The check half a
    // second later finds it resting, and only the next tap sends it away.
    h.tap({384, 512});
    h.advance(0.5);  // 3.04 s: resting
    EXPECT_EQ(bubble(comic, 1)->getOpacity(), DuiHuaView::kResting);

    h.tap({384, 512});
    h.advance(0.52);  // bubble 1 gone, bubble 2 on its way
    EXPECT_FALSE(showing(comic, 1));
    EXPECT_TRUE(showing(comic, 2));
    h.advance(0.5);
    h.tap({384, 512});
    h.advance(0.52);  // bubble 2 gone: the pan begins

    const float width = eng::Engine::getInstance().getWinSize().width;
    EXPECT_GT(comic->getPositionX(), 0.f);
    // The loop covers 9 x 0.5 = 4.5 s. With the 0.02 s left over from the previous wait, the clock
    // stands near 4.52 s of the pan, so bubble 3 is still hidden; the later 0.52 s brings it to
    // about 5.04 s.
    for (int i = 0; i < 9; ++i) {  // taps during the five quiet seconds do nothing
        h.tap({384, 512});
        h.advance(0.5);
    }
    EXPECT_FLOAT_EQ(comic->getPositionX(), width) << "the pan covers one window width";
    EXPECT_EQ(first->getOpacity(), 0);
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(showing(comic, 3));
    h.advance(0.52);  // 5 s after the pan began
    EXPECT_TRUE(showing(comic, 3));
    h.advance(0.5);
    // Bubble 3 being on screen is not enough to hand back: the step is recorded only once that
    // bubble has been tapped away.
    EXPECT_TRUE(stage->steps.empty());
    h.tap({384, 512});
    h.advance(0.52);
    EXPECT_EQ(stage->steps, std::vector<int>{3});
    EXPECT_EQ(stage->overlayPresent, std::vector<bool>{true});
    EXPECT_EQ(comic->getParent(), nullptr) << "the opening comic goes";
    EXPECT_EQ(stage->touches, 0);
}

// Reads a button that outlives any single comic, so a test that expects it to appear has to hide
// it first.
bool nextShown() { return game::ButtonLayer::getInstance()->getNextItem()->isVisible(); }

// Every other comic: when its first bubble comes, its bubbles in order, and the hand-back
// after the last, after which the comic stays.
TEST_F(ManHuaViewTest, EachComicShowsItsBubblesInOrderAndStays) {
    // The ids are text keys listed in bubble order, and entry i belongs to bubble tag i + 1. For
    // the palace opening, "7", "8" and "9" are the texts of bubbles 1, 2 and 3. The time is in
    // seconds from opening the comic.
    struct Case {
        const char* name;
        std::function<ManHuaView*()> open;
        double firstBubble;
        std::vector<const char*> ids;
        bool showsNext;
    };
    // Filled in by the first case's lambda, which captures it by reference; it is null until that
    // case is opened. The loop compares it with the comic's parent to recognise the one stage
    // whose steps are recorded.
    Treatment* treatment = nullptr;
    std::vector<int> treatmentSteps;
    const std::vector<Case> cases = {
        {"treatment closing", [&] {
             treatment = storytest::addStage(eng::create<Treatment>());
             auto* comic = eng::create<game::ZhiLiaoJinGongManHuaView>();
             treatment->addChild(comic);
             return comic;
         }, 1.5, {"4", "5"}, false},
        {"palace opening", [] {
             auto* comic = eng::create<game::JinGongManHuaView>();
             storytest::addStage(eng::create<game::JinGongView>())->addChild(comic);
             return comic;
         }, 2.0, {"7", "8", "9"}, false},
        {"proposal", [] {
             auto* comic = eng::create<game::TiaoZhanQiuHunManHuaView>();
             storytest::addStage(eng::create<game::TiaoZhanView>())->addChild(comic);
             return comic;
         }, 2.5, {"13", "14"}, false},
        {"ending", [] {
             auto* comic = eng::create<game::TiaoZhanManHuaView>();
             storytest::addStage(eng::create<game::TiaoZhanView>())->addChild(comic);
             return comic;
         }, 2.0, {"26"}, true},
    };
    game::LanguageManager* languages = game::LanguageManager::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that a visible button at the end comes from this comic and not
        // from an earlier state.
        game::ButtonLayer::getInstance()->setNextVisible(false);
        ManHuaView* comic = c.open();
        eng::Node* parent = comic->getParent();
        // The two waits bracket the expected moment by 0.05 s on either side. For a first bubble
        // at 2.0 s, it must be hidden at 1.95 s and visible at 2.05 s.
        h.advance(c.firstBubble - 0.05);
        EXPECT_FALSE(showing(comic, 1));
        h.advance(0.1);
        for (size_t i = 0; i < c.ids.size(); ++i) {
            const int tag = static_cast<int>(i) + 1;
            ASSERT_TRUE(showing(comic, tag)) << "bubble " << tag;
            EXPECT_EQ(dynamic_cast<eng::Label*>(bubble(comic, tag)->getChildren().front())->getString(),
                      languages->getInfo(c.ids[i]));
            h.advance(0.5);
            h.tap({384, 512});
            h.advance(1.02);  // out, and the next one in
        }
        EXPECT_EQ(comic->getParent(), parent) << "the comic stays";
        EXPECT_EQ(nextShown(), c.showsNext);
        // Copied out now because the stage is removed from the main layer at the end of this pass.
        if (parent == treatment) treatmentSteps = treatment->steps;
        // Looks one tag past the last listed bubble. The lookup may give null when the comic has
        // no such bubble; if there is one, it must have stayed hidden.
        if (eng::Node* after = bubble(comic, static_cast<int>(c.ids.size()) + 1)) {
            EXPECT_FALSE(after->isVisible());
        }
        game::MainLayer::getInstance()->removeAllChildren();
    }
    // Exactly one hand-back, checked after the loop because only the first case fills the list.
    EXPECT_EQ(treatmentSteps, std::vector<int>{36});
}

// Puts the potion comic on a neutral stage and keeps pointers to the nodes the tests watch. The
// pointers are not owning, so they are good only while the comic stays in the scene.
class PotionComicTest : public ManHuaViewTest {
protected:
    PotionComicTest() {
        comic = eng::create<game::JinGongYaoShuiManHuaView>();
        storytest::addStage(eng::create<storytest::OtherView>())->addChild(comic);
        potion = comic->getUINode()->getChildByName("yaoshui");
        target = comic->getUINode()->getChildByName("yaoshui_wanghou");
        queen = comic->getUINode()->getChildByName("wanghou");
    }

    // Where the finger goes so that the potion's tip, up-left of it, lands on the queen.
    eng::Vec2 onTheQueen() { return h.nodeCentre(target) + eng::Vec2(30, -45); }

    // Presses the potion and moves it to `to` over a few frames, without releasing.
    void dragTo(eng::Vec2 to) {
        // The start is measured before the press, since the potion is hidden while it is dragged.
        // The ten moves are even, and the last one lands exactly on the destination because i / 10
        // is then 1.
        eng::Vec2 from = h.nodeCentre(potion);
        h.down(from);
        for (int i = 1; i <= 10; ++i) h.move(from + (to - from) * (i / 10.f));
    }

    game::JinGongYaoShuiManHuaView* comic = nullptr;
    eng::Node* potion = nullptr;
    eng::Node* target = nullptr;
    eng::Node* queen = nullptr;
};

TEST_F(PotionComicTest, TheGuideHandShowsAfterASecondUntilThePotionIsTouched) {
    // The target is all but transparent until the potion reaches it, when its opacity becomes 255.
    EXPECT_EQ(target->getOpacity(), 1);
    h.tap({700, 100});  // not the potion: claimed, and nothing happens
    h.advance(0.95);
    EXPECT_EQ(moveHead(), nullptr);
    h.advance(0.1);
    ASSERT_NE(moveHead(), nullptr);
    const eng::Vec2 at = moveHead()->getPosition();  // setting out from the potion to the queen
    // At 1.05 s the hand has only just set out, so it must still be nearer the potion than the
    // target. This fixes the direction of the gesture as well as its presence.
    EXPECT_LT(at.distance(game::HeadManager::getWorldPosition(potion)),
              at.distance(game::HeadManager::getWorldPosition(target)));

    dragTo({700, 100});  // a miss
    EXPECT_EQ(moveHead(), nullptr) << "touching the potion takes the hand away";
    EXPECT_FALSE(potion->isVisible());
    h.up({700, 100});
    h.advance(0.4);
    EXPECT_TRUE(potion->isVisible()) << "back in its place";
    EXPECT_EQ(potion->getOpacity(), 255);
    // Twice the hand's initial delay, so a timer restarted by the missed drag would have shown it
    // by now.
    h.advance(2.0);
    EXPECT_EQ(moveHead(), nullptr) << "the hand does not come back";
    for (int tag : {1, 2}) EXPECT_FALSE(showing(comic, tag));
}

// The hand waits 1 s; a potion dragged, or already given, by then must not get a hand gliding
// over a finished task for the rest of the scene.
TEST_F(PotionComicTest, NoGuideHandOnceThePotionHasBeenDraggedOrUsed) {
    // The drag starts at 0.3 s and is still held at 1.2 s, past the moment the hand is due. After
    // the release the clock runs on to 2.2 s, so a merely postponed hand would be seen too.
    h.advance(0.3);
    dragTo({700, 100});
    h.advance(0.9);  // still holding when the second has passed
    EXPECT_EQ(moveHead(), nullptr);
    h.up({700, 100});
    h.advance(1.0);
    EXPECT_EQ(moveHead(), nullptr);

}

TEST_F(PotionComicTest, NoGuideHandWhenThePotionIsGivenWithinTheFirstSecond) {
    h.advance(0.2);
    dragTo(onTheQueen());
    h.up(onTheQueen());
    // Zero opacity marks a potion that was used, whereas a missed one comes back at 255.
    EXPECT_EQ(potion->getOpacity(), 0);
    h.advance(1.5);
    EXPECT_EQ(moveHead(), nullptr);
}

TEST_F(PotionComicTest, ThePotionHealsTheQueenAndTheBubblesFollow) {
    game::ButtonLayer::getInstance()->setNextVisible(false);
    h.advance(1.1);
    dragTo(onTheQueen());
    // Checked before the finger lifts: the potion takes effect as soon as the drag reaches the
    // queen, not on release.
    EXPECT_EQ(target->getOpacity(), 255);
    EXPECT_EQ(potion->getOpacity(), 0);
    size_t sparkles = 0;
    // Each comparison adds 1 for a particle child and 0 for any other node, so unrelated children
    // would not upset the count.
    for (eng::Node* child : target->getChildren()) sparkles += dynamic_cast<eng::ParticleSystem*>(child) != nullptr;
    EXPECT_EQ(sparkles, 4u);
    size_t heals = 0;
    for (const std::string& sound : h.soundsPlayed()) heals += sound == "cvb_2/zhiliao.mp3";
    EXPECT_EQ(heals, 4u);
    h.up(onTheQueen());

    // Time runs from the drag. At 2.95 s the four spots are still there, at 3.05 s they are gone
    // together, and bubble 1 appears between 3.05 s and 3.25 s.
    h.advance(2.95);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(queen->getChildren()[i]->isVisible());
    h.advance(0.1);  // 3 s: every spot at once
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(queen->getChildren()[i]->isVisible());
    EXPECT_TRUE(target->getChildren().empty()) << "the sparkles are gone";
    EXPECT_FALSE(showing(comic, 1));
    h.advance(0.2);  // 3.25 s
    EXPECT_TRUE(showing(comic, 1));
    EXPECT_FALSE(potion->isVisible() && potion->getOpacity() > 0) << "the used potion stays invisible";
    h.advance(0.5);
    h.tap({384, 512});
    h.advance(1.02);
    ASSERT_TRUE(showing(comic, 2));
    h.advance(0.5);
    EXPECT_LT(target->getOpacity(), 255);
    // The button must wait for the last bubble: it is still hidden while bubble 2 rests and shows
    // once a tap has cleared it.
    EXPECT_FALSE(nextShown());
    h.tap({384, 512});
    h.advance(0.52);
    EXPECT_FALSE(showing(comic, 2));
    EXPECT_TRUE(nextShown());
    EXPECT_NE(comic->getParent(), nullptr) << "the potion comic stays";
}

}  // namespace
