// TiaoZhanXiuFuView (garden-repair level) and TiaoZhanXiuFuToolView (its tool strip): the
// build, each tool at its step with what a move does and what ends its task, the counters of
// the seeds and the can, the king and the end.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "game/frame/SoundManager.h"
#include "game/stages/challenge/TiaoZhanXiuFuDuiHuaView.h"
#include "game/stages/challenge/TiaoZhanXiuFuListView.h"
#include "game/toolkit/DuiHuaView.h"
#include "game/toolkit/ListIconView.h"
#include "game/toolkit/StepEndView.h"
#include "tests/game/stages/challenge/GardenPlay.h"

namespace {

using namespace gardentest;

// The probes read state from what the strip shows: an enabled tool is white, one not yet reached
// is black, and a finished one carries a tick. GardenPlay supplies the garden, the strip and the
// drag helpers that the tests share.
class TiaoZhanXiuFuViewTest : public GardenPlay {
protected:
    bool looping(const std::string& file) {
        // The whole name is compared, so a caller must give the file exactly as the loop was
        // registered, folder included.
        for (const auto& loop : game::SoundManager::getInstance()->getLoopEffects())
            if (loop.name == file) return true;
        return false;
    }
    // Exact equality: a tool still on its way from black to white counts as not white.
    bool white(const char* name) { return tool(name)->getColor() == eng::Color3B::white(); }
    // The tool itself must exist, since the lookup result is used unchecked; only the tick child
    // may be missing.
    bool ticked(const char* name) { return tool(name)->getChildByName("duigou") != nullptr; }
};

TEST_F(TiaoZhanXiuFuViewTest, BuildsTheGardenWithEveryToolBlackAndStartsWithTheWaterGun) {
    ASSERT_NO_FATAL_FAILURE(buildGarden());
    // The new leaves start fully transparent because the watering can of step 72 brings them in,
    // one opacity level a move.
    for (eng::Node* leaves : named(garden->getUINode(), "shu_xin")) EXPECT_EQ(leaves->getOpacity(), 0);
    EXPECT_FALSE(node("jindutiao")->isVisible());
    EXPECT_FALSE(node("lajitong")->isVisible());
    EXPECT_FALSE(garden->listView->isVisible());
    EXPECT_TRUE(strip->isVisible());
    for (const char* name : {"shuiqiang", "saoba", "boli", "zhongzi", "youqi", "next"})
        EXPECT_EQ(tool(name)->getColor(), eng::Color3B::black()) << name;

    // The build leaves step 1, and the first tool's step comes one second later. The water gun is
    // still black at that moment and needs another 0.15 s to turn white, so step and colour are
    // checked at separate times.
    EXPECT_EQ(garden->step, 1);
    h.advance(1.0);
    EXPECT_EQ(garden->step, 66);
    EXPECT_FALSE(white("shuiqiang"));
    h.advance(0.15);
    EXPECT_TRUE(white("shuiqiang"));
    EXPECT_FALSE(white("saoba"));
}

// Each tool at its step: a tool of another step is no drag; a drag that does part of the task
// leaves the step; finishing it sets the next step, which ticks the tool and enables the next.
TEST_F(TiaoZhanXiuFuViewTest, EachToolWorksAtItsStepAndItsReleaseEndsItsTask) {
    // The first row needs step 66 with a white water gun, so the opening pause must be over when
    // this returns.
    openGarden();
    eng::Node* ui = garden->getUINode();
    // The task is cut in two so that the loop can check the step between the halves: it must hold
    // after part and move on after rest.
    struct Row {
        int step;
        const char* tool;
        const char* other;           // a tool that only taps at this step
        std::function<void()> part;  // a drag doing part of the task, checked
        std::function<void()> rest;  // the rest of the task
    };
    // The rows must stay in step order. Each one plays on the garden the row before it left, and
    // its two lambdas together have to finish the task, or the next row's step check stops the
    // test.
    const Row rows[] = {
        {66, "shuiqiang", "saoba",
         [&] {
             std::vector<eng::Node*> dust = named(ui, "hui");
             ASSERT_EQ(dust.size(), 3u);
             // Puts the second patch right on the limit, so a single move must clean it, while the
             // first patch only drops from 120 to 115.
             dust[1]->setOpacity(5);
             grab(tool("shuiqiang"));
             EXPECT_TRUE(looping("pentou.mp3"));
             pointAt(dust[0], kWaterGun);
             EXPECT_EQ(dust[0]->getOpacity(), 115) << "5 less a move";
             // Counted after the first patch was hit, so the difference below belongs to the
             // second patch alone.
             const int bursts = soundCount("wancheng.mp3");
             pointAt(dust[1], kWaterGun);
             EXPECT_EQ(dust[1]->getOpacity(), 0) << "5 or less: clean at once";
             EXPECT_EQ(soundCount("wancheng.mp3"), bursts + 1);
             // Pointing at the clean patch again shows that opacity 0 takes it out of the hit
             // test; otherwise the finishing sound would play a second time.
             pointAt(dust[1], kWaterGun);
             EXPECT_EQ(dust[1]->getOpacity(), 0);
             EXPECT_EQ(soundCount("wancheng.mp3"), bursts + 1) << "a clean patch is no longer hit";
             release();
             EXPECT_FALSE(looping("pentou.mp3"));
         },
         [&] { washDust(); }},
        {67, "saoba", "chanzi",
         [&] {
             // The two pieces are picked from either side of x = 384, half the 768 design width,
             // because the side decides the direction: left pieces fly 200 to the left, right ones
             // 200 to the right. The asserts guard that choice against a changed layout.
             eng::Node* left = tagged(node("suiboli"), "suiboli", 1);
             eng::Node* right = tagged(node("suiboli"), "suiboli", 3);
             ASSERT_LT(left->getPositionX(), 384);
             ASSERT_GE(right->getPositionX(), 384);
             const float leftX = left->getPositionX(), rightX = right->getPositionX();
             const int sweeps = soundCount("cvb_3_3/saodi.mp3");
             grab(tool("saoba"));
             pointAt(left, kBroom);
             pointAt(right, kBroom);
             EXPECT_LT(left->getOpacity(), 255) << "swept, fading";
             EXPECT_EQ(soundCount("cvb_3_3/saodi.mp3"), sweeps + 2);
             release();
             // The flight and the fade go on after the broom is let go, so the end positions are
             // read only 0.2 s later.
             h.advance(0.2);
             EXPECT_FLOAT_EQ(left->getPositionX(), leftX - 200);
             EXPECT_FLOAT_EQ(right->getPositionX(), rightX + 200);
             EXPECT_EQ(left->getOpacity(), 0);
         },
         [&] { sweepGlass(); }},
        {68, "chanzi", "zhuantou",
         [&] {
             eng::Node* first = tagged(node("shitou"), "shitou", 1);
             eng::Node* second = tagged(node("shitou"), "shitou", 2);
             // Ten units apart, both stones lie under the shovel at one point, which lets a single
             // move lift two of them.
             second->setPosition(first->getPosition() + eng::Vec2(10, 0));
             grab(tool("chanzi"));
             EXPECT_LT(strip->getPositionY(), 0) << "the strip makes way";
             EXPECT_TRUE(node("lajitong")->isVisible());
             EXPECT_FLOAT_EQ(node("lajitong")->getPositionX(), 0);
             pointAt(first, kShovel);
             // A lifted stone stays in the garden at opacity 1, while the dragged view gets one
             // child for each stone it carries. Opacity goes back to 255 on release unless the
             // stone was dumped.
             EXPECT_EQ(first->getOpacity(), 1);
             EXPECT_EQ(second->getOpacity(), 1) << "one move lifts both";
             EXPECT_EQ(strip->getDropingView()->getChildrenCount(), 2u);
             // The bin may have children of its own, so only the growth is checked. Two stones are
             // carried but the count rises by one, and the shovel is empty afterwards.
             const size_t inBin = node("lajitong/lajitong")->getChildrenCount();
             pointAt(node("lajitong/lajitong"), kShovel);
             EXPECT_FALSE(first->isVisible());
             EXPECT_TRUE(second->isVisible()) << "only the first stone's kind is dumped";
             EXPECT_EQ(strip->getDropingView()->getChildrenCount(), 0u);
             EXPECT_EQ(node("lajitong/lajitong")->getChildrenCount(), inBin + 1);
             release();
             EXPECT_EQ(second->getOpacity(), 255) << "what was not dumped comes back";
             h.advance(0.2);
             EXPECT_FLOAT_EQ(strip->getPositionY(), 0);
             // One design width to the left, which puts the bin off the page again while the strip
             // returns to 0.
             EXPECT_FLOAT_EQ(node("lajitong")->getPositionX(), -768);
         },
         [&] { binStones(); }},
        {69, "zhuantou", "boli",
         [&] {
             // Opacity tells the stages of a spot apart: 254 once its puzzle is open, 0 once it is
             // solved. One solved spot must not end the step, as others remain for mendAll.
             eng::Node* spot = tagged(node("zhuantou"), "po", 1);
             openPuzzle("zhuantou", "zhuantou");
             EXPECT_EQ(spot->getOpacity(), 254);
             solvePuzzle();
             EXPECT_EQ(puzzle(), nullptr);
             EXPECT_EQ(spot->getOpacity(), 0);
         },
         [&] { mendAll("zhuantou", "zhuantou"); }},
        {70, "boli", "zhuantou",
         [&] {
             // Same course as the bricks, with the glass pictures: 254 while the puzzle is open
             // and 0 when mended.
             eng::Node* spot = tagged(node("boli"), "po", 1);
             openPuzzle("boli", "boli");
             EXPECT_EQ(spot->getOpacity(), 254);
             solvePuzzle();
             EXPECT_EQ(spot->getOpacity(), 0);
         },
         [&] { mendAll("boli", "boli"); }},
        {71, "zhongzi", "shuihu",
         [&] {
             EXPECT_FLOAT_EQ(strip->getUINode()->getChildByName("tool")->getPositionX(), -768) << "page 2";
             // One move short of full: the count stands at 254 of 255, about 99.6 percent on the
             // bar, and the step must hold. The single seed move in the second half then completes
             // it.
             pour("zhongzi", game::TiaoZhanXiuFuToolView::kFull - 1);
             EXPECT_EQ(strip->count, 254);
             EXPECT_NEAR(barPercent(), 254.f / 255 * 100, 1e-3);
             h.advance(0.2);
             EXPECT_FLOAT_EQ(node("jindutiao")->getScale(), 0) << "the bar has gone";
         },
         [&] { pour("zhongzi", 1); }},
        {72, "shuihu", "zhongzi",
         [&] {
             // A hundred moves shift each picture by 100 levels: the dirty ground and trees go
             // from 255 down to 155, the new leaves from 0 up to 100.
             pour("shuihu", 100);
             EXPECT_EQ(garden->getUIBgNode()->getChildByName("zang")->getOpacity(), 155);
             for (eng::Node* tree : named(ui, "shu_zang")) EXPECT_EQ(tree->getOpacity(), 155);
             for (eng::Node* leaves : named(ui, "shu_xin")) EXPECT_EQ(leaves->getOpacity(), 100);
         },
         [&] {
             // With 200 more the count reaches 300, past the 255 levels an opacity has. The count
             // runs on, but the pictures must stop at 0 and 255.
             pour("shuihu", 200);
             EXPECT_EQ(strip->count, 300);
             EXPECT_EQ(garden->getUIBgNode()->getChildByName("zang")->getOpacity(), 0);
             for (eng::Node* tree : named(ui, "shu_zang")) EXPECT_EQ(tree->getOpacity(), 0);
             for (eng::Node* leaves : named(ui, "shu_xin")) EXPECT_EQ(leaves->getOpacity(), 255);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tool);
        ASSERT_EQ(garden->step, row.step);
        EXPECT_TRUE(white(row.tool));

        // Another step's tool only taps: the strip resets and that tool rocks.
        const int clicks = soundCount("click_btn.mp3");
        // A ghost on the effect layer is the sign of a drag, so its absence shows that the press
        // was taken as a mere tap.
        h.down(h.nodeCentre(tool(row.other)));
        EXPECT_EQ(effectGhost(), nullptr);
        h.up(h.nodeCentre(tool(row.other)));
        EXPECT_EQ(soundCount("click_btn.mp3"), clicks + 1);
        // Read while the tool is still rocking, since a tool at rest would have rotation 0.
        h.advance(0.3);
        EXPECT_NE(tool(row.other)->getRotation(), 0);

        row.part();
        ASSERT_EQ(garden->step, row.step) << "part of the task";
        row.rest();
        ASSERT_EQ(garden->step, row.step + 1);
        EXPECT_TRUE(ticked(row.tool));
        // The next tool turns white only after a pause, and the next row expects it white at once.
        settle();
    }

    // Decoration: page 3, its five tools and "next" enabled; a tool opens its list, "next" ends.
    EXPECT_FLOAT_EQ(strip->getUINode()->getChildByName("tool")->getPositionX(), -1536);
    for (const char* name : {"youqi", "zhuangshi", "diaosu", "penquan", "huashu", "next"})
        EXPECT_TRUE(white(name));
    h.tap(h.nodeCentre(tool("penquan")));
    h.advance(0.6);
    // An assert, because the icon style below is read from the list this tap opens.
    ASSERT_TRUE(garden->listView->isVisible());
    EXPECT_EQ(garden->listView->getIconViews().at(1)->getIconStyle(), game::TIAOZHAN_LIST_XIUFU_PENQUAN);
    h.tap(h.nodeCentre(tool("next")));
    EXPECT_EQ(garden->step, 74);
}

// Seeds and can share strip->count and the bar. A count left over from the seeds would credit the
// can with moves it never made, so the reset has to come with the step change itself.
TEST_F(TiaoZhanXiuFuViewTest, TheCanStartsFromNothingEvenWhenGrabbedDuringThePause) {
    openGarden();
    playTo(71);
    pour("zhongzi", game::TiaoZhanXiuFuToolView::kFull);
    ASSERT_EQ(garden->step, 72);
    EXPECT_EQ(strip->count, 0) << "reset as the step begins, not a second later";
    EXPECT_FLOAT_EQ(barPercent(), 0);
    EXPECT_FALSE(white("shuihu"));

    // Grabbed within the pause: the can turns white and one move is one move.
    pour("shuihu", 1);
    // Grabbing cuts the pause short: the tool is enabled at once instead of when the pause runs
    // out.
    EXPECT_TRUE(white("shuihu"));
    EXPECT_EQ(garden->step, 72);
    EXPECT_EQ(strip->count, 1);
    // Runs past the time the pause would have ended. Were its reset still pending, the count would
    // fall from 1 back to 0.
    settle();
    EXPECT_EQ(strip->count, 1) << "the cancelled pause resets nothing later";
}

TEST_F(TiaoZhanXiuFuViewTest, AReleaseIsTheDraggedToolsWhateverTheStepHasBecome) {
    openGarden();
    grab(tool("shuiqiang"));
    ASSERT_TRUE(looping("pentou.mp3"));
    // The step is set directly while the finger is still down, so the step and the tool in hand no
    // longer agree. Moves and release must go by the tool: the patch still loses 5, and the water
    // loop stops.
    garden->changeStep(67);  // the level moves on under the held water gun
    pointAt(named(garden->getUINode(), "hui")[0], kWaterGun);
    EXPECT_EQ(named(garden->getUINode(), "hui")[0]->getOpacity(), 115) << "still washing";
    release();
    EXPECT_FALSE(looping("pentou.mp3")) << "the water gun's own release";
    // The late release must not count as finishing step 67, which belongs to the broom.
    EXPECT_EQ(garden->step, 67);
    EXPECT_TRUE(tool("shuiqiang")->isVisible());
}

TEST_F(TiaoZhanXiuFuViewTest, NextBringsTheKingAndTheLevelEndsWithItsHeart) {
    openGarden();
    playTo(73);
    h.tap(h.nodeCentre(tool("next")));
    ASSERT_EQ(garden->step, 74);
    auto* king = challengetest::childOf<game::TiaoZhanXiuFuDuiHuaView>(garden);
    ASSERT_NE(king, nullptr);
    // The king needs time to arrive before there is a resting bubble to tap; the strip is hidden
    // by then.
    h.advance(1.6);
    EXPECT_FALSE(strip->isVisible());
    eng::Node* bubble = game::DuiHuaView::getRestingBubble(king->getUINode());
    ASSERT_NE(bubble, nullptr);
    h.tap(h.nodeCentre(bubble));
    h.advance(1.6);
    // The tap on the bubble sends the king away and brings the end view, so both are checked in
    // the same step.
    ASSERT_EQ(garden->step, 75);
    EXPECT_EQ(challengetest::childOf<game::TiaoZhanXiuFuDuiHuaView>(garden), nullptr);
    EXPECT_NE(challengetest::childOf<game::StepEndView>(garden), nullptr);

    h.advance(2.0);  // addWanCheng
    h.advance(1.05);
    // The level is off the select view by now, so from here on only select is read and garden is
    // left alone.
    EXPECT_EQ(select->getChildByName("xiufu"), nullptr);
    h.advance(1.0);
    EXPECT_TRUE(selectNode("guanka/xiufu/xin")->isVisible());
}

// A phone's window: the strip's pages still fill the width one at a time, and every task ends.
class TiaoZhanXiuFuPhoneTest : public GardenPlay {
protected:
    // 640 wide against the 768 design width gives a scale of 640 / 768, about 0.83.
    TiaoZhanXiuFuPhoneTest() : GardenPlay({640, 1136}) {}
};

TEST_F(TiaoZhanXiuFuPhoneTest, EveryTaskEndsOnAPhonesWindowToo) {
    openGarden();
    playTo(73);
    // The first tool of page 3 sits at 84 in design units, so 84 * 640 / 768 = 70 on this window.
    // A page offset that ignored the scale would put it elsewhere.
    EXPECT_NEAR(h.nodeCentre(tool("youqi")).x, 84 * 640.f / 768, 0.5f) << "page 3 in the window";
    h.tap(h.nodeCentre(tool("next")));
    EXPECT_EQ(garden->step, 74);
}

}  // namespace
