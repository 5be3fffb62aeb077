#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Node.h"

namespace eng {
class Event;
class EventListenerTouchOneByOne;
struct Touch;
}  // namespace eng

namespace game {

// How addSUINode / removeSUINode animate a pop-up.
enum ADD_UI_TYPE : int32_t {
    ADD_UI_WHOLE = 1,     // the pop-up's UI node scales in and out as a whole
    ADD_UI_CHILDREN = 2,  // the UI node's children scale one after another
};

// The node every view of the game derives from. Created with eng::create<View>(): init()
// runs the virtual onRun(), which builds the view. When the view enters the running scene it
// gets its own swallowing touch listener, served by its place in the scene graph and bound
// to the four virtual touch handlers.
//
// A gesture belongs to the finger that began it. The listener follows one touch at a time: the
// last one onTouchBegan claimed. The moves, ends and cancels of every other touch never reach
// the handlers. While the followed touch holds a live gesture (isGestureLive: a drag, a press,
// a held click node), a new touch is not offered to onTouchBegan at all: one that lands on the
// view is swallowed, any other goes on to the listeners after this one. A followed touch that
// holds nothing live gives way to a new touch that onTouchBegan claims.
class BaseView : public eng::Node {
public:
    BaseView() = default;
    ~BaseView() override;
    bool init() override;
    void onEnter() override;

    // --- touch handlers; the base claims nothing ---
    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    // Ends the touch as onTouchEnded does.
    virtual void onTouchCancelled(eng::Touch* touch, eng::Event* event);

    // Builds the view; called once, by init().
    virtual void onRun();
    // The button bar's Next on scenes 5 to 8, asked of the scene's current view: a stage view
    // that gates its end advances; any other view does nothing.
    virtual void onNext() {}

    // The node hit when the current touch began.
    virtual eng::Node* getClickNode() { return ClickNode; }
    virtual void setClickNode(eng::Node* node) { ClickNode = node; }
    // The root of the view's layout; the node the pop-up animations scale.
    virtual eng::Node* getUINode() { return UINode; }
    virtual void setUINode(eng::Node* node) { UINode = node; }
    // The layout's background, where a view keeps one.
    virtual eng::Node* getUIBgNode() { return UIBgNode; }
    virtual void setUIBgNode(eng::Node* node) { UIBgNode = node; }
    // Reads the layout `fileName` as the view's background: centred and scaled to cover the
    // window against the 768 x 1024 design frame, set as the UIBgNode and added to the view.
    eng::Node* addUIBgNode(const std::string& fileName);

    // --- hit tests: `point` in window pixels. A null node, a hidden one, one at opacity 0 or
    // one under a hidden ancestor is never hit. ---
    // The point lies in the node's bounding box, edges included; a box of no area is never hit.
    static bool getIsClickNode(eng::Node* node, const eng::Vec2& point);
    // A square of side size x the small screen scale, centred on the point, meets the box.
    static bool getIsClickNodeRect(eng::Node* node, const eng::Vec2& point, float size);
    // The point is closer to the node's position than half of `size`.
    static bool getIsClickNodeCircle(eng::Node* node, const eng::Vec2& point, float size);

    // --- layout nodes, by a path of names joined by "/" (see eng::findNodeByPath) ---
    // A node of the view's layout that its steps cannot do without, from the UI node: a missing
    // one is a fault of the layout, warned of once with the path and the layout file, and gives
    // null, which the caller checks. A node that may be absent is looked up with
    // eng::findNodeByPath instead, quietly.
    eng::Node* uiNode(const std::string& path);
    // The children of `node`; none when it is null, so a loop over a missing group does nothing.
    static const std::vector<eng::Node*>& childrenOf(const eng::Node* node);

    // The node's shadow: the first sibling named "yingzi" with the node's tag; null when there
    // is none or the node has no parent.
    static eng::Node* getYingZi(eng::Node* node);

    // true switches this view's own touch listener off, false on again; it stays registered
    // with its priority. Nothing happens before the view has a listener.
    void clearEvent(bool flag);

    // Dims the window behind a pop-up: "common/hui.png" named "grayLayer", stretched over the
    // window, fading in over 0.5 s.
    void addGrayLayer();
    void removeGrayLayer();

    // Opens the pop-up `node` (a view with its UI node set) inside this view.
    void addSUINode(BaseView* node, ADD_UI_TYPE type);
    // Closes a pop-up opened with addSUINode: once it has shrunk, `callback` (may be empty)
    // runs and the pop-up is removed.
    void removeSUINode(BaseView* node, ADD_UI_TYPE type, std::function<void()> callback);

protected:
    // A swallowing one-by-one listener bound to this view's touch handlers; the view is kept
    // alive while a handler runs. Not registered yet; autoreleased.
    eng::EventListenerTouchOneByOne* createTouchListener();
    // The listener clearEvent switches: the view's own.
    eng::EventListenerTouchOneByOne* getOwnTouchListener() { return touchListener; }
    // Whether the followed touch holds a gesture under way, so that the view claims no other
    // touch. The base: while a click node is held.
    virtual bool isGestureLive() { return getClickNode() != nullptr; }

    // The view's own listener while it is in the scene: registered with the scene-graph
    // priority, or by a pop-up base with its fixed priority.
    eng::RefPtr<eng::EventListenerTouchOneByOne> touchListener;
    eng::Node* ClickNode = nullptr;
    eng::Node* UINode = nullptr;
    eng::Node* UIBgNode = nullptr;

private:
    // The listener's side of the touches: which touch reaches the handlers.
    bool takeTouch(eng::Touch* touch, eng::Event* event);
    bool follows(const eng::Touch* touch) const;
    // A window point on what the view shows: its layout, its background or its dimming layer.
    bool landsOnView(const eng::Vec2& point);

    std::optional<int> followedTouch;  // the id of the touch whose gesture the view holds
};

}  // namespace game
