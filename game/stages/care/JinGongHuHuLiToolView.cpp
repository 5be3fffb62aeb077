/*
 * Lets the player drag care tools onto the bride and decides when each task is finished. The table
 * kTools drives it: a drag finds its tool's row, and the began, moved and ended handlers call that
 * row's hooks with a Work holding the tool, the tray, the close-up and the working point. Progress
 * has no record besides the opacity of the close-up's nodes, which the move hooks write and the
 * release hooks test. A finished task sets the close-up's step, which the close-up passes back to
 * the tray, where it ticks one tool and lights the next.
 */
#include "game/stages/care/JinGongHuHuLiToolView.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/NodePath.h"
#include "game/frame/EffectManager.h"
#include "game/frame/ParManager.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/SoundManager.h"
#include "game/stages/care/JinGongHuLiTouFaView.h"
#include "game/stages/care/JinGongHuLiView.h"
#include "game/stages/care/JinGongHuLiYiFuView.h"

namespace game {

namespace {

constexpr float kGhostScale = 1.2f;
constexpr float kTweezersReach = 50;  // side of the square the tweezers test with
constexpr double kFall = 1.0;         // plucked hairs and rinsed foam drop away
constexpr float kFallDrop = 100;
constexpr double kPinchFrame = 0.2;
// Lets a new pluck find and stop the pinch still running on the ghost.
constexpr int kPinchTag = 3107;
constexpr double kFoamGrow = 0.5;
constexpr float kPageWidth = 768;
constexpr double kPageSlide = 0.5;
constexpr uint8_t kApplied = 255;
// One below kApplied, so the node looks the same but fails the "== kApplied" tests and cannot be
// taken a second time while it falls.
constexpr uint8_t kClaimed = 254;
// Not 0, because 0 is where a fade ends: a rinsed patch at 0 stays distinct from an untouched one
// at 1 and takes no new foam.
constexpr uint8_t kEmpty = 1;
// From 1, fifty rubs give 251, which is past kCreamLast, and the 51st sets 255. The highest value
// that still gets a step is 249, giving 254, so the addition can neither wrap round nor reach
// kApplied by itself.
constexpr uint8_t kCreamStep = 5;
constexpr uint8_t kCreamLast = 250;  // from here one more rub completes the cream
constexpr int kPuffs = 6;
constexpr double kPuffGap = 0.3;
constexpr double kPuffTail = 0.1;  // the animation goes 0.1 s after the last puff
const char* const kShowerSound = "pentou.mp3";

struct CareTool;

// One call of a tool's hooks: the dragged tool, the close-up and the working point.
struct Work {
    // These are references into the running drag, and a Work is built anew for each hook call, so
    // a hook must not keep it for a later callback.
    const CareTool& tool;
    JinGongHuHuLiToolView& tray;
    JinGongHuLiView& care;
    eng::Vec2 point;

    eng::Node* target(const char* path) const { return care.ui(path); }
    eng::Sprite* ghost() const { return tray.getDropingView(); }
    // False when there is no ghost at all, so a drag without one does not pass for a used tool.
    bool ghostHidden() const { return ghost() != nullptr && !ghost()->isVisible(); }
    // The close-up's step becomes `next`, unless it has moved on from this tool's step.
    void finish(GAME_STEP next) const;
};

// Every child of `group` passes `done`; an empty group counts as done.
template <typename Done>
bool all(eng::Node* group, Done done) {
    for (eng::Node* child : BaseView::childrenOf(group))
        if (!done(child)) return false;
    return true;
}

// The claim comes before the fade: the opacity runs from 254 down to 0 and so does not meet 255
// again, which keeps later moves from restarting the fall.
void fallAway(eng::Node* node) {
    node->setOpacity(kClaimed);
    node->runAction(eng::Spawn::create(eng::MoveBy::create(kFall, eng::Vec2(0, -kFallDrop)),
                                       eng::FadeTo::create(kFall, 0)));
}

// --- what each move does ---

void pluckHair(const Work& w) {
    // Takes at most one hair per move event, the first one not yet plucked that meets the 50-unit
    // square round the tweezers' tip; the return below ends the search.
    for (eng::Node* hair : BaseView::childrenOf(w.target("banshen/zamei"))) {
        if (hair->getOpacity() != kApplied || !BaseView::getIsClickNodeRect(hair, w.point, kTweezersReach)) continue;
        SoundManager::getInstance()->playEffect("cvb_2/jiameimao.mp3");
        fallAway(hair);
        // Not null here: onToolDropMoved runs the move hooks only while a ghost exists and is
        // visible.
        eng::Sprite* ghost = w.ghost();
        // Quick plucks would otherwise run several pinch animations on the same ghost at once.
        ghost->stopActionByTag(kPinchTag);
        eng::Animate* pinch = eng::Animate::create(eng::Animation::createWithFiles(
            {"cvb_2/cvb_shiyong/cvb_jiazi1.png", "cvb_2/cvb_shiyong/cvb_jiazi2.png"}, kPinchFrame));
        pinch->setTag(kPinchTag);
        ghost->runAction(pinch);
        return;
    }
}

void layFoam(const Work& w) {
    // There is no early exit, so one move foams each empty patch under the point.
    for (eng::Node* patch : BaseView::childrenOf(w.target("banshen/ximiannai"))) {
        if (patch->getOpacity() != kEmpty || !BaseView::getIsClickNode(patch, w.point)) continue;
        SoundManager::getInstance()->playTimeEffect("shua.mp3", 0.3f);
        // Marked at once, not when the growth ends, so the next move skips the patch and a release
        // during the growth already counts it.
        patch->setOpacity(kApplied);
        // The layout's scale has to be read before it is zeroed, since it is the size the foam
        // grows back to.
        const float scale = patch->getScaleX();
        patch->setScale(0);
        patch->runAction(eng::EaseBackOut::create(eng::ScaleTo::create(kFoamGrow, scale)));
    }
}

// Acts on patches at 255; those already falling are at 254 or less and are left alone.
void rinseFoam(const Work& w) {
    for (eng::Node* patch : BaseView::childrenOf(w.target("banshen/ximiannai")))
        if (patch->getOpacity() == kApplied && BaseView::getIsClickNode(patch, w.point)) fallAway(patch);
}

void layMask(const Work& w) {
    eng::Node* mask = w.target("banshen/mianmo");
    if (mask == nullptr || mask->getOpacity() != kEmpty || !BaseView::getIsClickNode(mask, w.point)) return;
    // Hiding the ghost also ends the tool's work for this drag, since onToolDropMoved returns
    // early on a hidden ghost.
    w.ghost()->setVisible(false);
    mask->setOpacity(kApplied);
    ParManager::getInstance()->addWanChengParticle(mask, true);
}

void laySlices(const Work& w) {
    for (eng::Node* slice : BaseView::childrenOf(w.target("banshen/shuiguopian"))) {
        if (slice->getOpacity() != kEmpty || !BaseView::getIsClickNode(slice, w.point)) continue;
        // One drag lays the slice under the point, or several where they overlap; the hidden ghost
        // then stops further moves, so the remaining slices need new drags.
        w.ghost()->setVisible(false);
        slice->setOpacity(kApplied);
        ParManager::getInstance()->addWanChengXiaoParticle(slice, true);
    }
}

// Progress is kept in the glow's own opacity, so it brightens as it is rubbed and a release
// halfway loses nothing. Each move event over the glow counts as one rub.
void rubCream(const Work& w) {
    eng::Node* glow = w.target("banshen/face_liang");
    if (glow == nullptr || glow->getOpacity() == kApplied || !BaseView::getIsClickNode(glow, w.point)) return;
    if (glow->getOpacity() < kCreamLast) {
        glow->setOpacity(glow->getOpacity() + kCreamStep);
        return;
    }
    glow->setOpacity(kApplied);
    ParManager::getInstance()->addWanChengParticle(glow, true);
}

// Six puffs of scent from the bottle of the perfume animation, then the animation goes.
void sprayPerfume(JinGongHuLiView& care) {
    eng::Node* animation = ReaderManager::getActionNodeFromStudio(
        "cvb_csb/2_xiangshui_animate.csb", ALIGN_NONE, SCALE_NONE, false, JinGongHuLiView::kDesignWidth,
        JinGongHuLiView::kDesignHeight);
    care.getUINode()->addChild(animation);
    auto puff = [animation] {
        eng::Node* bottle = eng::requireNodeByPath(animation, "xiangshui");
        if (eng::ParticleSystem* scent = bottle != nullptr ? ParManager::getInstance()->addParticle(
                                                                 "cvb_2/particle_xshui.plist", bottle)
                                                           : nullptr)
            scent->setRotation(-30);
        SoundManager::getInstance()->playEffect("cvb_2/xiangshui.mp3");
    };
    // Puffs come at 0, 0.3, 0.6, 0.9, 1.2 and 1.5 s, and the animation removes itself at 1.6 s.
    // The sequence runs on the animation node itself, the node the puffs look up their bottle in.
    std::vector<eng::FiniteTimeAction*> timetable;
    for (int i = 0; i < kPuffs; ++i) {
        if (i > 0) timetable.push_back(eng::DelayTime::create(kPuffGap));
        timetable.push_back(eng::CallFunc::create(puff));
    }
    timetable.push_back(eng::DelayTime::create(kPuffTail));
    timetable.push_back(eng::RemoveSelf::create());
    animation->runAction(eng::Sequence::create(timetable));
}

void sprayOnBody(const Work& w) {
    if (!BaseView::getIsClickNode(w.target("banshen/shenti"), w.point)) return;
    // Allows one spray per drag and leaves the mark that releasePerfume reads.
    w.ghost()->setVisible(false);
    sprayPerfume(w.care);
}

// --- what each release does ---

void releaseTweezers(const Work& w) {
    // The eyes open on every release of this tool, whether or not the task is done, because the
    // next drag shuts them again.
    w.care.decodeZhaYan(false);
    // Hairs still falling count as plucked, so the step does not wait for the fall to end.
    if (all(w.target("banshen/zamei"), [](eng::Node* hair) { return hair->getOpacity() != kApplied; })) w.finish(40);
}

void releaseFoam(const Work& w) {
    w.care.decodeZhaYan(false);
    // An applied patch is at 255 from the moment it is touched, so only patches still at 1 hold
    // the step back.
    if (all(w.target("banshen/ximiannai"), [](eng::Node* patch) { return patch->getOpacity() > kEmpty; }))
        w.finish(41);
}

void releaseShower(const Work& w) {
    // Stopped whatever the outcome, as the loop started by startShower would otherwise play on
    // after the drag.
    SoundManager::getInstance()->stopLoopEffect(kShowerSound);
    w.care.decodeZhaYan(false);
    // Foam on its way out counts as rinsed; one patch still at 255 keeps the step at 41.
    if (all(w.target("banshen/ximiannai"), [](eng::Node* patch) { return patch->getOpacity() != kApplied; }))
        w.finish(42);
}

// A laid mask keeps the eyes shut; they open here only when the mask missed. After that, peelMask
// is what opens them.
void releaseMask(const Work& w) {
    eng::Node* mask = w.target("banshen/mianmo");
    if (mask != nullptr && mask->getOpacity() == kApplied)
        w.finish(43);
    else
        w.care.decodeZhaYan(false);
}

// Leaves the eyes shut, since the bride is still wearing the mask under the slices.
void releaseSlices(const Work& w) {
    if (all(w.target("banshen/shuiguopian"), [](eng::Node* slice) { return slice->getOpacity() > kEmpty; }))
        w.finish(44);
}

void releaseCream(const Work& w) {
    w.care.decodeZhaYan(false);
    eng::Node* glow = w.target("banshen/face_liang");
    if (glow != nullptr && glow->getOpacity() == kApplied) w.finish(48);
}

void releasePerfume(const Work& w) {
    // A hidden ghost means sprayOnBody hit the body during this drag. The step moves on at the
    // release, even if the puffs are still running.
    if (w.ghostHidden()) w.finish(49);
}

// Opens wherever the tool is let go, as the point is not tested. The step is not finished here:
// the picker sets it, so a release by itself must not advance it.
void openHairPicker(const Work& w) { w.care.addSUINode(eng::create<JinGongHuLiTouFaView>(), ADD_UI_WHOLE); }

void openOutfitPicker(const Work& w) {
    if (auto* picker = eng::create<JinGongHuLiYiFuView>()) w.care.addChild(picker);
}

// --- at the start of a drag ---

// The shower sprays from its head and sounds until the release.
void startShower(const Work& w) {
    if (eng::Sprite* ghost = w.ghost())
        ParManager::getInstance()->addNodeParticle("particle/huazhuang/pentou.plist", ghost, 0.13f, 0.82f);
    SoundManager::getInstance()->playLoopEffect(kShowerSound);
}

// One row per tool. The hooks are plain functions without state of their own, so whatever must
// outlast a call belongs in the close-up's nodes or on the ghost. The release hook is called
// without a null test and has to be set.
struct CareTool {
    const char* group;
    const char* name;
    GAME_STEP step;     // the only step the tool drags at; the next one ticks it
    const char* ghost;  // "" for a copy of the tool
    bool isShow;        // the tool stays in the tray while dragged
    bool shutsEyes;     // the bride shuts her eyes when the drag begins
    float fx, fy;       // the working point: the touch plus this much of the ghost's scaled size
    bool opensPicker;
    void (*begin)(const Work&);  // may be null
    void (*move)(const Work&);   // may be null
    void (*release)(const Work&);
};

// Each step appears in one row at most, which toolOfStep relies on when it returns the first
// match. Steps 44 to 46 have no row because the close-up does that work itself, so no tool can be
// dragged then.
const CareTool kTools[] = {
    {"tool1", "niezi", 39, "cvb_2/cvb_shiyong/cvb_jiazi2.png", true, true, -0.74f, 0.62f, false, nullptr, pluckHair,
     releaseTweezers},
    {"tool1", "ximiannai", 40, "cvb_2/cvb_shiyong/cvb_meibais.png", true, true, -0.48f, 0.51f, false, nullptr, layFoam,
     releaseFoam},
    {"tool1", "pentou", 41, "cvb_2/cvb_shiyong/cvb_huasa.png", true, true, -0.8f, 0.3f, false, startShower, rinseFoam,
     releaseShower},
    {"tool1", "mianmo", 42, "cvb_2/cvb_shiyong/cvb_miamno.png", true, true, -0.3f, 0.3f, false, nullptr, layMask,
     releaseMask},
    {"tool1", "shuiguopian", 43, "cvb_2/cvb_shiyong/cvb_huanggua1.png", true, true, -0.3f, 0.3f, false, nullptr,
     laySlices, releaseSlices},
    {"tool2", "meibaishuang", 47, "cvb_2/cvb_shiyong/cvb_meibais.png", true, true, -0.48f, 0.51f, false, nullptr,
     rubCream, releaseCream},
    {"tool2", "xiangshui", 48, "cvb_2/cvb_shiyong/cvb_xiangshui.png", true, false, -0.3f, 0.3f, false, nullptr,
     sprayOnBody, releasePerfume},
    {"tool2", "toufa", 49, "cvb_2/cvb_ui/cvb_ui10.png", false, false, 0, 0, true, nullptr, nullptr, openHairPicker},
    {"tool2", "yifu", 50, "", false, false, 0, 0, true, nullptr, nullptr, openOutfitPicker},
};

// Defined below CareTool because it reads the tool's step. The comparison keeps a late release
// from pulling the close-up back: once the step is 41, a foam release asking for 41 again does
// nothing.
void Work::finish(GAME_STEP next) const {
    if (care.step == tool.step) care.changeStep(next);
}

// The row of a tool node of the tray; null for anything else.
const CareTool* toolFor(const eng::Node* node) {
    // Both the node's name and its parent's must match, so a node nested deeper inside a tool or
    // placed outside the two pages gives null.
    if (node == nullptr || node->getParent() == nullptr) return nullptr;
    for (const CareTool& tool : kTools)
        if (node->getName() == tool.name && node->getParent()->getName() == tool.group) return &tool;
    return nullptr;
}

// Null for a step without a tool, such as 38, 44 to 46 or 51; both callers rely on that to do
// nothing.
const CareTool* toolOfStep(GAME_STEP step) {
    for (const CareTool& tool : kTools)
        if (tool.step == step) return &tool;
    return nullptr;
}

// Looks at the close-up's direct children, so a picker must be added there to be noticed.
bool pickerOpen(JinGongHuLiView& care) {
    for (eng::Node* child : care.getChildren())
        if (dynamic_cast<JinGongHuLiTouFaView*>(child) != nullptr || dynamic_cast<JinGongHuLiYiFuView*>(child) != nullptr)
            return true;
    return false;
}

}  // namespace

JinGongHuLiView* JinGongHuHuLiToolView::careView() { return dynamic_cast<JinGongHuLiView*>(getParent()); }

eng::Node* JinGongHuHuLiToolView::getTool(const std::string& group, const std::string& name) {
    return uiNode("tool/" + group + "/" + name);
}

void JinGongHuHuLiToolView::onRun() {
    eng::Node* layout = ReaderManager::getNodeFromStudio("cvb_csb/2_ui.csb", ALIGN_BOTTOM_CENTER, SCALE_FULL_X,
                                                         JinGongHuLiView::kDesignWidth, JinGongHuLiView::kDesignHeight);
    setUINode(layout);
    addChild(layout);
    // Black hides a tool's colours but keeps its outline; decodeStep restores them with white when
    // its step comes.
    for (eng::Node* group : toolGroups())
        for (eng::Node* tool : group->getChildren()) tool->setColor(eng::Color3B::black());
}

// --- following the close-up's step ---

bool JinGongHuHuLiToolView::decodeStep_DuiGou() {
    // Step 46 was a tap task with no tool to tick, so this step turns the page: moving the pages
    // 768 to the left brings "tool2" into view.
    if (step == 47) {
        if (eng::Node* pages = uiNode("tool"))
            pages->runAction(eng::MoveTo::create(kPageSlide, eng::Vec2(-kPageWidth, 0)));
        return true;
    }
    // The tool of the step before is the one just finished: at step 40 the row of 39, the
    // tweezers, gets the tick. At 39, 45 and 46 there is no such row and the result is false.
    const CareTool* finished = toolOfStep(step - 1);
    eng::Node* tool = finished != nullptr ? getTool(finished->group, finished->name) : nullptr;
    if (tool == nullptr) return false;
    EffectManager::getInstance()->addDuiGou(tool);
    return true;
}

// Lights the one tool that belongs to the new step. Finished tools stay lit; it is the step test
// in onToolDropBegan that refuses them.
void JinGongHuHuLiToolView::decodeStep() {
    const CareTool* enabled = toolOfStep(step);
    eng::Node* tool = enabled != nullptr ? getTool(enabled->group, enabled->name) : nullptr;
    if (tool == nullptr) return;
    tool->setColor(eng::Color3B::white());
    ParManager::getInstance()->addChuXianParticle(tool);
}

// --- dragging ---

bool JinGongHuHuLiToolView::onToolDropBegan(eng::Touch* touch) {
    eng::Node* node = getClickNode();
    const CareTool* tool = toolFor(node);
    JinGongHuLiView* care = careView();
    // Compares with the tray's own step, which the close-up hands over in its decodeStep.
    if (tool == nullptr || care == nullptr || tool->step != step) return false;
    // A second picker would run its step twice.
    if (tool->opensPicker && pickerOpen(*care)) return false;
    // The later handlers find the tool's row through this node, so a drag refused above leaves
    // them nothing to act on.
    setDropNode(node);
    onDropBegin(touch, tool->ghost, tool->isShow, 0, kGhostScale, false);
    if (tool->shutsEyes) care->decodeZhaYan(true);
    // Has to follow onDropBegin, because startShower hangs its spray on the ghost. The point here
    // is the bare touch, without the tool's offset.
    if (tool->begin != nullptr) tool->begin(Work{*tool, *this, *care, touch->getLocation()});
    return true;
}

void JinGongHuHuLiToolView::onToolDropMoved(eng::Touch* touch) {
    eng::Sprite* ghost = getDropingView();
    // Besides a missing drag, this stops tools that were used up in it: mask, slices and perfume
    // hide their ghost on a hit.
    if (getDropNode() == nullptr || ghost == nullptr || !ghost->isVisible()) return;
    const CareTool* tool = toolFor(getDropNode());
    JinGongHuLiView* care = careView();
    if (tool != nullptr && care != nullptr && tool->move != nullptr) {
        // The content size is unscaled, hence the factors: a ghost 100 by 80 at scale 1.2 with the
        // tweezers' -0.74 and 0.62 works 88.8 left of the touch and about 59.5 above it.
        const eng::Size& size = ghost->getContentSize();
        const eng::Vec2 point = touch->getLocation() + eng::Vec2(size.width * tool->fx * ghost->getScaleX(),
                                                                 size.height * tool->fy * ghost->getScaleY());
        tool->move(Work{*tool, *this, *care, point});
    }
    onDropMove(touch);
}

void JinGongHuHuLiToolView::onToolDropEnded(eng::Touch* touch) {
    if (getDropNode() == nullptr) return;
    const CareTool* tool = toolFor(getDropNode());
    JinGongHuLiView* care = careView();
    // The release hook comes before onDropEnd because it may still need the ghost, as
    // releasePerfume does.
    if (tool != nullptr && care != nullptr) tool->release(Work{*tool, *this, *care, touch->getLocation()});
    onDropEnd(touch);
}

}  // namespace game
