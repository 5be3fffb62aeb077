// JinGongZhaoZeView, JinGongZhaoZeToolView and JinGongZhaoZeYaoShuiView (swamp game, its find
// panel and the potion pop-up): the creatures' motion, the five turns in random order, the
// taps, the last find of a kind, and the pop-up's timetable.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "game/frame/ReaderManager.h"
#include "game/stages/care/JinGongDuiHuaView.h"
#include "game/stages/care/JinGongZhaoZeToolView.h"
#include "game/stages/care/JinGongZhaoZeView.h"
#include "game/stages/care/JinGongZhaoZeYaoShuiView.h"
#include "tests/game/stages/care/PalaceFixture.h"

namespace {

using game::JinGongZhaoZeView;
using palacetest::childOf;
using palacetest::nextShown;
using palacetest::played;

const char* const kError = "cvb_2/dianjicuowu.mp3";

class PalaceSwampTest : public ::testing::Test {
protected:
    PalaceSwampTest() { storytest::bootToTitle(h); }

    void build() { swamp = storytest::addStage(eng::create<JinGongZhaoZeView>()); }
    // The dialogue comes at 1 s and its bubble rests 0.5 s later; dismissing it starts turn 1.
    void startGame() {
        h.advance(1.6);
        h.tap({384, 512});
        h.advance(0.6);
    }
    eng::Node* item(const std::string& kind, int tag) {
        for (eng::Node* child : swamp->getUINode()->getChildren())
            if (child->getName() == kind && child->getTag() == tag) return child;
        return nullptr;
    }
    std::vector<eng::Node*> items(const std::string& kind) {
        std::vector<eng::Node*> found;
        for (eng::Node* child : swamp->getUINode()->getChildren())
            if (child->getName() == kind) found.push_back(child);
        return found;
    }
    game::JinGongZhaoZeToolView* panel() {
        return dynamic_cast<game::JinGongZhaoZeToolView*>(swamp->getChildByName("tool"));
    }
    eng::Node* slot(const std::string& kind, int tag) {
        for (eng::Node* child : panel()->getUINode()->getChildByName(kind)->getChildren())
            if (child->getName() == "hui" && child->getTag() == tag) return child;
        return nullptr;
    }
    int panels() {
        int n = 0;
        for (eng::Node* child : swamp->getChildren()) n += child->getName() == "tool" ? 1 : 0;
        return n;
    }
    std::string kind() { return game::shouJiName(swamp->currentType); }
    std::string otherKind() { return kind() == "hua" ? "mogu" : "hua"; }

    test::GameHarness h;
    JinGongZhaoZeView* swamp = nullptr;
};

// Wanderers face their way by their rule at each new leg (every 5 s); swayers go 10 either
// side of their place; the rest stay still.
TEST_F(PalaceSwampTest, CreaturesWanderFacingByTheirRuleOrSwayInPlace) {
    build();
    struct Case {
        const char* kind;
        int tag;
        bool faceLeftWhenGoingLeft;  // rule A; rule B is the mirror
    };
    const Case wanderers[] = {{"hudie", 3, true}, {"hudie", 4, false}, {"chong", 2, true}, {"chong", 5, true}};
    const eng::Vec2 swayHome = item("chong", 3)->getPosition();
    const eng::Vec2 stillHome = item("hua", 1)->getPosition();
    for (int leg = 0; leg < 4; ++leg) {
        SCOPED_TRACE(leg);
        std::vector<eng::Vec2> from;
        h.advance(leg == 0 ? 0.5 : 4.0);
        for (const Case& c : wanderers) from.push_back(item(c.kind, c.tag)->getPosition());
        h.advance(1.0);
        for (size_t i = 0; i < std::size(wanderers); ++i) {
            const Case& c = wanderers[i];
            eng::Node* creature = item(c.kind, c.tag);
            const eng::Vec2 at = creature->getPosition();
            EXPECT_GE(at.x, 100 - 1) << c.kind << c.tag;
            EXPECT_LE(at.x, 667 + 1) << c.kind << c.tag;
            if (std::abs(at.x - from[i].x) < 0.5f) continue;
            const bool goingLeft = at.x < from[i].x;
            const bool facesLeft = creature->getScaleX() < 0;
            EXPECT_EQ(facesLeft, goingLeft == c.faceLeftWhenGoingLeft) << c.kind << c.tag;
            EXPECT_EQ(std::abs(creature->getScaleX()), 1.f);
        }
        EXPECT_LE(std::abs(item("chong", 3)->getPositionX() - swayHome.x), 10.01f);
        EXPECT_EQ(item("chong", 3)->getPositionY(), swayHome.y);
        EXPECT_EQ(item("hua", 1)->getPosition(), stillHome);
    }
}

// Each turn draws random mod 5 until it finds a kind not had yet: every kind once, in an order
// that follows the seed; after the fifth, the potion pop-up.
TEST_F(PalaceSwampTest, TheFiveTurnsFollowTheSeedWithoutRepeats) {
    std::vector<std::vector<int>> orders;
    for (unsigned seed : {1u, 12u}) {
        SCOPED_TRACE(seed);
        build();
        eng::Random& random = eng::Engine::getInstance().getRandom();
        random.seed(seed);
        eng::Random mirror = random;
        std::vector<int> expected;
        std::vector<bool> had(5, false);
        for (int turn = 0; turn < 5; ++turn) {
            int d = mirror.next() % 5;
            while (had[d]) d = mirror.next() % 5;
            had[d] = true;
            expected.push_back(d + 1);
        }
        std::vector<int> order;
        for (int turn = 0; turn < 5; ++turn) {
            swamp->addShouJi();
            order.push_back(swamp->currentType);
        }
        EXPECT_EQ(order, expected);
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_EQ(childOf<game::JinGongZhaoZeYaoShuiView>(swamp), nullptr);
        swamp->addShouJi();
        EXPECT_NE(childOf<game::JinGongZhaoZeYaoShuiView>(swamp), nullptr);
        orders.push_back(order);
        swamp->removeFromParent();
    }
    EXPECT_NE(orders[0], orders[1]);
}

TEST_F(PalaceSwampTest, WrongTapsPlayTheErrorSoundAndChangeNothing) {
    build();
    // Before the dialogue no kind is current: any item is wrong.
    h.advance(0.5);
    h.tap(h.nodeCentre(item("hua", 1)));
    EXPECT_EQ(played(h, kError), 1);
    EXPECT_TRUE(item("hua", 1)->isVisible());
    // Empty swamp is not claimed.
    h.down({384, 560});
    EXPECT_EQ(swamp->getClickNode(), nullptr);
    h.up({384, 560});
    EXPECT_EQ(played(h, kError), 1);

    startGame();
    ASSERT_NE(panel(), nullptr);
    eng::Node* wrong = items(otherKind()).front();
    h.tap(h.nodeCentre(wrong));
    EXPECT_EQ(played(h, kError), 2);
    EXPECT_TRUE(wrong->isVisible());
    for (eng::Node* grey : panel()->getUINode()->getChildByName(kind())->getChildren()) {
        if (grey->getName() == "hui") {
            EXPECT_TRUE(grey->isVisible());
        }
    }
}

// Each find greys out its slot and flies a copy there; the last find of the kind switches the
// touches off, the panel leaves after 1 s, and 0.5 s later the next turn's panel is the only
// one. An item whose slot is missing still counts, its copy flying to the window's corner.
TEST_F(PalaceSwampTest, TheLastFindOfAKindEndsTheTurn) {
    build();
    startGame();
    const std::string first = kind();
    std::vector<eng::Node*> toFind = items(first);
    ASSERT_GE(toFind.size(), 2u);
    eng::Node* noSlot = slot(first, toFind.back()->getTag());
    noSlot->removeFromParent();

    for (eng::Node* found : toFind) {
        SCOPED_TRACE(found->getTag());
        eng::Node* grey = found == toFind.back() ? nullptr : slot(first, found->getTag());
        const size_t effects = game::EffectLayer::getInstance()->getChildrenCount();
        h.tap(h.nodeCentre(found));
        EXPECT_FALSE(found->isVisible());
        if (grey != nullptr) {
            EXPECT_FALSE(grey->isVisible());
        }
        ASSERT_GT(game::EffectLayer::getInstance()->getChildrenCount(), effects);
        eng::Node* copy = game::EffectLayer::getInstance()->getChildren().back();
        size_t pictures = 0;
        for (eng::Node* child : found->getChildren()) pictures += dynamic_cast<eng::Sprite*>(child) != nullptr ? 1 : 0;
        EXPECT_EQ(copy->getChildrenCount(), pictures) << "one sprite per picture";
        const eng::Vec2 goal = grey != nullptr ? game::EffectLayer::getInstance()->convertToNodeSpace(
                                                     grey->getParent()->convertToWorldSpace(grey->getPosition()))
                                               : eng::Vec2(0, 0);
        const float start = copy->getPosition().distance(goal);
        h.advance(0.45);
        EXPECT_LT(copy->getPosition().distance(goal), start);
        h.advance(0.1);
        h.tap(h.nodeCentre(found));  // a found item cannot be found again
    }
    EXPECT_EQ(played(h, kError), 0);

    // Between turns the touches are off.
    h.tap(h.nodeCentre(items(otherKind()).front()));
    EXPECT_EQ(played(h, kError), 0);
    game::JinGongZhaoZeToolView* old = panel();
    eng::RefGuard keepOld(old);
    // 0.55 s and two tap frames have passed since the last find.
    h.advance(0.95 - 0.55 - 2.0 / 60);
    EXPECT_EQ(old->getPosition(), eng::Vec2(0, 0)) << "the panel waits 1 s";
    h.advance(0.45);
    EXPECT_LT(old->getPositionY(), 0.f) << "then leaves";
    EXPECT_EQ(old->getParent(), swamp);
    // Frame by frame through the 1.5 s mark: never two panels at once.
    for (int frame = 0; frame < 9; ++frame) {
        h.step();
        EXPECT_LE(panels(), 1) << frame;
    }
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(panels(), 1);
    ASSERT_NE(panel(), nullptr);
    EXPECT_NE(kind(), first);
    EXPECT_TRUE(panel()->getUINode()->getChildByName(kind())->isVisible());
    EXPECT_FALSE(panel()->getUINode()->getChildByName(first)->isVisible());
    h.tap(h.nodeCentre(items(otherKind()).front()));
    EXPECT_EQ(played(h, kError), 1) << "touches are on again";
}

// The potion pop-up's timetable from the moment it is added, and its looping timeline.
TEST_F(PalaceSwampTest, ThePotionPopUpPlaysItsTimetableAndShowsNext) {
    build();
    game::ButtonLayer::getInstance()->setNextVisible(false);
    auto* potion = eng::create<game::JinGongZhaoZeYaoShuiView>();
    swamp->addChild(potion);
    eng::Node* ui = potion->getUINode();
    eng::Node* bg = ui->getChildByName("bg");
    eng::Node* ren = ui->getChildByName("ren");
    eng::Node* bottle = ui->getChildByName("yaoshui");
    const eng::Vec2 home = ren->getPosition();
    EXPECT_NE(potion->getChildByName("grayLayer"), nullptr);
    EXPECT_EQ(played(h, "kaishi.mp3"), 1);
    EXPECT_FALSE(ren->isVisible());

    struct Moment {
        double at;
        std::function<void()> check;
    };
    const Moment moments[] = {
        {1.45, [&] {
             EXPECT_EQ(bg->getScale(), 1.f);
             EXPECT_EQ(ren->getPosition(), home);
         }},
        {1.55, [&] {
             EXPECT_EQ(ren->getPositionX(), -768);
             EXPECT_FALSE(ren->isVisible());
         }},
        {1.9, [&] { EXPECT_LT(bg->getScale(), 1.f) << "shrinking"; }},
        {2.05, [&] {
             EXPECT_TRUE(ren->isVisible());
             EXPECT_GT(ren->getPositionX(), -768);
         }},
        {3.05, [&] { EXPECT_EQ(ren->getPosition(), home); }},
        {3.95, [&] {
             EXPECT_EQ(bottle->getRotation(), 0);
             EXPECT_EQ(bottle->getScale(), 1.f);
         }},
        {4.30, [&] {
             EXPECT_GT(bottle->getRotation(), 0);
             EXPECT_LT(bottle->getRotation(), 180);
             EXPECT_LT(bottle->getScale(), 1.f);
         }},
        {4.95, [&] { EXPECT_EQ(played(h, "wancheng.mp3"), 0); }},
        {5.05, [&] {
             EXPECT_EQ(played(h, "wancheng.mp3"), 1);
             EXPECT_FLOAT_EQ(bottle->getScale(), 0.3f);
             EXPECT_FLOAT_EQ(bottle->getRotation(), 360);
         }},
        {5.95, [&] { EXPECT_FALSE(nextShown()); }},
        {6.05, [&] { EXPECT_TRUE(nextShown()); }},
        {10.0, [&] { EXPECT_NE(ui->getActionByTag(game::ReaderManager::kTimelineTag), nullptr) << "loops"; }},
    };
    double now = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        h.advance(m.at - now);
        now = m.at;
        m.check();
    }
}

}  // namespace
