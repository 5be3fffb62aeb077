/*
 * Drives the care tools of steps 3, 4, 10, 15, 22, 33 and 34 from one table. A step change lights
 * a tool, a drag carries its ghost to a target on the stage, and a hit hides the ghost and does
 * the work. Depending on the tool, the next step is set at the hit, at the release or after an
 * animation. The tweezers of step 3 go their own way through moveTweezers and endTweezers, which
 * share their state through the ghost's child and the pieces' opacity and visibility.
 */
#include "game/stages/care/ZhiLiaoToolView.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/EffectManager.h"
#include "game/frame/ParManager.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/SoundManager.h"
#include "game/stages/care/ZhiLiaoJiTangView.h"
#include "game/stages/care/ZhiLiaoStripWork.h"
#include "game/stages/care/ZhiLiaoView.h"
#include "game/toolkit/HeadManager.h"

namespace game {

namespace {

constexpr float kPlateTravel = 768;  // design units, not scaled by the screen
constexpr double kPlateSlide = 0.5;
const eng::Color3B kGrey(100, 100, 100);
const char* const kTweezersOpen = "cvb_1/cvb_sy/cvb_niezi2.png";
const char* const kTweezersShut = "cvb_1/cvb_sy/cvb_niezi1.png";

// The row's `step` says when the tool may be picked up and also names its task: the move and
// release handlers switch on it, because the stage's step may change while the finger is still
// down.
struct CareTool {
    const char* name;
    GAME_STEP step;
    const char* ghost;  // "" for a copy of the tool
    float scale;
    float rotation;
    bool staysVisible;
    bool ownAnchor;
    eng::Vec2 anchor;
    float fx, fy;
    const char* target;  // the stage's node the guide hands and the hit test use
};

const CareTool kTools[] = {
    {"niezi", 3, kTweezersOpen, 1.2f, 0, false, true, {0.5f, 0.5f}, -0.5f, 0.5f, "zawu"},
    {"jiujing", 4, "", 1.2f, 0, false, false, {}, -0.3f, 0.3f, "wangzi/yifu"},
    {"jingyoudeng", 10, "cvb_1/cvb_sy/cvb_deng1.png", 0.8f, 0, true, false, {}, -0.3f, 0.3f, "jingyoudeng"},
    {"yiyaozhen", 15, "cvb_1/cvb_daoshang/cvb_zhen.png", 0.5f, 180, true, true, {0.33f, 0.21f}, 0.33f, 0.16f,
     "daoshang"},
    {"wan", 22, "", 1.2f, 0, false, false, {}, -0.3f, 0.3f, "wangzi/yifu"},
    {"tang", 33, "cvb_1/cvb_ui/cvb_ceui7.png", 1.2f, 0, false, false, {}, -0.3f, 0.3f, "wan/wan"},
    {"yifu", 34, "", 1.2f, 0, false, false, {}, -0.3f, 0.3f, "wangzi/yifu"},
};

const CareTool* toolFor(const eng::Node* tool) {
    if (tool == nullptr) return nullptr;
    for (const CareTool& entry : kTools)
        if (tool->getName() == entry.name) return &entry;
    return nullptr;
}

// Gives the picture file of the node's first child if it has children, otherwise of the node
// itself. Null or a node that isn't a sprite gives an empty name.
std::string pictureOf(eng::Node* node) {
    if (node == nullptr) return "";
    if (!node->getChildren().empty()) node = node->getChildren().front();
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    return sprite != nullptr ? sprite->getFile() : "";
}

}  // namespace

void ZhiLiaoToolView::onRun() {
    eng::Node* layout = ReaderManager::getNodeFromStudio("cvb_csb/1_ui.csb", ALIGN_RIGHT_CENTER, SCALE_SMALL,
                                                         ZhiLiaoView::kDesignWidth, ZhiLiaoView::kDesignHeight);
    setUINode(layout);
    addChild(layout);
    zhiliao::tintTools(layout, eng::Color3B::black());
    // The soup stays hidden until step 33, when decodeStep shows it and makes the bowl tool
    // transparent.
    if (eng::Node* soup = zhiliao::stripTool(layout, "tang")) soup->setVisible(false);
}

// --- following the stage's step ---

bool ZhiLiaoToolView::decodeStep_DuiGou() {
    const char* finished = nullptr;
    // Maps a newly reached step to the tool whose tick is due. The tick can come later than the
    // end of the task: "jiujing" finishes when step 5 is set but is ticked at 10, when this
    // strip's next tool is due. "wan" has no entry, as step 33 makes it transparent.
    switch (step) {
        case 4: finished = "niezi"; break;
        case 10: finished = "jiujing"; break;
        case 15: finished = "jingyoudeng"; break;
        case 22: finished = "yiyaozhen"; break;
        case 34: finished = "tang"; break;
        case 35: finished = "yifu"; break;
        default: break;
    }
    eng::Node* tool = finished != nullptr ? zhiliao::stripTool(getUINode(), finished) : nullptr;
    if (tool == nullptr) return false;
    EffectManager::getInstance()->addDuiGou(tool);
    return true;
}

void ZhiLiaoToolView::decodeStep() {
    // Step 33 has a table row too, but needs more than the loop below gives: the bowl makes way
    // for the soup, which also shakes until it is picked up.
    if (step == 33) {
        if (eng::Node* bowl = zhiliao::stripTool(getUINode(), "wan")) bowl->setOpacity(0);
        if (eng::Node* soup = zhiliao::stripTool(getUINode(), "tang")) {
            soup->setVisible(true);
            zhiliao::enableTool(soup);
            EffectManager::getInstance()->playShake(soup);
        }
        return;
    }
    for (const CareTool& entry : kTools)
        if (entry.step == step) zhiliao::enableTool(zhiliao::stripTool(getUINode(), entry.name));
}

// --- dragging ---

bool ZhiLiaoToolView::onToolDropBegan(eng::Touch* touch) {
    eng::Node* toolNode = getClickNode();
    const CareTool* tool = toolFor(toolNode);
    ZhiLiaoView* stage = zhiliao::stageOf(this);
    // A tool answers at its own step alone; returning here leaves the drop node unset.
    if (tool == nullptr || tool->step != step || stage == nullptr) return false;
    setDropNode(toolNode);
    onDropBegin(touch, tool->ghost, tool->staysVisible, tool->rotation, tool->scale, false);
    // This works on the ghost, so it has to follow onDropBegin.
    if (tool->ownAnchor) getDropingView()->setAnchorPoint(tool->anchor);
    if (tool->step == 33) {
        // Ends the shake begun in decodeStep. The rotation is reset because an action stopped
        // midway can leave the node tilted.
        toolNode->stopAllActions();
        toolNode->setRotation(0);
    }
    eng::Node* target = stage->uiNode(tool->target);
    if (tool->step == 3) {
        // Pieces already put on the plate are hidden and get no hand.
        zhiliao::guideChildren(target, [](eng::Node* piece) { return piece->isVisible(); });
        if (eng::Node* plate = stage->uiNode("panzi")) {
            // A quick new drag can start while the plate is still sliding out from the last one.
            // Without this stop, the Hide at the end of that slide would take the plate away
            // during the new drag.
            plate->stopAllActions();
            plate->setVisible(true);
            plate->setPosition(stage->panziPosition + eng::Vec2(kPlateTravel, 0));
            plate->runAction(
                eng::EaseBackOut::create(eng::MoveTo::create(kPlateSlide, stage->panziPosition)));
        }
    } else if (target != nullptr) {
        HeadManager::getInstance()->addGuideHead(target, HEAD_BOTTOM_LEFT);
    }
    return true;
}

void ZhiLiaoToolView::onToolDropMoved(eng::Touch* touch) {
    if (!zhiliao::dragLive(this)) return;
    const CareTool* tool = toolFor(getDropNode());
    ZhiLiaoView* stage = zhiliao::stageOf(this);
    if (tool == nullptr || stage == nullptr) {
        onDropMove(touch);
        return;
    }
    const eng::Vec2 point = zhiliao::workingPoint(this, touch, tool->fx, tool->fy);
    if (tool->step == 3) {
        moveTweezers(touch, point);
        onDropMove(touch);
        return;
    }
    eng::Node* target = stage->uiNode(tool->target);
    bool hit = getIsClickNode(target, point);
    eng::Node* bowl = tool->step == 33 ? stage->uiNode("wan") : nullptr;
    // The bowl's opacity marks whether the soup has been served. The hit below sets it to 255, so
    // another drag during the 3 s animation can't start it again. This test also guarantees that
    // `bowl` isn't null in case 33.
    if (hit && tool->step == 33) hit = bowl != nullptr && bowl->getOpacity() != 255;
    if (hit) {
        // Hiding the ghost makes dragLive false, so the work below runs at most once in a drag.
        // The release reads the hidden ghost as a hit.
        getDropingView()->setVisible(false);
        HeadManager::getInstance()->removeGuideHead();
        switch (tool->step) {
            case 4:
                stage->changeStep(5);
                break;
            case 10: {
                // Full opacity is also the sign that the release handler looks for before it sets
                // step 11.
                target->setOpacity(255);
                if (!target->getChildren().empty()) target->getChildren().front()->setVisible(true);
                if (eng::Node* shadow = getYingZi(target)) shadow->setOpacity(255);
                ParManager::getInstance()->addWanChengXiaoParticle(target, true);
                break;
            }
            case 15:
                stage->changeStep(16);
                break;
            case 22:
                // The stage's step stays at 22 until the close-up hands back, so the bowl can be
                // dragged again; the check prevents a second close-up.
                if (!stage->isCloseUpOpen())
                    stage->addSUINode(eng::create<ZhiLiaoJiTangView>(), ADD_UI_WHOLE);
                break;
            case 33: {
                SoundManager::getInstance()->playEffect("cvb_1/hetang.mp3");
                bowl->setOpacity(255);
                if (eng::Node* soup = bowl->getChildByName("tang")) soup->runAction(eng::FadeTo::create(2.0, 0));
                // The soup fades for 2 s, the bowl shrinks for 1 s and hides, and step 34 follows
                // 3 s after the hit. The sequence runs on the bowl, so stopping the bowl's actions
                // early would also lose the step change.
                bowl->runAction(eng::Sequence::create(eng::DelayTime::create(2.0), eng::ScaleTo::create(1.0, 0),
                                                      eng::Hide::create(),
                                                      eng::CallFunc::create([stage] { stage->changeStep(34); })));
                break;
            }
            case 34: {
                eng::Node* clothes = target;
                if (eng::Node* old = stage->uiNode("wangzi/yifu_jiu")) old->setVisible(false);
                // The new clothes show at once, but step 35 waits for the release.
                clothes->setOpacity(255);
                ParManager::getInstance()->addHuanZhuangParticle(clothes, true);
                break;
            }
            default:
                break;
        }
    }
    onDropMove(touch);
}

// Has two modes, told apart by the ghost's children: with none the tweezers are open and look for
// a piece, with one they hold a piece and look for the plate. It uses the stage and the ghost
// unchecked, relying on the checks in onToolDropMoved.
void ZhiLiaoToolView::moveTweezers(eng::Touch*, const eng::Vec2& point) {
    ZhiLiaoView* stage = zhiliao::stageOf(this);
    eng::Node* pieces = stage->uiNode("zawu");
    eng::Sprite* ghost = getDropingView();
    if (ghost->getChildren().empty()) {
        for (eng::Node* piece : childrenOf(pieces)) {
            if (!getIsClickNode(piece, point)) continue;
            SoundManager::getInstance()->playEffect("cvb_1/niezi.mp3");
            HeadManager::getInstance()->removeGuideHead(piece);
            // Opacity 0 on a piece that is still visible means "in the tweezers". The plate branch
            // and endTweezers find the held piece by it.
            piece->setOpacity(0);
            ghost->setTexture(kTweezersShut);
            eng::Sprite* held = eng::Sprite::create(pictureOf(piece));
            held->setPosition(eng::Vec2(0, ghost->getContentSize().height));
            ghost->addChild(held);
            // Leaving at the first hit keeps overlapping pieces from being picked up together.
            return;
        }
        return;
    }
    eng::Node* plate = stage->uiNode("panzi");
    if (!getIsClickNode(plate, point)) return;
    SoundManager::getInstance()->playEffect("cvb_1/fangrupanzi.mp3");
    auto* held = dynamic_cast<eng::Sprite*>(ghost->getChildren().front());
    const eng::Size& size = plate->getContentSize();
    // The piece lands in the middle half of the plate's width. For a plate 200 wide the spread is
    // 100, and a random 230 gives x = 50 + 30 = 80. A width under 2 makes the spread 0, which the
    // test below keeps out of the modulo.
    const int spread = static_cast<int>(0.5f * size.width);
    const int random = eng::Engine::getInstance().getRandom().next();
    // The picture's name has to be read before removeAllChildren drops the held sprite.
    eng::Sprite* placed = eng::Sprite::create(held != nullptr ? held->getFile() : "");
    placed->setPosition(eng::Vec2(0.25f * size.width + (spread > 0 ? random % spread : 0), 0.5f * size.height));
    plate->addChild(placed);
    placed->runAction(eng::JumpBy::create(0.5, eng::Vec2(), 100, 1));
    ghost->setTexture(kTweezersOpen);
    // With no child left the ghost is back in picking mode, so one drag can move several pieces.
    ghost->removeAllChildren();
    for (eng::Node* piece : childrenOf(pieces)) {
        if (piece->getOpacity() != 0) continue;
        // The placed piece changes its mark from transparent to hidden. Hidden pieces count as
        // removed in endTweezers, and opacity 0 is free again for the next piece held.
        piece->setOpacity(255);
        piece->setVisible(false);
    }
}

// Runs at each release of the tweezers, whether or not the work is finished: the plate leaves, and
// the next drag brings it back.
void ZhiLiaoToolView::endTweezers() {
    ZhiLiaoView* stage = zhiliao::stageOf(this);
    if (eng::Node* plate = stage->uiNode("panzi")) {
        plate->stopAllActions();
        plate->runAction(
            eng::Sequence::create(eng::EaseBackIn::create(eng::MoveTo::create(
                                      kPlateSlide, stage->panziPosition + eng::Vec2(kPlateTravel, 0))),
                                  eng::Hide::create()));
    }
    eng::Node* pieces = stage->uiNode("zawu");
    // A piece still held at the release goes back to its place. It was not hidden, so it counts as
    // unfinished in the check below.
    for (eng::Node* piece : childrenOf(pieces))
        if (piece->getOpacity() == 0) piece->setOpacity(255);
    if (zhiliao::allChildren(pieces, [](eng::Node* piece) { return !piece->isVisible(); })) stage->changeStep(4);
}

void ZhiLiaoToolView::onToolDropEnded(eng::Touch* touch) {
    if (getDropNode() == nullptr) return;
    HeadManager::getInstance()->removeGuideHead();
    // The task is the dragged tool's, whatever the step is by now.
    const CareTool* tool = toolFor(getDropNode());
    ZhiLiaoView* stage = zhiliao::stageOf(this);
    if (tool != nullptr && stage != nullptr) {
        // Read before onDropEnd, while the drag's ghost can still tell whether the target was hit.
        const bool ghostHidden = getDropingView() != nullptr && !getDropingView()->isVisible();
        switch (tool->step) {
            case 3:
                endTweezers();
                break;
            case 10:
                if (eng::Node* lamp = stage->uiNode("jingyoudeng");
                    lamp != nullptr && lamp->getOpacity() == 255)
                    stage->changeStep(11);
                break;
            case 22:
                // A bowl that reached its target turns grey; one let go elsewhere keeps its ready
                // look.
                if (ghostHidden) getDropNode()->setColor(kGrey);
                break;
            case 34:
                if (ghostHidden) stage->changeStep(35);
                break;
            // Steps 4 and 15 moved the stage on at the hit, and step 33 does so from the bowl's
            // animation, so their release has nothing to add.
            default:
                break;
        }
    }
    onDropEnd(touch);
}

}  // namespace game
