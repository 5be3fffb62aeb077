#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace eng {

class Event;
class EventListenerTouchOneByOne;
class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // After every change of the content offset (drag, deceleration, animation, set).
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
    // Zooming is not supported; never called.
    virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

// A window onto a larger container. The view is the rectangle (0, 0, view size) of this
// node's space, and everything outside it is clipped away (through every ancestor's
// transform). The container sits inside with its origin at the content offset, so offsets
// run from minContainerOffset() (the container's far end in view) to maxContainerOffset()
// (0, 0). Children added to the scroll view go into the container.
//
// Touches: by default the view has its own swallowing scene-graph listener. With
// setTouchEnabled(false) it has none and its owner forwards touches to the onTouch*
// handlers. Either way a touch is taken only when it begins inside the view rectangle while
// the view and its ancestors are visible; touches it did not begin are ignored, and a touch
// forwarded twice (own listener and owner) counts once.
class ScrollView : public Node {
public:
    enum class Direction { None, Horizontal, Vertical, Both };

    // A touch becomes a drag once it has moved this far (window pixels) along the scrolling
    // direction; less is a tap.
    static constexpr float kDragThreshold = 10.f;
    // Seconds of the spring back after the content was pulled past an end.
    static constexpr float kBounceDuration = 0.15f;
    // How far past an end (a fraction of the view size) the content can be pulled.
    static constexpr float kBounceInset = 0.2f;

    static ScrollView* create();
    // `container` (optional) becomes the scrolled node; a plain node is made otherwise.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);

    ScrollView();
    ~ScrollView() override;
    bool init() override;
    bool initWithViewSize(const Size& viewSize, Node* container);

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return _viewSize; }
    // The scrolled content's size: the container's content size. (The node's own size, seen
    // through Node, is the view size.)
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;
    Node* getContainer() const { return _container; }

    virtual void setDirection(Direction d) { _direction = d; }
    Direction getDirection() const { return _direction; }
    void setBounceable(bool on) { _bounceable = on; }
    bool isBounceable() const { return _bounceable; }
    void setClippingToBounds(bool on) { _clipping = on; }
    bool isClippingToBounds() const { return _clipping; }
    void setDelegate(ScrollViewDelegate* d) { _delegate = d; }
    ScrollViewDelegate* getDelegate() const { return _delegate; }

    // --- offsets ---
    Vec2 getContentOffset() const;
    // Without bounce the offset is clamped to the allowed range. Animated: over
    // kBounceDuration.
    void setContentOffset(const Vec2& offset, bool animated = false);
    // Glides linearly to `offset` (clamped as above) in `seconds`; a touch stops the glide.
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    // The offset that shows the container's far end: view size minus content size.
    Vec2 minContainerOffset() const;
    // The offset that shows the container's start: (0, 0).
    Vec2 maxContainerOffset() const;
    // True while a glide, a spring back or a deceleration is running.
    bool isScrolling() const { return _animating || _decelerating; }

    // --- touches ---
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool on);
    bool isSwallowTouches() const { return _swallow; }
    // A finger that began inside the view is down.
    bool isDragging() const { return _trackedTouch >= 0; }
    // The current (or last) touch moved past kDragThreshold.
    bool isTouchMoved() const { return _touchMoved; }
    // `event` may be null when the owner forwards touches.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // Children go into the container.
    void addChild(Node* child, int localZOrder, int tag, const std::string& name) override;
    using Node::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void onEnter() override;
    // A touch under way is forgotten: no end may come for it.
    void onExit() override;
    void visit(Renderer& renderer, const DrawContext& parentContext) override;

protected:
    // Called after every offset change; informs the delegate.
    virtual void didScroll();
    // The offsets the content may rest at (a single point on an axis where it is smaller
    // than the view).
    void allowedRange(Vec2& lo, Vec2& hi) const;
    // The offset kept inside the allowed range.
    Vec2 clampOffset(const Vec2& offset) const;
    void moveContainer(const Vec2& offset);
    void stopScrolling();
    // Springs back into range when the content is past an end.
    void relocateContainer();
    void startDeceleration(const Vec2& velocity);
    void stepAnimation(float dt);
    void stepDeceleration(float dt);
    bool isOnScreen() const;
    void registerListener();
    // The touch being followed (same finger, same start), not a new one of the same finger.
    bool isTrackedTouch(const Touch* touch) const;
    // How far (window pixels, any direction) the tracked touch is from where it began.
    float distanceFromTouchStart(const Touch* touch) const;

    Size _viewSize;
    Node* _container = nullptr;  // a child of this node
    Direction _direction = Direction::Both;
    bool _bounceable = true;
    bool _clipping = true;
    ScrollViewDelegate* _delegate = nullptr;

    bool _touchEnabled = true;
    bool _swallow = true;
    EventListenerTouchOneByOne* _listener = nullptr;  // retained

    int _trackedTouch = -1;
    Vec2 _trackedStart;  // window point where the tracked touch began
    bool _touchMoved = false;
    Vec2 _touchStart;  // node space
    Vec2 _touchPoint;  // node space, last applied
    struct Sample {
        double time;
        Vec2 point;
    };
    std::vector<Sample> _samples;

    bool _animating = false;
    Vec2 _animFrom, _animTo;
    double _animElapsed = 0, _animDuration = 0;

    bool _decelerating = false;
    Vec2 _velocity;  // node units per second
};

}  // namespace eng
