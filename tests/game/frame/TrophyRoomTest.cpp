// The trophy room: which trophies show, where they stand, dragging them and saving where
// they land, and the new-trophy pop-up that leads into the room.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/base/Create.h"
#include "engine/store/KeyValueStore.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/MainLayer.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/TrophyManager.h"
#include "game/frame/TrophyOpenView.h"
#include "game/frame/TrophyView.h"
#include "game/frame/UiLayer.h"
#include "tests/support/ClaimingView.h"
#include "tests/support/GameHarness.h"

namespace {

using namespace game;

// Claims every touch that reaches it: whatever lies under a pop-up.
using Scenery = test::ClaimingView;

class TrophyRoom : public ::testing::Test {
protected:
    explicit TrophyRoom(eng::Size window = {768, 1024}) : h(window) { h.launch(); }

    void win(int id, int x = 0, int y = 0) {
        for (TROPHY_TYPE& t : TrophyManager::getInstance()->trophys)
            if (t.id == id) t = {id, x, y, true};
    }
    TrophyView* build() {
        ScreenManager::getInstance()->changeScene(SCENE_TROPHY, false);
        view = dynamic_cast<TrophyView*>(MainLayer::getInstance()->getUINode());
        h.step();
        return view;
    }
    eng::Node* child(eng::Node* ui, const char* name, int tag) {
        for (eng::Node* c : ui->getChildren())
            if (c->getName() == name && c->getTag() == tag) return c;
        return nullptr;
    }
    eng::Node* trophy(int id) { return child(view->getUINode(), "jiangbei", id); }
    eng::Vec2 world(eng::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
    int saved(int id, const char* axis) {
        return eng::KeyValueStore::getInstance().getInt("trophy" + std::to_string(id) + "_" + axis, -999);
    }
    eng::Node* guideHand() { return EffectLayer::getInstance()->getChildByName("move_head"); }

    test::GameHarness h;
    TrophyView* view = nullptr;
};

TEST_F(TrophyRoom, WonTrophiesShowAtTheirSavedPlacesAndNewOnesAreSavedWhereTheyStand) {
    win(1);
    win(2, 120, 340);
    win(3);
    ASSERT_NE(build(), nullptr);
    for (int id = 1; id <= 9; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(trophy(id)->isVisible(), id <= 3);
        EXPECT_EQ(child(view->getUINode(), "jiangbeihui", id)->isVisible(), id > 3);
    }
    EXPECT_EQ(trophy(2)->getPosition(), eng::Vec2(120, 340));
    for (int id : {1, 3}) {
        const eng::Vec2& at = trophy(id)->getPosition();
        EXPECT_EQ(saved(id, "x"), static_cast<int>(at.x));
        EXPECT_EQ(saved(id, "y"), static_cast<int>(at.y));
    }
    EXPECT_EQ(saved(2, "x"), 120);
    EXPECT_EQ(saved(5, "x"), 0) << "every trophy's keys are written";
    ASSERT_NE(guideHand(), nullptr) << "trophy 1 has never been placed";
}

TEST_F(TrophyRoom, GuideHandOnlyForAnUnplacedTrophyOne) {
    win(1, 200, 200);
    win(3);
    build();
    EXPECT_EQ(guideHand(), nullptr);
}

// Closed trophies are not picked up; the first open one among the children wins an overlap;
// a drop saves the position truncated towards zero, and the first touch removes the hand.
TEST_F(TrophyRoom, DraggingAnOpenTrophySavesWhereItIsDropped) {
    win(1);
    win(2);
    build();
    eng::Node* closed = trophy(5);
    closed->setVisible(true);  // even when shown, a closed trophy stays where it is
    eng::Vec2 home = closed->getPosition();
    h.drag(world(closed), world(closed) + eng::Vec2(80, 80));
    EXPECT_EQ(closed->getPosition(), home);

    // Trophy 2 laid over trophy 1: trophy 1 comes first among the children.
    trophy(2)->setPosition(trophy(1)->getPosition());
    eng::Vec2 from = world(trophy(1));
    eng::Vec2 start = trophy(1)->getPosition();
    h.down(from);
    EXPECT_EQ(guideHand(), nullptr);
    EXPECT_EQ(trophy(1)->getLocalZOrder(), 100);
    h.move(from + eng::Vec2(-300.5f, 20.25f));
    h.up(from + eng::Vec2(-300.5f, 20.25f));
    eng::Vec2 end = trophy(1)->getPosition();
    EXPECT_NEAR(end.x, start.x - 300.5f, 0.01);
    EXPECT_EQ(trophy(1)->getLocalZOrder(), 1);
    EXPECT_EQ(trophy(2)->getPosition(), start);
    EXPECT_EQ(saved(1, "x"), static_cast<int>(end.x));
    EXPECT_EQ(saved(1, "y"), static_cast<int>(end.y));
}

// A trophy dropped on its parent's origin counts as never placed: next time it stands at its
// layout place again, which is saved.
TEST_F(TrophyRoom, DropAtTheOriginCountsAsNeverPlaced) {
    win(4);
    build();
    eng::Vec2 layoutPlace = trophy(4)->getPosition();
    eng::Vec2 origin = view->getUINode()->convertToWorldSpace(eng::Vec2(0, 0));
    h.drag(world(trophy(4)), origin, 4);
    EXPECT_EQ(saved(4, "x"), 0);
    EXPECT_EQ(saved(4, "y"), 0);
    build();
    EXPECT_EQ(trophy(4)->getPosition(), layoutPlace);
    EXPECT_EQ(saved(4, "x"), static_cast<int>(layoutPlace.x));
}

// On a window twice the design size the layout is scaled by 2: a finger's way is halved in
// the trophy's parent space.
class BigTrophyRoom : public TrophyRoom {
protected:
    BigTrophyRoom() : TrophyRoom({1536, 2048}) {}
};

TEST_F(BigTrophyRoom, DragFollowsTheFingerOnScreen) {
    win(3, 300, 400);
    build();
    eng::Vec2 from = world(trophy(3));
    h.drag(from, from + eng::Vec2(100, -60));
    EXPECT_EQ(trophy(3)->getPosition(), eng::Vec2(350, 370));
    EXPECT_EQ(world(trophy(3)), from + eng::Vec2(100, -60));
    EXPECT_EQ(saved(3, "x"), 350);
    EXPECT_EQ(saved(3, "y"), 370);
}

TEST_F(TrophyRoom, NewTrophyPopUpPresentsItThenOpensTheRoom) {
    ScreenManager::getInstance()->changeScene(SCENE_MAP, false);  // off the splash and its timer
    Scenery* scenery = eng::create<Scenery>();
    MainLayer::getInstance()->addUINode(scenery);
    win(5);
    TrophyManager* trophies = TrophyManager::getInstance();
    trophies->setNewOpenTrophy(5);
    ASSERT_TRUE(trophies->getIsNewOpenTrophy());
    auto* popUp = dynamic_cast<TrophyOpenView*>(UiLayer::getInstance()->getChildren().at(0));
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(trophies->getNewOpenTrophy(), 0);
    std::vector<std::string> sounds = h.soundsPlayed();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "lingling.mp3"), sounds.end());
    EXPECT_EQ(sounds.back(), "hecai.mp3");

    eng::Node* ui = popUp->getUINode();
    for (int id = 1; id <= 9; ++id) EXPECT_EQ(child(ui, "jiangbei", id)->isVisible(), id == 5) << id;
    eng::Node* rays = ui->getChildByName("guang");
    EXPECT_FALSE(rays->isVisible());
    EXPECT_FLOAT_EQ(child(ui, "jiangbei", 5)->getScale(), 0.f);
    h.advance(0.6);
    EXPECT_TRUE(rays->isVisible());

    h.tap({20, 20});
    EXPECT_EQ(scenery->began, 0) << "the pop-up claims every touch";

    h.advance(3.5);
    EXPECT_EQ(UiLayer::getInstance()->getChildrenCount(), 0u);
    EXPECT_EQ(ScreenManager::getInstance()->currentScene, SCENE_TROPHY);
    view = dynamic_cast<TrophyView*>(MainLayer::getInstance()->getUINode());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(trophy(5)->isVisible());
}

}  // namespace
