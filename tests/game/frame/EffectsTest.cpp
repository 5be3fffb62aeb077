// Canned effects and particles: where they start and end, what they leave on the effect
// layer, which sounds they make, and that every particle definition they name loads.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "game/frame/BaseView.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/EffectManager.h"
#include "game/frame/MainLayer.h"
#include "game/frame/ParManager.h"
#include "game/frame/SoundManager.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ClaimingView.h"

namespace {

using game::EffectManager;
using game::ParManager;

using Claiming = test::ClaimingView;

// Finds sprites and particle systems by the file they were loaded from, and skips other nodes. The
// result keeps the layer's child order, which lets a test take the first entry as the effect added
// first.
std::vector<eng::Node*> effectChildren(const std::string& file) {
    std::vector<eng::Node*> found;
    for (eng::Node* child : game::EffectLayer::getInstance()->getChildren()) {
        if (auto* sprite = dynamic_cast<eng::Sprite*>(child); sprite && sprite->getFile() == file) found.push_back(child);
        if (auto* system = dynamic_cast<eng::ParticleSystem*>(child); system && system->getFile() == file)
            found.push_back(child);
    }
    return found;
}

// Returns the systems in the layer's child order; the costume sparkle test relies on it to tell
// emitters 0 to 3 apart.
std::vector<eng::ParticleSystem*> effectParticles() {
    std::vector<eng::ParticleSystem*> found;
    for (eng::Node* child : game::EffectLayer::getInstance()->getChildren())
        if (auto* system = dynamic_cast<eng::ParticleSystem*>(child)) found.push_back(system);
    return found;
}

// A 200 x 100 box at `at` on the running scene.
eng::Node* box(test::GameHarness& h, eng::Vec2 at, eng::Size size = {200, 100}) {
    // The anchor is left at its default, and the tests take the position as the bottom-left
    // corner: a box at (300, 300) has its centre at (400, 350).
    eng::Node* node = eng::Node::create();
    node->setContentSize(size);
    node->setPosition(at);
    h.scene()->addChild(node);
    return node;
}

class EffectsTest : public ::testing::Test {
protected:
    // Launched, with the splash gone before it can change the scene (which would empty the
    // effect layer under the test).
    EffectsTest() {
        h.launch();
        game::MainLayer::getInstance()->removeAllChildren();
    }
    test::GameHarness h;
};

// The two cases sit on either side of the middle of the 768-wide window. A tool at 384 counts as
// right and starts one width further right, 384 + 768 = 1152; one at 383 counts as left and starts
// at 383 - 768 = -385.
TEST_F(EffectsTest, ToolSlidesInFromTheSideItStandsOn) {
    struct Case {
        float x, from;
    };
    for (const Case& c : {Case{384, 1152}, Case{383, -385}}) {
        eng::Node* tool = box(h, {c.x, 300});
        // Hidden first, so the check below proves that the effect itself shows the tool.
        tool->setVisible(false);
        EffectManager::getInstance()->addToolEffect(tool);
        EXPECT_TRUE(tool->isVisible());
        EXPECT_FLOAT_EQ(tool->getPositionX(), c.from) << c.x;
        h.advance(0.6);
        EXPECT_FLOAT_EQ(tool->getPositionX(), c.x) << c.x;
        EXPECT_FLOAT_EQ(tool->getPositionY(), 300);
        // The rocking may start only after the slide has ended, so the angle is read a quarter of
        // a second after the resting place was checked.
        h.advance(0.25);
        EXPECT_NE(tool->getRotation(), 0.f) << "rocks once in place";
    }
    EXPECT_EQ(h.soundsPlayed(), (std::vector<std::string>{"daojuchuxian.mp3", "daojuchuxian.mp3"}));
}

// The last two arguments of playToFlatToInit are the scale to return to. They are 2 here, unlike
// the usual 1, so a squash that fell back to full size instead of the given scale would fail.
TEST_F(EffectsTest, SquashStopsARockingNodeWhereItIs) {
    eng::Node* node = box(h, {100, 100});
    node->setScale(2.f);
    EffectManager::getInstance()->playShake(node);
    h.advance(0.25);
    // Taken in mid-swing. The same angle at the end shows that the rocking was stopped, neither
    // carried on under the squash nor turned back to zero.
    const float angle = node->getRotation();
    EffectManager::getInstance()->playToFlatToInit(node, 2.f, 2.f);
    // Three frames are few enough to catch the node still wider and lower than its scale of 2; the
    // 0.3 s that follow let it finish.
    h.step(3);
    EXPECT_GT(node->getScaleX(), 2.f) << "flattened";
    EXPECT_LT(node->getScaleY(), 2.f);
    h.advance(0.3);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 2.f);
    EXPECT_FLOAT_EQ(node->getRotation(), angle);
}

// Two transitions overlap by starting 0.2 s apart, so each must remove its own picture and leave
// the other alone.
TEST_F(EffectsTest, BlackTransitionLetsTouchesThroughAndRemovesOnlyItself) {
    auto* view = eng::create<Claiming>();
    game::MainLayer::getInstance()->addUINode(view);
    EffectManager::getInstance()->addZhuanChang();
    h.advance(0.2);
    EffectManager::getInstance()->addZhuanChang();
    h.advance(0.4);
    std::vector<eng::Node*> black = effectChildren("hei.png");
    ASSERT_EQ(black.size(), 2u);
    EXPECT_EQ(black[0]->getOpacity(), 255);
    EXPECT_EQ(black[0]->getLocalZOrder(), 200);
    // The scaled box is measured, not the content size, since the picture has to fill the 768 x
    // 1024 window whatever its own size is.
    eng::Rect cover = black[0]->getBoundingBox();
    EXPECT_NEAR(cover.size.width, 768, 1e-3);
    EXPECT_NEAR(cover.size.height, 1024, 1e-3);

    // Compared as a difference, so only the tap made under the two black pictures counts.
    const int before = view->began;
    h.tap({384, 512});
    EXPECT_EQ(view->began, before + 1) << "the black picture claims no touch";

    h.advance(1.45);  // 2.05 s after the first
    EXPECT_EQ(effectChildren("hei.png").size(), 1u);
    // The second picture was 0.2 s younger: 1.85 s old at the check above, where it still had to
    // be there, and 2.05 s old now, when it must be gone too.
    h.advance(0.2);
    EXPECT_TRUE(effectChildren("hei.png").empty());
}

// The piece grows past its size to 1.2, then settles to 1 while it turns once.
TEST_F(EffectsTest, PuzzlePieceEndsFullSizeAfterAFullTurn) {
    eng::Node* piece = box(h, {100, 100});
    EffectManager::getInstance()->addPinTu(piece);
    h.advance(0.6);
    EXPECT_NEAR(piece->getScale(), 1.2f, 1e-3);
    // One second has passed here, so the settle began at 0.7 s. Half a turn in 0.3 s puts its end
    // at 1.3 s, and the last checks run at 1.35 s, just after it.
    h.advance(0.4);  // 0.3 into the settle: half a turn
    EXPECT_NEAR(piece->getRotation(), 180.f, 1e-2);
    h.advance(0.35);
    EXPECT_FLOAT_EQ(piece->getScale(), 1.f);
    // The angle stays at 360 and is not set back to 0, which matters to code that later turns the
    // piece relative to its current angle.
    EXPECT_FLOAT_EQ(piece->getRotation(), 360.f);
    EXPECT_EQ(piece->getNumberOfRunningActions(), 0u);
}

// The tick is a child of the tool, while its burst goes on the effect layer at the tool's
// position. A second call adds another of each and replaces nothing.
TEST_F(EffectsTest, TickStandsOnTheBottomEdgeWithASilentSmallBurst) {
    eng::Node* tool = box(h, {300, 400});
    EffectManager::getInstance()->addDuiGou(tool);
    EffectManager::getInstance()->addDuiGou(tool);
    int ticks = 0;
    for (eng::Node* child : tool->getChildren()) {
        if (child->getName() != "duigou") continue;
        ++ticks;
        EXPECT_EQ(child->getAnchorPoint(), eng::Vec2(0.5f, 0.f));
        // Local to the 200 x 100 tool: half its width and no height. With the anchor at the tick's
        // own bottom centre, the tick stands on the edge.
        EXPECT_EQ(child->getPosition(), eng::Vec2(100, 0));
    }
    EXPECT_EQ(ticks, 2);
    std::vector<eng::ParticleSystem*> bursts = effectParticles();
    ASSERT_EQ(bursts.size(), 2u);
    for (eng::ParticleSystem* burst : bursts) {
        // rfind with position 0 can match only at the start, so this is a prefix test; which of
        // the numbered definitions was used is left open.
        EXPECT_EQ(burst->getFile().rfind("particle/wancheng/particle_wancheng", 0), 0u) << burst->getFile();
        EXPECT_EQ(burst->getPosition(), eng::Vec2(300, 400));
    }
    EXPECT_TRUE(h.soundsPlayed().empty());
}

TEST_F(EffectsTest, CameraFlashCoversTheWindowForAFifthOfASecond) {
    EffectManager::getInstance()->addPrintScreen();
    EXPECT_EQ(h.soundsPlayed(), std::vector<std::string>{"printscreen/xiangji.mp3"});
    std::vector<eng::Node*> flash = effectChildren("printscreen/effect.png");
    ASSERT_EQ(flash.size(), 1u);
    // 100 out of 255, so the scene still shows through the flash.
    EXPECT_EQ(flash[0]->getOpacity(), 100);
    EXPECT_NEAR(flash[0]->getBoundingBox().size.width, 768, 1e-3);
    // Just past 0.2 s, by which time the picture must have removed itself.
    h.advance(0.21);
    EXPECT_TRUE(effectChildren("printscreen/effect.png").empty());
}

// --- particles ---

TEST(Particles, PointParticlesAreScaledToFitTheWindow) {
    // The scale is the smaller ratio of the window to 768 x 1024. For 1536 x 2048 both ratios are
    // 2; for 1080 x 1920 they are 1080 / 768 = 1.40625 and 1920 / 1024 = 1.875, and the width
    // decides.
    struct Case {
        eng::Size window;
        float scale;
    };
    for (const Case& c : {Case{{1536, 2048}, 2.f}, Case{{1080, 1920}, 1.40625f}}) {
        // The window size is fixed when the harness is built, so each case needs its own harness
        // and this test cannot use the fixture.
        test::GameHarness h(c.window);
        h.launch();
        eng::ParticleSystem* system = ParManager::getInstance()->addParticle("particle/chuxian/xiaoxing.plist",
                                                                             eng::Vec2(50, 60));
        EXPECT_EQ(system->getParent(), game::EffectLayer::getInstance());
        EXPECT_EQ(system->getPosition(), eng::Vec2(50, 60));
        EXPECT_FLOAT_EQ(system->getScale(), c.scale);
    }
}

// The last two arguments are fractions of the node's size, so 0.5 and 0.5 in a 200 x 100 box give
// (100, 50). As a child of the node the system keeps that local position when the node moves.
TEST_F(EffectsTest, NodeParticleSitsInTheNodeAndMovesWithIt) {
    eng::Node* node = box(h, {100, 100});
    eng::ParticleSystem* system = ParManager::getInstance()->addNodeParticle("particle/huanrao/particle_huanrao.plist",
                                                                             node, 0.5f, 0.5f);
    EXPECT_EQ(system->getParent(), node);
    EXPECT_EQ(system->getPosition(), eng::Vec2(100, 50));
    EXPECT_FLOAT_EQ(system->getScale(), 1.f);
    node->setPosition(300, 300);
    EXPECT_EQ(node->convertToWorldSpace(system->getPosition()), eng::Vec2(400, 350));
}

// With the flag false both completion bursts are silent; with it true they share one sound.
// addChuXianParticle takes no flag, so only the sound switch can quiet it.
TEST_F(EffectsTest, BurstSoundsFollowTheFlagAndTheSwitch) {
    eng::Node* node = box(h, {100, 100});
    ParManager* particles = ParManager::getInstance();
    particles->addWanChengParticle(node, false);
    particles->addWanChengXiaoParticle(node, false);
    EXPECT_TRUE(h.soundsPlayed().empty());
    particles->addWanChengParticle(node, true);
    particles->addWanChengXiaoParticle(node, true);
    particles->addChuXianParticle(node);
    EXPECT_EQ(h.soundsPlayed(), (std::vector<std::string>{"wancheng.mp3", "wancheng.mp3", "chuxian.mp3"}));

    game::SoundManager::getInstance()->stopSound();
    // Both counts are taken after the switch is off, so the differences below come from the one
    // burst that follows.
    const size_t heard = h.soundsPlayed().size();
    const size_t shown = effectParticles().size();
    particles->addChuXianParticle(node);
    EXPECT_EQ(h.soundsPlayed().size(), heard);
    EXPECT_EQ(effectParticles().size(), shown + 1) << "the burst shows silently";
}

// The parent is offset by (50, 80) on purpose: the emitters live on the effect layer, so the
// node's origin has to be converted through its parent, (50 + 100, 80 + 100) = (150, 180).
TEST_F(EffectsTest, BigCostumeSparkleZigzagsOverTheNodeFor2Seconds) {
    eng::Node* parent = box(h, {50, 80}, {0, 0});
    eng::Node* node = eng::Node::create();
    node->setContentSize({140, 500});
    node->setPosition(100, 100);
    parent->addChild(node);
    ParManager::getInstance()->addHuanZhuangParticle(node, true);
    EXPECT_EQ(h.soundsPlayed(), std::vector<std::string>{"huanzhuang.mp3"});
    std::vector<eng::ParticleSystem*> emitters = effectParticles();
    ASSERT_EQ(emitters.size(), 4u);
    for (eng::ParticleSystem* emitter : emitters) {
        EXPECT_EQ(emitter->getFile().rfind("particle/huanzhuang/particle_da", 0), 0u) << emitter->getFile();
        EXPECT_EQ(emitter->getPosition(), eng::Vec2(150, 180)) << "starts on the node's origin";
        EXPECT_FLOAT_EQ(emitter->getScale(), 1.f);
    }
    // One frame takes the emitters to the start of their paths and a little along them, hence the
    // tolerance of 15.
    h.step();
    EXPECT_NEAR(emitters[0]->getPositionX(), 150 + 140, 15) << "emitter 0 begins at the bottom-right corner";
    EXPECT_NEAR(emitters[3]->getPositionY(), 180 + 500, 15) << "emitter 3 begins at the top-left corner";

    // The paths are over by now. Sideways they end 20 inside the 140-wide node, at 20 and 140 - 20
    // = 120 from its left edge; the top is 180 + 500 = 680.
    h.advance(2.0);
    // Ends: 0 and 1 at the top, 2 and 3 at the bottom, each pair on opposite sides.
    const eng::Vec2 ends[4] = {{150 + 20, 680}, {150 + 120, 680}, {150 + 20, 180}, {150 + 120, 180}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(emitters[i]->getPositionX(), ends[i].x, 1e-2) << i;
        EXPECT_NEAR(emitters[i]->getPositionY(), ends[i].y, 1e-2) << i;
    }

    // A node of zero size keeps all four on its origin.
    game::EffectLayer::getInstance()->removeAllChildren();
    node->setContentSize({0, 0});
    ParManager::getInstance()->addHuanZhuangParticle(node, true);
    h.advance(1.0);
    // Read halfway through the run: with no size to cross, not even the inset of 20 may move an
    // emitter off the origin.
    for (eng::ParticleSystem* emitter : effectParticles()) EXPECT_EQ(emitter->getPosition(), eng::Vec2(150, 180));
}

// The short form uses a single emitter that stays on the node's position, where the big one uses
// four moving ones.
TEST_F(EffectsTest, ShortCostumeSparkleAndTheCirclingSparkle) {
    eng::Node* node = box(h, {100, 100});
    ParManager::getInstance()->addHuanZhuangParticle(node, false);
    EXPECT_EQ(h.soundsPlayed(), std::vector<std::string>{"huanzhuang_duan.mp3"});
    std::vector<eng::ParticleSystem*> sparkle = effectParticles();
    ASSERT_EQ(sparkle.size(), 1u);
    EXPECT_EQ(sparkle[0]->getFile().rfind("particle/huanzhuang/particle_x", 0), 0u);
    EXPECT_EQ(sparkle[0]->getPosition(), eng::Vec2(100, 100));
    EXPECT_FLOAT_EQ(sparkle[0]->getScale(), 1.f);

    // Unlike the costume sparkle this one is added to the node itself, so the corners below are in
    // the node's own coordinates.
    ParManager::getInstance()->addHuanRaoParticle(node);
    eng::Node* circling = node->getChildByName("huanrao_par");
    ASSERT_NE(circling, nullptr);
    // Anticlockwise round the 200 x 100 box, a second a side.
    const eng::Vec2 corners[] = {{200, 0}, {200, 100}, {0, 100}, {0, 0}, {200, 0}};
    // The first corner is reached one second after the start, and the fifth entry repeats it to
    // show that the circling goes on into a second lap. Long and short sides take the same second,
    // so the speed differs between them.
    for (const eng::Vec2& corner : corners) {
        h.advance(1.0);
        EXPECT_NEAR(circling->getPositionX(), corner.x, 1e-2);
        EXPECT_NEAR(circling->getPositionY(), corner.y, 1e-2);
    }
}

// Every definition the game names is there, has its picture and emits.
TEST_F(EffectsTest, EveryNamedDefinitionLoadsAndEmits) {
    const char* files[] = {
        "particle/chuxian/xiaoxing.plist",          "particle/wancheng/particle_xingxing.plist",
        "particle/wancheng/particle_wancheng1.plist", "particle/wancheng/particle_wancheng2.plist",
        "particle/wancheng/particle_wancheng3.plist", "particle/huanzhuang/particle_da1.plist",
        "particle/huanzhuang/particle_da2.plist",   "particle/huanzhuang/particle_da3.plist",
        "particle/huanzhuang/particle_x1.plist",    "particle/huanzhuang/particle_x2.plist",
        "particle/huanzhuang/particle_x3.plist",    "particle/huanrao/particle_huanrao.plist",
    };
    for (const char* file : files) {
        eng::ParticleSystem* system = ParManager::getInstance()->addParticle(file, eng::Vec2(300, 300));
        // Gives the system a few frames to emit, since the live count is checked next. Earlier
        // systems may still be on the layer, but each is checked through its own pointer.
        h.advance(0.1);
        EXPECT_GT(system->getTotalParticles(), 0) << file;
        EXPECT_NE(system->getTexture(), nullptr) << file;
        EXPECT_GT(system->getParticleCount(), 0) << file;
    }
}

}  // namespace
