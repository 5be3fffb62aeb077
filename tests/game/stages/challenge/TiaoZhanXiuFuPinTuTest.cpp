// TiaoZhanXiuFuZhuanTouView and TiaoZhanXiuFuBoLiView (the garden's brick and glass
// puzzles): the random empty hole, fit and miss, the close that mends the spot, one puzzle per
// move, and a drag still held when a puzzle or the level goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/SoundManager.h"
#include "game/stages/challenge/TiaoZhanXiuFuBoLiView.h"
#include "game/stages/challenge/TiaoZhanXiuFuZhuanTouView.h"
#include "tests/game/stages/challenge/GardenPlay.h"
#include "tests/support/ClaimingView.h"

namespace {

using namespace gardentest;

// Drags tools onto the garden's damaged spots and pieces into the puzzles that pop up, at step 69
// for the bricks and step 70 for the glass. Opacity is the state that the checks read: a hole or
// frame is 1 while empty, and a filled hole is 255. A spot is 255 until its puzzle opens, 254
// while it is open and 0 once the solved puzzle has closed. The step moves on when the last spot
// of the group is mended. The closing tests take a puzzle or the whole level away under a held
// finger.
class TiaoZhanXiuFuPinTuTest : public GardenPlay {
protected:
    // The level at `step` with its tool enabled.
    void openAt(int step) {
        openGarden();
        garden->changeStep(step);
        settle();
    }
    // Needs an open puzzle: puzzle() is null once the pop-up has gone.
    eng::Node* puzzleNode(const std::string& path) {
        return eng::findNodeByPath(puzzle()->getUINode(), path);
    }
    // Gives null when no hole is empty. A filled hole is no longer found, so a test that follows a
    // hole keeps the pointer from before the fit.
    eng::Node* emptyHole() {
        for (eng::Node* hole : puzzleNode("zhuantou")->getChildren())
            if (hole->getOpacity() == 1) return hole;
        return nullptr;
    }
    // A brick fits the hole that has the same tag.
    eng::Node* brick(int tag) { return tagged(puzzleNode("tool"), "zhuan", tag); }
    // A piece of the open puzzle dragged so that its point lands on `at`, then let go.
    void dropPiece(eng::Node* piece, eng::Vec2 at) {
        grab(piece);
        pointAt(puzzle(), at, kSpot);
        release();
    }
};

TEST_F(TiaoZhanXiuFuPinTuTest, EachBrickPuzzleLeavesTheHoleRandPicksEmpty) {
    openAt(69);
    eng::Random& random = eng::Engine::getInstance().getRandom();
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        random.seed(seed);
        // The copy has the same state as the engine's generator, so its first number is the one
        // the view will draw. A draw of 7 would give 7 % 3 + 1 = 2, the tag of the empty hole.
        eng::Random copy = random;
        const int expected = copy.next() % 3 + 1;
        auto* view = eng::create<game::TiaoZhanXiuFuZhuanTouView>();
        eng::RefGuard keep(view);
        int empty = 0;
        for (eng::Node* hole : view->getUINode()->getChildByName("zhuantou")->getChildren()) {
            EXPECT_TRUE(hole->getOpacity() == 1 || hole->getOpacity() == 255);
            if (hole->getOpacity() == 1) {
                ++empty;
                EXPECT_EQ(hole->getTag(), expected);
            }
        }
        // Without this count a view with no empty hole would pass, as the tag check above would
        // not run.
        EXPECT_EQ(empty, 1);
    }
}

TEST_F(TiaoZhanXiuFuPinTuTest, OnlyTheFittingBrickFillsTheHoleAndItsReleaseMendsTheSpot) {
    openAt(69);
    eng::Node* spot = tagged(node("zhuantou"), "po", 1);
    openPuzzle("zhuantou", "zhuantou");
    ASSERT_NE(puzzle()->getChildByName("grayLayer"), nullptr);
    eng::Node* hole = emptyHole();
    ASSERT_NE(hole, nullptr);
    const int fits = hole->getTag();
    // Gives a different tag within 1 to 3: 1 becomes 2, 2 becomes 3 and 3 becomes 1.
    const int other = fits % 3 + 1;
    const eng::Vec2 holeAt = h.nodeCentre(hole);
    const eng::Vec2 filledAt = h.nodeCentre(tagged(puzzleNode("zhuantou"), "dong", other));
    struct Case {
        const char* name;
        int brick;
        eng::Vec2 at;
        bool fills;
    };
    // The fitting case has to stay last, because its release closes the puzzle the others need.
    const Case cases[] = {
        {"another brick onto the hole", other, holeAt, false},
        {"the fitting brick dropped away", fits, {384, 160}, false},
        {"the fitting brick onto a filled hole", fits, filledAt, false},
        {"the fitting brick onto its hole", fits, holeAt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(puzzle(), nullptr);
        const int bursts = soundCount("wancheng.mp3");
        grab(brick(c.brick));
        pointAt(puzzle(), c.at, kSpot);
        // Checked before the release: the move onto the hole already fills it, and letting go only
        // closes the puzzle.
        EXPECT_EQ(hole->getOpacity(), c.fills ? 255 : 1);
        EXPECT_EQ(soundCount("wancheng.mp3"), bursts + (c.fills ? 1 : 0));
        EXPECT_EQ(puzzle()->getDropingView()->isVisible(), !c.fills);
        if (c.fills) {
            h.advance(0.5);
            EXPECT_GT(hole->getScale(), 1.1f) << "the flourish";
        }
        release();
        EXPECT_TRUE(brick(c.brick) == nullptr || brick(c.brick)->isVisible()) << "the brick is back";
        if (!c.fills) {
            EXPECT_NE(puzzle(), nullptr) << "the puzzle stays open";
            // 254 means opened but not mended; a miss must leave it so.
            EXPECT_EQ(spot->getOpacity(), 254);
        }
    }
    // The fitting release closes the pop-up; its close mends the spot.
    EXPECT_EQ(spot->getOpacity(), 254);
    h.advance(0.2);
    EXPECT_EQ(puzzle(), nullptr);
    EXPECT_EQ(spot->getOpacity(), 0);
    EXPECT_EQ(garden->step, 69) << "one wall spot is left";

    // The first spot is mended, so this drag takes the second one, and solving it completes the
    // group.
    openPuzzle("zhuantou", "zhuantou");
    solvePuzzle();
    EXPECT_EQ(garden->step, 70);
}

TEST_F(TiaoZhanXiuFuPinTuTest, ThePaneFitsOnlyOnTheFrameAndTheDimmedGardenTakesNoTouch) {
    openAt(70);
    eng::Node* spot = tagged(node("boli"), "po", 1);
    openPuzzle("boli", "boli");
    EXPECT_EQ(puzzleNode("boli")->getOpacity(), 1);

    // While it is open the strip's tools do not answer.
    const int clicks = soundCount("click_btn.mp3");
    h.tap(h.nodeCentre(tool("zhuantou")));
    EXPECT_EQ(soundCount("click_btn.mp3"), clicks);

    dropPiece(puzzleNode("tool/boli"), {384, 160});
    ASSERT_NE(puzzle(), nullptr);
    EXPECT_EQ(puzzleNode("boli")->getOpacity(), 1);
    EXPECT_TRUE(puzzleNode("tool/boli")->isVisible());

    const int closes = soundCount("caidantui.mp3");
    dropPiece(puzzleNode("tool/boli"), h.nodeCentre(puzzleNode("boli")));
    // The closing sound comes with the release, while the pop-up itself needs a little longer to
    // go.
    EXPECT_EQ(soundCount("caidantui.mp3"), closes + 1);
    h.advance(0.2);
    EXPECT_EQ(puzzle(), nullptr);
    EXPECT_EQ(spot->getOpacity(), 0);
    EXPECT_EQ(garden->step, 70);
    mendAll("boli", "boli");
    EXPECT_EQ(garden->step, 71);
}

TEST_F(TiaoZhanXiuFuPinTuTest, OneMoveOpensOnePuzzleEvenOverTwoSpots) {
    openAt(69);
    eng::Node* first = tagged(node("zhuantou"), "po", 1);
    eng::Node* second = tagged(node("zhuantou"), "po", 2);
    // Brings the second spot 30 beside the first, so that the point 15 along lies between them and
    // within reach of both.
    second->setPosition(first->getPosition() + eng::Vec2(30, 0));
    grab(tool("zhuantou"));
    pointAt(strip, h.nodeCentre(first) + eng::Vec2(15, 0), kSpot);
    // Counts the children directly, since puzzle() hands back a single one and would hide a
    // second. The cast to the shared base finds brick and glass puzzles alike.
    int puzzles = 0;
    for (eng::Node* child : garden->getChildren())
        puzzles += dynamic_cast<game::TiaoZhanXiuFuPinTuView*>(child) != nullptr;
    EXPECT_EQ(puzzles, 1);
    EXPECT_EQ(first->getOpacity(), 254);
    EXPECT_EQ(second->getOpacity(), 255) << "mended by a drag of its own";
    release();
    // With the first spot mended, the second can be opened by the next drag, and only then does
    // the step change.
    solvePuzzle();
    EXPECT_EQ(garden->step, 69);
    openPuzzle("zhuantou", "zhuantou");
    solvePuzzle();
    EXPECT_EQ(garden->step, 70);
}

TEST_F(TiaoZhanXiuFuPinTuTest, TheGardensSpotsLieFurtherApartThanTheSquareThatFindsThem) {
    openGarden();
    // The reach is scaled for the screen, so the gaps below are multiplied by the layout's scale
    // to be compared in the same units.
    const float reach = 100 * game::ScreenManager::getInstance()->getScreenSmallScale(768, 1024);
    for (const char* group : {"zhuantou", "boli"}) {
        const std::vector<eng::Node*>& spots = node(group)->getChildren();
        // With fewer than two spots the pair loops would check nothing.
        ASSERT_GE(spots.size(), 2u) << group;
        for (size_t i = 0; i < spots.size(); ++i) {
            for (size_t j = i + 1; j < spots.size(); ++j) {
                const eng::Rect a = spots[i]->getBoundingBox(), b = spots[j]->getBoundingBox();
                // Whichever spot is on the left, the larger difference is the gap: spans 100 to
                // 180 and 230 to 300 give max(50, -200) = 50. A negative result means that they
                // overlap on this axis.
                const float gapX = std::max(b.getMinX() - a.getMaxX(), a.getMinX() - b.getMaxX());
                const float gapY = std::max(b.getMinY() - a.getMaxY(), a.getMinY() - b.getMaxY());
                // One axis is enough: a square touches both spots only if it spans the gap in x
                // and in y.
                EXPECT_GT(std::max(gapX, gapY) * garden->getUINode()->getScale(), reach)
                    << group << " " << i << j;
            }
        }
    }
}

TEST_F(TiaoZhanXiuFuPinTuTest, APieceHeldWhileItsPuzzleClosesLeavesNoGhost) {
    openAt(69);
    openPuzzle("zhuantou", "zhuantou");
    eng::Node* hole = emptyHole();
    ASSERT_NE(hole, nullptr);
    const int fits = hole->getTag();
    // The fitting release; 0.35 s on, while the pop-up shrinks, another brick is grabbed.
    grab(brick(fits));
    pointAt(puzzle(), h.nodeCentre(hole), kSpot);
    h.up(finger);
    // Falls inside the closing animation: the puzzle is still there to take a touch, but is gone
    // 0.3 s after the grab.
    h.advance(0.35);
    const int held = fits % 3 + 1;
    const eng::Vec2 second = h.nodeCentre(brick(held));
    // A touch id of its own, used again for the move and the release below, keeps this finger
    // apart from the first.
    h.down(second, 1);
    h.step();
    // Must hold first, or finding no ghost later would prove nothing.
    ASSERT_NE(effectGhost(), nullptr) << "the closing puzzle still drags";
    h.advance(0.3);
    ASSERT_EQ(puzzle(), nullptr);
    EXPECT_EQ(effectGhost(), nullptr);
    // The finger outlives the puzzle, so its last events arrive with no view left to drag for.
    h.move(second + eng::Vec2(40, 40), 1);
    h.up(second + eng::Vec2(40, 40), 1);
    h.step();

    // The level goes on taking touches: the next wall spot opens its puzzle.
    openPuzzle("zhuantou", "zhuantou");
    solvePuzzle();
    EXPECT_EQ(garden->step, 70);
}

TEST_F(TiaoZhanXiuFuPinTuTest, ALevelRemovedUnderAHeldToolLeavesNoGhostAndNoLoop) {
    openAt(66);
    grab(tool("shuiqiang"));
    ASSERT_NE(effectGhost(), nullptr);
    ASSERT_EQ(game::SoundManager::getInstance()->getLoopEffects().size(), 1u);
    // The finger is still down, so no release has ended the drag: the removal alone has to clear
    // the ghost and the loop.
    select->removeChildByName("xiufu");
    h.step();
    EXPECT_EQ(effectGhost(), nullptr);
    EXPECT_TRUE(game::SoundManager::getInstance()->getLoopEffects().empty())
        << "the water gun's loop stops too";
    h.up(finger);
    h.step();

    // A fresh view in the level's place counts the touches that reach it. A ghost left on the
    // effect layer would take the tap and leave the count at 0.
    auto* scene = eng::create<test::ClaimingView>();
    select->addChild(scene);
    h.tap({384, 512});
    EXPECT_EQ(scene->began, 1) << "no ghost swallows the next touch";
}

}  // namespace
