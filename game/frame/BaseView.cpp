/*
 * Gives a view single-finger touch handling, hit tests, a dimming layer and animated pop-ups.
 * Touches arrive through a listener registered when the view enters; the finger it takes is
 * remembered by ID, and moves and endings of other fingers are dropped. Hit tests first bring the
 * window point into the space of the node's parent, so nodes at different depths compare alike. A
 * pop-up is itself a view, added as a child of its opener; on closing it shrinks, the opener's
 * callback runs, and then it leaves the tree.
 */
#include "game/frame/BaseView.h"

#include <algorithm>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/NodePath.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/SoundManager.h"
#include "game/frame/TouchBinding.h"

namespace game {

namespace {

// No pointer to the layer is kept: hit tests, fading and removal all find it by this name.
constexpr const char* kGrayLayerName = "grayLayer";
constexpr double kPopUpTime = 0.5;
constexpr double kChildTime = 0.3;
constexpr double kChildStagger = 0.15;

// Hit tests never see a node that is hidden, fully transparent or under a hidden ancestor.
bool isTouchable(const eng::Node* node) {
    return node != nullptr && node->isVisible() && node->getOpacity() > 0 &&
           ScreenManager::getInstance()->getScreenNodeVisible(node);
}

// A window point in the space the node's bounding box is measured in.
eng::Vec2 toParentSpace(const eng::Node* node, const eng::Vec2& point) {
    // A node without a parent is compared with the point as it stands.
    const eng::Node* parent = node->getParent();
    return parent != nullptr ? parent->convertToNodeSpace(point) : point;
}

eng::FiniteTimeAction* delayThen(double seconds, eng::FiniteTimeAction* action) {
    if (seconds <= 0) return action;
    return eng::Sequence::create(eng::DelayTime::create(seconds), action);
}

eng::FiniteTimeAction* growTo(double seconds, float scale) {
    return eng::EaseBackOut::create(eng::ScaleTo::create(seconds, scale));
}

// Ends at scale 0, where getIsClickNode no longer finds the node.
eng::FiniteTimeAction* shrink(double seconds) {
    return eng::EaseBackIn::create(eng::ScaleTo::create(seconds, 0.f));
}

}  // namespace

// The listener's callbacks hold a bare `this`, so it must not outlive the view.
BaseView::~BaseView() { dropTouchListener(touchListener); }

bool BaseView::init() {
    if (!eng::Node::init()) return false;
    onRun();
    return true;
}

void BaseView::onEnter() {
    // A view that left with cleanup lost its listener; one that only moved keeps it.
    if (touchListener == nullptr || !touchListener->isRegistered()) {
        touchListener = createTouchListener();
        eng::Engine::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(touchListener,
                                                                                               this);
    }
    eng::Node::onEnter();
}

// --- the touch the view follows ---

eng::EventListenerTouchOneByOne* BaseView::createTouchListener() {
    // A finger followed through an earlier listener may never report its end here, so its ID is
    // forgotten.
    followedTouch.reset();
    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event* event) {
        // A handler may remove the view from its parent; the guard keeps it alive until the
        // handler returns.
        eng::RefGuard keep(this);
        return takeTouch(touch, event);
    };
    listener->onTouchMoved = [this](eng::Touch* touch, eng::Event* event) {
        if (!follows(touch)) return;
        eng::RefGuard keep(this);
        onTouchMoved(touch, event);
    };
    listener->onTouchEnded = [this](eng::Touch* touch, eng::Event* event) {
        if (!follows(touch)) return;
        eng::RefGuard keep(this);
        // Cleared before the handler runs, so inside it the view already follows no finger.
        followedTouch.reset();
        onTouchEnded(touch, event);
    };
    listener->onTouchCancelled = [this](eng::Touch* touch, eng::Event* event) {
        if (!follows(touch)) return;
        eng::RefGuard keep(this);
        followedTouch.reset();
        onTouchCancelled(touch, event);
    };
    return listener;
}

// True claims the touch, but only the last line makes it the followed one. With finger 0 in a live
// gesture, finger 1 landing on the view is claimed while followedTouch stays 0, so follows() drops
// its later events.
bool BaseView::takeTouch(eng::Touch* touch, eng::Event* event) {
    // A resting finger never takes a gesture over, nor reaches what lies under the view.
    if (followedTouch && isGestureLive()) return landsOnView(touch->getLocation());
    // Reached with a finger still followed only when its gesture is no longer live; a refusal here
    // leaves followedTouch unchanged.
    if (!onTouchBegan(touch, event)) return false;
    followedTouch = touch->getID();
    return true;
}

bool BaseView::follows(const eng::Touch* touch) const { return followedTouch && touch->getID() == *followedTouch; }

bool BaseView::landsOnView(const eng::Vec2& point) {
    // Parts that are absent come as null, which getIsClickNode answers with false.
    for (eng::Node* part : {getUINode(), getUIBgNode(), getChildByName(kGrayLayerName)})
        if (getIsClickNode(part, point)) return true;
    return false;
}

bool BaseView::onTouchBegan(eng::Touch*, eng::Event*) { return false; }
void BaseView::onTouchMoved(eng::Touch*, eng::Event*) {}
void BaseView::onTouchEnded(eng::Touch*, eng::Event*) {}
// A cancelled touch ends like a lifted one unless a subclass tells them apart.
void BaseView::onTouchCancelled(eng::Touch* touch, eng::Event* event) { onTouchEnded(touch, event); }
void BaseView::onRun() {}

eng::Node* BaseView::addUIBgNode(const std::string& fileName) {
    eng::Node* background = ReaderManager::getNodeFromStudio(fileName, ALIGN_CENTER, SCALE_BIG, 768, 1024);
    setUIBgNode(background);
    addChild(background);
    return background;
}

// --- hit tests ---

bool BaseView::getIsClickNode(eng::Node* node, const eng::Vec2& point) {
    if (!isTouchable(node)) return false;
    // A box of no area (a button still at scale 0) is not there to be touched.
    const eng::Rect box = node->getBoundingBox();
    // Negating the whole test also turns away NaN sizes.
    if (!(box.size.width > 0 && box.size.height > 0)) return false;
    return box.containsPoint(toParentSpace(node, point));
}

bool BaseView::getIsClickNodeRect(eng::Node* node, const eng::Vec2& point, float size) {
    if (!isTouchable(node)) return false;
    // The square grows with the screen: size 40 at a small scale of 1.5 gives a side of 60,
    // reaching 30 each way from the finger.
    float side = size * ScreenManager::getInstance()->getScreenSmallScale(768, 1024);
    eng::Vec2 centre = toParentSpace(node, point);
    eng::Rect square(centre.x - side / 2, centre.y - side / 2, side, side);
    return node->getBoundingBox().intersectsRect(square);
}

bool BaseView::getIsClickNodeCircle(eng::Node* node, const eng::Vec2& point, float size) {
    if (!isTouchable(node)) return false;
    // `size` is a diameter around the node's position, not its box, and is not scaled to the
    // screen. With size 100, a point 30 across and 40 up misses: 2500 is not below 2500.
    float radius = size / 2;
    return (node->getPosition() - toParentSpace(node, point)).lengthSquared() < radius * radius;
}

eng::Node* BaseView::uiNode(const std::string& path) {
    return eng::requireNodeByPath(getUINode(), path);
}

const std::vector<eng::Node*>& BaseView::childrenOf(const eng::Node* node) {
    // Static, so the reference returned for a null node stays valid.
    static const std::vector<eng::Node*> none;
    return node != nullptr ? node->getChildren() : none;
}

eng::Node* BaseView::getYingZi(eng::Node* node) {
    if (node == nullptr || node->getParent() == nullptr) return nullptr;
    // Siblings are paired by tag; if several match, the first in child order wins.
    for (eng::Node* sibling : node->getParent()->getChildren())
        if (sibling->getName() == "yingzi" && sibling->getTag() == node->getTag()) return sibling;
    return nullptr;
}

void BaseView::clearEvent(bool flag) {
    // True switches touches off, false on again. The listener is only disabled, not dropped.
    eng::EventListenerTouchOneByOne* listener = getOwnTouchListener();
    if (listener != nullptr) listener->setEnabled(!flag);
}

// --- the dimming layer ---

void BaseView::addGrayLayer() {
    // The layer belongs to the view this is called on. removeSUINode looks for it on the closing
    // pop-up, not on the opener.
    const eng::Size& window = eng::Engine::getInstance().getWinSize();
    eng::Sprite* gray = eng::Sprite::create("common/hui.png");
    gray->setName(kGrayLayerName);
    gray->setPosition(window.width / 2, window.height / 2);
    const eng::Size& picture = gray->getContentSize();
    // An empty picture would make the scale a division by zero.
    if (picture.width > 0 && picture.height > 0)
        gray->setScale(window.width / picture.width, window.height / picture.height);
    // At opacity 0 the layer fails isTouchable, so it catches touches only once the fade has
    // begun.
    gray->setOpacity(0);
    gray->runAction(eng::FadeTo::create(kPopUpTime, 255));
    addChild(gray, 0);
}

void BaseView::removeGrayLayer() { removeChildByName(kGrayLayerName, true); }

// --- pop-ups ---

void BaseView::addSUINode(BaseView* node, ADD_UI_TYPE type) {
    if (node == nullptr) return;
    SoundManager::getInstance()->playEffect("caidanchu.mp3");
    addChild(node, 0);

    eng::Node* ui = node->getUINode();
    if (ui == nullptr) return;
    if (type == ADD_UI_WHOLE) {
        // The scale must be read before it is zeroed, since it is the size to grow back to.
        float scale = ui->getScale();
        ui->setScale(0.f);
        ui->runAction(growTo(kPopUpTime, scale));
    } else if (type == ADD_UI_CHILDREN) {
        const std::vector<eng::Node*> children = ui->getChildren();
        for (size_t j = 0; j < children.size(); ++j) {
            eng::Node* child = children[j];
            float scale = child->getScale();
            child->setScale(0.f);
            // The first child grows from 0 to 0.5 s, child 1 starts at 0.5 s, child 2 at 0.65 s.
            // The separate branch also keeps the unsigned j - 1 from wrapping at 0.
            if (j == 0)
                child->runAction(growTo(kPopUpTime, scale));
            else
                child->runAction(delayThen(kPopUpTime + (j - 1) * kChildStagger, growTo(kChildTime, scale)));
        }
    }
}

void BaseView::removeSUINode(BaseView* node, ADD_UI_TYPE type, std::function<void()> callback) {
    if (node == nullptr) return;
    SoundManager::getInstance()->playEffect("caidantui.mp3");

    if (eng::Node* gray = node->getChildByName(kGrayLayerName))
        gray->runAction(eng::FadeTo::create(kPopUpTime, 0));
    // For any other type the node stays in place and the callback is not run.
    if (type != ADD_UI_WHOLE && type != ADD_UI_CHILDREN) return;

    // The opener's callback runs first, then the pop-up goes, taking its listener with it.
    auto close = eng::CallFunc::create([node, callback] {
        // The callback may itself remove the pop-up; the guard keeps it valid for the removal that
        // follows.
        eng::RefGuard keep(node);
        if (callback) callback();
        node->removeFromParentAndCleanup(true);
    });

    eng::Node* ui = node->getUINode();
    if (ui == nullptr) {
        // Nothing to shrink: close when the shrinking would have ended.
        node->runAction(delayThen(kPopUpTime, close));
        return;
    }
    if (type == ADD_UI_WHOLE) {
        ui->runAction(eng::Sequence::create(shrink(kPopUpTime), close));
        return;
    }

    // Children shrink in reverse order: the last at once, each earlier one 0.15 s later,
    // and the first, slower, last of all.
    const std::vector<eng::Node*> children = ui->getChildren();
    const size_t k = children.size();
    // Stands when there are no children, so an empty UI node still closes after 0.5 s.
    double closeAt = kPopUpTime;
    if (k == 1) {
        children[0]->runAction(shrink(kChildTime));
        closeAt = 0.65;
    } else if (k > 1) {
        for (size_t j = 1; j < k; ++j)
            children[j]->runAction(delayThen((k - 1 - j) * kChildStagger, shrink(kChildTime)));
        // With four children, the last starts at 0, the next at 0.15 s and child 1 at 0.3 s,
        // ending at 0.6 s. The first then shrinks from 0.6 to 1.1 s, which is closeAt. k - 2 is
        // unsigned and needs the k > 1 above.
        double firstStarts = (k - 2) * kChildStagger + kChildTime;
        children[0]->runAction(delayThen(firstStarts, shrink(kPopUpTime)));
        closeAt = firstStarts + kPopUpTime;
    }
    // Runs on the pop-up itself, timed to the end of the longest child animation rather than
    // chained to one child.
    node->runAction(delayThen(closeAt, close));
}

}  // namespace game
