/*
 * Ties a tray and a stage together so that a drop on one advances the script of the other. A step
 * set on the stage is passed on to the tray, which enables the tool for it; a drop that hit the
 * target then calls the stage with the next step. Between move and release the hit is remembered
 * only by the dragged picture being hidden. A tray can also stand alone: with stage and target
 * null it still drags, but never scores.
 */
#pragma once

// A small stage for the toolkit's tests: a step tray built from fixtures/test_tray.csb and a
// step view built from fixtures/test_stage.csb that plays a two-tool script. Step 2 enables
// the scissors "jiandao", dropping them on the target "mubiao" finishes step 2 and sets 3,
// which ticks them and enables the cotton "mianqian"; dropping that sets 4, the stage end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/core/FileUtils.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/MainLayer.h"
#include "game/frame/ReaderManager.h"
#include "game/toolkit/StepEndView.h"
#include "game/toolkit/StepToolView.h"
#include "game/toolkit/StepView.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TestPaths.h"

namespace toolkit_test {

// The layouts are loaded by bare file name, so this has to run before a tray or stage builds
// itself.
inline void addFixturePath() {
    eng::FileUtils::getInstance().addSearchPath(test::sourceDir() + "/tests/game/toolkit/fixtures");
}

// Looked up afresh on each call, as the picture exists only from an accepted drag to the end of
// its flight home; null at other times.
inline eng::Node* ghost() { return game::EffectLayer::getInstance()->getChildByName("drop_view"); }

class TestStage;

class TestTray : public game::StepToolView {
public:
    void onRun() override {
        eng::Node* ui = game::ReaderManager::getNodeFromStudio("test_tray.csb", game::ALIGN_NONE, game::SCALE_NONE,
                                                               768, 1024);
        setUINode(ui);
        addChild(ui);
    }

    // The tray must have its UI node and the group must exist, since both are dereferenced on the
    // way.
    eng::Node* tool(const std::string& group, const std::string& name) {
        return getUINode()->getChildByName("tool")->getChildByName(group)->getChildByName(name);
    }
    const std::vector<game::TOOLPOSITION>& homes() const { return toolPositions; }

    // The offer is counted before it is judged, so dragsAsked includes refusals. The drop node is
    // set only on acceptance; the move and end handlers take a null one to mean no drag.
    bool onToolDropBegan(eng::Touch* touch) override {
        ++dragsAsked;
        eng::Node* t = getClickNode();
        if (!acceptAll && t->getName() != enabled) return false;
        setDropNode(t);
        onDropBegin(touch, "", false, 0, 1.2f, withStreak);
        return true;
    }
    void onToolDropMoved(eng::Touch* touch) override {
        ++moves;
        if (getDropNode() == nullptr) return;
        onDropMove(touch);
        // Nothing here shows the picture again, so passing over the target once is enough,
        // wherever the finger lifts.
        if (target != nullptr && getIsClickNode(target, touch->getLocation()) && getDropingView() != nullptr)
            getDropingView()->setVisible(false);  // done at one hit
    }
    void onToolDropEnded(eng::Touch* touch) override;
    void onToolClick(eng::Touch*) override { clicks.push_back(getClickNode()->getName()); }

    bool decodeStep_DuiGou() override {
        // The tick belongs to the tool of the step just finished: at 3 the scissors of step 2, at
        // 4 the cotton of step 3.
        const char* done = step == 3 ? "jiandao" : step == 4 ? "mianqian" : nullptr;
        if (done == nullptr) return false;
        eng::Sprite* tick = eng::Sprite::create("sample/dot.png");
        tick->setName("duigou");
        tool("qiju", done)->addChild(tick);
        return true;
    }
    void decodeStep() override {
        decoded->push_back(step);
        enabled = step == 2 ? "jiandao" : step == 3 ? "mianqian" : "";
    }

    TestStage* stage = nullptr;
    eng::Node* target = nullptr;
    std::string enabled;
    bool acceptAll = false;
    bool withStreak = false;
    int dragsAsked = 0, moves = 0, ends = 0;
    std::vector<std::string> clicks;
    std::vector<int> ownLog;
    // A test may point this at a vector of its own, which must then outlive the tray's last step
    // change.
    std::vector<int>* decoded = &ownLog;  // the steps decodeStep ran with
};

class TestStage : public game::StepView {
public:
    void onRun() override {
        eng::Node* ui = game::ReaderManager::getNodeFromStudio("test_stage.csb", game::ALIGN_NONE, game::SCALE_NONE,
                                                               768, 1024);
        setUINode(ui);
        addChild(ui);
        tray = eng::create<TestTray>();
        tray->stage = this;
        tray->target = ui->getChildByName("mubiao");
        addChild(tray);
        // Comes last because decodeStep uses the tray, which must exist and be linked by then.
        changeStep(2);
    }
    void decodeStep() override {
        steps.push_back(step);
        tray->changeStep(step);
        if (step == 4) addChild(eng::create<game::StepEndView>(), 0, "jieshu");
    }

    TestTray* tray = nullptr;
    std::vector<int> steps;
};

// Defined after TestStage, whose members it uses. The hit is read before onDropEnd deals with the
// picture, and the step changes only once the drop is finished.
inline void TestTray::onToolDropEnded(eng::Touch* touch) {
    if (getDropNode() == nullptr) return;
    ++ends;
    const bool done = getDropingView() != nullptr && !getDropingView()->isVisible();
    onDropEnd(touch);
    if (done && stage != nullptr) stage->changeStep(stage->step + 1);
}

// A launched game whose main layer holds only the test's views.
class ToolkitTest : public ::testing::Test {
protected:
    explicit ToolkitTest(eng::Size window = {768, 1024}) : h(window) {
        h.launch();
        addFixturePath();
        // Follows the launch, so that the views it put there go too.
        game::MainLayer::getInstance()->removeAllChildren();
    }
    template <typename View>
    View* add(View* view) {
        game::MainLayer::getInstance()->addChild(view);
        return view;
    }
    test::GameHarness h;
};

}  // namespace toolkit_test
