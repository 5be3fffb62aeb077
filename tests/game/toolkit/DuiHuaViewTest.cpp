/*
 * Lays story dialogues over stage views and drives them with simulated time and taps. A test adds
 * the stage first and the dialogue as its child, opens it with addDuiHua or addGuoWang, advances
 * past the slide-in, taps, then advances past the slide-out. What comes back is read from the
 * stage: the recording stages log step numbers, touches and whether the dialogue was still
 * attached, while two plain stages are judged by what they show next. All waits sit just before or
 * just after a half-second bubble slide or a one-second king slide, so a changed duration fails
 * here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/nodes/Label.h"
#include "game/frame/LanguageManager.h"
#include "game/stages/beauty/HuaZhuangDuiHuaView.h"
#include "game/stages/beauty/HuaZhuangToolView.h"
#include "game/stages/beauty/HuaZhuangView.h"
#include "game/stages/care/JinGongDuiHuaView.h"
#include "game/stages/care/JinGongHuLiView.h"
#include "game/stages/care/JinGongZhaoZeView.h"
#include "game/stages/challenge/TiaoZhanHunShaDuiHuaView.h"
#include "game/stages/challenge/TiaoZhanHunShaView.h"
#include "game/stages/challenge/TiaoZhanQiangDaoDuiHuaView.h"
#include "game/stages/challenge/TiaoZhanQiangDaoView.h"
#include "game/stages/challenge/TiaoZhanXiuFuDuiHuaView.h"
#include "game/stages/challenge/TiaoZhanXiuFuView.h"
#include "game/toolkit/ToolView.h"
#include "tests/game/toolkit/StoryStages.h"

namespace {

using game::DuiHuaView;
using storytest::Recording;

using GownLevel = Recording<game::TiaoZhanHunShaView, game::TiaoZhanHunShaDuiHuaView>;
using GardenLevel = Recording<game::TiaoZhanXiuFuView, game::TiaoZhanXiuFuDuiHuaView>;
using RobbersLevel = Recording<game::TiaoZhanQiangDaoView, game::TiaoZhanQiangDaoDuiHuaView>;
using PalaceCare = Recording<game::JinGongHuLiView, game::JinGongDuiHuaView>;

// Google Test builds a new fixture for each test, so the clock, scene and list of played sounds in
// h are not carried over from one test to the next.
class DuiHuaViewTest : public ::testing::Test {
protected:
    DuiHuaViewTest() { storytest::bootToTitle(h); }

    // Compares whole names, so a path in front of the file name would not be counted. Each
    // comparison adds 0 or 1.
    size_t soundsOf(const std::string& file) {
        size_t n = 0;
        for (const std::string& played : h.soundsPlayed()) n += played == file;
        return n;
    }

    test::GameHarness h;
};

TEST_F(DuiHuaViewTest, ABubbleSlidesInRestsAndHandsItsStepBackWhenTapped) {
    // The stage has to be in the scene before the dialogue opens, as the dialogue hands its step
    // to the stage it lies on.
    auto* level = storytest::addStage(eng::create<GownLevel>());
    auto* dialogue = eng::create<game::TiaoZhanHunShaDuiHuaView>();
    eng::RefGuard keep(dialogue);  // to look at it once it has gone
    level->addChild(dialogue);
    eng::Node* ui = dialogue->getUINode();
    for (eng::Node* bubble : DuiHuaView::getBubbles(ui)->getChildren()) EXPECT_FALSE(bubble->isVisible());
    EXPECT_FALSE(ui->getChildByName("guowang")->isVisible());

    eng::Node* bubble = DuiHuaView::getBubble(ui, 3);
    const eng::Vec2 home = bubble->getPosition();
    // The label is expected as the bubble's first child. Any other order makes the cast null, and
    // the assertion stops the test before text is used.
    auto* text = dynamic_cast<eng::Label*>(bubble->getChildren().front());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), game::LanguageManager::getInstance()->getInfo("18"));
    EXPECT_FALSE(text->getString().empty());

    dialogue->addDuiHua(3);
    EXPECT_TRUE(bubble->isVisible());
    EXPECT_EQ(bubble->getOpacity(), DuiHuaView::kSliding);
    // The slide starts one 768-wide window to the left of the resting place, so home must be read
    // before addDuiHua moves the bubble.
    EXPECT_FLOAT_EQ(bubble->getPositionX(), home.x - 768);
    EXPECT_EQ(soundsOf("daojuchuxian.mp3"), 1u);

    // Half of the 0.5 s slide. A tap that counted here would dismiss the bubble early, and the
    // resting check at 0.55 s would fail.
    h.advance(0.25);
    h.tap({5, 5});  // during the slide: nothing
    EXPECT_EQ(bubble->getOpacity(), DuiHuaView::kSliding);
    h.advance(0.3);
    EXPECT_EQ(bubble->getOpacity(), DuiHuaView::kResting);
    EXPECT_EQ(bubble->getPosition(), home);
    // Coming to rest hands nothing over; the step waits for the tap.
    EXPECT_TRUE(level->steps.empty());

    h.tap({760, 1000});  // anywhere dismisses the resting bubble
    EXPECT_EQ(bubble->getOpacity(), DuiHuaView::kSliding);
    EXPECT_EQ(soundsOf("daojuchuxian.mp3"), 2u);
    // A second tap that restarted or repeated the exit would delay the step or log it twice, which
    // the exact comparison with {57} below would catch.
    h.tap({384, 512});  // already going: nothing more
    // 0.45 s is just short of the 0.5 s exit and the next 0.1 s passes it, which pins the step to
    // the end of the slide.
    h.advance(0.45);
    EXPECT_TRUE(level->steps.empty());
    h.advance(0.1);
    EXPECT_EQ(level->steps, std::vector<int>{57});
    EXPECT_EQ(level->overlayPresent, std::vector<bool>{true}) << "the step is set before the dialogue goes";
    EXPECT_EQ(dialogue->getParent(), nullptr) << "removed";
    EXPECT_EQ(level->touches, 0) << "the dialogue took every touch while it was there";
    // The same point that the dialogue swallowed a moment ago now reaches the stage, so the zero
    // above was not due to a badly placed tap.
    h.tap({384, 512});
    EXPECT_EQ(level->touches, 1);
}

// Entry takes 1 s for the king and then 0.5 s for bubble 7. The exit again takes 1.5 s in all, and
// the step comes at its end.
TEST_F(DuiHuaViewTest, TheKingComesInSpeaksAndLeavesBeforeTheStep) {
    auto* level = storytest::addStage(eng::create<GownLevel>());
    auto* dialogue = eng::create<game::TiaoZhanHunShaDuiHuaView>();
    eng::RefGuard keep(dialogue);
    level->addChild(dialogue);
    eng::Node* king = dialogue->getUINode()->getChildByName("guowang");
    eng::Node* bubble = DuiHuaView::getBubble(dialogue->getUINode(), 7);
    const eng::Vec2 home = king->getPosition();

    dialogue->addGuoWang();
    EXPECT_TRUE(king->isVisible());
    // The king starts at x = -768 itself, whereas a bubble starts 768 left of its own home.
    EXPECT_FLOAT_EQ(king->getPositionX(), -768);
    EXPECT_FLOAT_EQ(king->getPositionY(), home.y);
    EXPECT_FALSE(bubble->isVisible());
    // Just past the king's one second: he stands at home and the bubble has begun its slide.
    // Another 0.5 s makes 1.51 s, just past the bubble's arrival.
    h.advance(1.01);
    EXPECT_EQ(king->getPosition(), home);
    EXPECT_EQ(bubble->getOpacity(), DuiHuaView::kSliding);
    h.advance(0.5);
    ASSERT_EQ(bubble->getOpacity(), DuiHuaView::kResting) << "dismissable 1.5 s after the king was called";

    h.tap({5, 5});
    // 0.05 s before the end of the exit. The king is already left of home but no step has been
    // logged, so the step cannot be tied to the bubble's departure alone.
    h.advance(1.45);
    EXPECT_TRUE(level->steps.empty());
    EXPECT_LT(king->getPositionX(), home.x);
    h.advance(0.1);
    EXPECT_FLOAT_EQ(king->getPositionX(), -768);
    EXPECT_EQ(level->steps, std::vector<int>{65});
    EXPECT_EQ(dialogue->getParent(), nullptr);
}

// Every dialogue's hand-back: how it is opened, the step its stage gets and whether it goes.
TEST_F(DuiHuaViewTest, EachDialogueHandsBackToItsOwnStage) {
    // The stages are different template instances, so a case exposes just what they share: a
    // pointer to the step log, filled in by open, and the dialogue as its base class.
    struct Case {
        const char* name;
        std::function<DuiHuaView*(std::vector<int>*&)> open;  // builds stage and dialogue, opens it
        double untilDismissable;
        std::vector<int> steps;
    };
    // Attaches first and starts last, because a dialogue opened without its stage would have
    // nothing to hand back to. The steps pointer refers into the stage and is valid only while the
    // stage lives.
    auto opened = [](auto* stage, auto* dialogue, std::vector<int>*& steps, std::function<void()> start) {
        storytest::addStage(stage)->addChild(dialogue);
        steps = &stage->steps;
        start();
        return static_cast<DuiHuaView*>(dialogue);
    };
    // Waits are 0.5 s for a bubble alone and 1.5 s where the king comes first. The expected step
    // depends on both dialogue and bubble: bubble 1 gives 53 over the gown stage, 77 over the
    // robbers and 39 in palace care.
    const std::vector<Case> cases = {
        {"gown bubble 1", [&](std::vector<int>*& s) {
             auto* d = eng::create<game::TiaoZhanHunShaDuiHuaView>();
             return opened(eng::create<GownLevel>(), d, s, [d] { d->addDuiHua(1); });
         }, 0.5, {53}},
        {"gown bubble 6", [&](std::vector<int>*& s) {
             auto* d = eng::create<game::TiaoZhanHunShaDuiHuaView>();
             return opened(eng::create<GownLevel>(), d, s, [d] { d->addDuiHua(6); });
         }, 0.5, {63}},
        {"garden king", [&](std::vector<int>*& s) {
             auto* d = eng::create<game::TiaoZhanXiuFuDuiHuaView>();
             return opened(eng::create<GardenLevel>(), d, s, [d] { d->addGuoWang(); });
         }, 1.5, {75}},
        {"robbers bubble 1", [&](std::vector<int>*& s) {
             auto* d = eng::create<game::TiaoZhanQiangDaoDuiHuaView>();
             return opened(eng::create<RobbersLevel>(), d, s, [d] { d->addDuiHua(1); });
         }, 0.5, {77}},
        {"robbers king", [&](std::vector<int>*& s) {
             auto* d = eng::create<game::TiaoZhanQiangDaoDuiHuaView>();
             return opened(eng::create<RobbersLevel>(), d, s, [d] { d->addGuoWang(); });
         }, 1.5, {81}},
        {"palace care", [&](std::vector<int>*& s) {
             auto* d = eng::create<game::JinGongDuiHuaView>();
             return opened(eng::create<PalaceCare>(), d, s, [d] { d->addDuiHua(1); });
         }, 0.5, {39}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int>* steps = nullptr;
        DuiHuaView* dialogue = c.open(steps);
        eng::RefGuard keep(dialogue);
        // Taken while the dialogue is still attached, since getParent is null once it has gone. It
        // keeps the stage, and with it the log behind steps, alive for the comparison.
        eng::RefGuard keepStage(dialogue->getParent());
        h.advance(c.untilDismissable + 0.02);
        h.tap({384, 512});
        // Long enough for the slowest exit, the 1.5 s of a king, so one wait serves all cases.
        h.advance(1.6);
        EXPECT_EQ(*steps, c.steps);
        EXPECT_EQ(dialogue->getParent(), nullptr);
        // Empties the main layer so that a finished case leaves no stage there to take the next
        // case's tap.
        game::MainLayer::getInstance()->removeAllChildren();
    }
}

// These stages are the real classes without a step log, so the hand-back shows in the dialogue's
// removal and, for make-up, in the tool strip.
TEST_F(DuiHuaViewTest, TheSwampAndMakeUpDialoguesStartTheirStagesNextTask) {
    // Bubble 2 of the palace dialogue starts the swamp game's first turn and goes.
    auto* swamp = storytest::addStage(eng::create<game::JinGongZhaoZeView>());
    auto* palace = eng::create<game::JinGongDuiHuaView>();
    eng::RefGuard keepPalace(palace);
    swamp->addChild(palace);
    EXPECT_EQ(dynamic_cast<eng::Label*>(DuiHuaView::getBubble(palace->getUINode(), 2)->getChildren().front())
                  ->getString(),
              game::LanguageManager::getInstance()->getInfo("10"));
    palace->addDuiHua(2);
    h.advance(0.52);
    h.tap({384, 512});
    h.advance(0.52);
    EXPECT_EQ(palace->getParent(), nullptr);

    // The make-up dialogue slides the stage's hidden tool strip in from below.
    auto* makeUp = storytest::addStage(eng::create<game::HuaZhuangView>());
    game::ToolView* strip = makeUp->toolView;
    // The strip must start hidden, otherwise its being visible after the tap would prove nothing.
    ASSERT_FALSE(strip->isVisible());
    auto* line = eng::create<game::HuaZhuangDuiHuaView>();
    eng::RefGuard keepLine(line);
    makeUp->addChild(line);
    line->addDuiHua(1);
    h.advance(0.52);
    h.tap({384, 512});
    // Ends 0.02 s after the bubble has left, when the strip has started to rise but is still below
    // y = 0. Half a second later it has to be in place.
    h.advance(0.52);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_LT(strip->getPositionY(), 0.f) << "coming up from below";
    EXPECT_EQ(line->getParent(), nullptr);
    h.advance(0.5);
    EXPECT_EQ(strip->getPosition(), eng::Vec2(0, 0));
}

// With no matching stage the bubble still slides away, but no step follows and the dialogue is not
// removed. The king's longer exit is checked in the same way.
TEST_F(DuiHuaViewTest, OverAStageOfAnotherClassTheDialogueDoesNothingAndStays) {
    auto* other = storytest::addStage(eng::create<storytest::OtherView>());
    auto* gown = eng::create<game::TiaoZhanHunShaDuiHuaView>();
    other->addChild(gown);
    gown->addDuiHua(2);
    h.advance(0.52);
    h.tap({384, 512});
    h.advance(0.52);
    EXPECT_EQ(gown->getParent(), other);
    for (eng::Node* bubble : DuiHuaView::getBubbles(gown->getUINode())->getChildren())
        EXPECT_FALSE(bubble->isVisible()) << "no further bubble either";

    auto* king = eng::create<game::TiaoZhanQiangDaoDuiHuaView>();
    other->addChild(king);
    king->addGuoWang();
    h.advance(1.52);
    h.tap({384, 512});
    h.advance(1.6);
    EXPECT_EQ(king->getParent(), other);
}

// The stage is of another class so that the dialogue survives its first exit and can be opened
// again.
TEST_F(DuiHuaViewTest, ABubbleShownTwiceStartsFromWhereItLeft) {
    auto* other = storytest::addStage(eng::create<storytest::OtherView>());
    auto* dialogue = eng::create<game::TiaoZhanHunShaDuiHuaView>();
    other->addChild(dialogue);
    eng::Node* bubble = DuiHuaView::getBubble(dialogue->getUINode(), 4);
    const eng::Vec2 home = bubble->getPosition();
    dialogue->addDuiHua(4);
    h.advance(0.52);
    h.tap({384, 512});
    h.advance(0.52);
    // Bubbles leave to the right by the same 768 they came in from the left. With home.x at 384,
    // this one is now at 1152.
    EXPECT_FLOAT_EQ(bubble->getPositionX(), home.x + 768);
    // The position at the time of the call becomes the new resting place: from 1152 the bubble
    // starts at 384 and comes to rest at 1152 again, not at the original 384.
    dialogue->addDuiHua(4);
    h.advance(0.52);
    EXPECT_FLOAT_EQ(bubble->getPositionX(), home.x + 768) << "its new home is where it was";
}

}  // namespace
