// TiaoZhanQiangDaoZhiLiaoView (robbers level, plasters): swaying plasters stuck on open wounds,
// the ring reveal once, step 79, and the view swapped out under a finger.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/stages/challenge/TiaoZhanQiangDaoZhuangShiToolView.h"
#include "tests/game/stages/challenge/RobbersPlay.h"

namespace {

using challengetest::childOf;

class RobbersPlastersTest : public challengetest::RobbersPlay {
protected:
    // The fight won; the plaster view built under the cover.
    void SetUp() override {
        openRobbers();
        toFight();
        toPlasters();
    }
    eng::Node* ui(const std::string& path) { return plastersNode(path); }
    std::vector<eng::Node*> plasters() { return ui("hudie")->getChildren(); }
    std::vector<eng::Node*> wounds() { return ui("shangkou")->getChildren(); }
    eng::Node* hand() { return game::EffectLayer::getInstance()->getChildByName("move_head"); }
    // Plaster k onto wound k, one drag each, the last release left to the caller.
    void coverAllButTheLastRelease() { coverWounds(false); }
};

TEST_F(RobbersPlastersTest, PlastersSwayInPlaceAndTheHandPointsFromTheFirstToTheFirstWound) {
    EXPECT_FALSE(ui("jiezhi")->isVisible());
    std::vector<eng::Vec2> homes;
    for (eng::Node* plaster : plasters()) homes.push_back(plaster->getPosition());
    std::vector<float> reach(homes.size(), 0);
    for (int frame = 0; frame < 150; ++frame) {
        h.step();
        for (size_t k = 0; k < homes.size(); ++k) {
            const eng::Vec2 d = plasters()[k]->getPosition() - homes[k];
            EXPECT_TRUE(std::fabs(d.x) < 1e-3f || std::fabs(d.y) < 1e-3f) << "along one axis";
            reach[k] = std::max(reach[k], d.length());
        }
    }
    for (float r : reach) {
        EXPECT_GT(r, 9.f);
        EXPECT_LE(r, 10.5f) << "10 from home, and a frame of movement";
    }
    ASSERT_NE(hand(), nullptr);
}

TEST_F(RobbersPlastersTest, APlasterSticksOnlyOnAnOpenWoundAndCanMoveOn) {
    h.advance(1.0);  // the guide hand
    eng::Node* plaster = plasters().front();
    eng::Node* first = wounds()[0];
    eng::Node* second = wounds()[1];

    // Let go over nothing: it flies back and sways on.
    grab(plaster, 0.3);
    EXPECT_EQ(hand(), nullptr) << "the hand goes with the first plaster picked up";
    EXPECT_FALSE(plaster->isVisible());
    moveTo(h.nodeCentre(plaster) + eng::Vec2(0, 250));
    release();
    EXPECT_TRUE(plaster->isVisible());
    EXPECT_GT(plaster->getNumberOfRunningActions(), 0u);
    for (eng::Node* wound : wounds()) EXPECT_EQ(wound->getOpacity(), 255);

    // Over an open wound it sticks there and stops swaying.
    grab(plaster, 0.3);
    moveTo(h.nodeCentre(first));
    EXPECT_EQ(first->getOpacity(), 254);
    EXPECT_FALSE(plasterView->getDropingView()->isVisible());
    EXPECT_TRUE(plaster->isVisible());
    EXPECT_EQ(plaster->getPosition(), first->getPosition());
    release();
    EXPECT_EQ(plaster->getPosition(), first->getPosition());
    EXPECT_EQ(plaster->getNumberOfRunningActions(), 0u);

    // Picked up again and moved on: the first wound stays covered without it.
    grab(plaster, 0.3);
    moveTo(h.nodeCentre(second));
    release();
    EXPECT_EQ(first->getOpacity(), 254);
    EXPECT_EQ(second->getOpacity(), 254);
    EXPECT_EQ(plaster->getPosition(), second->getPosition());
    EXPECT_FALSE(ui("jiezhi")->isVisible()) << "two wounds are open";
}

TEST_F(RobbersPlastersTest, OneDragCoversEveryOpenWoundUnderTheFingerAndEndsOnTheLast) {
    eng::Node* first = wounds()[0];
    eng::Node* second = wounds()[1];
    second->setPosition(first->getPosition() + eng::Vec2(12, -6));  // two wounds overlapping
    eng::Node* plaster = plasters()[2];
    grab(plaster, 0.3);
    moveTo((h.nodeCentre(first) + h.nodeCentre(second)) * 0.5f);
    release();
    EXPECT_EQ(first->getOpacity(), 254);
    EXPECT_EQ(second->getOpacity(), 254);
    EXPECT_EQ(plaster->getPosition(), second->getPosition());
}

TEST_F(RobbersPlastersTest, TheLastWoundCoveredRevealsTheRingOnceAndStep79Follows) {
    coverAllButTheLastRelease();
    h.up(finger);
    const double released = eng::Engine::getInstance().getClock().now();
    ASSERT_TRUE(ui("jiezhi")->isVisible());
    EXPECT_EQ(ui("jiezhi/bg")->getScale(), 0);
    EXPECT_EQ(ui("jiezhi/jiezhi")->getScale(), 0);

    // While it runs the plasters take no touch: no second reveal, no second step 79.
    h.advance(1.0);
    eng::Node* plaster = plasters().front();
    h.down(h.nodeCentre(plaster));
    EXPECT_EQ(plasterView->getDropNode(), nullptr);
    EXPECT_EQ(ghost(), nullptr);
    h.move(h.nodeCentre(plaster) + eng::Vec2(40, 40));
    h.up(h.nodeCentre(plaster) + eng::Vec2(40, 40));

    h.advance(1.05);  // 2 s: the wounds have faded
    for (eng::Node* wound : wounds()) EXPECT_EQ(wound->getOpacity(), 0);
    h.advance(0.55);  // 2.5 s: ring and flash have popped up
    EXPECT_NEAR(ui("jiezhi/jiezhi")->getScale(), 1, 1e-3);
    EXPECT_NEAR(ui("jiezhi/bg")->getScale(), 1, 1e-3);
    h.advance(2.55);  // 5 s: the flash has gone again
    EXPECT_NEAR(ui("jiezhi/bg")->getScale(), 0, 1e-3);
    EXPECT_NEAR(ui("jiezhi/jiezhi")->getScale(), 1, 1e-3);

    while (level->step == 78 && eng::Engine::getInstance().getClock().now() - released < 8) h.step();
    ASSERT_EQ(level->step, 79);
    EXPECT_NEAR(eng::Engine::getInstance().getClock().now() - released, 6.5, 0.02);
    h.advance(1.05);
    auto* ring = dynamic_cast<game::TiaoZhanQiangDaoZhuangShiView*>(level->getChildByName("zhuangshi"));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(childOf<game::TiaoZhanQiangDaoZhiLiaoView>(level), nullptr);
    h.advance(8.0);
    EXPECT_EQ(level->getChildByName("zhuangshi"), ring) << "built once";
    EXPECT_EQ(level->step, 79);
}

TEST_F(RobbersPlastersTest, AFingerHeldOnAPlasterThroughStep79LeavesNoGhostAndTouchesGoOn) {
    coverAllButTheLastRelease();
    release();
    // Held on a plaster until the plasters are gone.
    eng::Node* plaster = plasters().front();
    finger = h.nodeCentre(plaster);
    h.down(finger);
    for (int i = 0; i < 20 && level->step == 78; ++i) {
        finger = finger + eng::Vec2(2, 0);
        h.move(finger);
        h.advance(0.5);
    }
    ASSERT_EQ(level->step, 79);
    h.advance(1.05);
    ASSERT_EQ(childOf<game::TiaoZhanQiangDaoZhiLiaoView>(level), nullptr);
    EXPECT_EQ(ghost(), nullptr);
    h.up(finger);

    auto* ring = dynamic_cast<game::TiaoZhanQiangDaoZhuangShiView*>(level->getChildByName("zhuangshi"));
    ASSERT_NE(ring, nullptr);
    eng::Node* tool = eng::findNodeByPath(ring->toolView->getUINode(), "tool/tool1/zuanshi");
    h.down(h.nodeCentre(tool));
    EXPECT_NE(ghost(), nullptr) << "the ring's tools take touches";
    h.up(h.nodeCentre(tool));
}

}  // namespace
