/*
 * Runs the care close-up as a chain of steps. For each step this view does its own part and then
 * hands the step to the tray, whose tools change the bride's nodes and set the next step on this
 * view. The touch methods cover the two tap tasks in between, taking off the slices and the mask
 * that the tray laid. Tray and view share the nodes' opacity as the record of progress, while
 * eyesOpen links the blinking to the tools. Hair and outfit are redrawn from the style numbers in
 * the shared game data.
 */
#include "game/stages/care/JinGongHuLiView.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/DataManager.h"
#include "game/frame/EffectManager.h"
#include "game/frame/ParManager.h"
#include "game/frame/ReaderManager.h"
#include "game/stages/care/JinGongDuiHuaView.h"
#include "game/stages/care/JinGongHuHuLiToolView.h"
#include "game/stages/care/JinGongView.h"
#include "game/toolkit/HeadManager.h"
#include "game/toolkit/StepEndView.h"

// Steps of the care close-up (the tray's part in brackets):
//   38  1.5 s after the build: the palace dialogue, bubble 1         -> the dialogue sets 39
//   39  the tray slides in from below            [tweezers]          -> tray sets 40
//   40                                           [face foam]         -> tray sets 41
//   41  the dirt under the foam goes             [shower]            -> tray sets 42
//   42                                           [mask]              -> tray sets 43
//   43                                           [cucumber]          -> tray sets 44
//   44  2 s later freckles and dark circles go, then 45
//   45  guide hands on the slices; tapping each off                  -> this view sets 46
//   46  guide hand on the mask; a tap peels it                       -> this view sets 47
//   47                                           [page 2; cream]     -> tray sets 48
//   48                                           [perfume]           -> tray sets 49
//   49                                           [hair: picker]      -> hair picker sets 50
//   50  black transition; 1 s later the full-body picture  [outfit: picker] -> "sure" sets 51
//   51  the tray leaves; 1 s later the stage end; 4 s after that the palace stage moves on

namespace game {

namespace {

constexpr double kDialogueDelay = 1.5;
constexpr double kSpotsDelay = 2.0;
constexpr double kBlinkOpen = 1.8;
constexpr double kBlinkShut = 0.1;
constexpr double kFullBodyDelay = 1.0;
constexpr double kEndDelay = 1.0;
constexpr double kHandOverDelay = 4.0;
constexpr double kSliceFall = 1.0;
constexpr float kSliceDrop = 100;
// The tray's file keeps its own copies of these three values and both sides test the same nodes,
// so they have to change together.
constexpr uint8_t kApplied = 255;
constexpr uint8_t kClaimed = 254;
constexpr uint8_t kEmpty = 1;

// A null node or one that is not a sprite is passed over, so callers can hand in a lookup that
// failed.
void setPicture(eng::Node* node, const std::string& file) {
    if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) sprite->setTexture(file);
}

}  // namespace

eng::Node* JinGongHuLiView::ui(const std::string& path) {
    return uiNode(path);
}

// Each call starts a sequence of its own, so several delays can run side by side, and a change of
// step does not cancel one already started.
void JinGongHuLiView::after(double seconds, std::function<void()> work) {
    runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create(std::move(work))));
}

// --- build ---

void JinGongHuLiView::onRun() {
    addUIBgNode("cvb_csb/2_bj.csb");
    eng::Node* layout = ReaderManager::getNodeFromStudio("cvb_csb/2.csb", ALIGN_BOTTOM_CENTER, SCALE_SMALL,
                                                         kDesignWidth, kDesignHeight);
    setUINode(layout);
    addChild(layout);

    // Needed before the first changeStep, as decodeStep and steps 39 and 51 use the tray without a
    // null test.
    toolView = eng::create<JinGongHuHuLiToolView>();
    addChild(toolView);
    toolView->setVisible(false);

    // The value 1 is what the tray's hooks take as "not yet applied"; with any other value layMask
    // would refuse the mask.
    for (const char* empty : {"banshen/face_liang", "banshen/mianmo"})
        if (eng::Node* node = ui(empty)) node->setOpacity(kEmpty);
    // The three peel frames wait for peelMask, the full figure for step 50.
    for (const char* frame : {"banshen/mianmo1", "banshen/mianmo2", "banshen/mianmo3", "quanshen"})
        if (eng::Node* node = ui(frame)) node->setVisible(false);
    for (eng::Node* slice : childrenOf(ui("banshen/shuiguopian"))) slice->setOpacity(kEmpty);
    for (eng::Node* patch : childrenOf(ui("banshen/ximiannai"))) patch->setOpacity(kEmpty);

    addZhaYan();
    after(kDialogueDelay, [this] { changeStep(38); });
}

// --- eyes ---

void JinGongHuLiView::addZhaYan() {
    // Runs a blink of 1.9 s a round: lids up for 1.8 s, down for 0.1 s, then it calls itself
    // again. With eyesOpen false the lids stay down for the whole round. Since it restarts itself
    // it is to be called once; a second call would add a second, overlapping blink.
    eng::Node* eyelids = ui("banshen/yanpi");
    if (eyelids == nullptr) return;
    eyelids->runAction(eng::Sequence::create(
        eng::CallFunc::create([this, eyelids] { eyelids->setVisible(!eyesOpen); }), eng::DelayTime::create(kBlinkOpen),
        eng::Show::create(), eng::DelayTime::create(kBlinkShut), eng::CallFunc::create([this] { addZhaYan(); })));
}

// Takes effect at once through the lids and, through eyesOpen, in the rounds that follow; setting
// the lids alone would last only until the next round.
void JinGongHuLiView::decodeZhaYan(bool shut) {
    if (eng::Node* eyelids = ui("banshen/yanpi")) eyelids->setVisible(shut);
    eyesOpen = !shut;
}

// --- steps ---

void JinGongHuLiView::decodeStep() {
    // The view's own work for the step comes first, then the tray ticks and lights its tools for
    // the same step.
    runStepWork();
    toolView->changeStep(step);
}

void JinGongHuLiView::runStepWork() {
    switch (step) {
        case 38: {
            auto* dialogue = eng::create<JinGongDuiHuaView>();
            addChild(dialogue);
            dialogue->addDuiHua(1);
            break;
        }
        case 39:
            toolView->addComeAction(TOOL_COME_DOWN, true);
            break;
        case 41:
            // Goes while the foam of step 40 still covers it, so the shower uncovers a face
            // without dirt.
            if (eng::Node* dirt = ui("banshen/zangwu")) dirt->setVisible(false);
            break;
        case 44:
            // The step stays at 44 during the wait; no tool belongs to it and the touch handler
            // claims nothing, so the bride cannot be changed meanwhile.
            after(kSpotsDelay, [this] {
                for (const char* blemish : {"banshen/queban", "banshen/heiyanquan"})
                    if (eng::Node* node = ui(blemish)) node->setVisible(false);
                changeStep(45);
            });
            break;
        case 45:
            // Each slice gets its own hand, and onTouchBegan removes just the one of the slice
            // tapped.
            for (eng::Node* slice : childrenOf(ui("banshen/shuiguopian")))
                HeadManager::getInstance()->addGuideHead(slice, HEAD_BOTTOM_LEFT);
            break;
        case 46:
            HeadManager::getInstance()->addGuideHead(ui("banshen/mianmo"), HEAD_BOTTOM_LEFT);
            break;
        case 50:
            EffectManager::getInstance()->addZhuanChang();
            // The pictures are exchanged a second into the transition, not at its start.
            after(kFullBodyDelay, [this] {
                if (eng::Node* half = ui("banshen")) half->setVisible(false);
                if (eng::Node* whole = ui("quanshen")) whole->setVisible(true);
            });
            break;
        case 51:
            toolView->addExitAction(TOOL_EXIT_DOWN, true);
            // The second delay starts inside the first, so the hand-over comes 5 s after step 51
            // begins. The parent is looked up only then, and nothing happens if it is not the
            // palace stage.
            after(kEndDelay, [this] {
                addChild(eng::create<StepEndView>());
                after(kHandOverDelay, [this] {
                    if (auto* stage = dynamic_cast<JinGongView*>(getParent())) stage->onNext();
                });
            });
            break;
        default:
            break;
    }
}

// --- the tap tasks (steps 45 and 46) ---

bool JinGongHuLiView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // Forgets the previous target first, so a touch that claims nothing leaves no node for
    // onTouchEnded.
    setClickNode(nullptr);
    const eng::Vec2& at = touch->getLocation();
    eng::Node* claimed = nullptr;
    if (step == 45) {
        for (eng::Node* slice : childrenOf(ui("banshen/shuiguopian"))) {
            // A slice already tapped is at 254 or lower and is skipped; the break limits a touch
            // to one slice where two overlap.
            if (slice->getOpacity() == kApplied && getIsClickNode(slice, at)) {
                claimed = slice;
                break;
            }
        }
    } else if (step == 46) {
        eng::Node* mask = ui("banshen/mianmo");
        if (mask != nullptr && mask->getOpacity() == kApplied && getIsClickNode(mask, at)) claimed = mask;
    }
    if (claimed == nullptr) return false;
    HeadManager::getInstance()->removeGuideHead(claimed);
    // Claimed at touch-down, so a second touch cannot take the same node, and the count in
    // onTouchEnded no longer includes it.
    claimed->setOpacity(kClaimed);
    setClickNode(claimed);
    return true;
}

void JinGongHuLiView::onTouchEnded(eng::Touch*, eng::Event*) {
    // The release position is not looked at: once claimed, the slice or mask comes off wherever
    // the finger lifts.
    eng::Node* tapped = getClickNode();
    setClickNode(nullptr);
    if (tapped == nullptr) return;
    eng::Node* slices = ui("banshen/shuiguopian");
    if (tapped->getParent() == slices) {
        tapped->runAction(eng::Spawn::create(eng::MoveBy::create(kSliceFall, eng::Vec2(0, -kSliceDrop)),
                                             eng::FadeTo::create(kSliceFall, 0)));
        // Slices at 255 are still on the eyes. With opacities 254 and 255 the step waits; with 254
        // and 100 both are off or falling, and step 46 begins without waiting for the fall.
        for (eng::Node* slice : childrenOf(slices))
            if (slice->getOpacity() == kApplied) return;
        changeStep(46);
    } else if (tapped->getName() == "mianmo") {
        peelMask();
    }
}

void JinGongHuLiView::peelMask() {
    eng::Node* mask = ui("banshen/mianmo");
    eng::Node* frames[] = {ui("banshen/mianmo1"), ui("banshen/mianmo2"), ui("banshen/mianmo3")};
    if (mask == nullptr) return;
    // Hidden and not removed, because the peel sequence below runs on this very node.
    mask->setVisible(false);
    // Builds an action that shows one frame and hides the other two; -1 matches no index and so
    // hides all three.
    auto frame = [frames](int shown) {
        return eng::CallFunc::create([frames, shown] {
            for (int i = 0; i < 3; ++i)
                if (frames[i] != nullptr) frames[i]->setVisible(i == shown);
        });
    };
    mask->runAction(eng::Sequence::create(frame(0), eng::DelayTime::create(kPeelFrame), frame(1),
                                          eng::DelayTime::create(kPeelFrame), frame(2),
                                          eng::DelayTime::create(kPeelFrame), frame(-1),
                                          eng::CallFunc::create([this] {
                                              // The lids have been down since the mask was laid,
                                              // so they open when the last frame is gone, before
                                              // step 47 brings in the second page.
                                              decodeZhaYan(false);
                                              changeStep(47);
                                          })));
}

// --- hair and outfit ---

void JinGongHuLiView::addTouFa() {
    // Styles 3 and 4 have a back picture of their own, the others share number 0. Style 3 loads
    // cvb_toufa3.png with cvb_toufahou3.png, style 2 loads cvb_toufa2.png with cvb_toufa0.png. The
    // full figure is dressed too although it is hidden until step 50, so the hair matches when it
    // appears.
    const std::string n = std::to_string(DataManager::getInstance()->getZhuangBanTouFa());
    const bool ownBack = n == "3" || n == "4";
    // The default hair lies in nodes of its own and would show along with the chosen style.
    for (const char* plain : {"banshen/toufa_moren", "banshen/toufa_moren_hou"})
        if (eng::Node* node = ui(plain)) node->setVisible(false);
    eng::Node* hair = ui("banshen/toufa");
    setPicture(hair, "cvb_2/cvb_st/cvb_toufa" + n + ".png");
    setPicture(ui("banshen/toufa_hou"), ownBack ? "cvb_2/cvb_st/cvb_toufahou" + n + ".png" : "cvb_2/cvb_st/cvb_toufa0.png");
    setPicture(ui("quanshen/toufa"), "cvb_2/cvb_quanshen/cvb_tf" + n + ".png");
    setPicture(ui("quanshen/toufa_hou"),
               ownBack ? "cvb_2/cvb_quanshen/cvb_tfhou" + n + ".png" : "cvb_2/cvb_quanshen/cvb_tf0.png");
    if (hair != nullptr) ParManager::getInstance()->addHuanZhuangParticle(hair, false);
}

void JinGongHuLiView::addYiFu() {
    // Only the full figure wears the outfit. Number 1 puts cvb_yifushang1.png on "yifu" and
    // cvb_yifu1.png on "yifu_hou", so each outfit needs both pictures.
    const std::string n = std::to_string(DataManager::getInstance()->getZhuangBanYiFu());
    eng::Node* outfit = ui("quanshen/yifu");
    setPicture(outfit, "cvb_2/cvb_quanshen/cvb_yifushang" + n + ".png");
    setPicture(ui("quanshen/yifu_hou"), "cvb_2/cvb_quanshen/cvb_yifu" + n + ".png");
    if (outfit != nullptr) ParManager::getInstance()->addHuanZhuangParticle(outfit, true);
}

}  // namespace game
