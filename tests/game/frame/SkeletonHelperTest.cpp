// The skeletal-animation helper: the insect's data loads, a view plays the named animation as
// often as asked, and the view is scaled and placed like a layout.

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "engine/skeleton/SkeletonFactory.h"
#include "game/frame/DragonBonesManager.h"
#include "game/frame/DragonBonesView.h"
#include "tests/support/GameHarness.h"

namespace {

using namespace game;

// Loads skeleton views in a window of twice the design size, so both ratios are 2 and each scaling
// code except none gives the same factor.
class SkeletonHelper : public ::testing::Test {
protected:
    // The factory is shared by the whole process. It is emptied before and after each test, so the
    // data has to be loaded anew and nothing is passed on to other tests.
    SkeletonHelper() : h({1536, 2048}) { eng::SkeletonFactory::getInstance().clear(); }
    ~SkeletonHelper() override { eng::SkeletonFactory::getInstance().clear(); }

    eng::ArmatureDisplay* display(DragonBonesView* view) {
        // Yields null unless the view holds exactly one child and that child is an armature, so a
        // stray extra node fails the test too.
        return view->getChildrenCount() == 1 ? dynamic_cast<eng::ArmatureDisplay*>(view->getChildren()[0]) : nullptr;
    }

    test::GameHarness h;
};

TEST_F(SkeletonHelper, ViewIsScaledAndPlacedLikeALayout) {
    struct Case {
        ALIGNTYPE align;
        SCALETYPE scale;
        eng::Vec2 scaleXY, position;
    } cases[] = {
        {ALIGN_BOTTOM_CENTER, SCALE_SMALL, {2, 2}, {768, 1024}},
        {ALIGN_TOP_CENTER, SCALE_SMALL, {2, 2}, {768, 2048 - 1024}},
        {ALIGN_CENTER, SCALE_FULL, {2, 2}, {768, 1024}},
        {ALIGN_TOP_LEFT, SCALE_SMALL, {2, 2}, {0, 0}},
        {ALIGN_RIGHT_CENTER, SCALE_FULL_Y, {2, 2}, {0, 0}},
        {ALIGN_BOTTOM_CENTER, SCALE_NONE, {1, 1}, {768, 512}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "align " << c.align << " scale " << c.scale);
        DragonBonesView* view = DragonBonesManager::getInstance()->getActionNodeFromDragonBones("chongzi", c.align, c.scale, 0);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(eng::Vec2(view->getScaleX(), view->getScaleY()), c.scaleXY);
        EXPECT_EQ(view->getPosition(), c.position);
        eng::ArmatureDisplay* armature = display(view);
        ASSERT_NE(armature, nullptr);
        // The armature stays at the view's own origin, so the placement is carried by the view
        // alone.
        EXPECT_EQ(armature->getPosition(), eng::Vec2(0, 0));
    }
}

// The insect loads from its own data; play count 0 repeats for ever, 1 stops after one play.
TEST_F(SkeletonHelper, NamedAnimationPlaysAsOftenAsAsked) {
    DragonBonesManager* bones = DragonBonesManager::getInstance();
    // Two views of the same data that differ just in play count, run side by side over the same
    // frames.
    DragonBonesView* forever = bones->getActionNodeFromDragonBones("chongzi", ALIGN_CENTER, SCALE_SMALL, 0);
    DragonBonesView* once = bones->getActionNodeFromDragonBones("chongzi", ALIGN_CENTER, SCALE_SMALL, 1);
    h.scene()->addChild(forever);
    h.scene()->addChild(once);
    eng::ArmatureDisplay* loop = display(forever);
    eng::ArmatureDisplay* single = display(once);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->getArmatureName(), "chongzi_armature");
    EXPECT_NE(loop->getBoneNode("head"), nullptr);
    EXPECT_EQ(loop->getAnimation().getLastAnimationName(), "chongzi_animation");
    EXPECT_TRUE(loop->getAnimation().isPlaying());

    h.advance(3.5);  // the animation is one second long
    EXPECT_TRUE(loop->getAnimation().isPlaying());
    // In 3.5 s a one-second animation completes three plays and is halfway through the fourth.
    EXPECT_GE(loop->getAnimation().getCompletedLoops(), 3);
    EXPECT_FALSE(single->getAnimation().isPlaying());
    // Completed as well as not playing: this tells an animation that ran to its end from one that
    // never started.
    EXPECT_TRUE(single->getAnimation().isCompleted());
    EXPECT_FALSE(forever->onTouchBegan(nullptr, nullptr)) << "the view claims no touch";
}

}  // namespace
