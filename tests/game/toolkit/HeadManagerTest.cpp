#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/frame/EffectLayer.h"
#include "game/toolkit/HeadManager.h"
#include "tests/support/GameHarness.h"

namespace {

using game::HeadManager;

class HeadManagerTest : public ::testing::Test {
protected:
    HeadManagerTest() {
        h.launch();
        h.advance(4.0);  // past the splash and the curtain to the title, which stays
        layer = game::EffectLayer::getInstance();
        layer->removeAllChildren();
    }

    eng::Node* node(eng::Node* parent, eng::Vec2 at, eng::Size size, int tag = -1, eng::Vec2 anchor = {}) {
        eng::Node* n = eng::Node::create();
        n->setPosition(at);
        n->setContentSize(size);
        n->setTag(tag);
        n->setAnchorPoint(anchor);
        parent->addChild(n);
        return n;
    }

    std::vector<eng::Node*> hands(const std::string& name) const {
        std::vector<eng::Node*> found;
        for (eng::Node* child : layer->getChildren())
            if (child->getName() == name) found.push_back(child);
        return found;
    }

    test::GameHarness h;
    eng::Node* layer = nullptr;
};

void expectAt(const eng::Node* hand, eng::Vec2 at, float tolerance = 0.01f) {
    EXPECT_NEAR(hand->getPositionX(), at.x, tolerance);
    EXPECT_NEAR(hand->getPositionY(), at.y, tolerance);
}

TEST_F(HeadManagerTest, TargetHandGlidesOntoTheUnscaledCentreEveryCycle) {
    eng::Node* target = node(h.scene(), {0, 0}, {100, 100}, 7);
    target->setScale(2);  // drawn centre (100, 100); the hand ignores the scale
    HeadManager::getInstance()->addGuideHead(target, game::HEAD_BOTTOM_LEFT);

    ASSERT_EQ(hands("tishiquan_head").size(), 1u);
    eng::Node* hand = hands("tishiquan_head")[0];
    EXPECT_EQ(hand->getTag(), 7);
    EXPECT_EQ(hand->getLocalZOrder(), HeadManager::kHeadZOrder);
    EXPECT_EQ(hand->getAnchorPoint(), eng::Vec2(0, 1));
    EXPECT_FLOAT_EQ(hand->getScale(), 1.f);

    h.step(1, 0.0);  // the cycle starts 50 right of and 50 below the centre
    expectAt(hand, {100, 0});
    h.step(24, 1.0 / 60);  // 0.4 s: half way
    expectAt(hand, {75, 25});
    h.step(24, 1.0 / 60);  // 0.8 s: on the centre, and at once back to the start
    expectAt(hand, {100, 0});
    h.step(12, 1.0 / 60);
    expectAt(hand, {87.5f, 12.5f});

    // Through a moved and scaled parent the centre is taken in window space.
    layer->removeAllChildren();
    eng::Node* parent = node(h.scene(), {100, 200}, {0, 0});
    parent->setScale(2);
    eng::Node* inner = node(parent, {10, 10}, {40, 20}, 3, {0.5f, 0.5f});
    HeadManager::getInstance()->addGuideHead(inner, game::HEAD_CENTER);
    h.step(24, 1.0 / 60);
    expectAt(hands("tishiquan_head")[0], {145, 195});  // between (170, 170) and (120, 220)
}

TEST_F(HeadManagerTest, TargetHandsAccumulateAndGoOneByOneOrAllAtOnce) {
    eng::Node* a = node(h.scene(), {0, 0}, {10, 10}, 5);
    eng::Node* b = node(h.scene(), {300, 300}, {10, 10}, 5);
    eng::Node* c = node(h.scene(), {600, 600}, {10, 10}, 6);
    HeadManager* heads = HeadManager::getInstance();
    heads->addMoveHead(eng::Vec2(1, 1), eng::Vec2(2, 2));
    for (eng::Node* target : {a, b, c}) heads->addGuideHead(target, game::HEAD_BOTTOM_LEFT);
    ASSERT_EQ(hands("tishiquan_head").size(), 3u);
    EXPECT_EQ(hands("move_head").size(), 1u) << "a target hand leaves the drag-guide hand";

    eng::Node* second = hands("tishiquan_head")[1];
    heads->removeGuideHead(b);  // same tag as a: only the first of them goes
    std::vector<eng::Node*> left = hands("tishiquan_head");
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], second);
    EXPECT_EQ(left[1]->getTag(), 6);

    heads->addXuanZhuanGuideHead(c);
    heads->addParticleGuideHead(c);
    EXPECT_EQ(hands("tishiquan_head").size(), 4u);
    heads->removeGuideHead();
    EXPECT_TRUE(hands("tishiquan_head").empty());
    heads->removeGuideHead(a);  // nothing left: nothing happens
    EXPECT_EQ(hands("move_head").size(), 1u);
}

TEST_F(HeadManagerTest, DragGuideHandReplacesTheOthersAndJumpsBackAfterEachGlide) {
    eng::Node* from = node(h.scene(), {100, 100}, {10, 10}, 1);
    eng::Node* to = node(h.scene(), {400, 700}, {10, 10}, 2);
    HeadManager* heads = HeadManager::getInstance();
    heads->addGuideHead(from, game::HEAD_BOTTOM_LEFT);
    heads->addGuideHead(to, game::HEAD_BOTTOM_LEFT);
    heads->addClickHead(to, game::HEAD_CENTER);
    heads->addMoveHead(from, to);
    heads->addMoveHead(from, to);

    EXPECT_TRUE(hands("tishiquan_head").empty());
    EXPECT_TRUE(hands("click_head").empty());
    ASSERT_EQ(hands("move_head").size(), 1u);
    eng::Node* hand = hands("move_head")[0];
    EXPECT_EQ(hand->getLocalZOrder(), HeadManager::kHeadZOrder);
    expectAt(hand, {100, 100});

    h.step(90, 1.0 / 60);  // half the time of an exponential ease-out: 1 - 2^-5 of the way
    EXPECT_NEAR(hand->getPositionY(), 100 + 600 * (1 - 1 / 32.f), 0.5f);
    h.step(89, 1.0 / 60);
    EXPECT_LT(hand->getPositionY(), 700.f);
    h.step(1, 1.0 / 60);  // 3 s: back at the start without a glide
    expectAt(hand, {100, 100}, 1.f);

    heads->setMoveHeadVisible(false);
    EXPECT_FALSE(hand->isVisible());
    heads->removeMoveHead();
    EXPECT_TRUE(hands("move_head").empty());
    heads->removeMoveHead();  // none left: nothing happens
    heads->setMoveHeadVisible(true);
}

TEST_F(HeadManagerTest, PathHandLapsThroughItsPointsAndLeavesTheOtherHands) {
    eng::Node* target = node(h.scene(), {50, 50}, {10, 10}, 4);
    HeadManager* heads = HeadManager::getInstance();
    heads->addClickHead(target, game::HEAD_CENTER);
    heads->addGuideHead(target, game::HEAD_BOTTOM_LEFT);
    heads->addMoveHead(std::vector<eng::Vec2>{{0, 0}, {300, 0}, {300, 300}});
    heads->addMoveHead(std::vector<eng::Vec2>{});  // an empty path changes nothing

    EXPECT_EQ(hands("click_head").size(), 1u);
    EXPECT_EQ(hands("tishiquan_head").size(), 1u);
    ASSERT_EQ(hands("move_head").size(), 1u);
    eng::Node* hand = hands("move_head")[0];
    h.step(1, 0.0);
    h.step(27, 1.0 / 60);  // 0.45 s: the first glide is onto the first point, so half way to the second
    expectAt(hand, {150, 0}, 0.5f);
    h.step(27, 1.0 / 60);  // 0.9 s: a lap is over; the next starts from the last point
    expectAt(hand, {300, 300}, 0.5f);
    h.step(9, 1.0 / 60);  // 0.15 s into the second lap: on the way back to the first point
    expectAt(hand, {150, 150}, 0.5f);
}

TEST_F(HeadManagerTest, TapHandPointsAtTheNamedPointOfTheScaledBox) {
    eng::Node* target = node(h.scene(), {200, 300}, {100, 40}, 1, {0.5f, 0.5f});
    HeadManager* heads = HeadManager::getInstance();
    heads->addClickHead(target, game::HEAD_RIGHT_CENTER);
    ASSERT_EQ(hands("click_head").size(), 1u);
    eng::Node* hand = hands("click_head")[0];
    expectAt(hand, {250, 300});
    EXPECT_EQ(hand->getAnchorPoint(), eng::Vec2(0.25f, 0.7f));

    target->setScale(2);
    heads->addClickHead(target, game::HEAD_BOTTOM_LEFT);
    expectAt(hands("click_head")[0], {100, 260});
    heads->addClickHead(target, static_cast<game::HEADPOSITION>(5));
    expectAt(hands("click_head")[0], {200, 300});
    EXPECT_EQ(hands("click_head").size(), 1u);
    heads->removeClickHead();
    EXPECT_TRUE(hands("click_head").empty());
}

TEST_F(HeadManagerTest, CirclingHandGoesRoundAnticlockwiseInPointEightSeconds) {
    eng::Node* target = node(h.scene(), {400, 400}, {200, 100}, 1);
    HeadManager* heads = HeadManager::getInstance();
    heads->addCircleHead(target);
    heads->addCircleHead(target);
    ASSERT_EQ(hands("circle_head").size(), 2u);
    eng::Node* hand = hands("circle_head")[0];
    expectAt(hand, {400, 450});
    h.step(1, 0.0);
    h.step(12, 1.0 / 60);  // 0.2 s: at the left point
    expectAt(hand, {300, 400}, 0.5f);
    h.step(36, 1.0 / 60);  // 0.8 s: a full lap
    expectAt(hand, {400, 450}, 0.5f);
    heads->removeCircleHead();
    EXPECT_EQ(hands("circle_head").size(), 1u);
}

}  // namespace
