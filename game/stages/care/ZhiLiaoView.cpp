/*
 * Builds the treatment stage and then drives it by step number: a step arrives in decodeStep, runs
 * its own work on the layout, and is passed on to both tool strips. Timed steps move themselves on
 * through changeStepAfter, while the others wait for a drag, a comic or a close-up to set the next
 * number. The butterfly game of step 12 lives in the touch handlers and keeps its progress in the
 * opacity of the butterflies, where 255 means still to be caught. Nodes are looked up by path at
 * each use, so nearly every lookup is tested for null before it is touched.
 */
#include "game/stages/care/ZhiLiaoView.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/NodePath.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/EffectManager.h"
#include "game/frame/ParManager.h"
#include "game/frame/ReaderManager.h"
#include "game/stages/care/ZhiLiaoDaoShangView.h"
#include "game/stages/care/ZhiLiaoJiTangView.h"
#include "game/stages/care/ZhiLiaoJinGongManHuaView.h"
#include "game/stages/care/ZhiLiaoManHuaView.h"
#include "game/stages/care/ZhiLiaoTool2View.h"
#include "game/stages/care/ZhiLiaoToolView.h"
#include "game/toolkit/HeadManager.h"
#include "game/toolkit/StepEndView.h"

namespace game {

namespace {

constexpr float kDriftStep = 10;
constexpr double kDriftLeg = 1.0;
constexpr float kButterflyCatch = 100;
// One below full opacity: it looks the same as 255 on screen, yet tells a delivered butterfly from
// one still to be caught. Both onTouchBegan and onTouchEnded compare with exactly 255.
constexpr uint8_t kDelivered = 254;

eng::FiniteTimeAction* after(double seconds, std::function<void()> work) {
    return eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create(std::move(work)));
}

}  // namespace

eng::Node* ZhiLiaoView::ui(const std::string& path) {
    return uiNode(path);
}

void ZhiLiaoView::changeStepAfter(double seconds, GAME_STEP value) {
    // The delay does not look at the current step when it fires, so `value` is set even if the
    // stage has moved on in the meantime.
    runAction(after(seconds, [this, value] { changeStep(value); }));
}

bool ZhiLiaoView::isCloseUpOpen() {
    // The view's own children are tested by type, so no flag has to be kept in step with the
    // close-ups opening and closing. A close-up hung deeper in the tree would not be found.
    for (eng::Node* child : getChildren()) {
        if (dynamic_cast<ZhiLiaoDaoShangView*>(child) != nullptr) return true;
        if (dynamic_cast<ZhiLiaoJiTangView*>(child) != nullptr) return true;
    }
    return false;
}

// --- build ---

void ZhiLiaoView::onRun() {
    addUIBgNode("cvb_csb/1_bj.csb");
    eng::Node* layout = ReaderManager::getActionNodeFromStudio("cvb_csb/1.csb", ALIGN_CENTER, SCALE_SMALL, true,
                                                               kDesignWidth, kDesignHeight);
    setUINode(layout);
    addChild(layout);

    toolView = eng::create<ZhiLiaoToolView>();
    addChild(toolView);
    toolView->setVisible(false);
    tool2View = eng::create<ZhiLiaoTool2View>();
    addChild(tool2View);
    tool2View->setVisible(false);

    ButtonLayer::getInstance()->setNextVisible(false);

    // The happy brow and mouth stay hidden until step 14 swaps them with the painful ones.
    if (eng::Node* brow = ui("wangzi/face/meimao_kaixin")) brow->setVisible(false);
    if (eng::Node* mouth = ui("wangzi/face/zui_kaixin")) mouth->setVisible(false);
    // Opacity 1 leaves these nodes switched on but practically unseen, unlike setVisible(false).
    // Code that brings them up has to raise the opacity.
    if (eng::Node* clothes = ui("wangzi/yifu")) clothes->setOpacity(1);
    for (eng::Node* patch : childrenOf(ui("yaoshui"))) patch->setOpacity(1);
    for (eng::Node* plaster : childrenOf(ui("chuangketie"))) plaster->setOpacity(1);

    eng::Random& random = eng::Engine::getInstance().getRandom();
    for (eng::Node* butterfly : childrenOf(ui("hudie"))) {
        // Picks one of three drifts around the layout position: 0 goes up first, 1 goes down
        // first, 2 goes right first. With y at 200, case 0 moves to 210 and then swings between
        // 190 and 210, one second a leg.
        const int r = random.next() % 3;
        const eng::Vec2 at = butterfly->getPosition();
        eng::Vec2 a = at + eng::Vec2(0, kDriftStep);
        eng::Vec2 b = at - eng::Vec2(0, kDriftStep);
        if (r == 2) {
            a = at + eng::Vec2(kDriftStep, 0);
            b = at - eng::Vec2(kDriftStep, 0);
        } else if (r == 1) {
            std::swap(a, b);
        }
        butterfly->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::MoveTo::create(kDriftLeg, a), eng::MoveTo::create(kDriftLeg, b))));
    }

    if (eng::Node* lamp = ui("jingyoudeng")) {
        // The lamp and its shadow start practically unseen, and the lamp's first child is switched
        // off altogether.
        lamp->setOpacity(1);
        if (eng::Node* shadow = getYingZi(lamp)) shadow->setOpacity(1);
        if (!lamp->getChildren().empty()) lamp->getChildren().front()->setVisible(false);
    }

    if (eng::Node* butterflies = ui("hudie")) butterflies->setVisible(false);
    if (eng::Node* plate = ui("panzi")) {
        plate->setVisible(false);
        // Recorded here, while the plate still stands where the layout put it.
        panziPosition = plate->getPosition();
    }
    if (eng::Node* bowl = ui("wan")) bowl->setOpacity(1);

    // Has to come last: decodeStep passes the step to both strips through their pointers, so they
    // must exist by now.
    changeStep(2);
}

// --- steps ---

void ZhiLiaoView::decodeStep() {
    // The strips are given `step` as it stands after this call. The step changes written in
    // runStepWork all wait on a delay, so the strips still get the step whose work has just run;
    // an immediate change there would hand them the newer one.
    runStepWork();
    toolView->changeStep(step);
    tool2View->changeStep(step);
}

void ZhiLiaoView::runStepWork() {
    switch (step) {
        case 2:
            addChild(eng::create<ZhiLiaoManHuaView>());
            break;
        case 3:
            toolView->addComeAction(TOOL_COME_RIGHT, true);
            break;
        case 5:
            tool2View->addComeAction(TOOL_COME_DOWN, true);
            // The second strip has half a second to come in before step 6 is set.
            changeStepAfter(0.5, 6);
            break;
        case 9: {
            // Everything here is timed to end together: scratches and patches fade during the
            // first 2 s, the plasters wait those 2 s and then fade while dropping 100 units in 1
            // s, and step 10 follows at 3 s. A change to one of these times has to be carried into
            // the others.
            tool2View->addExitAction(TOOL_EXIT_DOWN, true);
            for (eng::Node* scratch : childrenOf(ui("shangkou")))
                scratch->runAction(eng::FadeTo::create(2.0, 0));
            for (eng::Node* patch : childrenOf(ui("yaoshui"))) patch->runAction(eng::FadeTo::create(2.0, 0));
            for (eng::Node* plaster : childrenOf(ui("chuangketie")))
                plaster->runAction(eng::Sequence::create(
                    eng::DelayTime::create(2.0),
                    eng::Spawn::create(eng::FadeTo::create(1.0, 0), eng::MoveBy::create(1.0, eng::Vec2(0, -100)))));
            changeStepAfter(3.0, 10);
            break;
        }
        case 11:
            changeStepAfter(2.0, 12);
            break;
        case 12: {
            eng::Node* butterflies = ui("hudie");
            if (butterflies == nullptr) break;
            // The group was hidden in onRun, so it is made visible at opacity 0 first and then
            // faded in; without the zero it would appear at once.
            butterflies->setVisible(true);
            butterflies->setOpacity(0);
            butterflies->runAction(eng::FadeTo::create(0.5, 255));
            // The move head added here, from the first butterfly to the lamp, is removed in
            // onTouchBegan as soon as a butterfly is picked up.
            if (!butterflies->getChildren().empty())
                HeadManager::getInstance()->addMoveHead(butterflies->getChildren().front(), ui("jingyoudeng"));
            break;
        }
        case 13:
            changeStepAfter(2.0, 14);
            break;
        case 14:
            if (eng::Node* butterflies = ui("hudie")) butterflies->runAction(eng::FadeTo::create(1.0, 0));
            for (const char* face : {"wangzi/face/meimao_tongku", "wangzi/face/zui_tongku"})
                if (eng::Node* part = ui(face)) part->setVisible(false);
            for (const char* face : {"wangzi/face/meimao_kaixin", "wangzi/face/zui_kaixin"})
                if (eng::Node* part = ui(face)) part->setVisible(true);
            if (eng::Node* eyelid = ui("wangzi/face/yanpi")) EffectManager::getInstance()->addZhaYan(eyelid);
            // Matches the 1 s fade of the butterflies, so they are gone when step 15 is set.
            changeStepAfter(1.0, 15);
            break;
        case 16:
            // The test keeps a second close-up from opening if this step is run again while one is
            // still there.
            if (!isCloseUpOpen()) addSUINode(eng::create<ZhiLiaoDaoShangView>(), ADD_UI_WHOLE);
            break;
        case 34:
            if (eng::Node* eyelid = ui("wangzi/face/yanpi")) EffectManager::getInstance()->addZhaYan(eyelid);
            break;
        case 35:
            // The second delay starts only when the first has ended: the transition effect comes 2
            // s into the step and the comic 3 s into it.
            runAction(after(2.0, [this] {
                EffectManager::getInstance()->addZhuanChang();
                runAction(after(1.0, [this] { addChild(eng::create<ZhiLiaoJinGongManHuaView>()); }));
            }));
            break;
        case 36:
            addChild(eng::create<StepEndView>());
            runAction(after(2.0, [] { ButtonLayer::getInstance()->setNextVisible(true); }));
            break;
        // Steps without work on the stage, such as 4 or 10, end up here; decodeStep still passes
        // them to both strips.
        default:
            break;
    }
}

// --- the butterfly game (step 12) ---

bool ZhiLiaoView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (step != 12) return false;
    for (eng::Node* butterfly : childrenOf(ui("hudie"))) {
        // The catch area is sized by kButterflyCatch, not by the picture. Where two areas overlap,
        // the earlier child wins, unless it has already been delivered, in which case the search
        // goes on.
        if (!getIsClickNodeRect(butterfly, touch->getLocation(), kButterflyCatch)) continue;
        if (butterfly->getOpacity() != 255) continue;
        HeadManager::getInstance()->removeMoveHead();
        setDropNode(butterfly);
        onDropBegin(touch, "", false, 0, 1.2f, false);
        return true;
    }
    return false;
}

void ZhiLiaoView::onTouchMoved(eng::Touch* touch, eng::Event*) {
    eng::Node* butterfly = getDropNode();
    // A hidden dragging view means this drag has already delivered its butterfly, so later moves
    // of the same touch do nothing and the lamp's effects start only once per drag.
    if (butterfly == nullptr || getDropingView() == nullptr || !getDropingView()->isVisible()) return;
    eng::Node* lamp = ui("jingyoudeng");
    if (butterfly->getParent() == ui("hudie") && getIsClickNode(lamp, touch->getLocation())) {
        getDropingView()->setVisible(false);
        // The endless drift has to stop first, or its next MoveTo would carry the butterfly away
        // from the lamp again.
        butterfly->stopAllActions();
        butterfly->setVisible(true);
        butterfly->setOpacity(kDelivered);
        // The touch location is converted into the space of the butterfly's parent, because a
        // node's position is relative to its parent.
        butterfly->setPosition(butterfly->getParent()->convertToNodeSpace(touch->getLocation()));
        if (!butterfly->getChildren().empty()) butterfly->getChildren().front()->setVisible(false);
        ParManager::getInstance()->addWanChengXiaoParticle(butterfly, true);
        if (eng::ParticleSystem* glow =
                ParManager::getInstance()->addNodeParticle("cvb_1/particle_gs.plist", lamp, 0.5f, 0.8f)) {
            // The glow visits three points, one second each, and then removes itself, so it is
            // gone after 3 s.
            glow->runAction(eng::Sequence::create(
                eng::MoveTo::create(1.0, eng::Vec2(169, 74)), eng::MoveTo::create(1.0, eng::Vec2(82, 28)),
                eng::MoveTo::create(1.0, eng::Vec2(227, 11)), eng::RemoveSelf::create()));
        }
    }
    onDropMove(touch);
}

void ZhiLiaoView::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (getDropNode() == nullptr) return;
    bool anyLeft = false;
    // Looks at the whole group, not just the dragged one: with opacities 254, 254 and 255 one is
    // still left and the step stays at 12.
    for (eng::Node* butterfly : childrenOf(ui("hudie"))) anyLeft = anyLeft || butterfly->getOpacity() == 255;
    // Once step 13 is set, onTouchBegan refuses new drags, so the game cannot be finished a second
    // time.
    if (!anyLeft) changeStep(13);
    onDropEnd(touch);
}

}  // namespace game
