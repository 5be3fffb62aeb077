/*
 * Follows a DropView drag from start to finish. Beginning a drag puts a ghost of the drop node on
 * the effect layer, moves carry it along, and the end flies it home before the node is shown
 * again. The first tests call the drag methods directly with a handmade touch and check the
 * ghost's looks and path. The later ones drag through the harness and take away the view, its
 * parent or the whole scene midway, where the ghost, the streak and the hidden node all have to be
 * put in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/nodes/MotionStreak.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/widgets/Menu.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/MainLayer.h"
#include "game/frame/ScreenManager.h"
#include "game/promo/SDKManager.h"
#include "game/toolkit/DropView.h"
#include "tests/game/toolkit/ToolkitFixture.h"

namespace {

using game::DropView;
using toolkit_test::ghost;

// Counts by type, since the ghost and other nodes may share the effect layer with the streaks.
int streaks() {
    int count = 0;
    for (eng::Node* child : game::EffectLayer::getInstance()->getChildren())
        if (dynamic_cast<eng::MotionStreak*>(child) != nullptr) ++count;
    return count;
}

eng::Touch touchAt(eng::Vec2 at) {
    eng::Touch t;
    // Start, previous and current place are the same, so the touch has not moved yet. Tests change
    // only location afterwards.
    t.location = t.previousLocation = t.startLocation = at;
    return t;
}

// A drag view holding a sprite drop node "yaoping" (tag 7) at (300, 400) inside a group
// placed at (100, 0), beside its shadow.
class DropViewTest : public toolkit_test::ToolkitTest {
protected:
    explicit DropViewTest(eng::Size window = {768, 1024}) : ToolkitTest(window) {
        view = add(eng::create<DropView>());
        group = eng::Node::create();
        // The offset makes the node's own position differ from its place in the world: 300 + 100
        // gives x = 400, which is where the ghost must fly.
        group->setPosition(100, 0);
        view->addChild(group);
        shadow = eng::Sprite::create("sample/dot.png");
        shadow->setName("yingzi");
        // The shadow carries the node's tag and has to vanish and return together with it.
        shadow->setTag(7);
        group->addChild(shadow);
        node = eng::Sprite::create("sample/star.png");
        node->setName("yaoping");
        node->setTag(7);
        node->setPosition(300, 400);
        group->addChild(node);
    }
    DropView* view = nullptr;
    eng::Node* group = nullptr;
    eng::Sprite* shadow = nullptr;
    eng::Sprite* node = nullptr;
};

class DropViewOnLargeWindow : public DropViewTest {
protected:
    // Twice the 768 by 1024 default in both directions, so a size that forgets the fit scale shows
    // up as half of what is expected.
    DropViewOnLargeWindow() : DropViewTest({1536, 2048}) {}  // fit scale 2
};

TEST_F(DropViewOnLargeWindow, GhostGrowsAndTurnsInAndFliesHomeFading) {
    eng::Touch touch = touchAt({500, 600});
    view->setDropNode(node);
    // An empty picture name makes the ghost use the node's own texture. The ghost opens 30 degrees
    // past the given rotation, so -30 starts at 0.
    view->onDropBegin(&touch, "", false, -30, 1.2f, false);

    auto* g = dynamic_cast<eng::Sprite*>(ghost());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g, view->getDropingView());
    EXPECT_EQ(g->getTexture(), node->getTexture()) << "a copy on the drop node's own picture";
    EXPECT_EQ(g->getLocalZOrder(), DropView::kGhostZOrder);
    EXPECT_EQ(g->getAnchorPoint(), eng::Vec2(0.8f, 0.2f));
    EXPECT_EQ(g->getPosition(), eng::Vec2(500, 600));
    EXPECT_FLOAT_EQ(g->getScale(), 1.6f) << "0.8 x fit scale 2";
    EXPECT_FLOAT_EQ(g->getRotation(), 0.f) << "the given rotation + 30";
    EXPECT_FALSE(node->isVisible());
    EXPECT_FALSE(shadow->isVisible());
    EXPECT_EQ(h.soundsPlayed(), std::vector<std::string>{"drop_music.mp3"});

    eng::Node* nextMenu = game::ButtonLayer::getInstance()->getNextMenu();
    // Half a second covers the opening animation. Only after that do the final scale and rotation
    // hold.
    h.advance(0.51);
    EXPECT_EQ(nextMenu->getPosition(), eng::Vec2(400, 0)) << "the bar's corners slide aside";
    EXPECT_FLOAT_EQ(g->getScale(), 2.4f) << "2 x the given 1.2";
    EXPECT_FLOAT_EQ(g->getRotation(), -30.f);

    touch.location = {700, 800};
    view->onDropMove(&touch);
    EXPECT_EQ(g->getPosition(), eng::Vec2(700, 800));

    // The ghost leaves the effect layer when its flight ends. This reference keeps it alive so
    // that its last position and opacity can still be read.
    eng::RefGuard keep(g);
    view->onDropEnd(&touch);
    // The return takes 0.3 s. The first check falls midway, when the node must still be hidden;
    // the second falls just after the end.
    h.advance(0.15);
    EXPECT_EQ(ghost(), g) << "still flying";
    EXPECT_FALSE(node->isVisible());
    h.advance(0.16);
    EXPECT_EQ(nextMenu->getPosition(), eng::Vec2(0, 0)) << "and come back";
    EXPECT_EQ(ghost(), nullptr);
    EXPECT_EQ(view->getDropingView(), nullptr);
    EXPECT_EQ(view->getDropNode(), nullptr);
    EXPECT_EQ(g->getPosition(), eng::Vec2(400, 400)) << "the drop node's place in the world";
    EXPECT_EQ(g->getOpacity(), 100);
    EXPECT_TRUE(node->isVisible());
    EXPECT_TRUE(shadow->isVisible());
}

TEST_F(DropViewTest, FullyTransparentDropNodeSendsTheGhostOffToTheLeft) {
    // A transparent node gives the ghost no visible home, so it leaves sideways by one window
    // width: from x = 500 to 500 - 768 = -268, at the same height.
    node->setOpacity(0);
    eng::Touch touch = touchAt({500, 600});
    view->setDropNode(node);
    view->onDropBegin(&touch, "sample/ring.png", false, 0, 1.2f, false);
    eng::Node* g = ghost();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(static_cast<eng::Sprite*>(g)->getFile(), "sample/ring.png");
    // This window has fit scale 1, so only the opening factor of 0.8 remains.
    EXPECT_FLOAT_EQ(g->getScale(), 0.8f) << "a picture starts at scale 1";

    eng::RefGuard keep(g);
    view->onDropEnd(&touch);
    h.advance(0.31);
    EXPECT_EQ(g->getPosition(), eng::Vec2(500 - 768, 600));
    EXPECT_EQ(ghost(), nullptr);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getOpacity(), 0) << "shown again, still transparent";
}

TEST_F(DropViewTest, KeptNodeStaysAndStreakFollowsTheGhost) {
    eng::Touch touch = touchAt({500, 600});
    view->setDropNode(node);
    view->onDropBegin(&touch, "", true, 0, 1.2f, true);
    EXPECT_TRUE(node->isVisible());
    EXPECT_TRUE(shadow->isVisible());

    eng::MotionStreak* streak = nullptr;
    // The streak is a separate child of the effect layer, not part of the ghost, so it has to be
    // looked up there and moved along separately.
    for (eng::Node* child : game::EffectLayer::getInstance()->getChildren())
        if (auto* s = dynamic_cast<eng::MotionStreak*>(child)) streak = s;
    ASSERT_NE(streak, nullptr);
    EXPECT_FLOAT_EQ(streak->getStroke(), 10.f);
    EXPECT_FLOAT_EQ(streak->getFadeTime(), 1.f);
    ASSERT_NE(streak->getTexture(), nullptr);
    EXPECT_FALSE(streak->getTexture()->isPlaceholder()) << "streak.png is an asset";
    EXPECT_EQ(streak->getPosition(), eng::Vec2(500, 600));

    touch.location = {520, 640};
    view->onDropMove(&touch);
    EXPECT_EQ(streak->getPosition(), eng::Vec2(520, 640));
    view->onDropEnd(&touch);
    EXPECT_EQ(streak->getParent(), nullptr) << "the streak goes at once";
}

TEST_F(DropViewTest, CopyOfAPlainNodeCarriesTwoLevelsOfChildren) {
    eng::Node* plain = eng::Node::create();
    plain->setContentSize({200, 100});
    // Uneven scales show which axis is used: the ghost gets 0.8 * 1.5 = 1.2 both ways, and the 3
    // for Y plays no part.
    plain->setScale(1.5f, 3.f);
    plain->setPosition(400, 300);
    view->addChild(plain);

    // No value here is left at its default, so a property missing from the copy would show.
    eng::Sprite* picture = eng::Sprite::create("sample/star.png");
    picture->setPosition(10, 20);
    picture->setScale(2.f, 3.f);
    picture->setAnchorPoint({0, 1});
    picture->setOpacity(100);
    picture->setVisible(false);
    plain->addChild(picture);

    eng::RenderTexture* canvas = eng::RenderTexture::create(64, 32);
    // Filled with plain red, so the copy's pixels can be compared with what the canvas holds.
    canvas->clear(eng::Color4B(255, 0, 0, 255));
    // Set on the inner sprite because the copy takes its anchor from there, while its position
    // comes from the canvas node.
    canvas->getSprite()->setAnchorPoint({0.25f, 0.75f});
    canvas->setPosition(50, 60);
    plain->addChild(canvas);

    eng::Node* holder = eng::Node::create();
    holder->setContentSize({30, 40});
    holder->setAnchorPoint({0.5f, 0.5f});
    holder->setPosition(70, 80);
    holder->setScale(2.f);
    plain->addChild(holder);
    eng::Sprite* inner = eng::Sprite::create("sample/dot.png");
    inner->setPosition(5, 5);
    holder->addChild(inner);
    inner->addChild(eng::Sprite::create("sample/dot.png"));  // a third level: not copied

    eng::Touch touch = touchAt({100, 100});
    view->setDropNode(plain);
    view->onDropBegin(&touch, "", false, 0, 1.2f, false);
    auto* g = dynamic_cast<eng::Sprite*>(ghost());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getTexture(), nullptr) << "an empty sprite";
    EXPECT_EQ(g->getContentSize(), eng::Size(200, 100));
    EXPECT_FLOAT_EQ(g->getScaleX(), 0.8f * 1.5f) << "the X scale as a uniform scale";
    EXPECT_FLOAT_EQ(g->getScaleY(), 0.8f * 1.5f);
    // The copies keep the order of the originals, so the indices below stand for picture, canvas
    // and holder. An assert, since a shorter list could not be indexed.
    ASSERT_EQ(g->getChildrenCount(), 3u);

    auto* pictureCopy = dynamic_cast<eng::Sprite*>(g->getChildren()[0]);
    ASSERT_NE(pictureCopy, nullptr);
    EXPECT_EQ(pictureCopy->getTexture(), picture->getTexture());
    EXPECT_EQ(pictureCopy->getPosition(), eng::Vec2(10, 20));
    EXPECT_EQ(pictureCopy->getScaleX(), 2.f);
    EXPECT_EQ(pictureCopy->getScaleY(), 3.f);
    EXPECT_EQ(pictureCopy->getAnchorPoint(), eng::Vec2(0, 1));
    EXPECT_EQ(pictureCopy->getOpacity(), 100);
    EXPECT_FALSE(pictureCopy->isVisible());

    auto* canvasCopy = dynamic_cast<eng::Sprite*>(g->getChildren()[1]);
    ASSERT_NE(canvasCopy, nullptr);
    ASSERT_NE(canvasCopy->getTexture(), nullptr);
    // Had the copy shared the live texture, later drawing on the canvas would change the ghost as
    // well.
    EXPECT_NE(canvasCopy->getTexture(), canvas->getTexture()) << "a picture read back, not the live target";
    EXPECT_EQ(canvasCopy->getContentSize(), eng::Size(64, 32));
    EXPECT_EQ(canvasCopy->getTexture()->readPixels().pixelAt(3, 3), canvas->newImage().pixelAt(3, 3));
    EXPECT_EQ(canvasCopy->getAnchorPoint(), eng::Vec2(0.25f, 0.75f)) << "the inner sprite's anchor";
    EXPECT_EQ(canvasCopy->getPosition(), eng::Vec2(50, 60));
    EXPECT_EQ(canvasCopy->getChildrenCount(), 0u) << "a render target's own children are not copied";

    // A plain child is copied as a bare node with only its size and anchor. Its position (70, 80)
    // and scale 2 are dropped, but its own children still come along at their places.
    eng::Node* holderCopy = g->getChildren()[2];
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(holderCopy), nullptr) << "an empty placeholder";
    EXPECT_EQ(holderCopy->getContentSize(), eng::Size(30, 40));
    EXPECT_EQ(holderCopy->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(holderCopy->getPosition(), eng::Vec2(0, 0)) << "neither position nor scale";
    EXPECT_EQ(holderCopy->getScale(), 1.f);
    ASSERT_EQ(holderCopy->getChildrenCount(), 1u);
    EXPECT_EQ(holderCopy->getChildren()[0]->getPosition(), eng::Vec2(5, 5));
    // The depth limit: the dot inside the inner sprite is on the third level and stays behind.
    EXPECT_EQ(holderCopy->getChildren()[0]->getChildrenCount(), 0u);
}

// A view that goes while it holds a ghost takes the ghost with it; left on the effect layer,
// the ghost would swallow every touch for the rest of the run.
TEST_F(DropViewTest, ViewLeavingTheSceneTakesItsGhostAndEndsTheDrag) {
    // Each row pairs the phase of the drag with the way the view leaves.
    struct Case {
        const char* what;
        bool returning;  // the finger has already lifted: the ghost is flying home
        int leave;       // 0 the view is removed, 1 its parent is removed, 2 it is moved away
    };
    const Case cases[] = {
        {"view removed mid-drag", false, 0},         {"view removed during the return", true, 0},
        {"parent removed mid-drag", false, 1},       {"parent removed during the return", true, 1},
        {"view moved off the scene mid-drag", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Node* holder = add(eng::Node::create());
        auto* tray = eng::create<toolkit_test::TestTray>();
        tray->acceptAll = true;
        tray->withStreak = true;
        holder->addChild(tray);
        // The tray is read after it has been removed, so the test holds its own reference.
        eng::RefGuard keepTray(tray);
        eng::Node* jiandao = tray->tool("qiju", "jiandao");

        h.down({200, 100});
        h.step();
        h.move({260, 300});
        ASSERT_NE(ghost(), nullptr);
        // Lifting the finger first puts the ghost on its way home, so the removal then interrupts
        // the flight instead of the drag.
        if (c.returning) h.up({260, 300});

        if (c.leave == 0) tray->removeFromParent();
        if (c.leave == 1) holder->removeFromParent();
        // Moved off without cleanup, so the view is out of the scene but not shut down, unlike in
        // the first two ways of leaving.
        if (c.leave == 2) tray->removeFromParentAndCleanup(false);
        // All of this is checked before any time passes: the cleanup must happen in the removal
        // itself and not wait for an animation that no longer runs.
        EXPECT_EQ(ghost(), nullptr);
        EXPECT_EQ(streaks(), 0);
        EXPECT_EQ(tray->getDropingView(), nullptr);
        EXPECT_EQ(tray->getDropNode(), nullptr);
        EXPECT_TRUE(jiandao->isVisible());
        // The bar's corners need the usual return time to slide back, even though the drag was cut
        // off.
        h.advance(0.31);
        EXPECT_EQ(game::ButtonLayer::getInstance()->getNextMenu()->getPosition(), eng::Vec2(0, 0))
            << "the drag is over for the bar too";

        // The finger goes on and lifts; a view moved off the scene still hears it.
        if (!c.returning) {
            h.move({300, 320});
            h.up({300, 320});
        }
        h.advance(0.5);

        // The next touch reaches the views again.
        auto* other = add(eng::create<toolkit_test::TestTray>());
        // Pressed where the first tray's tool was. A ghost left on the layer would take this tap,
        // and the click list would stay empty.
        h.tap({200, 100});
        EXPECT_EQ(other->clicks, std::vector<std::string>{"jiandao"});
        // Empties the layer so that the next case does not meet this tray under its finger.
        game::MainLayer::getInstance()->removeAllChildren();
    }
}

// A scene change empties the effect layer at once and, with the curtain, tears the old view
// down 0.3 s later: a drag that ended, or is still going, inside that window must touch
// nothing freed, and no ghost may be left over.
TEST_F(DropViewTest, SceneChangeDuringTheReturnTouchesNothingFreed) {
    // All four pairings of curtain and finger are run, because the curtain decides when the old
    // view goes and the finger whether a drag or a flight is cut off.
    struct Case {
        const char* what;
        bool curtain, released;
    };
    const Case cases[] = {
        {"curtain, ghost flying home", true, true},
        {"curtain, finger still down", true, false},
        {"no curtain, ghost flying home", false, true},
        {"no curtain, finger still down", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case's scene change put on the layer, so that the press lands
        // on the new tray.
        game::MainLayer::getInstance()->removeAllChildren();
        auto* tray = add(eng::create<toolkit_test::TestTray>());
        tray->acceptAll = true;
        tray->withStreak = true;
        h.down({200, 100});
        h.step();
        h.move({260, 300});
        if (c.released) h.up({260, 300});

        game::ScreenManager::getInstance()->changeScene(game::SCENE_MAP, c.curtain);
        // The ghost goes at once even with the curtain, when the old view itself is still
        // standing.
        EXPECT_EQ(ghost(), nullptr);
        // Still inside the 0.3 s before the teardown, so with the curtain the late move and
        // release reach the old view after its ghost has gone.
        h.advance(0.1);
        if (!c.released) {
            h.move({280, 320});  // the old view, if still there, follows its finger
            h.up({280, 320});
        }
        // Long enough for the teardown and for anything the release may have started to run out.
        h.advance(3.1);
        EXPECT_EQ(ghost(), nullptr);
    }

    // A streak dropped by the emptied layer is not touched again by the next drag. (The map's
    // house banner, which takes touches at the foot of the window, goes first.)
    game::SDKManager::getInstance()->hideBanner(true);
    game::MainLayer::getInstance()->removeAllChildren();
    auto* tray = add(eng::create<toolkit_test::TestTray>());
    tray->acceptAll = true;
    tray->withStreak = true;
    h.down({200, 100});
    // Takes ghost and streak away while the view still believes it is dragging. The release that
    // follows must cope with both being gone.
    game::EffectLayer::getInstance()->removeAllChildren();
    h.up({200, 100});
    h.step();
    h.down({300, 100});
    EXPECT_NE(ghost(), nullptr);
    // Exactly one: the new drag made its own streak, and the dropped one did not come back.
    EXPECT_EQ(streaks(), 1);
    h.up({300, 100});
    h.advance(0.5);
    EXPECT_EQ(ghost(), nullptr);
    EXPECT_EQ(streaks(), 0);
}

}  // namespace
