/*
 * Runs the cleaning tasks of steps 6 to 8 from one table of tools. A step change lights the
 * matching tool, a drag of that tool alters the opacity of the stage's spots under its working
 * point, and the release checks the whole group and sets the stage's next step. Progress is kept
 * in the spots' opacity alone, so a task can be spread over several drags.
 */
#include "game/stages/care/ZhiLiaoTool2View.h"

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

// Opacity change for one move event over a spot. Dirt at 255 needs 26 moves: 25 bring it down to
// 5, and the next one finishes it.
constexpr int kRubStep = 10;
constexpr double kRubSoundGap = 0.3;
const eng::Color3B kGrey(100, 100, 100);

// The row, found by the tool's name, ties a tool to its step, its spots and the step that follows.
// Its `step` also selects the rubbing rule in the handlers below.
struct CleaningTool {
    const char* name;
    GAME_STEP step;
    const char* ghost;
    float scale;
    float fx, fy;
    const char* group;  // the stage's group of spots
    GAME_STEP next;
};

const CleaningTool kTools[] = {
    {"mianqiu", 6, "cvb_1/cvb_sy/cvb_maojin.png", 0.5f, -0.3f, 0.3f, "zangwu", 7},
    {"yaoshui", 7, "cvb_1/cvb_daoshang/cvb_mianbang.png", 0.8f, -0.7f, -0.1f, "yaoshui", 8},
    {"chuangketie", 8, "cvb_1/cvb_sy/cvb_chkt1.png", 1.2f, -0.48f, 0.49f, "chuangketie", 9},
};

const CleaningTool* toolFor(const eng::Node* tool) {
    if (tool == nullptr) return nullptr;
    for (const CleaningTool& entry : kTools)
        if (tool->getName() == entry.name) return &entry;
    return nullptr;
}

// Step 6 wipes spots out, so it ends at opacity 0; the other two steps bring theirs up to 255.
bool spotDone(const CleaningTool& tool, const eng::Node* spot) {
    return tool.step == 6 ? spot->getOpacity() == 0 : spot->getOpacity() == 255;
}

// A spot that is finished now: the small burst and its guide hand goes.
void finishSpot(eng::Node* spot, uint8_t opacity) {
    spot->setOpacity(opacity);
    ParManager::getInstance()->addWanChengXiaoParticle(spot, true);
    HeadManager::getInstance()->removeGuideHead(spot);
}

}  // namespace

void ZhiLiaoTool2View::onRun() {
    eng::Node* layout = ReaderManager::getNodeFromStudio("cvb_csb/1_ui2.csb", ALIGN_BOTTOM_CENTER, SCALE_SMALL,
                                                         ZhiLiaoView::kDesignWidth, ZhiLiaoView::kDesignHeight);
    setUINode(layout);
    addChild(layout);
    // All tools start grey; enableTool turns one white when its step comes.
    zhiliao::tintTools(layout, kGrey);
}

bool ZhiLiaoTool2View::decodeStep_DuiGou() {
    // The tick belongs to the tool of the step before: reaching 7 ticks "mianqiu". Any step
    // without an entry returns false.
    const char* finished = step == 7 ? "mianqiu" : step == 8 ? "yaoshui" : nullptr;
    eng::Node* tool = finished != nullptr ? zhiliao::stripTool(getUINode(), finished) : nullptr;
    if (tool == nullptr) return false;
    EffectManager::getInstance()->addDuiGou(tool);
    return true;
}

void ZhiLiaoTool2View::decodeStep() {
    for (const CleaningTool& entry : kTools)
        if (entry.step == step) zhiliao::enableTool(zhiliao::stripTool(getUINode(), entry.name));
}

bool ZhiLiaoTool2View::onToolDropBegan(eng::Touch* touch) {
    const CleaningTool* tool = toolFor(getClickNode());
    ZhiLiaoView* stage = zhiliao::stageOf(this);
    // A tool from another step is refused before a drop node is set, so no drag starts for it.
    if (tool == nullptr || tool->step != step || stage == nullptr) return false;
    setDropNode(getClickNode());
    onDropBegin(touch, tool->ghost, true, 0, tool->scale, false);
    eng::Node* spots = stage->uiNode(tool->group);
    // Hands go on unfinished spots. At step 8 a spot still at 0 or 1 counts as uncovered, since a
    // plaster goes to 255 in one touch.
    zhiliao::guideChildren(spots, [tool](eng::Node* spot) {
        const uint8_t opacity = spot->getOpacity();
        if (tool->step == 6) return opacity != 0;
        if (tool->step == 7) return opacity != 255;
        return opacity == 0 || opacity == 1;
    });
    return true;
}

void ZhiLiaoTool2View::onToolDropMoved(eng::Touch* touch) {
    if (!zhiliao::dragLive(this)) return;
    const CleaningTool* tool = toolFor(getDropNode());
    ZhiLiaoView* stage = zhiliao::stageOf(this);
    if (tool != nullptr && stage != nullptr) {
        const eng::Vec2 point = zhiliao::workingPoint(this, touch, tool->fx, tool->fy);
        eng::Node* spots = stage->uiNode(tool->group);
        int hits = 0;
        if (spots != nullptr) {
            for (eng::Node* spot : spots->getChildren()) {
                if (!getIsClickNode(spot, point)) continue;
                const int opacity = spot->getOpacity();
                if (tool->step == 6) {
                    // The test comes before the subtraction so that the 8-bit opacity can't wrap
                    // below zero: 10 goes to 0, 11 goes to 1.
                    if (opacity <= kRubStep)
                        finishSpot(spot, 0);
                    else
                        spot->setOpacity(static_cast<uint8_t>(opacity - kRubStep));
                    ++hits;
                } else if (opacity != 255) {
                    // A plaster is put on in one touch, while medicine builds up by 10: 244
                    // becomes 254, and the next move finishes it at 255. Spots already at 255 are
                    // skipped, so their burst isn't repeated.
                    if (tool->step == 8 || opacity >= 255 - kRubStep)
                        finishSpot(spot, 255);
                    else
                        spot->setOpacity(static_cast<uint8_t>(opacity + kRubStep));
                    ++hits;
                }
            }
        }
        if (tool->step != 8)
            for (int i = 0; i < hits; ++i) SoundManager::getInstance()->playTimeEffect("shua.mp3", kRubSoundGap);
    }
    onDropMove(touch);
}

void ZhiLiaoTool2View::onToolDropEnded(eng::Touch* touch) {
    if (getDropNode() == nullptr) return;
    HeadManager::getInstance()->removeGuideHead();
    // The task is the dragged tool's, whatever the step is by now.
    const CleaningTool* tool = toolFor(getDropNode());
    ZhiLiaoView* stage = zhiliao::stageOf(this);
    if (tool != nullptr && stage != nullptr) {
        eng::Node* spots = stage->uiNode(tool->group);
        // The step moves on at the release, not when the last spot is finished. With spots left
        // over the step stays, and the same tool can be dragged again.
        if (zhiliao::allChildren(spots, [tool](eng::Node* spot) { return spotDone(*tool, spot); }))
            stage->changeStep(tool->next);
    }
    onDropEnd(touch);
}

}  // namespace game
