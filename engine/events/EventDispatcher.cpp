/*
 * Registers event listeners and delivers touches and keys to them. Each touch start or key builds
 * the serving order afresh from the fixed priorities and a walk of the running scene, then calls
 * the listeners one by one. Listeners that claim a touch are stored under its finger id, and
 * followTouch() serves them until the touch ends or is cancelled. Callbacks may change listeners
 * and touches at will, so the loops run over retained copies and check registration again before
 * each call.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {

// Retains a list for the length of a dispatch, so callbacks may remove anything.
struct RetainedList {
    // The destructor releases every item, so whoever fills the list must also retain each one
    // once.
    std::vector<EventListener*> items;
    ~RetainedList() {
        for (EventListener* l : items) l->release();
    }
};

// Scene-graph listeners of a subtree in drawing order: negative-z children, the node, the rest.
void collectInDrawingOrder(const Node* node, EventListener::Type type, std::vector<EventListener*>& out) {
    // The first loop stops at the first child whose z is not negative, so the order is right only
    // if the children are already sorted by z.
    const auto& kids = node->getChildren();
    const size_t count = kids.size();
    size_t i = 0;
    for (; i < count && kids[i]->getLocalZOrder() < 0; ++i) collectInDrawingOrder(kids[i], type, out);
    for (EventListener* l : EventDispatcher::sceneGraphListenersOf(node))
        if (l->getType() == type) out.push_back(l);
    for (; i < count; ++i) collectInDrawingOrder(kids[i], type, out);
}

}  // namespace

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

const std::vector<EventListener*>& EventDispatcher::sceneGraphListenersOf(const Node* node) {
    return node->_sceneGraphListeners;
}

void EventDispatcher::registerListener(EventListener* listener) {
    // This is the reference owned by _listeners; removeEventListener() gives it back.
    listener->retain();
    listener->_registered = true;
    listener->_registrationOrder = _nextRegistrationOrder++;
    _listeners.push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener already registered is refused, so it can't end up in two lists or be retained
    // twice.
    if (listener == nullptr || node == nullptr || listener->_registered) return;
    listener->_node = node;
    listener->_fixedPriority = 0;
    // The node's list takes no reference of its own; the one from registerListener() covers both
    // lists, so both must be changed together.
    node->_sceneGraphListeners.push_back(listener);
    registerListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (listener == nullptr || listener->_registered) return;
    listener->_node = nullptr;
    // Zero marks scene-graph listeners, so it becomes 1 and is served after them.
    listener->_fixedPriority = fixedPriority == 0 ? 1 : fixedPriority;
    registerListener(listener);
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    // Scene-graph listeners are left alone, since their place comes from the drawing order.
    if (listener == nullptr || !listener->_registered || listener->_node != nullptr) return;
    listener->_fixedPriority = fixedPriority == 0 ? 1 : fixedPriority;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener == nullptr || !listener->_registered) return;
    auto it = std::find(_listeners.begin(), _listeners.end(), listener);
    if (it == _listeners.end()) return;
    _listeners.erase(it);
    listener->_registered = false;
    if (listener->_node != nullptr) {
        auto& onNode = listener->_node->_sceneGraphListeners;
        onNode.erase(std::find(onNode.begin(), onNode.end(), listener));
        listener->_node = nullptr;
    }
    // Released last, because this may destroy the listener and the lines above still use it.
    listener->release();
}

// Each removal also shrinks the node's own list, so the loop takes from the back until nothing is
// left instead of iterating.
void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (node == nullptr) return;
    while (!node->_sceneGraphListeners.empty()) removeEventListener(node->_sceneGraphListeners.back());
    if (recursive)
        for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
}

void EventDispatcher::removeAllEventListeners() {
    while (!_listeners.empty()) removeEventListener(_listeners.back());
    // Touches in progress are dropped without a cancelled callback; only the references held by
    // their claims are given back.
    for (auto& [id, t] : _touches)
        for (auto* l : t.claimed) l->release();
    _touches.clear();
}

// Asked again right before each call, because an earlier callback in the same dispatch may have
// removed the listener or taken its node out of the running scene.
bool EventDispatcher::serves(const EventListener* listener) const {
    if (!listener->_registered) return false;
    if (listener->_node != nullptr) return listener->_node->isRunning();
    return true;
}

std::vector<EventListener*> EventDispatcher::orderedListeners(EventListener::Type type) const {
    std::vector<EventListener*> negative, positive;
    bool anyGraph = false;
    for (EventListener* l : _listeners) {
        if (l->_type != type) continue;
        if (l->_node != nullptr)
            anyGraph = true;
        else if (l->_fixedPriority < 0)
            negative.push_back(l);
        else
            positive.push_back(l);
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        // Lower numbers come first, and on a tie the later registration wins: priorities 5, 2, 5
        // registered in that order are served as second, third, first.
        if (a->_fixedPriority != b->_fixedPriority) return a->_fixedPriority < b->_fixedPriority;
        return a->_registrationOrder > b->_registrationOrder;
    };
    std::sort(negative.begin(), negative.end(), byPriority);
    std::sort(positive.begin(), positive.end(), byPriority);

    std::vector<EventListener*> result;
    result.reserve(_listeners.size());
    result.insert(result.end(), negative.begin(), negative.end());

    Scene* scene = Engine::getInstance().getRunningScene();
    // The scene walk is skipped when no listener of this type hangs on a node.
    if (anyGraph && scene != nullptr) {
        // One walk of the running scene in drawing order (negative-z children, the node, the
        // rest) collects each node's listeners; reversed, the node drawn last comes first and,
        // on one node, the listener registered last.
        const size_t graphStart = result.size();
        collectInDrawingOrder(scene, type, result);
        // Only the part added by the walk is reversed; the negative priorities before it keep
        // their order.
        std::reverse(result.begin() + static_cast<std::ptrdiff_t>(graphStart), result.end());
    }

    result.insert(result.end(), positive.begin(), positive.end());
    return result;
}

void EventDispatcher::dispatchTouchBegan(int id, const Vec2& location) {
    // A second start for a finger still down first cancels the old touch at its last known place,
    // so its claimants get an end to it.
    if (_touches.count(id) != 0) dispatchTouchCancelled(id, _touches[id].touch.location);

    ++_dispatchDepth;
    RetainedList order;
    order.items = orderedListeners(EventListener::Type::TouchOneByOne);
    for (EventListener* l : order.items) l->retain();

    // Entered before any callback runs, so a callback that cancels all touches finds this finger
    // too.
    ActiveTouch& active = _touches[id];
    active.touch.id = id;
    active.touch.location = active.touch.previousLocation = active.touch.startLocation = location;
    // Callbacks get a copy, since the map entry may be erased while they run.
    Touch touch = active.touch;

    std::vector<EventListenerTouchOneByOne*> claimed;
    for (EventListener* base : order.items) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(base);
        if (!serves(l) || !l->_enabled || !l->onTouchBegan) continue;
        Event event;
        event._currentTarget = l->_node;
        RefGuard keepNode(l->_node);
        bool claims = l->onTouchBegan(&touch, &event);
        // A listener that removed itself during its own callback gets no claim, even if it
        // returned true.
        if (claims && l->_registered) {
            // A reference for the touch record, apart from the one `order` holds for this
            // dispatch.
            l->retain();
            claimed.push_back(l);
            // Swallowing works only together with a claim: a swallowing listener that returns
            // false lets the touch go on to the next.
            if (l->_swallow) break;
        }
        // stopPropagation() ends the round whether or not the listener claimed the touch.
        if (event.isStopped()) break;
    }
    // Looked up again because a callback may have cancelled the touch. In that case nobody will
    // follow it, and the references just taken are given back.
    auto it = _touches.find(id);
    if (it != _touches.end()) {
        for (auto* l : claimed) it->second.claimed.push_back(l);
    } else {
        for (auto* l : claimed) l->release();
    }
    --_dispatchDepth;
}

void EventDispatcher::followTouch(int id, const Vec2& location, Phase phase) {
    auto it = _touches.find(id);
    if (it == _touches.end()) return;
    ++_dispatchDepth;
    // The old location is saved before it is overwritten, so getDelta() covers one step: from (10,
    // 10) to (14, 10) it is (4, 0).
    it->second.touch.previousLocation = it->second.touch.location;
    it->second.touch.location = location;
    Touch touch = it->second.touch;
    std::vector<EventListenerTouchOneByOne*> claimed = it->second.claimed;
    if (phase == Phase::Moved) {
        // On a move the map keeps its references, so the copy needs its own. At an end the map's
        // references pass to the copy. Either way the loop at the bottom releases each listener
        // once.
        for (auto* l : claimed) l->retain();
    } else {
        // Erased before the callbacks run, so to them the finger is already up and its id is free
        // for a new touch.
        _touches.erase(it);  // the claimed references move to `claimed`
    }
    for (auto* l : claimed) {
        // Only registration counts here. A claimant that was disabled, or whose node has left the
        // running scene, still learns how the touch went on.
        if (!l->_registered) continue;
        Event event;
        event._currentTarget = l->_node;
        RefGuard keepNode(l->_node);
        const auto& callback = phase == Phase::Moved   ? l->onTouchMoved
                               : phase == Phase::Ended ? l->onTouchEnded
                                                       : l->onTouchCancelled;
        if (callback) callback(&touch, &event);
        if (event.isStopped()) break;
    }
    for (auto* l : claimed) l->release();
    --_dispatchDepth;
}

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& location) { followTouch(id, location, Phase::Moved); }
void EventDispatcher::dispatchTouchEnded(int id, const Vec2& location) { followTouch(id, location, Phase::Ended); }
void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& location) {
    followTouch(id, location, Phase::Cancelled);
}

void EventDispatcher::cancelAllTouches() {
    // The fingers are gathered first, since each cancel erases its entry from the map that would
    // otherwise be iterated.
    std::vector<std::pair<int, Vec2>> down;
    for (auto& [id, t] : _touches) down.emplace_back(id, t.touch.location);
    for (auto& [id, at] : down) dispatchTouchCancelled(id, at);
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    ++_dispatchDepth;
    RetainedList order;
    order.items = orderedListeners(EventListener::Type::Keyboard);
    for (EventListener* l : order.items) l->retain();
    for (EventListener* base : order.items) {
        auto* l = static_cast<EventListenerKeyboard*>(base);
        if (!serves(l) || !l->_enabled) continue;
        // Keys are not claimed: press and release each go to the listeners serving at that moment,
        // so a listener may get one without the other.
        const auto& callback = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (!callback) continue;
        Event event;
        event._currentTarget = l->_node;
        RefGuard keepNode(l->_node);
        callback(key, &event);
        if (event.isStopped()) break;
    }
    --_dispatchDepth;
}

void EventDispatcher::dispatchKeyPressed(KeyCode key) { dispatchKey(key, true); }
void EventDispatcher::dispatchKeyReleased(KeyCode key) { dispatchKey(key, false); }

}  // namespace eng
