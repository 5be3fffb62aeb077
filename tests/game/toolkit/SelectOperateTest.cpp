/*
 * Tests the editing frame that SelectOperateManager opens on a sticker, by sending finger events
 * and reading the sticker's position, scale, rotation and parent. The frame is a child of the
 * sticker, and the place where a finger goes down picks the gesture: on the sticker it moves it,
 * elsewhere it scales and rotates it. A release close to the starting point closes the frame, and
 * a sticker dragged out of its box is removed on release. The manager keeps at most one frame
 * open, either the movable kind or its fixed twin. Test points are given in the picture's space
 * and converted to window pixels before they are sent.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Node.h"
#include "game/frame/MainLayer.h"
#include "game/frame/ScreenManager.h"
#include "game/toolkit/SelectOperateManager.h"
#include "game/toolkit/SelectOperateView.h"
#include "tests/game/toolkit/ToolkitFixture.h"

namespace {

using game::SelectOperateManager;
using game::SelectOperateView;

// A picture holding one 100 x 60 sticker centred at (300, 400), with a frame open on it whose
// box is (100, 100) to (600, 800) in the picture's space.
class SelectOperateTest : public toolkit_test::ToolkitTest {
protected:
    // The picture joins the main layer before the sticker and the frame are made, so both are in
    // the running scene from the start.
    SelectOperateTest() {
        picture = eng::create<eng::Node>();
        picture->setContentSize(eng::Size(768, 1024));
        game::MainLayer::getInstance()->addChild(picture);
        sticker = addSticker();
        manager()->addSelectOperate(sticker, 100, 100, 600, 800);
    }
    // At scale 1 the sticker covers (250, 370) to (350, 430), which decides whether a test's
    // finger lands on it. The new node gets no frame and does not replace the sticker member; that
    // is left to the caller.
    eng::Node* addSticker() {
        eng::Node* node = eng::create<eng::Node>();
        node->setContentSize(eng::Size(100, 60));
        node->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        node->setPosition(300, 400);
        picture->addChild(node);
        return node;
    }
    static SelectOperateManager* manager() { return SelectOperateManager::getInstance(); }
    // A point of the picture's space in window pixels.
    eng::Vec2 at(float x, float y) const { return picture->convertToWorldSpace(eng::Vec2(x, y)); }
    // Asks the manager each time, so the result follows every opening and closing. It is null when
    // nothing is open and also while the fixed twin is open.
    SelectOperateView* frame() const { return manager()->getOperateView(); }

    eng::Node* picture = nullptr;
    eng::Node* sticker = nullptr;
};

TEST_F(SelectOperateTest, OpeningCentresAFrameSizedToTheStickerAndClosesTheOldOne) {
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(frame()->getParent(), sticker);
    // The frame's position is in the sticker's own space, so (50, 30) is the middle of its 100 x
    // 60 area.
    EXPECT_EQ(frame()->getPosition(), eng::Vec2(50, 30));
    EXPECT_FLOAT_EQ(frame()->getScale(), 2) << "(100 + 10) / 55";
    EXPECT_EQ(frame()->getLeftBottom(), eng::Vec2(100, 100));
    EXPECT_EQ(frame()->getRightTop(), eng::Vec2(600, 800));

    eng::Node* other = addSticker();
    manager()->addSelectOperate(other, 0, 0, 768, 1024);
    EXPECT_TRUE(sticker->getChildren().empty()) << "the first frame is gone";
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(frame()->getParent(), other);

    // The two kinds exclude each other: opening the fixed twin closes the movable frame, and one
    // removeSelectOperate closes whichever is open.
    manager()->addSelectOperateNoMove(sticker);
    EXPECT_EQ(frame(), nullptr);
    EXPECT_TRUE(other->getChildren().empty());
    ASSERT_NE(manager()->getNoMoveView(), nullptr);
    EXPECT_EQ(manager()->getNoMoveView()->getParent(), sticker);

    manager()->removeSelectOperate();
    EXPECT_EQ(manager()->getNoMoveView(), nullptr);
    EXPECT_TRUE(sticker->getChildren().empty());
    manager()->removeSelectOperate();  // nothing open: harmless
}

TEST_F(SelectOperateTest, ATapClosesTheFrameAndKeepsTheSticker) {
    // Down on the sticker, off its anchor, released 20 px away: the anchor jumps under the finger.
    h.down(at(320, 410));
    h.move(at(330, 420));
    h.up(at(340, 410));
    EXPECT_EQ(frame(), nullptr);
    EXPECT_TRUE(sticker->getChildren().empty());
    ASSERT_EQ(sticker->getParent(), picture);
    EXPECT_TRUE(sticker->isVisible());
    // The sticker stays where the last move put it; the release at (340, 410) does not shift it.
    EXPECT_EQ(sticker->getPosition(), eng::Vec2(330, 420));
}

TEST_F(SelectOperateTest, DraggingTheStickerMovesItInsideTheBox) {
    struct Case {
        const char* what;
        eng::Vec2 via, to;
        bool kept;
    };
    // The limits are exclusive: x = 100 is not greater than the left edge of 100, so the sticker
    // counts as outside. In the last case the finger is lifted exactly where it went down, yet the
    // sticker is still removed, so having left the box outweighs the tap rule.
    const Case cases[] = {
        {"inside the box", {200, 300}, {150, 200}, true},
        {"on the left edge counts as outside", {100, 400}, {100, 400}, false},
        {"on the top edge counts as outside", {300, 800}, {300, 800}, false},
        {"out and back in stays hidden", {50, 400}, {300, 400}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh sticker, because a rejected one has been taken out of the
        // picture.
        sticker = addSticker();
        manager()->addSelectOperate(sticker, 100, 100, 600, 800);
        // Removal drops the parent's reference; the guard keeps the node alive for the checks
        // after the release.
        eng::RefGuard keep(sticker);
        h.down(at(300, 400));
        h.move(at(c.via.x, c.via.y));
        h.move(at(c.to.x, c.to.y));
        EXPECT_EQ(sticker->getPosition(), c.to);
        // While the finger is down a sticker outside the box is only hidden and still follows the
        // finger. It loses its parent on release.
        EXPECT_EQ(sticker->isVisible(), c.kept);
        h.up(at(c.to.x, c.to.y));
        EXPECT_EQ(sticker->getParent() != nullptr, c.kept);
        if (c.kept) {
            EXPECT_NE(frame(), nullptr) << "a drag leaves the frame open";
            EXPECT_EQ(frame()->getParent(), sticker);
        }
        // The frame is the sticker's child, so it goes when the sticker is removed.
        EXPECT_EQ(manager()->getOperateView() == nullptr, !c.kept);
    }
}

TEST_F(SelectOperateTest, DraggingOffTheStickerScalesByTheLargerAxisWithinHalfToDouble) {
    struct Case {
        const char* what;
        eng::Vec2 down, to;
        float scale;
    };
    // Each axis gives its distance from the sticker's centre now, divided by that at the start,
    // and the larger ratio wins. From (400, 500) to (450, 525) the ratios are 150 / 100 and 125 /
    // 100, hence 1.5. When shrinking, 100 / 200 and 120 / 200 give 0.6. The result is then held
    // between 0.5 and 2.
    const Case cases[] = {
        {"x grows by 1.5, y by 1.25", {400, 500}, {450, 525}, 1.5f},
        {"y wins", {400, 500}, {410, 560}, 1.6f},
        {"shrinking", {500, 600}, {400, 520}, 0.6f},
        {"clamped at 2", {400, 500}, {700, 900}, 2.0f},
        {"clamped at 0.5", {500, 600}, {310, 410}, 0.5f},
        {"down on the sticker's vertical line: the x ratio is unbounded", {300, 600}, {340, 600}, 2.0f},
        {"down and now on that line: 0 / 0 counts as 1 there", {300, 600}, {300, 700}, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one sticker, so the previous result is cleared first.
        sticker->setScale(1);
        sticker->setRotation(0);
        h.down(at(c.down.x, c.down.y));
        h.move(at(c.to.x, c.to.y));
        EXPECT_NEAR(sticker->getScale(), c.scale, 1e-4);
        EXPECT_EQ(sticker->getPosition(), eng::Vec2(300, 400)) << "never moved";
        h.up(at(c.to.x, c.to.y));
        // The next case needs the frame. All releases are at least 40 from where the finger went
        // down, so none counts as a tap.
        ASSERT_NE(frame(), nullptr);
    }
}

// A second finger while one scales: it neither takes the gesture over nor, lifted, closes
// the frame as a tap.
TEST_F(SelectOperateTest, ASecondFingerJoinsNoGesture) {
    h.down(at(400, 500));
    // Finger 1 goes down and up on the same spot, which would close the frame if it were taken for
    // a tap.
    h.tap(at(500, 700), 1);
    h.down(at(500, 700), 1);
    h.move(at(450, 525));
    // Measured from the first finger's start, this point would give a scale clamped at 2, so the
    // 1.5 below shows that it was ignored.
    h.move(at(600, 900), 1);
    EXPECT_NEAR(sticker->getScale(), 1.5f, 1e-4) << "the first finger's scale";
    h.up(at(600, 900), 1);
    h.up(at(450, 525));
    EXPECT_NEAR(sticker->getScale(), 1.5f, 1e-4);
    EXPECT_NE(frame(), nullptr);
}

TEST_F(SelectOperateTest, RotationRestartsFromZeroOnEachGesture) {
    // Angles run clockwise from the sticker's right-hand side, from 0 up to 360. The point is in
    // the picture's space, so it is passed without at().
    EXPECT_FLOAT_EQ(frame()->getRotation(eng::Vec2(400, 400)), 0);
    EXPECT_FLOAT_EQ(frame()->getRotation(eng::Vec2(300, 300)), 90) << "clockwise";
    EXPECT_FLOAT_EQ(frame()->getRotation(eng::Vec2(300, 500)), 270);
    EXPECT_FLOAT_EQ(frame()->getRotation(eng::Vec2(200, 400)), 180);

    sticker->setRotation(40);
    // Grabbed at 315 degrees (up and right), nudged, then turned a quarter counter-clockwise.
    h.down(at(400, 500));
    h.move(at(401, 500));
    // The rotation is the finger's present angle minus its starting one. At (401, 500) that is
    // 315.286 - 315, and at (200, 500) it is 225 - 315 = -90.
    EXPECT_NEAR(sticker->getRotation(), 0.286f, 0.01f) << "the old 40 degrees are not kept";
    h.move(at(200, 500));
    EXPECT_NEAR(sticker->getRotation(), -90, 1e-3);
    EXPECT_NEAR(sticker->getScale(), 1, 1e-4);
    h.up(at(200, 500));
    EXPECT_NE(frame(), nullptr);
}

TEST_F(SelectOperateTest, TheFixedTwinScalesAndRotatesButNeverMoves) {
    manager()->addSelectOperateNoMove(sticker);
    h.down(at(320, 410));  // on the sticker
    h.move(at(340, 420));
    EXPECT_EQ(sticker->getPosition(), eng::Vec2(300, 400));
    // The finger goes from (20, 10) off the centre to (40, 20), doubling both distances. It
    // travels about 22 px, so the same gesture scales the sticker and still ends as a tap.
    EXPECT_NEAR(sticker->getScale(), 2, 1e-4);
    h.up(at(340, 420));
    EXPECT_EQ(manager()->getNoMoveView(), nullptr) << "within 30 px: a tap closes it";
    EXPECT_EQ(sticker->getParent(), picture);
}

TEST_F(SelectOperateTest, ASceneChangeClosesTheFrame) {
    // The sticker is read after the scene change, which may drop the other references to it.
    eng::RefGuard keep(sticker);
    game::ScreenManager::getInstance()->changeScene(game::SCENE_MAP, false);
    EXPECT_EQ(manager()->getOperateView(), nullptr);
    EXPECT_EQ(manager()->getNoMoveView(), nullptr);
    EXPECT_TRUE(sticker->getChildren().empty());
}

// A frame opened on a sticker outside the running scene never enters it; the sticker is then
// freed. The manager must not keep naming the freed frame at the next scene change.
TEST_F(SelectOperateTest, AFrameOnAStickerOutsideTheSceneGoesWithTheSticker) {
    eng::Node* loose = eng::create<eng::Node>();
    loose->retain();
    loose->setContentSize(eng::Size(50, 50));
    manager()->addSelectOperate(loose, 0, 0, 768, 1024);
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(frame()->getParent(), loose);
    // Gives back the test's reference. The autorelease pool still holds one, so the sticker lives
    // until the next step.
    loose->release();
    h.step();  // the frame's end drains the autorelease pool: the sticker and its frame are freed
    EXPECT_EQ(frame(), nullptr);
    game::ScreenManager::getInstance()->changeScene(game::SCENE_MAP, false);  // clean under ASan
    EXPECT_EQ(frame(), nullptr);
}

// Moving the framed sticker to another parent keeps its frame the open one, so asking for a
// second frame closes it instead of opening one beside it.
TEST_F(SelectOperateTest, AFramedStickerMovedToAnotherParentKeepsOneFrame) {
    SelectOperateView* first = frame();
    eng::Node* other = eng::create<eng::Node>();
    game::MainLayer::getInstance()->addChild(other);
    {
        // Between the two parents no node owns the sticker; without the guard it could be freed
        // there, and its frame with it.
        eng::RefGuard keep(sticker);
        sticker->removeFromParent();
        other->addChild(sticker);
    }
    EXPECT_EQ(frame(), first) << "still the open frame";
    eng::Node* second = addSticker();
    manager()->addSelectOperate(second, 0, 0, 768, 1024);
    EXPECT_TRUE(sticker->getChildren().empty()) << "the first frame was closed";
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(frame()->getParent(), second);
}

}  // namespace
