/*
 * Runs the plaster step as a drag that marks wounds as covered and, on release, checks whether any
 * is still open. The touch methods share no counter: progress is read back from the opacity of the
 * wounds, and the start of the reveal from the visibility of the ring. A move does the covering
 * and a release only tests the result, so the reveal waits for the finger to lift. From there
 * timed actions alone lead to the step change on the level.
 */
#include "game/stages/challenge/TiaoZhanQiangDaoZhiLiaoView.h"

// The plasters at step 78: every wound covered, then the ring reveal and step 79.

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/ReaderManager.h"
#include "game/stages/challenge/TiaoZhanQiangDaoView.h"
#include "game/toolkit/HeadManager.h"

namespace game {

namespace {

// Opacity doubles as the wound's state. 254 looks the same as 255 on screen, so a covered wound
// does not visibly change until the reveal fades it.
constexpr uint8_t kOpen = 255;
constexpr uint8_t kCovered = 254;
constexpr float kSway = 10;
constexpr double kSwayTime = 1.0;
constexpr float kPickUp = 100;  // side of the square that finds a plaster, design pixels
constexpr double kWoundFade = 2.0;
constexpr double kRingWait = 2.0;
constexpr double kRingPop = 0.5;
constexpr double kFlashHold = 2.0;
constexpr double kRingHold = 4.0;

// The two points a plaster sways between, by rand() % 3.
const eng::Vec2 kSwayPoints[3][2] = {
    {{0, kSway}, {0, -kSway}},
    {{0, -kSway}, {0, kSway}},
    {{kSway, 0}, {-kSway, 0}},
};

}  // namespace

eng::Node* TiaoZhanQiangDaoZhiLiaoView::ui(const char* path) {
    return uiNode(path);
}

// onRun hides the ring and addZhiLiaoAction shows it; nothing here hides it again, so the answer
// stays true once the reveal has begun.
bool TiaoZhanQiangDaoZhiLiaoView::isRevealing() {
    eng::Node* ring = ui("jiezhi");
    return ring != nullptr && ring->isVisible();
}

// Only exactly 255 counts as open, so a wound must start at full opacity to need a plaster.
// Covered wounds and wounds fading out both count as closed, and with no wounds at all the result
// is false.
bool TiaoZhanQiangDaoZhiLiaoView::anyWoundOpen() {
    for (eng::Node* wound : childrenOf(ui("shangkou")))
        if (wound->getOpacity() == kOpen) return true;
    return false;
}

// --- build ---

void TiaoZhanQiangDaoZhiLiaoView::onRun() {
    addUIBgNode("cvb_csb/3_qiangdao_zhiliao_bj.csb");
    eng::Node* layout = ReaderManager::getActionNodeFromStudio("cvb_csb/3_qiangdao_zhiliao.csb", ALIGN_BOTTOM_CENTER,
                                                               SCALE_SMALL, true, 768, 1024);
    setUINode(layout);
    addChild(layout);
    if (eng::Node* ring = ui("jiezhi")) ring->setVisible(false);

    for (eng::Node* plaster : childrenOf(ui("hudie"))) {
        const eng::Vec2* points = kSwayPoints[eng::Engine::getInstance().getRandom().next() % 3];
        // The sway targets are absolute points around this stored position, so the plaster does
        // not drift however long it repeats. With row 0 it first moves 10 units up from home, then
        // swings 20 units between +10 and -10, one second each way.
        const eng::Vec2 home = plaster->getPosition();
        plaster->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::MoveTo::create(kSwayTime, home + points[0]), eng::MoveTo::create(kSwayTime, home + points[1]))));
    }
    runAction(eng::Sequence::create(eng::DelayTime::create(1.0), eng::CallFunc::create([this] {
                                        eng::Node* plasters = ui("hudie");
                                        eng::Node* wounds = ui("shangkou");
                                        // front() on an empty list is undefined, so the hand is
                                        // skipped unless both lists have a child.
                                        if (childrenOf(plasters).empty() || childrenOf(wounds).empty())
                                            return;
                                        HeadManager::getInstance()->addMoveHead(plasters->getChildren().front(),
                                                                                wounds->getChildren().front());
                                    })));
}

// --- touches ---

bool TiaoZhanQiangDaoZhiLiaoView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (isRevealing()) return false;
    for (eng::Node* plaster : childrenOf(ui("hudie"))) {
        // The first plaster in child order wins when the pick-up squares of several overlap.
        if (!getIsClickNodeRect(plaster, touch->getLocation(), kPickUp)) continue;
        HeadManager::getInstance()->removeMoveHead();
        setDropNode(plaster);
        onDropBegin(touch, "", false, 0, 1.2f, false);
        return true;
    }
    return false;
}

void TiaoZhanQiangDaoZhiLiaoView::onTouchMoved(eng::Touch* touch, eng::Event*) {
    eng::Node* plaster = getDropNode();
    eng::Sprite* ghost = getDropingView();
    if (plaster == nullptr || ghost == nullptr || !ghost->isVisible()) return;
    if (plaster->getParent() != nullptr && plaster->getParent()->getName() == "hudie") {
        // The loop goes on after a hit: a touch over two overlapping open wounds covers both, and
        // the plaster ends on the later one in child order.
        for (eng::Node* wound : childrenOf(ui("shangkou"))) {
            if (wound->getOpacity() != kOpen || !getIsClickNode(wound, touch->getLocation())) continue;
            // Covering is one-way, as nothing here sets a wound back to 255.
            wound->setOpacity(kCovered);
            // With the copy hidden, the visibility check at the top drops further moves of this
            // drag.
            ghost->setVisible(false);
            // The endless sway must stop first, or its next frame would pull the plaster back
            // towards its old home.
            plaster->stopAllActions();
            plaster->setVisible(true);
            // The position is copied without conversion, so "hudie" and "shangkou" must share one
            // coordinate space.
            plaster->setPosition(wound->getPosition());
        }
    }
    onDropMove(touch);
}

void TiaoZhanQiangDaoZhiLiaoView::onTouchEnded(eng::Touch* touch, eng::Event*) {
    eng::Node* plaster = getDropNode();
    if (plaster == nullptr) return;
    if (plaster->getParent() != nullptr && plaster->getParent()->getName() == "hudie" && !anyWoundOpen())
        addZhiLiaoAction();
    onDropEnd(touch);
}

// --- the ring reveal ---

void TiaoZhanQiangDaoZhiLiaoView::addZhiLiaoAction() {
    if (isRevealing()) return;
    // The fade lasts as long as kRingWait, so the wounds are gone just as the ring starts to pop
    // up.
    for (eng::Node* wound : childrenOf(ui("shangkou"))) wound->runAction(eng::FadeTo::create(kWoundFade, 0));
    if (eng::Node* frame = ui("jiezhi")) frame->setVisible(true);

    if (eng::Node* flash = ui("jiezhi/bg")) {
        // Scale 0 keeps the flash unseen although its parent is already visible. Counted from the
        // release, it grows from 2 s to 2.5 s, holds until 4.5 s and is gone at 5 s, 1.5 s before
        // the step change.
        flash->setScale(0);
        flash->runAction(eng::Sequence::create(eng::DelayTime::create(kRingWait),
                                               eng::EaseBackOut::create(eng::ScaleTo::create(kRingPop, 1.f)),
                                               eng::DelayTime::create(kFlashHold),
                                               eng::EaseBackIn::create(eng::ScaleTo::create(kRingPop, 0.f))));
    }

    eng::Node* ring = ui("jiezhi/jiezhi");
    if (ring == nullptr) return;
    ring->setScale(0);
    // The step change is the last link of this sequence, so it depends on the ring node: 2 + 0.5 +
    // 4 = 6.5 s.
    ring->runAction(eng::Sequence::create(eng::DelayTime::create(kRingWait),
                                          eng::EaseBackOut::create(eng::ScaleTo::create(kRingPop, 1.f)),
                                          eng::DelayTime::create(kRingHold), eng::CallFunc::create([this] {
                                              auto* level = dynamic_cast<TiaoZhanQiangDaoView*>(getParent());
                                              // A level that has already left step 78 is not set
                                              // to 79 from here.
                                              if (level != nullptr && level->step == 78) level->changeStep(79);
                                          })));
}

}  // namespace game
