/*
 * Runs a drag from touch to return flight by means of a temporary sprite on the effect layer.
 * onDropBegin builds the ghost and sets dragging, onDropMove places it and its trail, and
 * onDropEnd clears dragging and starts the flight, whose last action calls finishDrop. The ghost
 * therefore outlives the live drag: a ghost with dragging false is on its way home. removeGhost is
 * the shared way out and also cancels a pending finish. The drop node is only borrowed and must be
 * set again for the next drag, because finishDrop clears it.
 */
#include "game/toolkit/DropView.h"

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/events/Touch.h"
#include "engine/nodes/MotionStreak.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/SoundManager.h"

namespace game {

namespace {

constexpr const char* kGhostName = "drop_view";
constexpr double kGrowTime = 0.5;

float fitScale() { return ScreenManager::getInstance()->getScreenSmallScale(768, 1024); }

void setShadowVisible(eng::Node* node, bool visible) {
    if (eng::Node* shadow = BaseView::getYingZi(node)) shadow->setVisible(visible);
}

}  // namespace

DropView::~DropView() {
    // The drop node is left alone here, since the view does not own it; finishDrop would write to
    // it.
    removeStreak();
    removeGhost();
}

void DropView::onExit() {
    // A view that goes while its ghost is out (a sub-view swapped, a level removed, a pop-up
    // closed under the finger) takes the ghost with it: left behind, the ghost would make the
    // effect layer swallow every touch for the rest of the run.
    if (dropingView != nullptr) {
        eng::RefGuard keep(this);
        // Only a live drag still owes the bar its end call; during the flight home onDropEnd has
        // already made it. The flag must be read before finishDrop, which clears it.
        if (dragging) {
            if (ButtonLayer* bar = ButtonLayer::getInstance()) bar->onDropEndAction();
        }
        removeStreak();
        finishDrop();
    }
    BaseView::onExit();
}

void DropView::setDropingView(eng::Sprite* ghost) { dropingView = ghost; }

void DropView::onDropBegin(eng::Touch* touch, const std::string& file, bool isShow, float rotation, float scale,
                           bool isStreak) {
    if (touch == nullptr) return;
    EffectLayer* layer = EffectLayer::getInstance();
    if (layer == nullptr) return;
    // A ghost still out from an earlier drag goes first, with its pending finish.
    removeGhost();

    if (ButtonLayer* bar = ButtonLayer::getInstance()) bar->onDropStartAction();
    SoundManager::getInstance()->playEffect("drop_music.mp3");

    eng::Sprite* ghost = file.empty() ? copyDropNode() : eng::Sprite::create(file);
    if (ghost == nullptr) return;
    layer->addChild(ghost, kGhostZOrder);
    // The finger holds the ghost at 80% of its width and 20% of its height, so once it is upright
    // most of the picture lies to the left of and above the touch.
    ghost->setAnchorPoint(eng::Vec2(0.8f, 0.2f));
    ghost->setName(kGhostName);
    ghost->setPosition(layer->convertToNodeSpace(touch->getLocation()));
    setDropingView(ghost);
    dragging = true;

    const float s = fitScale();
    ghost->setScale(s * ghost->getScaleX(), s * ghost->getScaleY());
    // The base size combines the screen factor with the ghost's own scale. With a factor of 1.5
    // and a copy scaled 0.5, u is 0.75: the ghost starts at 0.6 and, for a scale argument of 1.2,
    // settles at 0.9.
    const float u = ghost->getScale();
    ghost->setScale(0.8f * u);
    ghost->setRotation(rotation + 30);
    ghost->runAction(eng::Spawn::create(eng::EaseBackOut::create(eng::ScaleTo::create(kGrowTime, u * scale)),
                                        eng::RotateTo::create(kGrowTime, rotation)));

    if (dropNode != nullptr) {
        dropNode->setVisible(isShow);
        if (!isShow) setShadowVisible(dropNode, false);
    }

    removeStreak();
    if (isStreak) {
        streak = eng::MotionStreak::create(1.0f, 1.0f, 10 * s, eng::Color3B(255, 255, 255), "streak.png");
        if (streak != nullptr) {
            streak->setPosition(ghost->getPosition());
            layer->addChild(streak);
        }
    }
}

eng::Sprite* DropView::copyDropNode() {
    auto* sprite = dynamic_cast<eng::Sprite*>(dropNode);
    eng::Sprite* ghost = sprite != nullptr && sprite->getTexture() != nullptr
                             ? eng::Sprite::createWithTexture(sprite->getTexture(), sprite->getTextureRect())
                             : eng::Sprite::create();
    if (ghost == nullptr || dropNode == nullptr) return ghost;
    // Child positions count from the corner of the parent's box, so the ghost needs the same box
    // even when the drop node is not a sprite and the ghost has no picture of its own.
    ghost->setContentSize(dropNode->getContentSize());
    ghost->setScale(dropNode->getScaleX());

    // Two levels of children; a render target's own children are its picture, already copied.
    for (eng::Node* child : dropNode->getChildren()) {
        eng::Node* copy = addReaderDropView(child);
        if (copy == nullptr) continue;
        // An empty placeholder comes back without the child's visibility, so it is set here for
        // whichever kind of copy was made.
        copy->setVisible(child->isVisible());
        ghost->addChild(copy, child->getLocalZOrder());
        if (dynamic_cast<eng::RenderTexture*>(child) != nullptr) continue;
        for (eng::Node* grandchild : child->getChildren())
            if (eng::Node* inner = addReaderDropView(grandchild)) copy->addChild(inner, grandchild->getLocalZOrder());
    }
    return ghost;
}

eng::Node* DropView::addReaderDropView(eng::Node* node) {
    if (node == nullptr) return nullptr;
    eng::Sprite* copy = nullptr;
    eng::Vec2 anchor = node->getAnchorPoint();
    if (auto* target = dynamic_cast<eng::RenderTexture*>(node)) {
        // The picture as it is now, the right way up.
        eng::Texture* picture = eng::Texture::createWithImage(target->newImage());
        copy = picture != nullptr ? eng::Sprite::createWithTexture(picture) : eng::Sprite::create();
        // The anchor is read from the render target's inner sprite when there is one, not from the
        // target node itself.
        if (target->getSprite() != nullptr) anchor = target->getSprite()->getAnchorPoint();
    } else if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) {
        copy = sprite->getTexture() != nullptr
                   ? eng::Sprite::createWithTexture(sprite->getTexture(), sprite->getTextureRect())
                   : eng::Sprite::create();
    } else {
        eng::Node* placeholder = eng::Node::create();
        if (placeholder == nullptr) return nullptr;
        placeholder->setAnchorPoint(node->getAnchorPoint());
        placeholder->setContentSize(node->getContentSize());
        return placeholder;
    }
    if (copy == nullptr) return nullptr;
    copy->setAnchorPoint(anchor);
    copy->setVisible(node->isVisible());
    copy->setOpacity(node->getOpacity());
    copy->setScaleX(node->getScaleX());
    copy->setScaleY(node->getScaleY());
    copy->setPosition(node->getPosition());
    return copy;
}

bool DropView::isGestureLive() { return dragging || BaseView::isGestureLive(); }

void DropView::onDropMove(eng::Touch* touch) {
    if (touch == nullptr || !dragging || dropingView == nullptr) return;
    if (eng::Node* parent = dropingView->getParent())
        dropingView->setPosition(parent->convertToNodeSpace(touch->getLocation()));
    // Ghost and trail are both children of the effect layer, so the position can be passed on
    // without conversion.
    if (streak != nullptr) streak->setPosition(dropingView->getPosition());
}

void DropView::onDropEnd(eng::Touch*) {
    if (!dragging || dropingView == nullptr) return;
    // Cleared before the flight starts, so a second end or a late move returns at its guard
    // although the ghost still exists.
    dragging = false;
    if (ButtonLayer* bar = ButtonLayer::getInstance()) bar->onDropEndAction();

    eng::Vec2 target;
    if (dropNode != nullptr && dropNode->getOpacity() != 0) {
        eng::Node* parent = dropNode->getParent();
        target = parent != nullptr ? parent->convertToWorldSpace(dropNode->getPosition()) : dropNode->getPosition();
    } else {
        // With the drop node at opacity 0 the ghost leaves sideways: from x = 500 in a window 768
        // wide it heads for x = -268, its height unchanged.
        target = dropingView->getPosition() - eng::Vec2(eng::Engine::getInstance().getWinSize().width, 0);
    }
    // Move and fade run together and last as long as the delay below, so finishDrop removes the
    // ghost as it arrives, still at opacity 100 of 255.
    dropingView->runAction(eng::Spawn::create(eng::MoveTo::create(kReturnTime, target),
                                              eng::FadeTo::create(kReturnTime, 100)));
    // The finish is an action of the ghost, not of the view: emptying the effect layer (a
    // scene change) cancels it together with the ghost, and the view drops the ghost, and
    // with it this step, whenever it leaves or goes first.
    dropingView->runAction(
        eng::Sequence::create(eng::DelayTime::create(kReturnTime), eng::CallFunc::create([this] { finishDrop(); })));

    removeStreak();
}

void DropView::finishDrop() {
    removeGhost();
    if (dropNode != nullptr) {
        dropNode->setVisible(true);
        setShadowVisible(dropNode, true);
    }
    // Clearing the node is why onDropBegin calls removeGhost rather than this method: by then the
    // caller has already set the node of the new drag.
    dropNode = nullptr;
}

void DropView::removeStreak() {
    if (streak == nullptr) return;
    eng::RefPtr<eng::MotionStreak> old = std::move(streak);
    old->removeFromParentAndCleanup(true);
}

void DropView::removeGhost() {
    if (dropingView == nullptr) return;
    // The local reference keeps the ghost alive through the calls below while the member no longer
    // names it. This matters when finishDrop gets here from the ghost's own action.
    eng::RefPtr<eng::Sprite> ghost = std::move(dropingView);
    dragging = false;
    // A ghost already taken off the effect layer may still carry a paused finish.
    ghost->stopAllActions();
    ghost->removeFromParentAndCleanup(true);
}

}  // namespace game
