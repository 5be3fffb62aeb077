/*
 * Scrolls a container node behind a fixed rectangle by moving the container, whose position is
 * itself the content offset. Drags, glides and deceleration all move it through moveContainer,
 * which also informs the delegate. A press stops any motion, a move past the threshold drags, and
 * a release either throws the content at the measured velocity or brings it back into range. Glide
 * and deceleration exclude each other, since starting either one first calls stopScrolling.
 * Setting up the container uses the Node versions of the child and size methods, because the
 * overrides here redirect to the container.
 */
#include "engine/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {

// Separate keys let stopScrolling cancel one kind of motion without touching the other.
const char* const kAnimateKey = "ScrollView.animate";
const char* const kDecelerateKey = "ScrollView.decelerate";

// Deceleration: the speed falls by this factor each second; below kStopSpeed it stops.
constexpr float kDecayPerSecond = 0.046f;  // about 0.95 per frame at 60 frames a second
constexpr float kStopSpeed = 20.f;         // node units per second
constexpr float kMaxSpeed = 6000.f;
// The release velocity is measured over this much of the latest movement.
constexpr double kVelocityWindow = 0.1;

bool scrollsX(ScrollView::Direction d) {
    return d == ScrollView::Direction::Horizontal || d == ScrollView::Direction::Both;
}
bool scrollsY(ScrollView::Direction d) {
    return d == ScrollView::Direction::Vertical || d == ScrollView::Direction::Both;
}

double now() { return Engine::getInstance().getTotalTime(); }

}  // namespace

ScrollView* ScrollView::create() { return create(Size(), nullptr); }

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    ScrollView* view = eng::create<ScrollView>();
    // init has already made an empty container; a given one replaces it here, while null keeps it
    // and only sets the view size.
    if (view != nullptr) view->initWithViewSize(viewSize, container);
    return view;
}

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() {
    if (_listener != nullptr) {
        // The listener's callbacks hold a raw pointer to this view, so it must be out of the
        // dispatcher before the view is gone.
        Engine::getInstance().getEventDispatcher().removeEventListener(_listener);
        _listener->release();
    }
}

bool ScrollView::init() {
    if (!Node::init()) return false;
    _listener = EventListenerTouchOneByOne::create();
    _listener->retain();
    _listener->setSwallowTouches(_swallow);
    _listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    _listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    _listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    _listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    // Gives the view a container from the start, which the offset and size getters use without a
    // null check.
    return initWithViewSize(Size(), nullptr);
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (container == nullptr) container = _container != nullptr ? _container : Node::create();
    if (container != _container) {
        if (_container != nullptr) Node::removeChild(_container, true);
        _container = container;
        _container->setAnchorPoint(Vec2(0, 0));
        _container->setPosition(Vec2(0, 0));
        Node::addChild(_container, 0, kInvalidTag, std::string());
    }
    setViewSize(viewSize);
    return true;
}

void ScrollView::setViewSize(const Size& size) {
    _viewSize = size;
    // The Node version is named because this class's own setContentSize would resize the
    // container.
    Node::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    if (_container != nullptr) _container->setContentSize(size);
}

const Size& ScrollView::getContentSize() const { return _container->getContentSize(); }

// --- children ---

void ScrollView::addChild(Node* child, int localZOrder, int tag, const std::string& name) {
    // The container itself becomes a direct child; anything else goes inside it once it exists.
    if (child == _container || _container == nullptr) Node::addChild(child, localZOrder, tag, name);
    else _container->addChild(child, localZOrder, tag, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child != nullptr && child->getParent() == _container && _container != nullptr)
        _container->removeChild(child, cleanup);
    else Node::removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    // Only the container's children go. The container stays, as the rest of the class depends on
    // it.
    if (_container != nullptr) _container->removeAllChildrenWithCleanup(cleanup);
}

// --- offsets ---

Vec2 ScrollView::getContentOffset() const { return _container->getPosition(); }

Vec2 ScrollView::maxContainerOffset() const { return Vec2(0, 0); }

Vec2 ScrollView::minContainerOffset() const {
    const Size& c = _container->getContentSize();
    // The container's scale counts: with a view 100 wide and content 300 wide, the result is -200
    // at scale 1 and -500 at scale 2.
    return Vec2(_viewSize.width - c.width * _container->getScaleX(),
                _viewSize.height - c.height * _container->getScaleY());
}

void ScrollView::allowedRange(Vec2& lo, Vec2& hi) const {
    lo = minContainerOffset();
    hi = maxContainerOffset();
    // Content smaller than the view rests at the left and at the top.
    if (lo.x > hi.x) lo.x = hi.x;
    // Y grows upwards, so resting at the top means the higher offset. A view of 300 by 300 with
    // content of 100 by 100 gives a lowest offset of (200, 200), and the range shrinks to the
    // single point (0, 200).
    if (lo.y > hi.y) hi.y = lo.y;
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    Vec2 lo, hi;
    allowedRange(lo, hi);
    return Vec2(std::min(std::max(offset.x, lo.x), hi.x), std::min(std::max(offset.y, lo.y), hi.y));
}

void ScrollView::moveContainer(const Vec2& offset) {
    _container->setPosition(offset);
    didScroll();
}

void ScrollView::didScroll() {
    if (_delegate != nullptr) _delegate->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    // A glide still running would overwrite the new offset on its next step.
    stopScrolling();
    moveContainer(_bounceable ? offset : clampOffset(offset));
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    stopScrolling();
    Vec2 target = _bounceable ? offset : clampOffset(offset);
    // Written as a negation so that NaN, like zero and negative times, jumps straight to the
    // target and never becomes a divisor.
    if (!(seconds > 0)) {
        moveContainer(target);
        return;
    }
    _animating = true;
    _animFrom = getContentOffset();
    _animTo = target;
    _animElapsed = 0;
    _animDuration = seconds;
    schedule([this](float dt) { stepAnimation(dt); }, 0.f, kAnimateKey);
}

void ScrollView::stepAnimation(float dt) {
    _animElapsed += dt;
    // The small tolerance absorbs rounding in the summed steps, which could otherwise cost an
    // extra frame. The last step uses the target itself, so no interpolation error remains.
    bool done = _animElapsed >= _animDuration - 1e-6;
    float t = done ? 1.f : static_cast<float>(_animElapsed / _animDuration);
    if (done) {
        // Ended before the container moves, so a delegate sees isScrolling() as false and can
        // start a new glide that this step will not cancel.
        _animating = false;
        unschedule(kAnimateKey);
    }
    RefGuard keep(this);  // the delegate may remove the view
    moveContainer(done ? _animTo : _animFrom.lerp(_animTo, t));
}

void ScrollView::stopScrolling() {
    if (_animating) {
        _animating = false;
        unschedule(kAnimateKey);
    }
    if (_decelerating) {
        _decelerating = false;
        unschedule(kDecelerateKey);
    }
}

void ScrollView::relocateContainer() {
    Vec2 offset = getContentOffset();
    Vec2 inRange = clampOffset(offset);
    // Content already in range is left alone, so no glide starts and the delegate is not called.
    if (inRange != offset) setContentOffsetInDuration(inRange, kBounceDuration);
}

void ScrollView::startDeceleration(const Vec2& velocity) {
    stopScrolling();
    _velocity = velocity;
    _decelerating = true;
    schedule([this](float dt) { stepDeceleration(dt); }, 0.f, kDecelerateKey);
}

void ScrollView::stepDeceleration(float dt) {
    RefGuard keep(this);
    Vec2 offset = getContentOffset() + _velocity * dt;
    // Raising the factor to the power of the frame time makes the decay independent of the frame
    // rate: two half-second steps slow as much as one full second. A speed of 1000 falls to 46
    // after a second and passes the stop speed after about 1.27 seconds.
    _velocity *= std::pow(kDecayPerSecond, dt);
    Vec2 inRange = clampOffset(offset);
    bool past = inRange != offset;
    if (past && !_bounceable) {
        // Stop at the end on the axis that hit it.
        if (inRange.x != offset.x) _velocity.x = 0;
        if (inRange.y != offset.y) _velocity.y = 0;
        offset = inRange;
    }
    bool slow = _velocity.length() < kStopSpeed;
    if (slow || past) {
        _decelerating = false;
        unschedule(kDecelerateKey);
    }
    moveContainer(offset);
    // With bounce, the step that crosses an end is shown as it is and then springs back. In a
    // range of -200 to 0, offset -5 at speed 600 moves 10 in a sixtieth of a second, reaches 5 and
    // glides back to 0.
    if (_bounceable && past) relocateContainer();
}

// --- touches ---

void ScrollView::registerListener() {
    if (_touchEnabled && !_listener->isRegistered())
        Engine::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(_listener, this);
}

void ScrollView::onEnter() {
    Node::onEnter();
    registerListener();
}

void ScrollView::onExit() {
    // A leftover id would make onTouchBegan refuse other fingers after the view enters a scene
    // again.
    _trackedTouch = -1;
    _samples.clear();
    Node::onExit();
}

void ScrollView::setTouchEnabled(bool on) {
    _touchEnabled = on;
    if (!on) {
        if (_listener->isRegistered()) Engine::getInstance().getEventDispatcher().removeEventListener(_listener);
        return;
    }
    // Outside a running scene only the flag is kept, and onEnter registers the listener later.
    if (isRunning()) registerListener();
}

void ScrollView::setSwallowTouches(bool on) {
    _swallow = on;
    _listener->setSwallowTouches(on);
}

bool ScrollView::isOnScreen() const {
    for (const Node* n = this; n != nullptr; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool ScrollView::isTrackedTouch(const Touch* touch) const {
    // Finger ids are reused, so the start point tells a repeated report of one press from a new
    // press with the same id.
    return _trackedTouch >= 0 && touch->getID() == _trackedTouch && touch->getStartLocation() == _trackedStart;
}

float ScrollView::distanceFromTouchStart(const Touch* touch) const {
    Vec2 d = convertTouchToNodeSpace(touch) - _touchStart;
    return getNodeToWorldTransform().applyVector(d).length();
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    if (touch == nullptr) return false;
    if (isTrackedTouch(touch)) return true;  // the same touch forwarded twice
    // Another finger is ignored; a new touch of the tracked finger means its end was lost.
    if (_trackedTouch >= 0 && touch->getID() != _trackedTouch) return false;
    _trackedTouch = -1;
    if (!isOnScreen()) return false;
    Vec2 local = convertTouchToNodeSpace(touch);
    if (!Rect(0, 0, _viewSize.width, _viewSize.height).containsPoint(local)) return false;
    // Only an accepted touch gets this far, so a press outside the view leaves a glide or throw
    // running.
    stopScrolling();
    _trackedTouch = touch->getID();
    _trackedStart = touch->getStartLocation();
    _touchMoved = false;
    _touchStart = _touchPoint = local;
    _samples.clear();
    _samples.push_back({now(), local});
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (touch == nullptr || _trackedTouch < 0 || touch->getID() != _trackedTouch) return;
    Vec2 local = convertTouchToNodeSpace(touch);
    Vec2 axes(scrollsX(_direction) ? 1.f : 0.f, scrollsY(_direction) ? 1.f : 0.f);
    if (!_touchMoved) {
        // Only movement along the scrolling axes counts. In a horizontal view at scale 1, a move
        // of (3, 40) measures 3 and stays a tap; with direction None no drag ever starts.
        Vec2 d = local - _touchStart;
        Vec2 along(d.x * axes.x, d.y * axes.y);
        // Measured in window pixels, whatever the view's scale.
        if (getNodeToWorldTransform().applyVector(along).length() < kDragThreshold) return;
        _touchMoved = true;  // from here the content keeps under the finger
    }
    // On the first move of a drag the last applied point is still the start, so the content
    // catches up the distance spent reaching the threshold.
    Vec2 delta = local - _touchPoint;
    _touchPoint = local;
    double t = now();
    // Old samples are dropped only while the next one is also outside the window, so the first
    // kept can lie just before it. With samples at 0, 0.04, 0.08, 0.12 and 0.16 seconds, the limit
    // is 0.06 and the one at 0.04 becomes the first.
    _samples.push_back({t, local});
    while (_samples.size() > 2 && _samples[1].time < t - kVelocityWindow) _samples.erase(_samples.begin());
    if (delta == Vec2()) return;

    Vec2 offset = getContentOffset() + Vec2(delta.x * axes.x, delta.y * axes.y);
    if (_bounceable) {
        // The drag limits are wider than the resting range: a view 100 wide over content 300 wide
        // rests within -200 to 0 but can be pulled from -220 to 20.
        Vec2 lo, hi, inset = Vec2(_viewSize.width, _viewSize.height) * kBounceInset;
        allowedRange(lo, hi);
        lo -= inset;
        hi += inset;
        offset.x = std::min(std::max(offset.x, lo.x), hi.x);
        offset.y = std::min(std::max(offset.y, lo.y), hi.y);
    } else {
        offset = clampOffset(offset);
    }
    if (offset != getContentOffset()) moveContainer(offset);
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (touch == nullptr || _trackedTouch < 0 || touch->getID() != _trackedTouch) return;
    RefGuard keep(this);
    // Cleared before any motion starts, so a delegate called from here on no longer sees a drag.
    _trackedTouch = -1;
    Vec2 velocity;
    if (_touchMoved && !_samples.empty()) {
        double t = now();
        const Sample& first = _samples.front();
        // A finger that rested before lifting throws nothing.
        if (_samples.back().time >= t - kVelocityWindow) {
            // The span is at least a sixtieth of a second, which avoids division by zero and tames
            // very quick flicks: 50 units in 0.005 seconds count as 3000 a second, not 10000.
            double span = std::max(t - first.time, 1.0 / 60.0);
            Vec2 d = _touchPoint - first.point;
            velocity = Vec2(scrollsX(_direction) ? d.x : 0.f, scrollsY(_direction) ? d.y : 0.f) /
                       static_cast<float>(span);
            float speed = velocity.length();
            // Scaling both parts alike keeps the direction: (6000, 8000) has length 10000 and
            // becomes (3600, 4800).
            if (speed > kMaxSpeed) velocity = velocity * (kMaxSpeed / speed);
        }
    }
    _samples.clear();
    // Slow releases and plain taps go to relocateContainer, which also resumes a spring back that
    // the press had interrupted.
    if (velocity.length() >= kStopSpeed) startDeceleration(velocity);
    else relocateContainer();
}

void ScrollView::onTouchCancelled(Touch* touch, Event*) {
    if (touch == nullptr || _trackedTouch < 0 || touch->getID() != _trackedTouch) return;
    // relocateContainer can reach the delegate, which may remove the view, so it is held until
    // this returns.
    RefGuard keep(this);
    _trackedTouch = -1;
    _samples.clear();
    relocateContainer();
}

// --- drawing ---

void ScrollView::visit(Renderer& renderer, const DrawContext& parentContext) {
    if (!_visible) return;
    if (!_clipping) {
        Node::visit(renderer, parentContext);
        return;
    }
    // The clip rectangle is in this node's own space, hence the child context, while Node::visit
    // takes the parent's. The pop must follow the visit, or the clip would apply to nodes drawn
    // later.
    renderer.pushClipRect(Rect(0, 0, _viewSize.width, _viewSize.height), childContext(parentContext));
    Node::visit(renderer, parentContext);
    renderer.popClip();
}

}  // namespace eng
