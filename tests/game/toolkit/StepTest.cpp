/*
 * Tests the step machinery of a stage: a step view that runs its handler inside changeStep, a tool
 * tray that ticks at once but enables the next tool after a delay, and the view shown at the stage
 * end. The last test joins them, dragging two tools to a target from the first step to the end.
 * Time moves only through the harness, so checks can sit just before and just after a delay. The
 * fixtures log the steps they handle, and these logs show order and repetition.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "game/frame/BaseView.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/MainLayer.h"
#include "game/toolkit/StepEndView.h"
#include "game/toolkit/StepView.h"
#include "tests/game/toolkit/ToolkitFixture.h"

namespace {

using toolkit_test::ghost;
using toolkit_test::TestStage;
using toolkit_test::TestTray;

class StepTest : public toolkit_test::ToolkitTest {};

// Step 5 moves straight on to 6 from inside its own handler.
class Chained : public game::StepView {
public:
    // The step member is read again after the nested call. For changeStep(5), the inner run logs 6
    // in both lists, then the outer run resumes and logs 6 in after, because step has already
    // moved on.
    void decodeStep() override {
        seen.push_back(step);
        if (step == 5) changeStep(6);
        after.push_back(step);
    }
    std::vector<int> seen, after;
};

TEST_F(StepTest, StepViewRunsItsHandlerAtOnceAndReentrantly) {
    auto* view = add(eng::create<Chained>());
    // A new view is at step 1 without having run its handler: seen holds no 1 below.
    EXPECT_EQ(view->step, 1);
    view->changeStep(5);
    EXPECT_EQ(view->seen, (std::vector<int>{5, 6}));
    EXPECT_EQ(view->after, (std::vector<int>{6, 6})) << "the inner change completes first";
    view->changeStep(6);
    EXPECT_EQ(view->seen.size(), 3u) << "the same step runs again";
}

TEST_F(StepTest, TrayTicksNowAndEnablesAfterItsDelay) {
    struct Case {
        int step;
        bool ticks;
        double delay;
    };
    // Step 3 ticks the scissors and waits a full second; step 2 has nothing to tick and waits 0.1
    // s.
    for (const Case& c : {Case{3, true, 1.0}, Case{2, false, 0.1}}) {
        SCOPED_TRACE(c.step);
        auto* tray = add(eng::create<TestTray>());
        EXPECT_EQ(tray->step, 1);
        tray->changeStep(c.step);
        EXPECT_EQ(tray->tool("qiju", "jiandao")->getChildByName("duigou") != nullptr, c.ticks);
        // The two advances stop 0.05 s before the delay and 0.01 s after it, so a pass that comes
        // early or late fails.
        h.advance(c.delay - 0.05);
        EXPECT_TRUE(tray->ownLog.empty());
        h.advance(0.06);
        EXPECT_EQ(tray->ownLog, std::vector<int>{c.step});
        tray->removeFromParent();
    }

    // A change inside the delay first gives the step before it its own enabling pass, at
    // once; read later, that pass would enable the new step twice and its own never.
    auto* tray = add(eng::create<TestTray>());
    tray->changeStep(2);
    h.advance(0.05);
    // Step 2 is still waiting, with 0.05 of its 0.1 s gone. This call runs its pass at once, so
    // ownLog already holds 2 while 5 has yet to wait.
    tray->changeStep(5);
    EXPECT_EQ(tray->ownLog, std::vector<int>{2});
    h.advance(0.2);
    EXPECT_EQ(tray->ownLog, (std::vector<int>{2, 5}));
}

TEST_F(StepTest, StoppingTheTrayCancelsThePendingStep) {
    struct Case {
        const char* what;
        std::function<void(TestTray*)> stop;
        bool stays;  // the tray is still there afterwards
    };
    const Case cases[] = {
        {"removed", [](TestTray* t) { t->removeFromParent(); }, false},
        {"parent removed", [](TestTray* t) { t->getParent()->removeFromParent(); }, false},
        {"slid in", [](TestTray* t) { t->addComeAction(game::TOOL_COME_RIGHT, true); }, true},
        {"slid out", [](TestTray* t) { t->addExitAction(game::TOOL_EXIT_DOWN, false); }, true},
        {"actions stopped", [](TestTray* t) { t->stopAllActions(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> decoded;  // outlives a removed tray
        // Gives the tray a parent of its own, so that the second case can remove the parent
        // instead of the tray.
        eng::Node* holder = add(eng::Node::create());
        auto* tray = eng::create<TestTray>();
        tray->decoded = &decoded;
        holder->addChild(tray);
        tray->changeStep(3);
        // Halfway through step 3's one-second pause, so its pass is still pending when the tray is
        // stopped.
        h.advance(0.5);
        c.stop(tray);
        // Two seconds after the change in all, well past the time the pass was due.
        h.advance(1.5);
        EXPECT_TRUE(decoded.empty());
        if (c.stays) {
            // A new step first runs any pass still pending, so an empty log here proves that the
            // old one was dropped and not merely postponed. Step 4's own pass is not due yet, as
            // no time goes by.
            tray->changeStep(4);
            EXPECT_TRUE(decoded.empty()) << "the next step does not bring the cancelled pass back";
        }
        // Clears the layer while decoded still exists: a tray that stayed has step 4 pending and
        // points to that vector.
        game::MainLayer::getInstance()->removeAllChildren();
    }

    // A slide started before the change in the same handler does not cancel it.
    auto* tray = add(eng::create<TestTray>());
    // The order decides: a slide cancels what is pending when it starts, not a step scheduled
    // after it.
    tray->addComeAction(game::TOOL_COME_RIGHT, false);
    tray->changeStep(2);
    h.advance(0.15);
    EXPECT_EQ(tray->ownLog, std::vector<int>{2});
}

class StepEndOnPhone : public toolkit_test::ToolkitTest {
protected:
    StepEndOnPhone() : ToolkitTest({1080, 1920}) {}
};

TEST_F(StepEndOnPhone, StageEndPlaysItsSoundAndThreeBurstsAndClaimsNothing) {
    // Claims and counts any touch offered to it, so the count tells whether the view on top let
    // the touch through.
    struct Floor : game::BaseView {
        bool onTouchBegan(eng::Touch*, eng::Event*) override { return ++touches, true; }
        int touches = 0;
    };
    auto* floor = add(eng::create<Floor>());
    auto* end = eng::create<game::StepEndView>();
    ASSERT_NE(end, nullptr);
    floor->addChild(end);
    EXPECT_EQ(h.soundsPlayed(), std::vector<std::string>{"guankajieshu.mp3"});

    struct Burst {
        const char* file;
        eng::Vec2 at;
    };
    // On a 1080 x 1920 window the first two bursts start at the middle of the bottom edge and the
    // third at the centre. The scale of 1.40625 is 1080 / 768.
    const Burst bursts[] = {{"particle/jieshu/particle_cg1.plist", {540, 0}},
                            {"particle/jieshu/particle_cg2.plist", {540, 0}},
                            {"particle/jieshu/particle_cg3.plist", {540, 960}}};
    // The bursts are put into the shared effect layer and not under the end view, so they are
    // looked up there.
    const std::vector<eng::Node*>& effects = game::EffectLayer::getInstance()->getChildren();
    ASSERT_EQ(effects.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        auto* system = dynamic_cast<eng::ParticleSystem*>(effects[i]);
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->getFile(), bursts[i].file);
        EXPECT_EQ(system->getPosition(), bursts[i].at);
        EXPECT_FLOAT_EQ(system->getScale(), 1.40625f);
        EXPECT_NE(system->getTexture(), nullptr) << "its picture is an asset";
    }
    h.step(30);
    EXPECT_GT(static_cast<eng::ParticleSystem*>(effects[0])->getParticleCount(), 0) << "the definition loads";

    h.tap({540, 960});
    EXPECT_EQ(floor->touches, 1) << "the touch passes the stage end";
}

// The fixture stage from its first step to its end: two tools, one after the other.
TEST_F(StepTest, TwoToolScriptPlaysFromStartToStageEnd) {
    auto* stage = add(eng::create<TestStage>());
    TestTray* tray = stage->tray;
    eng::Node* jiandao = tray->tool("qiju", "jiandao");
    eng::Node* mianqian = tray->tool("qiju", "mianqian");
    const eng::Vec2 target(400, 700);
    EXPECT_EQ(stage->steps, std::vector<int>{2});
    h.advance(0.11);
    EXPECT_EQ(tray->enabled, "jiandao") << "no tick at step 2: enabled after 0.1 s";

    // The cotton is not ready yet: the touch stays a tap.
    h.drag({300, 100}, target, 10);
    // A ghost exists while a tool is being carried or is flying home, so none here means that no
    // drag began.
    EXPECT_EQ(ghost(), nullptr);

    // The scissors, dropped off the target, fly home and change nothing.
    h.drag({200, 100}, {600, 500}, 10);
    // The ghost is still flying back just after the release; 0.31 s later it must be gone and the
    // tool visible in the tray again.
    EXPECT_NE(ghost(), nullptr);
    h.advance(0.31);
    EXPECT_EQ(ghost(), nullptr);
    EXPECT_TRUE(jiandao->isVisible());
    EXPECT_EQ(stage->steps, std::vector<int>{2});

    // On the target they finish step 2.
    h.drag({200, 100}, target, 10);
    EXPECT_EQ(stage->steps, (std::vector<int>{2, 3}));
    EXPECT_NE(jiandao->getChildByName("duigou"), nullptr) << "ticked at once";
    h.advance(0.9);
    // The drag that will finish step 3 comes too early here, inside the pause that began when step
    // 3 was entered.
    h.drag({300, 100}, target, 10);
    EXPECT_EQ(stage->steps, (std::vector<int>{2, 3})) << "the cotton waits for the 1 s pause";
    h.advance(0.2);
    EXPECT_EQ(tray->enabled, "mianqian");

    h.drag({300, 100}, target, 10);
    // Entering step 4 ends the stage: the same drop ticks the cotton, adds the end view and starts
    // its sound and bursts, with no time passing in between.
    EXPECT_EQ(stage->steps, (std::vector<int>{2, 3, 4}));
    EXPECT_NE(mianqian->getChildByName("duigou"), nullptr);
    EXPECT_NE(stage->getChildByName("jieshu"), nullptr);
    std::vector<std::string> sounds = h.soundsPlayed();
    EXPECT_EQ(sounds.back(), "guankajieshu.mp3");
    // Counts particle systems alone, so other nodes in the effect layer do not matter.
    int particles = 0;
    for (eng::Node* child : game::EffectLayer::getInstance()->getChildren())
        if (dynamic_cast<eng::ParticleSystem*>(child) != nullptr) ++particles;
    EXPECT_EQ(particles, 3);
    // Lets step 4's own delayed pass run. The log then shows one pass for each step, in order,
    // even after the stage has ended.
    h.advance(1.1);
    EXPECT_EQ(tray->ownLog, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(ghost(), nullptr);
    EXPECT_TRUE(mianqian->isVisible());
}

}  // namespace
