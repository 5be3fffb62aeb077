#include <gtest/gtest.h>

#include "engine/core/Warning.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "engine/skeleton/SkeletonFactory.h"
#include "tests/engine/layout/LayoutTestUtil.h"
#include "tests/support/Harness.h"

using eng::ArmatureDisplay;
using eng::SkeletonFactory;

namespace {

// The sample bug: bones root > body > wing; in "bug_animation" (24 frames at 24 a second) the
// wing turns to -40 degrees and the body rises from y 20 to 30 at frame 12, then both return.
ArmatureDisplay* loadBug(test::Harness& h) {
    SkeletonFactory& f = SkeletonFactory::getInstance();
    f.clear();
    EXPECT_TRUE(f.loadSkeletonData("sample/skeleton/bug_ske.json"));
    EXPECT_TRUE(f.loadTextureAtlasData("sample/skeleton/bug_tex.json"));
    ArmatureDisplay* d = f.buildArmatureDisplay("bug_armature");
    h.scene()->addChild(d);
    return d;
}

}  // namespace

TEST(Skeleton, ArmaturePlaysANamedAnimationLoopedOrCounted) {
    test::Harness h;
    layouttest::AssetRoot assets;
    ArmatureDisplay* bug = loadBug(h);
    ASSERT_NE(bug, nullptr);
    EXPECT_EQ(bug->getArmatureName(), "bug_armature");
    eng::Node* body = bug->getBoneNode("body");
    eng::Node* wing = bug->getBoneNode("wing");
    ASSERT_TRUE(body && wing);
    EXPECT_EQ(wing->getParent(), body);
    EXPECT_EQ(body->getPosition(), eng::Vec2(0, 20));  // setup pose
    // The slot's sprite shows its atlas region.
    auto* wingSprite = dynamic_cast<eng::Sprite*>(wing->getChildByName("wing"));
    ASSERT_NE(wingSprite, nullptr);
    EXPECT_EQ(wingSprite->getTextureRect().origin, eng::Vec2(64, 0));
    EXPECT_EQ(wingSprite->getContentSize(), eng::Size(64, 32));
    EXPECT_EQ(wingSprite->getAnchorPoint(), eng::Vec2(0, 0.5f));

    EXPECT_FALSE(bug->getAnimation().play("no_such_animation", 0));
    ASSERT_TRUE(bug->getAnimation().play("bug_animation", 0));  // 0: for ever
    h.step(15);                                                  // frame 6 of 24
    EXPECT_NEAR(wing->getRotation(), -20.f, 0.01f);
    EXPECT_NEAR(body->getPositionY(), 25.f, 0.01f);  // sine in-out at half way
    h.step(15);  // frame 12
    EXPECT_NEAR(wing->getRotation(), -40.f, 0.01f);
    EXPECT_NEAR(body->getPositionY(), 30.f, 0.01f);
    h.step(45);  // 1.25 s: the second round, frame 6 again
    EXPECT_TRUE(bug->getAnimation().isPlaying());
    EXPECT_EQ(bug->getAnimation().getCompletedLoops(), 1);
    EXPECT_NEAR(wing->getRotation(), -20.f, 0.01f);

    // Counted: two plays, then it rests on the last frame.
    ASSERT_TRUE(bug->getAnimation().play("bug_animation", 2));
    h.step(90);
    EXPECT_TRUE(bug->getAnimation().isPlaying());
    h.step(30);
    EXPECT_FALSE(bug->getAnimation().isPlaying());
    EXPECT_TRUE(bug->getAnimation().isCompleted());
    EXPECT_NEAR(wing->getRotation(), 0.f, 0.01f);
    EXPECT_EQ(bug->getAnimation().getLastAnimationName(), "bug_animation");
}

TEST(Skeleton, UnknownDataGivesWarningsNotNull) {
    test::Harness h;
    layouttest::AssetRoot assets;
    SkeletonFactory& f = SkeletonFactory::getInstance();
    f.clear();
    eng::WarningCatcher caught;
    EXPECT_FALSE(f.loadSkeletonData("sample/skeleton/missing_ske.json"));
    ArmatureDisplay* d = f.buildArmatureDisplay("bug_armature");
    std::string err = caught.text();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getChildrenCount(), 0u);
    EXPECT_FALSE(d->getAnimation().play("bug_animation", 0));
    EXPECT_NE(err.find("missing_ske.json"), std::string::npos) << err;
    EXPECT_NE(err.find("bug_armature"), std::string::npos) << err;
    f.clear();
}
