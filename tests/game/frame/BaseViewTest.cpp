/*
 * Drives pop-ups and views through a running game and reads back what touches and time do to them.
 * The fixture launches a harness and puts an opener view into the scene; most tests then create a
 * pop-up from one template laid over either base, hand it to the opener with a style, and move the
 * clock by hand. Opening and closing are animations, so scale, opacity, callbacks and child counts
 * are checked at moments chosen around their end. Touch priorities come from a count held in
 * SUIManager, which carries on through a test until it is set back. The static hit tests need
 * nothing but nodes in the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/frame/BaseView.h"
#include "game/frame/MainLayer.h"
#include "game/frame/SUIADView.h"
#include "game/frame/SUIManager.h"
#include "game/frame/SUIView.h"
#include "tests/support/GameHarness.h"

namespace {

using game::BaseView;

// A pop-up of either base with a 200 x 200 UI node at (100, 100) that claims every touch.
template <typename Base>
class Claiming : public Base {
public:
    // Has run by the time create returns, because the child-by-child test fills the UI node before
    // the pop-up is added anywhere. The resting scale of 0.8 lets a test tell a return to the
    // node's own scale from a return to 1. Base is a template parameter, so its members are
    // reached through this.
    void onRun() override {
        eng::Node* ui = eng::Node::create();
        ui->setContentSize(eng::Size(200, 200));
        ui->setPosition(100, 100);
        ui->setScale(0.8f);
        this->addChild(ui);
        this->setUINode(ui);
    }
    // Returning true claims the touch, so a pop-up of lower precedence does not get it; the
    // counter shows who was served.
    bool onTouchBegan(eng::Touch*, eng::Event*) override {
        ++began;
        return true;
    }
    // Needs a pop-up that has entered the scene, since the listener is used without a null check.
    int priority() { return this->getOwnTouchListener()->getFixedPriority(); }
    // May be asked at any time: a missing listener gives false before isRegistered is reached.
    bool hasListener() {
        return this->getOwnTouchListener() != nullptr && this->getOwnTouchListener()->isRegistered();
    }
    int began = 0;
};
using GamePopUp = Claiming<game::SUIView>;
using AdPanel = Claiming<game::SUIADView>;

// The position is in the parent's coordinates and marks the lower left corner while the anchor is
// left alone: (50, 50) in a parent at (100, 100) lands at (150, 150).
eng::Node* box(eng::Node* parent, eng::Vec2 at, eng::Size size, const std::string& name = "", int tag = -1) {
    eng::Node* n = eng::Node::create();
    n->setContentSize(size);
    n->setPosition(at);
    n->setName(name);
    n->setTag(tag);
    parent->addChild(n);
    return n;
}

class BaseViewTest : public ::testing::Test {
protected:
    BaseViewTest() {
        h.launch();  // the root scene and the sound search path
        // The splash goes, and with it its change to the title, which would reset the pop-up
        // count in the middle of a test.
        game::MainLayer::getInstance()->removeAllChildren();
        opener = eng::create<BaseView>();
        // The name lets a test ask the scene whether the opener is still there without using a
        // pointer to a removed node.
        opener->setName("opener");
        h.scene()->addChild(opener);
    }
    test::GameHarness h;
    BaseView* opener = nullptr;
};

// The box of the node is closed at its edges: 150 + 100 = 250 across and 150 + 40 = 190 up still
// count.
TEST_F(BaseViewTest, HitTestsSkipHiddenAndTransparentNodes) {
    eng::Node* parent = box(h.scene(), {100, 100}, {300, 300});
    eng::Node* node = box(parent, {50, 50}, {100, 40});  // window box (150, 150) to (250, 190)

    EXPECT_TRUE(BaseView::getIsClickNode(node, {250, 190})) << "edges belong to the box";
    EXPECT_TRUE(BaseView::getIsClickNode(node, {150, 150}));
    EXPECT_FALSE(BaseView::getIsClickNode(node, {251, 170}));
    EXPECT_FALSE(BaseView::getIsClickNode(nullptr, {0, 0}));

    // The small scale is 1 at 768 x 1024: a 20-unit square reaches 10 units out.
    EXPECT_TRUE(BaseView::getIsClickNodeRect(node, {259, 170}, 20));
    // With the touch at x = 260 the square runs from 250 to 270 and its left edge lies on the
    // box's right edge; at 261 it starts at 251 and misses.
    EXPECT_TRUE(BaseView::getIsClickNodeRect(node, {260, 170}, 20)) << "touching edges count";
    EXPECT_FALSE(BaseView::getIsClickNodeRect(node, {261, 170}, 20));

    // Distance to (150, 150) decides, not the box: (155, 155) is about 7.07 away and counts, while
    // (160, 150) is 10 away and does not, although it lies inside the box.
    EXPECT_TRUE(BaseView::getIsClickNodeCircle(node, {155, 155}, 20)) << "around the node's position";
    EXPECT_FALSE(BaseView::getIsClickNodeCircle(node, {160, 150}, 20));

    // Opacity 0 counts as hidden, and 1 out of 255 is enough to be hit again.
    node->setOpacity(0);
    EXPECT_FALSE(BaseView::getIsClickNode(node, {200, 170}));
    EXPECT_FALSE(BaseView::getIsClickNodeRect(node, {200, 170}, 20));
    node->setOpacity(1);
    EXPECT_TRUE(BaseView::getIsClickNode(node, {200, 170}));
    parent->setVisible(false);
    EXPECT_FALSE(BaseView::getIsClickNode(node, {200, 170})) << "a visible node under a hidden parent";
    EXPECT_FALSE(BaseView::getIsClickNodeRect(node, {200, 170}, 20));
    parent->setVisible(true);
    node->setVisible(false);
    EXPECT_FALSE(BaseView::getIsClickNode(node, {200, 170}));
}

TEST_F(BaseViewTest, ABoxOfNoAreaIsNeverHitButItsNeighbourhoodIs) {
    struct Case {
        const char* what;
        eng::Size size;
        eng::Vec2 scale;
    };
    const Case cases[] = {
        {"scaled to nothing", {100, 40}, {0, 0}},
        {"flattened", {100, 40}, {1, 0}},
        {"squeezed", {100, 40}, {0, 1}},
        {"no width", {0, 40}, {1, 1}},
        {"no size", {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Node* node = box(h.scene(), {200, 170}, c.size);
        // A middle anchor keeps the shrunken shape on (200, 170): the flattened case becomes a
        // line from x = 150 to 250 at that height, so the tested point lies right on it.
        node->setAnchorPoint({0.5f, 0.5f});
        node->setScale(c.scale.x, c.scale.y);
        EXPECT_FALSE(BaseView::getIsClickNode(node, {200, 170})) << "not even on the point it shrank to";
        // The square around (205, 170) spans x = 195 to 215 and so takes in the point at 200.
        EXPECT_TRUE(BaseView::getIsClickNodeRect(node, {205, 170}, 20)) << "a working area still meets it";
        node->removeFromParent();
    }
}

// The siblings ahead of the expected one each match in one respect, name or tag, so both must be
// compared. The last sibling matches in both and shows that the first match in child order wins.
TEST_F(BaseViewTest, ShadowIsTheYingZiSiblingWithTheSameTag) {
    eng::Node* parent = box(h.scene(), {0, 0}, {10, 10});
    box(parent, {}, {}, "yingzi", 1);
    eng::Node* node = box(parent, {}, {}, "tool", 2);
    box(parent, {}, {}, "other", 2);
    eng::Node* shadow = box(parent, {}, {}, "yingzi", 2);
    box(parent, {}, {}, "yingzi", 2);

    EXPECT_EQ(BaseView::getYingZi(node), shadow);
    node->setTag(3);
    EXPECT_EQ(BaseView::getYingZi(node), nullptr);
    EXPECT_EQ(BaseView::getYingZi(eng::Node::create()), nullptr) << "a node without a parent has no shadow";
}

TEST_F(BaseViewTest, PopUpsTakePrioritiesAheadOfEveryEarlierOne) {
    auto* first = eng::create<GamePopUp>();
    auto* ad = eng::create<AdPanel>();
    auto* second = eng::create<GamePopUp>();
    opener->addSUINode(first, game::ADD_UI_WHOLE);
    // This panel goes straight into the scene, without addSUINode, and still draws a number from
    // the shared count.
    h.scene()->addChild(ad, 100);
    opener->addSUINode(second, game::ADD_UI_WHOLE);
    // With n pop-ups counted before it, a game pop-up gets -4 - n and an advertising panel -1000 -
    // n. Here n is 0, 1 and 2, which gives -4, -1001 and -6; lower numbers are served first.
    EXPECT_EQ(first->priority(), -4);
    EXPECT_EQ(ad->priority(), -1001);
    EXPECT_EQ(second->priority(), -6);

    // Closing does not lower the count.
    opener->removeSUINode(second, game::ADD_UI_WHOLE, nullptr);
    h.advance(0.6);
    auto* third = eng::create<GamePopUp>();
    opener->addSUINode(third, game::ADD_UI_WHOLE);
    // Three were counted before this one, the closed pop-up included: -4 - 3 = -7.
    EXPECT_EQ(third->priority(), -7);

    // The newest game pop-up is served before older ones, an advertising panel before all.
    h.tap({200, 200});
    EXPECT_EQ(ad->began, 1);
    EXPECT_EQ(third->began + first->began, 0);
    // The panel claims every touch, so it has to go before the order among the game pop-ups can be
    // seen.
    ad->removeFromParent();
    h.tap({200, 200});
    EXPECT_EQ(third->began, 1);
    EXPECT_EQ(first->began, 0);

    // A scene change starts the count again.
    game::SUIManager::getInstance()->setSUIView_index(0);
    auto* fresh = eng::create<AdPanel>();
    opener->addSUINode(fresh, game::ADD_UI_WHOLE);
    EXPECT_EQ(fresh->priority(), -1000);
}

TEST_F(BaseViewTest, ClearEventLetsTouchesPassToThePopUpBehind) {
    auto* behind = eng::create<GamePopUp>();
    auto* front = eng::create<GamePopUp>();
    opener->addSUINode(behind, game::ADD_UI_WHOLE);
    opener->addSUINode(front, game::ADD_UI_WHOLE);

    // Switches the listener off without unregistering it, so the same pop-up can be switched on
    // again at its old place in the order.
    front->clearEvent(true);
    h.tap({200, 200});
    EXPECT_EQ(front->began, 0);
    EXPECT_EQ(behind->began, 1);
    EXPECT_EQ(front->priority(), -5) << "still registered with its priority";

    front->clearEvent(false);
    h.tap({200, 200});
    EXPECT_EQ(front->began, 1);
    EXPECT_EQ(behind->began, 1);

    // A view that never entered the scene has no listener to switch.
    eng::create<BaseView>()->clearEvent(true);
}

TEST_F(BaseViewTest, OpeningScalesTheUINodeInWithItsSound) {
    auto* popUp = eng::create<GamePopUp>();
    opener->addSUINode(popUp, game::ADD_UI_WHOLE);
    EXPECT_EQ(popUp->getParent(), opener);
    // No time has passed yet: adding the pop-up sets the scale to 0 itself, before the animation
    // moves it.
    EXPECT_FLOAT_EQ(popUp->getUINode()->getScale(), 0.f);
    h.advance(0.25);
    EXPECT_GT(popUp->getUINode()->getScale(), 0.8f) << "back-out easing overshoots";
    h.advance(0.3);
    EXPECT_FLOAT_EQ(popUp->getUINode()->getScale(), 0.8f);
    // Compares the whole list, so a second opening sound would fail here too.
    EXPECT_EQ(h.soundsPlayed(), std::vector<std::string>{"caidanchu.mp3"});
}

// The closing step falls between 0.45 and 0.55 s after the call. The callback runs first, with the
// pop-up still attached and listening, and the removal follows.
TEST_F(BaseViewTest, ClosingRunsTheCallbackBeforeThePopUpGoes) {
    auto* popUp = eng::create<GamePopUp>();
    opener->addSUINode(popUp, game::ADD_UI_WHOLE);
    popUp->addGrayLayer();
    h.advance(0.6);
    eng::Node* gray = popUp->getChildByName("grayLayer");
    ASSERT_NE(gray, nullptr);
    EXPECT_EQ(gray->getOpacity(), 255);

    int calls = 0;
    bool attachedDuringCallback = false, listenedDuringCallback = false;
    opener->removeSUINode(popUp, game::ADD_UI_WHOLE, [&] {
        ++calls;
        attachedDuringCallback = popUp->getParent() == opener;
        listenedDuringCallback = popUp->hasListener();
    });
    EXPECT_EQ(h.soundsPlayed().back(), "caidantui.mp3");
    h.advance(0.45);
    EXPECT_EQ(calls, 0);
    // The gray layer is a child of the pop-up, so the opener counts one child and not two.
    EXPECT_EQ(opener->getChildrenCount(), 1u);
    h.advance(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(attachedDuringCallback);
    EXPECT_TRUE(listenedDuringCallback);
    EXPECT_EQ(opener->getChildrenCount(), 0u);
}

// The three readings fall at 0.25, 0.40 and 0.55 s after the call: above the resting scale, below
// it, and gone. After the last one the pop-up's pointer must not be used.
TEST_F(BaseViewTest, ClosingWithoutCallbackOrGrayLayerOnlyShrinksAndRemoves) {
    auto* popUp = eng::create<GamePopUp>();
    opener->addSUINode(popUp, game::ADD_UI_WHOLE);
    h.advance(0.6);
    opener->removeSUINode(popUp, game::ADD_UI_WHOLE, nullptr);
    h.advance(0.25);
    EXPECT_GT(popUp->getUINode()->getScale(), 0.8f) << "back-in easing pulls back first";
    h.advance(0.15);
    EXPECT_LT(popUp->getUINode()->getScale(), 0.8f);
    h.advance(0.15);
    EXPECT_EQ(opener->getChildrenCount(), 0u);
}

TEST_F(BaseViewTest, GrayLayerCoversTheWindowAndFadesIn) {
    opener->addGrayLayer();
    eng::Node* gray = opener->getChildByName("grayLayer");
    ASSERT_NE(gray, nullptr);
    EXPECT_EQ(gray->getOpacity(), 0);
    // The middle of the 768 x 1024 window.
    EXPECT_EQ(gray->getPosition(), eng::Vec2(384, 512));
    eng::Rect covered = gray->getBoundingBox();
    EXPECT_NEAR(covered.size.width, 768, 1e-3);
    EXPECT_NEAR(covered.size.height, 1024, 1e-3);
    h.advance(0.5);
    EXPECT_EQ(gray->getOpacity(), 255);
    opener->removeGrayLayer();
    // Checked without moving the clock: removeGrayLayer takes the layer out at once.
    EXPECT_EQ(opener->getChildByName("grayLayer"), nullptr);
}

// Both times are seconds counted from the removeSUINode call, one just before the closing step and
// one just after it.
struct ChildrenCase {
    int children;
    double stillOpenAt, closedAt;
};

TEST_F(BaseViewTest, ChildByChildClosingWaitsForTheFirstChild) {
    // The closing step runs at (k - 2) x 0.15 + 0.8 s; with one child at 0.65 s.
    const ChildrenCase cases[] = {{1, 0.6, 0.7}, {2, 0.75, 0.85}, {3, 0.9, 1.0}, {5, 1.2, 1.3}};
    // Each pair brackets the step by 0.05 s on either side. Five children give 3 x 0.15 + 0.8 =
    // 1.25, between 1.2 and 1.3.
    for (const ChildrenCase& c : cases) {
        SCOPED_TRACE(c.children);
        auto* popUp = eng::create<GamePopUp>();
        // The children go in before the pop-up is opened, as this style animates the children
        // present.
        for (int i = 0; i < c.children; ++i) box(popUp->getUINode(), {}, {10, 10});
        opener->addSUINode(popUp, game::ADD_UI_CHILDREN);
        h.advance(2.0);
        for (eng::Node* child : popUp->getUINode()->getChildren()) EXPECT_FLOAT_EQ(child->getScale(), 1.f);
        int calls = 0;
        opener->removeSUINode(popUp, game::ADD_UI_CHILDREN, [&] { ++calls; });
        h.advance(c.stillOpenAt);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(popUp->getUINode()->getChildren().back()->getScale(), 0.f)
            << "the last child shrinks first";
        // Advances by the difference, because the clock already stands at stillOpenAt.
        h.advance(c.closedAt - c.stillOpenAt);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(opener->getChildrenCount(), 0u);
    }
}

// A pop-up that closes itself when a touch on it ends, the way panels close on their button.
class SelfClosing : public GamePopUp {
public:
    void onTouchEnded(eng::Touch*, eng::Event*) override { removeFromParent(); }
};

TEST_F(BaseViewTest, PopUpsSurviveBeingRemovedFromTheirOwnCallbacks) {
    // Removed, with its last reference, from its own touch handler.
    auto* popUp = eng::create<SelfClosing>();
    opener->addSUINode(popUp, game::ADD_UI_WHOLE);
    h.step();
    h.tap({200, 200});
    EXPECT_EQ(opener->getChildrenCount(), 0u);
    // One more frame after the removal, so that anything still pointing at the pop-up would be
    // used now.
    h.step();

    // The closing callback takes the opener, and with it the pop-up, away.
    auto* second = eng::create<GamePopUp>();
    opener->addSUINode(second, game::ADD_UI_WHOLE);
    h.step();
    // The closing step must get through its own end after the callback has detached the opener it
    // was started on.
    opener->removeSUINode(second, game::ADD_UI_WHOLE, [this] { opener->removeFromParent(); });
    h.advance(0.6);
    EXPECT_EQ(h.scene()->getChildByName("opener"), nullptr);
}

TEST_F(BaseViewTest, AnUnknownStyleLeavesThePopUpOpen) {
    auto* popUp = eng::create<GamePopUp>();
    // With a value that stands for no known style, closing neither runs the callback nor removes
    // the pop-up, yet the gray layer still fades to 0 and stays attached.
    opener->addSUINode(popUp, static_cast<game::ADD_UI_TYPE>(3));
    EXPECT_FLOAT_EQ(popUp->getUINode()->getScale(), 0.8f) << "no animation";
    popUp->addGrayLayer();
    h.advance(0.5);
    int calls = 0;
    opener->removeSUINode(popUp, static_cast<game::ADD_UI_TYPE>(3), [&] { ++calls; });
    h.advance(2.0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(popUp->getParent(), opener);
    EXPECT_EQ(popUp->getChildByName("grayLayer")->getOpacity(), 0) << "the dimming goes in every case";
}

}  // namespace
