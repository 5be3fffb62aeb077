/*
 * Launches the game in a test harness and checks the state start-up leaves behind: engine
 * settings, the root scene's children in order, and the splash as the main layer's one view. The
 * later tests send keys, touches and banner requests through the same harness and watch how the
 * layers answer. Each test makes its own harness and launches it before using the layer
 * singletons. Whatever launch reads or overwrites, such as engine settings or Java answers, has to
 * be set before that call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Journal.h"
#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "game/frame/AppDelegate.h"
#include "game/frame/BaseView.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/MainLayer.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/UiLayer.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ClaimingView.h"

namespace {

using game::MainLayer;

TEST(StartUp, LaunchSetsUpTheWindowViewAndTheFrameLoop) {
    test::GameHarness h;
    eng::Engine& engine = eng::Engine::getInstance();
    // Both settings start at values that launch has to overwrite, so the checks below can't pass
    // on leftovers.
    engine.setDisplayStats(true);
    engine.setAnimationInterval(0.1);
    h.launch();
    EXPECT_TRUE(engine.hasWindowView());
    EXPECT_EQ(engine.getWindowTitle(), "Lunavelle");
    EXPECT_FALSE(engine.isDisplayStats());
    EXPECT_DOUBLE_EQ(engine.getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(eng::FileUtils::getInstance().getSearchPaths(),
              (std::vector<std::string>{"common", "sound", "particle"}));

    // A second delegate is enough to drive pause and resume, because the animating state they
    // switch is read from the engine singleton.
    game::AppDelegate app;
    app.applicationDidEnterBackground();
    EXPECT_FALSE(engine.isAnimating());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(engine.isAnimating());
}

TEST(StartUp, AnExistingWindowViewKeepsItsTitle) {
    test::GameHarness h;
    // With this flag set, launch finds a window view already there and must leave the title alone;
    // in the test above it sets its own.
    eng::Engine::getInstance().setHasWindowView(true);
    eng::Engine::getInstance().setWindowTitle("host window");
    h.launch();
    EXPECT_EQ(eng::Engine::getInstance().getWindowTitle(), "host window");
}

TEST(StartUp, RootSceneStacksTheLayersTheBackdropAndTheParticle) {
    test::GameHarness h({1080, 1920});
    // Has to come before launch, which lays out the backdrop: 90 plus a fixed 15 gives the 105
    // expected below, both as its y position and as the height of the strip.
    h.javaAnswers("getBannerHeight", "90");
    h.launch();

    const std::vector<eng::Node*>& children = h.scene()->getChildren();
    ASSERT_EQ(children.size(), 6u);
    EXPECT_EQ(children[0], MainLayer::getInstance());
    EXPECT_EQ(children[1], game::ButtonLayer::getInstance());
    EXPECT_EQ(children[2], game::EffectLayer::getInstance());
    EXPECT_EQ(children[3], game::UiLayer::getInstance());
    for (eng::Node* child : children) EXPECT_EQ(child->getLocalZOrder(), 0);

    // The banner backdrop: hidden, hanging from (window centre, 105), with a 1080 x 105 strip.
    auto* backdrop = dynamic_cast<eng::Sprite*>(children[4]);
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getName(), "banner_bg");
    EXPECT_EQ(backdrop->getFile(), "ad.png");
    EXPECT_FALSE(backdrop->isVisible());
    EXPECT_EQ(backdrop->getAnchorPoint(), eng::Vec2(0.5f, 1.f));
    EXPECT_EQ(backdrop->getPosition(), eng::Vec2(540, 105));
    ASSERT_EQ(backdrop->getChildrenCount(), 1u);
    auto* strip = dynamic_cast<eng::Sprite*>(backdrop->getChildren()[0]);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getFile(), "hei.png");
    EXPECT_EQ(strip->getLocalZOrder(), -1);
    eng::Rect stripBox = strip->getBoundingBox();
    EXPECT_NEAR(stripBox.size.width, 1080, 1e-3);
    EXPECT_NEAR(stripBox.size.height, 105, 1e-3);
    EXPECT_NEAR(stripBox.getMaxY(), backdrop->getContentSize().height, 1e-3) << "hangs from the top edge";

    auto* ambient = dynamic_cast<eng::ParticleSystem*>(children[5]);
    ASSERT_NE(ambient, nullptr);
    EXPECT_EQ(ambient->getPosition(), eng::Vec2(540, 960));
    // The scale is window width over design width, 1080 / 768 = 1.40625. The height ratio, 1920 /
    // 1024 = 1.875, would give a different number.
    EXPECT_FLOAT_EQ(ambient->getScale(), 1.40625f);

    // The splash is the main layer's current view.
    EXPECT_EQ(game::ScreenManager::getInstance()->currentScene, game::SCENE_LOGO);
    ASSERT_EQ(MainLayer::getInstance()->getChildrenCount(), 1u);
    EXPECT_EQ(MainLayer::getInstance()->getUINode(), MainLayer::getInstance()->getChildren()[0]);
}

TEST(StartUp, BackKeyTwiceOpensOneExitPanel) {
    test::GameHarness h;
    h.launch();
    h.back();
    h.step();
    h.back();
    // Counting by name among the scene's children shows a duplicate, which a lookup of a single
    // node would hide.
    int panels = 0;
    for (eng::Node* child : h.scene()->getChildren())
        if (child->getName() == "tuichu") {
            ++panels;
            EXPECT_EQ(child->getLocalZOrder(), 102);
        }
    EXPECT_EQ(panels, 1);

    // Enter must not act as the back key: a second panel opened by it would outlive the removal
    // below and fail the null check.
    h.pressKey(eng::KeyCode::Enter);
    h.releaseKey(eng::KeyCode::Enter);
    h.find("tuichu")->removeFromParent();
    h.pressKey(eng::KeyCode::Back);
    EXPECT_EQ(h.find("tuichu"), nullptr) << "the back key acts on release";
    h.releaseKey(eng::KeyCode::Back);
    EXPECT_NE(h.find("tuichu"), nullptr) << "once the panel is gone the back key opens a new one";
}

using Claiming = test::ClaimingView;

TEST(StartUp, EffectLayerSwallowsNewFingersOnlyWhileADragGhostExists) {
    test::GameHarness h;
    h.launch();
    // This view counts the touches that reach it, so a touch swallowed by the effect layer shows
    // as a count that stays the same.
    auto* view = eng::create<Claiming>();
    MainLayer::getInstance()->addUINode(view);

    h.tap({100, 100});
    EXPECT_EQ(view->began, 1);

    // A plain node named drop_view plays the part of the drag ghost. The taps before and after it
    // use the same point, so only its presence can explain the lost touch.
    eng::Node* ghost = eng::Node::create();
    ghost->setName("drop_view");
    game::EffectLayer::getInstance()->addChild(ghost);
    h.down({100, 100}, 1);
    h.up({100, 100}, 1);
    EXPECT_EQ(view->began, 1) << "a second finger during a drag goes nowhere";

    ghost->removeFromParent();
    h.tap({100, 100});
    EXPECT_EQ(view->began, 2);
}

TEST(StartUp, AddingANullViewChangesNothing) {
    test::GameHarness h;
    h.launch();
    MainLayer* layer = MainLayer::getInstance();
    // The splash is the current view at this point; a null view must neither replace it nor add a
    // child.
    eng::Node* current = layer->getUINode();
    layer->addUINode(nullptr);
    EXPECT_EQ(layer->getUINode(), current);
    EXPECT_EQ(layer->getChildrenCount(), 1u);
}

TEST(StartUp, BannerHidingPanelsAlwaysAskForTheBannerAgain) {
    test::GameHarness h;
    h.javaHas("showBanner");
    h.javaHas("hideBanner");
    h.launch();
    eng::Journal::getInstance().clear();  // the splash hides the banner too
    game::UiLayer* top = game::UiLayer::getInstance();
    eng::Node* panel = eng::Node::create();
    top->addHideBannerUI(panel);
    EXPECT_EQ(panel->getParent(), top);
    EXPECT_EQ(h.javaCalls(), std::vector<std::string>{"hideBanner"}) << "no banner was up before";
    // Removal asks for the banner even though none was shown before the panel came. The whole call
    // list is compared, so an extra or reordered call fails too.
    top->removeHideBannerUI(panel);
    EXPECT_EQ(top->getChildrenCount(), 0u);
    EXPECT_EQ(h.javaCalls(), (std::vector<std::string>{"hideBanner", "showBanner"}));
}

}  // namespace
