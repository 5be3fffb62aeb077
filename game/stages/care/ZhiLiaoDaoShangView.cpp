// Wound care, step by step:
//   17  the swab slides in; rubbing the wound "shangkou" takes 5 off it a hit; a release with
//       the wound at 0 sets 18
//   18  the needle slides in from the left; it reaches the stitches "fenghe": 19 at once
//   19  the stitches fade in under the sewing animation and its looped sound; 2 s later, 20
//   20  the gauze slides in; it reaches the dressing "shabu"; its release sets 21
//   21  the wound layers go; the dressing falls away; at 3 s the close-up closes: stage 22
#include "game/stages/care/ZhiLiaoDaoShangView.h"

#include "engine/actions/Actions.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/EffectManager.h"
#include "game/frame/ParManager.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/SoundManager.h"
#include "game/stages/care/ZhiLiaoStripWork.h"
#include "game/stages/care/ZhiLiaoView.h"
#include "game/toolkit/HeadManager.h"

namespace game {

namespace {

constexpr int kSwabStep = 5;          // opacity taken off the wound a hit
constexpr uint8_t kDressingOpen = 2;  // the gauze lands only while the dressing is below this
constexpr double kRubSoundGap = 0.3;
constexpr float kNeedleStart = -768;  // design units, not scaled by the screen
constexpr double kNeedleSlide = 0.6;
constexpr double kSewing = 2.0;
const char* const kSewingSound = "cvb_1/fengxian.mp3";

struct WoundTool {
    const char* name;   // under "tool"
    GAME_STEP step;     // the one step it can be picked up at
    const char* ghost;  // "" for a copy of the tool
    float scale;
    float rotation;
    bool ownAnchor;
    eng::Vec2 anchor;
    float fx, fy;        // the working point, in the ghost's scaled size
    const char* target;  // the node the working point is tested on
};

const WoundTool kTools[] = {
    {"xiaodushui", 17, "cvb_1/cvb_daoshang/cvb_mianbang.png", 1.2f, 0, false, {}, -0.67f, -0.06f, "shangkou"},
    {"zhen", 18, "cvb_1/cvb_daoshang/cvb_zhen.png", 1.2f, 180, true, {0.33f, 0.21f}, -0.1f, -0.1f, "fenghe"},
    {"shabu", 20, "", 1.2f, 0, false, {}, -0.3f, 0.3f, "shabu"},
};

const WoundTool* toolFor(const eng::Node* tool) {
    if (tool == nullptr || tool->getParent() == nullptr || tool->getParent()->getName() != "tool")
        return nullptr;
    for (const WoundTool& entry : kTools)
        if (tool->getName() == entry.name) return &entry;
    return nullptr;
}

const WoundTool* toolAt(GAME_STEP step) {
    for (const WoundTool& entry : kTools)
        if (entry.step == step) return &entry;
    return nullptr;
}

}  // namespace

eng::Node* ZhiLiaoDaoShangView::ui(const std::string& path) {
    return uiNode(path);
}

// --- build ---

void ZhiLiaoDaoShangView::onRun() {
    addGrayLayer();
    eng::Node* layout =
        ReaderManager::getNodeFromStudio("cvb_csb/1_daoshang.csb", ALIGN_CENTER, SCALE_SMALL,
                                         ZhiLiaoView::kDesignWidth, ZhiLiaoView::kDesignHeight);
    setUINode(layout);
    addChild(layout);
    for (eng::Node* tool : childrenOf(ui("tool"))) tool->setVisible(false);
    if (eng::Node* stitches = ui("fenghe")) stitches->setOpacity(1);
    if (eng::Node* dressing = ui("shabu")) dressing->setOpacity(1);
    changeStep(17);
}

// --- steps ---

void ZhiLiaoDaoShangView::decodeStep() {
    switch (step) {
        case 17:
            if (eng::Node* swab = ui("tool/xiaodushui")) EffectManager::getInstance()->addToolEffect(swab);
            break;
        case 18: {
            eng::Node* needle = ui("tool/zhen");
            if (needle == nullptr) break;
            SoundManager::getInstance()->playAddTool();
            const eng::Vec2 home = needle->getPosition();
            needle->setVisible(true);
            needle->setPositionX(kNeedleStart);
            needle->runAction(eng::EaseBackOut::create(eng::MoveTo::create(kNeedleSlide, home)));
            break;
        }
        case 19: {
            SoundManager::getInstance()->playLoopEffect(kSewingSound);
            if (eng::Node* stitches = ui("fenghe")) stitches->runAction(eng::FadeTo::create(kSewing, 255));
            eng::Node* sewing = ReaderManager::getActionNodeFromStudio(
                "cvb_csb/1_daoshang_zhen_animate.csb", ALIGN_NONE, SCALE_NONE, false,
                ZhiLiaoView::kDesignWidth, ZhiLiaoView::kDesignHeight);
            getUINode()->addChild(sewing);
            auto sewn = [this, sewing] {
                SoundManager::getInstance()->stopLoopEffect(kSewingSound);
                changeStep(20);
                sewing->removeFromParentAndCleanup(true);
            };
            sewing->runAction(
                eng::Sequence::create(eng::DelayTime::create(kSewing), eng::CallFunc::create(sewn)));
            break;
        }
        case 20:
            if (eng::Node* gauze = ui("tool/shabu")) EffectManager::getInstance()->addToolEffect(gauze);
            break;
        case 21: {
            for (const char* layer : {"shangkou", "fenghe", "shangkou_qian"})
                if (eng::Node* wound = ui(layer)) wound->setVisible(false);
            eng::Node* dressing = ui("shabu");
            if (dressing == nullptr) break;
            dressing->runAction(eng::Sequence::create(
                eng::DelayTime::create(2.0),
                eng::Spawn::create(eng::FadeTo::create(1.0, 0), eng::MoveBy::create(1.0, eng::Vec2(0, -100))),
                eng::CallFunc::create([this] { close(); })));
            break;
        }
        default:
            break;
    }
}

void ZhiLiaoDaoShangView::close() {
    auto* stage = dynamic_cast<ZhiLiaoView*>(getParent());
    if (stage == nullptr) return;
    if (eng::Node* wound = stage->uiNode("daoshang")) wound->setVisible(false);
    stage->removeSUINode(this, ADD_UI_WHOLE, [stage] { stage->changeStep(22); });
}

// --- the three tools ---

bool ZhiLiaoDaoShangView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    const WoundTool* tool = toolAt(step);
    eng::Node* node = tool != nullptr ? ui(std::string("tool/") + tool->name) : nullptr;
    if (node == nullptr || !getIsClickNode(node, touch->getLocation())) return true;
    setDropNode(node);
    onDropBegin(touch, tool->ghost, false, tool->rotation, tool->scale, false);
    if (tool->ownAnchor) getDropingView()->setAnchorPoint(tool->anchor);
    if (tool->step == 18) HeadManager::getInstance()->addGuideHead(ui(tool->target), HEAD_BOTTOM_LEFT);
    return true;
}

void ZhiLiaoDaoShangView::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (!zhiliao::dragLive(this)) return;
    eng::Node* node = getDropNode();
    const WoundTool* tool = toolFor(node);
    if (tool != nullptr) {
        eng::Node* target = ui(tool->target);
        const eng::Vec2 point = zhiliao::workingPoint(this, touch, tool->fx, tool->fy);
        if (tool->step == 17 && getIsClickNode(target, point)) {
            const int opacity = target->getOpacity();
            if (opacity > kSwabStep) {
                target->setOpacity(static_cast<uint8_t>(opacity - kSwabStep));
            } else {
                target->setOpacity(0);
                ParManager::getInstance()->addWanChengXiaoParticle(target, true);
            }
            SoundManager::getInstance()->playTimeEffect("shua.mp3", kRubSoundGap);
        } else if (tool->step == 18 && getIsClickNode(target, point)) {
            getDropingView()->setVisible(false);
            node->setOpacity(0);
            HeadManager::getInstance()->removeGuideHead();
            changeStep(19);
        } else if (tool->step == 20 && target != nullptr && target->getOpacity() < kDressingOpen &&
                   getIsClickNode(target, point)) {
            getDropingView()->setVisible(false);
            target->setOpacity(255);
            ParManager::getInstance()->addWanChengXiaoParticle(target, true);
        }
    }
    onDropMove(touch);
}

void ZhiLiaoDaoShangView::onTouchEnded(eng::Touch* touch, eng::Event*) {
    eng::Node* node = getDropNode();
    if (node == nullptr) return;
    HeadManager::getInstance()->removeGuideHead();
    // The task is the dragged tool's, whatever the step is by now.
    if (const WoundTool* tool = toolFor(node)) {
        eng::Node* target = ui(tool->target);
        if (tool->step == 17 && target != nullptr && target->getOpacity() == 0) {
            node->setOpacity(0);
            changeStep(18);
        } else if (tool->step == 20 && target != nullptr && target->getOpacity() == 255) {
            node->setOpacity(0);
            changeStep(21);
        }
    }
    onDropEnd(touch);
}

}  // namespace game
