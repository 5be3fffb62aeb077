/*
 * A drag game that ends in timed actions: touch begin picks up the potion, touch move looks for
 * the hit, and the hit starts addYaoShui, whose delays lead to the first bubble. Opacity carries
 * the state. The potion at 0 means it has been used, and only then do touches reach the base
 * class. The drag's ghost is the second piece of state: once hidden, it stops the move handler
 * from testing for another hit.
 */
#include "game/stages/care/JinGongYaoShuiManHuaView.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/ParManager.h"
#include "game/frame/SoundManager.h"
#include "game/toolkit/HeadManager.h"

namespace game {

namespace {

constexpr int kSpots = 4;
constexpr double kSparkleJump = 3.0;
constexpr float kSparkleHeight = 100;
// The potion's working point: up-left of the finger by 0.3 of the ghost's scaled size.
constexpr float kTipX = -0.3f, kTipY = 0.3f;
constexpr float kHitSize = 100;

}  // namespace

void JinGongYaoShuiManHuaView::onRun() {
    buildManHua("cvb_csb/2_manhua_bj.csb", "cvb_csb/2_yaoshui_manhua.csb", ALIGN_CENTER, SCALE_SMALL,
                {{1, "11"}, {2, "12"}});
    // At 1 of 255 the potion on the queen is practically unseen until the hit in onTouchMoved
    // raises it to 255.
    if (eng::Node* target = getPicture("yaoshui_wanghou")) target->setOpacity(1);
    // Touching the potion stops this, so the hand never shows over a drag begun or done.
    runAfter(
        1.0, [this] { HeadManager::getInstance()->addMoveHead(getPicture("yaoshui"), getPicture("yaoshui_wanghou")); },
        kGuideHandTag);
}

bool JinGongYaoShuiManHuaView::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    eng::Node* potion = getPicture("yaoshui");
    if (getIsClickNode(potion, touch->getLocation())) {
        // Two cases need two calls: a touch 0.4 s after the opening finds only the delayed action
        // to stop, a touch at 3 s finds the hand already showing.
        HeadManager::getInstance()->removeMoveHead();
        stopActionByTag(kGuideHandTag);
        setDropNode(potion);
        onDropBegin(touch, "", false, 0, 1.2f, false);
    } else if (potion != nullptr && potion->getOpacity() == 0) {
        ManHuaView::onTouchBegan(touch, event);
    }
    // Claimed even when nothing was hit; the move and end handlers then do nothing, as no drop
    // node is set.
    return true;
}

void JinGongYaoShuiManHuaView::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (getDropNode() == nullptr) return;
    eng::Sprite* ghost = getDropingView();
    // The hit below hides the ghost, so later moves of the same drag stop here and addYaoShui runs
    // once for it.
    if (ghost == nullptr || !ghost->isVisible()) return;
    const eng::Size& size = ghost->getContentSize();
    // With a ghost of 200 by 100 at scale 1.2, the tested point lies 72 left of the finger and 36
    // above it.
    const eng::Vec2 tip = touch->getLocation() + eng::Vec2(kTipX * size.width * ghost->getScaleX(),
                                                           kTipY * size.height * ghost->getScaleY());
    eng::Node* target = getPicture("yaoshui_wanghou");
    if (getIsClickNodeRect(target, tip, kHitSize)) {
        target->setOpacity(255);
        ghost->setVisible(false);
        if (eng::Node* potion = getPicture("yaoshui")) potion->setOpacity(0);
        addYaoShui();
    }
    onDropMove(touch);
}

void JinGongYaoShuiManHuaView::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (getDropNode() != nullptr) onDropEnd(touch);
}

void JinGongYaoShuiManHuaView::addYaoShui() {
    eng::Node* queen = getPicture("wanghou");
    eng::Node* target = getPicture("yaoshui_wanghou");
    // A queen drawn with fewer spots heals the ones she has.
    const size_t spots = queen != nullptr ? std::min<size_t>(kSpots, queen->getChildrenCount()) : 0;
    // Runs four times whatever the number of spots: with two spots, rounds 0 and 1 send sparkles,
    // rounds 2 and 3 only play the sound.
    for (int i = 0; i < kSpots; ++i) {
        SoundManager::getInstance()->playEffect("cvb_2/zhiliao.mp3");
        if (static_cast<size_t>(i) >= spots || target == nullptr) continue;
        eng::Node* spot = queen->getChildren()[i];
        eng::ParticleSystem* sparkle =
            ParManager::getInstance()->addNodeParticle("cvb_2/particle_shou.plist", target, 0.5f, 0.5f);
        if (sparkle == nullptr) continue;
        // JumpTo works in the space of the sparkle's parent, so the spot's world position is
        // converted into it first.
        const eng::Vec2 landing =
            sparkle->getParent()->convertToNodeSpace(HeadManager::getWorldPosition(spot));
        sparkle->runAction(eng::Sequence::create(eng::JumpTo::create(kSparkleJump, landing, kSparkleHeight, 1),
                                                 eng::CallFunc::create([spot, sparkle] {
                                                     spot->setVisible(false);
                                                     sparkle->removeFromParent();
                                                 })));
    }
    // The 3 s wait equals kSparkleJump, so the potion begins to fade as the sparkles land. Bubble
    // 1 comes 0.2 s into that fade, which ends at 4 s.
    if (target != nullptr)
        target->runAction(eng::Sequence::create(eng::DelayTime::create(3.0), eng::FadeTo::create(1.0, 0)));
    runAfter(3.2, [this] { addDuiHua(1); });
}

bool JinGongYaoShuiManHuaView::onManHuaEnd(int tag) {
    // Tag 1 is left to the base class. After tag 2 the stage is already at phase 4, so Next leads
    // to the map.
    if (tag != 2) return false;
    ButtonLayer::getInstance()->setNextVisible(true);
    return true;
}

}  // namespace game
