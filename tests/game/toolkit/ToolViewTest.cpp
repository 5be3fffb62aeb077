/*
 * Drives a step tray with simulated fingers and checks what it claims, drags, slides, resets and
 * animates. The tray lies over a floor that claims whatever touch reaches it, so floor->began
 * counts what the tray let through, while the tray's own counters and click list show what it
 * kept. Drags are watched through ghost(), which outlives the release until the 0.3 s flight home
 * is over. Counters add up from touch to touch, so each round of a table clears or offsets the
 * ones it compares.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/scene/Scene.h"
#include "game/frame/BaseView.h"
#include "game/frame/MainLayer.h"
#include "tests/game/toolkit/ToolkitFixture.h"
#include "tests/support/ClaimingView.h"

namespace {

using game::TOOLPOSITION;
using toolkit_test::ghost;
using toolkit_test::TestTray;

// A view under the tray that claims every touch: it shows what the tray let through.
using Floor = test::ClaimingView;

class ToolViewTest : public toolkit_test::ToolkitTest {
protected:
    ToolViewTest() {
        // The floor has to go in first: the tray, added later, then lies above it and gets each
        // touch before it.
        floor = add(eng::create<Floor>());
        tray = add(eng::create<TestTray>());
    }
    Floor* floor = nullptr;
    TestTray* tray = nullptr;
};

TEST_F(ToolViewTest, EnteringRecordsEveryChildOfEveryGroup) {
    const std::vector<TOOLPOSITION>& homes = tray->homes();
    ASSERT_EQ(homes.size(), 10u) << "tools, shadows and decorations alike";
    EXPECT_EQ(homes[0].name, "qijubg");
    EXPECT_EQ(homes[2].name, "qijujiandao");
    // The third record shows that tag, position and rotation are all taken from the layout; the
    // reset tests below rely on the same home of (200, 100) at 10 degrees.
    EXPECT_EQ(homes[2].tag, 1);
    EXPECT_EQ(homes[2].position, eng::Vec2(200, 100));
    EXPECT_FLOAT_EQ(homes[2].rotation, 10);
    EXPECT_EQ(homes[9].name, "heziyaoxiang_kai");
    EXPECT_EQ(tray->getDropType(), game::TOOL_DROP_TOUCH);

    // A second entry appends a second set, which a reset applies last.
    eng::Node* jiandao = tray->tool("qiju", "jiandao");
    // Moved before the second entry, so that the new set records (50, 60) while the first still
    // holds (200, 100).
    jiandao->setPosition(50, 60);
    // Detaching drops the parent's hold on the tray; the guard keeps it alive until the main layer
    // takes it back.
    eng::RefGuard keep(tray);
    tray->removeFromParentAndCleanup(false);
    game::MainLayer::getInstance()->addChild(tray);
    EXPECT_EQ(tray->homes().size(), 20u);
    // Away from both recorded places, so the position checked below can only come from initTool:
    // it applies (200, 100) first and (50, 60) after it.
    jiandao->setPosition(0, 0);
    tray->initTool();
    EXPECT_EQ(jiandao->getPosition(), eng::Vec2(50, 60));
}

TEST_F(ToolViewTest, TouchesFindTheTopmostToolAndTapsHaveASlop) {
    // One press at `down`, a move to `up` and a lift there. Empty clicks with floorTouches 1 mean
    // the touch fell through; empty clicks with 0 mean the tray claimed it but saw no tap.
    struct Case {
        const char* what;
        eng::Vec2 down, up;
        std::vector<std::string> clicks;
        int floorTouches;  // the tray let the touch through
        bool clickSound;
    };
    // The slop is judged on each axis after cutting the distance to a whole number: 150.9 - 100 =
    // 50.9 becomes 50 and still taps, 151 - 100 = 51 does not. Rows with a negative distance check
    // that the cut goes towards zero on that side too.
    const Case cases[] = {
        {"a tool", {200, 100}, {200, 100}, {"jiandao"}, 0, true},
        {"a decoration lets the tool under it through", {300, 100}, {300, 100}, {"mianqian"}, 0, true},
        {"a lone decoration is not claimed", {100, 500}, {100, 500}, {}, 1, false},
        {"nothing", {700, 900}, {700, 900}, {}, 1, false},
        {"the backing is claimed, silently", {400, 180}, {400, 180}, {}, 0, false},
        {"overlapping tools: the later one", {600, 100}, {600, 100}, {"yaoxiang_kai"}, 0, true},
        {"50 px on x is a tap", {200, 100}, {250, 100}, {"jiandao"}, 0, true},
        {"50.9 px truncates to 50", {200, 100}, {200, 150.9f}, {"jiandao"}, 0, true},
        {"-50.5 px truncates to -50", {200, 100}, {149.5f, 100}, {"jiandao"}, 0, true},
        {"51 px is not", {200, 100}, {200, 151}, {}, 0, false},
        {"51 px back is not", {200, 100}, {149, 100}, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tray->clicks.clear();
        floor->began = 0;
        // The harness keeps every sound played so far, so a row is judged by how many it adds.
        size_t sounds = h.soundsPlayed().size();
        h.down(c.down);
        h.move(c.up);
        h.up(c.up);
        EXPECT_EQ(tray->clicks, c.clicks);
        EXPECT_EQ(floor->began, c.floorTouches);
        EXPECT_EQ(h.soundsPlayed().size(), sounds + (c.clickSound ? 1 : 0));
        if (c.clickSound) {
            EXPECT_EQ(h.soundsPlayed().back(), "click_btn.mp3");
        }
    }
    // Eleven rows less the two that reach the floor make nine, so the silent backing is offered a
    // drag as well. No tool is enabled here, so each offer is refused and the touch stays a
    // possible tap.
    EXPECT_EQ(tray->dragsAsked, 9) << "every tool touched was offered a drag first";

    // Hidden and transparent tools are never hit.
    tray->tool("qiju", "jiandao")->setVisible(false);
    h.tap({200, 100});
    tray->tool("qiju", "jiandao")->setVisible(true);
    tray->tool("qiju", "jiandao")->setOpacity(0);
    h.tap({200, 100});
    // The last row left the count at 0, so the two are the tap on the hidden tool and the tap on
    // the transparent one.
    EXPECT_EQ(floor->began, 2);
}

TEST_F(ToolViewTest, AcceptedDragFollowsTheFingerAndSecondFingersAreSwallowed) {
    // With no target set, a drag can never score: the release below always sends the ghost home.
    tray->acceptAll = true;
    eng::Node* jiandao = tray->tool("qiju", "jiandao");
    h.down({200, 100});
    ASSERT_NE(ghost(), nullptr);
    EXPECT_EQ(tray->getClickNode(), nullptr) << "the touch is a drag now";
    // The tool itself is hidden while its ghost is out, and shown again only when the ghost is
    // back.
    EXPECT_FALSE(jiandao->isVisible());

    h.step();
    h.move({400, 500});
    EXPECT_EQ(ghost()->getPosition(), eng::Vec2(400, 500));
    EXPECT_EQ(tray->moves, 1);

    // A second finger, on a tool or anywhere, reaches nothing while the ghost is out.
    h.tap({300, 100}, 1);
    h.tap({700, 900}, 1);
    // Still the one offer made to the first finger: the tap on the other tool was swallowed before
    // the tray was asked about a drag.
    EXPECT_EQ(tray->dragsAsked, 1);
    EXPECT_TRUE(tray->clicks.empty());
    EXPECT_EQ(floor->began, 0);

    h.move({410, 510});
    h.up({410, 510});
    EXPECT_TRUE(tray->clicks.empty()) << "a drag's end is no tap";
    h.advance(0.2);
    h.tap({300, 100}, 1);  // during the 0.3 s flight home
    EXPECT_EQ(tray->dragsAsked, 1);
    // 0.2 s and 0.11 s together just pass the 0.3 s flight, so the ghost is gone and the tool is
    // back.
    h.advance(0.11);
    EXPECT_EQ(ghost(), nullptr);
    EXPECT_TRUE(jiandao->isVisible());
    h.tap({700, 900}, 1);
    EXPECT_EQ(floor->began, 1) << "with the ghost gone touches pass again";
}

// A resting finger on a tool that does not drag now, then a drag by another finger: the
// resting finger's tap candidate gives way, its moves move nothing and its lift, before, with
// or after the drag's release, neither ends the drag nor taps.
TEST_F(ToolViewTest, AGestureBelongsToTheFingerThatBeganIt) {
    // Only the scissors accept a drag, so a finger on the cotton is refused and rests there as a
    // tap candidate.
    tray->enabled = "jiandao";
    struct Case {
        const char* what;
        int liftFrame;  // frames after the drag's release (negative: before it)
    };
    for (const Case& c : {Case{"lifted during the drag", -3}, Case{"lifted with the release", 0},
                          Case{"lifted during the flight home", 12}}) {
        SCOPED_TRACE(c.what);
        tray->ends = tray->moves = 0;
        tray->clicks.clear();
        const eng::Vec2 resting = h.nodeCentre(tray->tool("qiju", "mianqian"));
        h.down(resting, 1);
        h.down({200, 100});
        ASSERT_NE(ghost(), nullptr);
        // Frame 0 is the drag's release. The six frames before it move both fingers, the drag's
        // from y 240 to y 290, and the frames after it let the flight home finish before the
        // checks.
        for (int frame = -6; frame <= 18; ++frame) {
            if (frame < 0) {
                h.move(eng::Vec2(200, 300 + 10 * frame));
                h.move(resting + eng::Vec2(0, 5), 1);
            }
            if (frame == 0) h.up({200, 240});
            // For liftFrame 0 the drag's finger lifts first and the resting one follows within the
            // same frame.
            if (frame == c.liftFrame) h.up(resting, 1);
            h.step();
        }
        // Six frames with one move from each finger give twelve moves in all; only the dragging
        // finger's six may arrive.
        EXPECT_EQ(tray->moves, 6) << "the resting finger's moves are none of the drag's";
        EXPECT_EQ(tray->ends, 1);
        EXPECT_TRUE(tray->clicks.empty());
        EXPECT_EQ(ghost(), nullptr);
        EXPECT_EQ(floor->began, 0);
    }

    // A finger on a tool that is only a tap candidate keeps it against a touch off the tools.
    h.down(h.nodeCentre(tray->tool("qiju", "mianqian")));
    h.tap({700, 900}, 1);
    h.up(h.nodeCentre(tray->tool("qiju", "mianqian")));
    EXPECT_EQ(tray->clicks, std::vector<std::string>{"mianqian"});
    EXPECT_EQ(floor->began, 1);
}

// The pull has to reach 60 px in the tray's own direction: from (200, 100), y 159 starts nothing
// and y 160 does; in a vertical tray x 141 starts nothing and x 140 does.
TEST_F(ToolViewTest, SwipeTraysStartTheDragOnlyOncePulledOut) {
    tray->acceptAll = true;
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical: pulled left" : "pulled up");
        tray->setIsVertical(vertical);
        tray->setDropType(game::TOOL_DROP_SWIPE);
        tray->dragsAsked = 0;
        const eng::Vec2 pull = vertical ? eng::Vec2(-1, 0) : eng::Vec2(0, 1);
        h.down({200, 100});
        EXPECT_EQ(tray->dragsAsked, 0);
        h.move(eng::Vec2(200, 100) + pull * 59);
        EXPECT_EQ(ghost(), nullptr);
        h.move(eng::Vec2(200, 100) + pull * 60);
        EXPECT_EQ(tray->dragsAsked, 1);
        EXPECT_NE(ghost(), nullptr);
        h.up(eng::Vec2(200, 100) + pull * 60);
        // Lets the flight home end, so that the next direction starts without a ghost that would
        // swallow its touch.
        h.advance(0.31);
        EXPECT_EQ(ghost(), nullptr);
    }
}

TEST_F(ToolViewTest, SlidesMoveTheTrayAndLockItsTouches) {
    // `flag` depends on the direction. Coming in, true refuses touches until the slide is over;
    // going out, true refuses them from the start and leaves the tray hidden at the end.
    struct Case {
        const char* what;
        bool come;
        int kind;
        bool flag;
        eng::Vec2 start, end;
        bool touchableOnTheWay, touchableAfter, visibleAfter;
    };
    // In the third row the kind is no way of coming in, so no slide runs: the tray is shown and
    // locked, and as no slide ends, nothing unlocks it.
    const Case cases[] = {
        {"in from the right, locked", true, game::TOOL_COME_RIGHT, true, {400, 0}, {0, 0}, false, true, true},
        {"up from below, unlocked", true, game::TOOL_COME_DOWN, false, {0, -400}, {0, 0}, true, true, true},
        {"another kind only shows", true, game::TOOL_EXIT_RIGHT, true, {0, 0}, {0, 0}, false, false, true},
        {"out to the right, hidden", false, game::TOOL_EXIT_RIGHT, true, {0, 0}, {400, 0}, false, false, false},
        {"out downwards, kept", false, game::TOOL_EXIT_DOWN, false, {0, 0}, {0, -400}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows three and four end with the tray refusing touches, which must not carry over into
        // the next row.
        tray->clearEvent(false);
        tray->setPosition(0, 0);
        // A tray about to come in starts hidden, so the check below proves that the call itself
        // shows it.
        tray->setVisible(!c.come);
        if (c.come)
            tray->addComeAction(static_cast<game::TOOL_COME_ROTAION>(c.kind), c.flag);
        else
            tray->addExitAction(static_cast<game::TOOL_COME_ROTAION>(c.kind), c.flag);
        EXPECT_TRUE(tray->isVisible());
        // Checked before any frame runs: the call puts the tray at its starting point at once.
        EXPECT_EQ(tray->getPosition(), c.start);

        tray->clicks.clear();
        h.step();
        // The tray has moved by now, so the point to tap is worked out from the tool's own
        // coordinates.
        eng::Vec2 jiandao = tray->tool("qiju", "jiandao")->convertToWorldSpace({32, 32});
        h.tap(jiandao);
        EXPECT_EQ(tray->clicks.size(), c.touchableOnTheWay ? 1u : 0u);

        h.advance(0.51);
        EXPECT_EQ(tray->getPosition(), c.end);
        EXPECT_EQ(tray->isVisible(), c.visibleAfter);
        // Shown again for the row that hides it, so that a refused tap there is due to the lock
        // and not to the tray being invisible.
        tray->setVisible(true);
        tray->clicks.clear();
        h.tap(tray->tool("qiju", "jiandao")->convertToWorldSpace({32, 32}));
        EXPECT_EQ(tray->clicks.size(), c.touchableAfter ? 1u : 0u);
    }
}

TEST_F(ToolViewTest, ResetPutsToolsHomeAndClosesBoxes) {
    eng::Node* jiandao = tray->tool("qiju", "jiandao");
    eng::Node* mianqian = tray->tool("qiju", "mianqian");
    eng::Node* closed = tray->tool("hezi", "yaoxiang_guan");
    eng::Node* open = tray->tool("hezi", "yaoxiang_kai");
    jiandao->setPosition(10, 10);
    jiandao->setRotation(90);
    // Still running when the reset comes; unless it were stopped, it would carry the tool away
    // from home again.
    jiandao->runAction(eng::MoveBy::create(5, {100, 0}));
    mianqian->setVisible(false);
    mianqian->setOpacity(0);

    tray->initTool();
    EXPECT_EQ(jiandao->getPosition(), eng::Vec2(200, 100));
    EXPECT_FLOAT_EQ(jiandao->getRotation(), 10);
    EXPECT_EQ(jiandao->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(mianqian->isVisible());
    EXPECT_EQ(mianqian->getOpacity(), 255);
    EXPECT_TRUE(closed->isVisible());
    // The open picture can be tapped on entry, as the overlapping tools above show, so it is the
    // reset that hides it.
    EXPECT_FALSE(open->isVisible());

    tray->onDecodeHeZiState(closed);  // the closed picture opens its box
    EXPECT_FALSE(closed->isVisible());
    EXPECT_TRUE(open->isVisible());
    tray->onDecodeHeZiState(open);  // the open one closes it
    EXPECT_TRUE(closed->isVisible());
    EXPECT_FALSE(open->isVisible());
}

TEST_F(ToolViewTest, ClickFeedbacks) {
    eng::Node* jiandao = tray->tool("qiju", "jiandao");
    eng::Node* shadow = game::BaseView::getYingZi(jiandao);
    // The feedbacks act on the click node, which a touch would normally set.
    tray->setClickNode(jiandao);

    tray->onToolClickJump();
    EXPECT_FALSE(shadow->isVisible());
    h.advance(0.25);
    EXPECT_GT(jiandao->getPositionY(), 100) << "in the air";
    // 0.25 s and 0.26 s make 0.51 s, by when the jump has landed and the shadow is back.
    h.advance(0.26);
    EXPECT_EQ(jiandao->getPosition(), eng::Vec2(200, 100));
    EXPECT_TRUE(shadow->isVisible());

    tray->onToolClickShake();
    h.advance(0.5);
    // The swing goes to fixed angles, -15 and then 15, and not to offsets from the home rotation
    // of 10, which would give -5 and 25.
    EXPECT_NEAR(jiandao->getRotation(), -15, 1e-3);
    h.advance(0.5);
    EXPECT_NEAR(jiandao->getRotation(), 15, 1e-3);

    // A forever hop on another tool; the reset first stops the shake.
    tray->onForeverJumpTool("mianqian", true);
    eng::Node* mianqian = tray->tool("qiju", "mianqian");
    EXPECT_EQ(jiandao->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(jiandao->getRotation(), 10);
    EXPECT_EQ(game::BaseView::getYingZi(mianqian)->getOpacity(), 0);
    // Far longer than the single jump above, so a tool still in the air shows that the hop
    // repeats.
    h.advance(2.25);
    EXPECT_GT(mianqian->getPositionY(), 100) << "still hopping";

    tray->setClickNode(nullptr);
    tray->onToolClickJump();  // nothing without a click node
    tray->onToolClickShake();
    // The count was already 0 after the reset, so a feedback that still reached the former click
    // node would show here.
    EXPECT_EQ(jiandao->getNumberOfRunningActions(), 0u);
}

}  // namespace
