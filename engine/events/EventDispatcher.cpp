/*
 * Keeps the registered listeners and calls them for touches and keys in an order built afresh for
 * each dispatch. A touch that begins is offered along that order; the listeners that claim it are
 * stored under the finger's id, and the later phases go to them alone. Callbacks may add or remove
 * listeners or start another dispatch, so each dispatch walks a list of its own and checks a
 * listener again just before calling it. Registration holds one reference to a listener and each
 * claimed touch another.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {

// The index of the type in `_fixedCount`.
size_t typeIndex(EventListener::Type type) { return type == EventListener::Type::TouchOneByOne ? 0 : 1; }

// The node's own scene-graph listeners of the type.
void collectOwn(const Node* node, EventListener::Type type, std::vector<EventListener*>& out) {
    for (EventListener* l : EventDispatcher::sceneGraphListenersOf(node))
        if (l->getType() == type) out.push_back(l);
}

// Scene-graph listeners of a subtree in drawing order: negative-z children, the node, the rest.
void collectSubtree(const Node* node, EventListener::Type type, std::vector<EventListener*>& out) {
    const auto& kids = node->getChildren();
    const size_t count = kids.size();
    size_t i = 0;
    // Stops at the first child whose z is not negative, so it relies on the children being sorted
    // by z. With children at -1, 0 and 2 the order is -1, the node, 0, 2; a later reversal serves
    // 2 first.
    for (; i < count && kids[i]->getLocalZOrder() < 0; ++i) collectSubtree(kids[i], type, out);
    collectOwn(node, type, out);
    for (; i < count; ++i) {
        const Node* kid = kids[i];
        // Most nodes are leaves: no call for their (empty) children.
        if (kid->getChildren().empty())
            collectOwn(kid, type, out);
        else
            collectSubtree(kid, type, out);
    }
}

}  // namespace

// For the length of a dispatch: the list of listeners it serves (the outermost one reuses the
// dispatcher's buffer), and, when the outermost ends, the release of the listeners removed
// meanwhile.
class EventDispatcher::Dispatching {
public:
    explicit Dispatching(EventDispatcher& d) : _d(d) {
        // Only the outermost dispatch takes the buffer. One started from a callback finds the
        // depth above zero and fills a new vector, leaving the outer list untouched.
        if (_d._dispatchDepth++ == 0) order.swap(_d._orderBuffer);
        order.clear();
    }
    ~Dispatching() {
        if (--_d._dispatchDepth != 0) return;
        order.clear();
        _d._orderBuffer.swap(order);
        std::vector<EventListener*> removed;
        // Moved to a local first, so that whatever a release sets off cannot change the list being
        // walked. The depth is already zero here, so a removal made meanwhile releases its
        // listener directly.
        removed.swap(_d._removedWhileDispatching);
        for (EventListener* l : removed) l->release();
    }
    Dispatching(const Dispatching&) = delete;
    Dispatching& operator=(const Dispatching&) = delete;

    std::vector<EventListener*> order;

private:
    EventDispatcher& _d;
};

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

// Gives the free functions above access to the list kept inside the node.
const std::vector<EventListener*>& EventDispatcher::sceneGraphListenersOf(const Node* node) {
    return node->_sceneGraphListeners;
}

// `_node` must be set before this call: it decides whether the listener counts as a fixed one.
void EventDispatcher::registerListener(EventListener* listener) {
    listener->retain();
    listener->_registered = true;
    listener->_registrationOrder = _nextRegistrationOrder++;
    if (listener->_node == nullptr) ++_fixedCount[typeIndex(listener->_type)];
    _listeners.push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener that is already registered is left where it is; it has to be removed before it
    // can go to another node.
    if (listener == nullptr || node == nullptr || listener->_registered) return;
    listener->_node = node;
    listener->_fixedPriority = 0;
    node->_sceneGraphListeners.push_back(listener);
    registerListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (listener == nullptr || listener->_registered) return;
    listener->_node = nullptr;
    // Zero marks scene-graph listeners, so it becomes 1 and the listener is served after the scene
    // graph.
    listener->_fixedPriority = fixedPriority == 0 ? 1 : fixedPriority;
    registerListener(listener);
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    if (listener == nullptr || !listener->_registered || listener->_node != nullptr) return;
    // Nothing is sorted here: the next dispatch reads the new priority, while one already running
    // keeps its order.
    listener->_fixedPriority = fixedPriority == 0 ? 1 : fixedPriority;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener == nullptr || !listener->_registered) return;
    auto it = std::find(_listeners.begin(), _listeners.end(), listener);
    if (it == _listeners.end()) return;
    _listeners.erase(it);
    // Cleared at once, even when the release is put off: a running dispatch still has the listener
    // in its list and skips it by this flag.
    listener->_registered = false;
    if (listener->_node != nullptr) {
        auto& onNode = listener->_node->_sceneGraphListeners;
        onNode.erase(std::find(onNode.begin(), onNode.end(), listener));
        listener->_node = nullptr;
    } else {
        --_fixedCount[typeIndex(listener->_type)];
    }
    // The reference taken at registration is given up last, since it may be the one keeping the
    // listener alive. A touch that claimed the listener still holds its own.
    if (_dispatchDepth > 0)
        _removedWhileDispatching.push_back(listener);
    else
        listener->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (node == nullptr) return;
    while (!node->_sceneGraphListeners.empty()) removeEventListener(node->_sceneGraphListeners.back());
    if (recursive)
        for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
}

void EventDispatcher::removeAllEventListeners() {
    while (!_listeners.empty()) removeEventListener(_listeners.back());
    // Claims hold references apart from registration, so they are dropped separately. The touches
    // are forgotten without a cancelled callback.
    for (auto& [id, t] : _touches)
        for (auto* l : t.claimed) l->release();
    _touches.clear();
}

// Asked just before each call, not when the list is built, because an earlier callback may have
// removed the listener or taken its node out of the running scene.
bool EventDispatcher::serves(const EventListener* listener) const {
    if (!listener->_registered) return false;
    if (listener->_node != nullptr) return listener->_node->isRunning();
    return true;
}

void EventDispatcher::orderedListeners(EventListener::Type type, std::vector<EventListener*>& out) const {
    std::vector<EventListener*> negative, positive;
    if (_fixedCount[typeIndex(type)] > 0) {
        for (EventListener* l : _listeners) {
            if (l->_type != type || l->_node != nullptr) continue;
            (l->_fixedPriority < 0 ? negative : positive).push_back(l);
        }
        auto byPriority = [](const EventListener* a, const EventListener* b) {
            if (a->_fixedPriority != b->_fixedPriority) return a->_fixedPriority < b->_fixedPriority;
            // The later registration has the larger number and goes first, as on a single node of
            // the scene graph.
            return a->_registrationOrder > b->_registrationOrder;
        };
        std::sort(negative.begin(), negative.end(), byPriority);
        std::sort(positive.begin(), positive.end(), byPriority);
    }

    out.reserve(_listeners.size());
    out.insert(out.end(), negative.begin(), negative.end());
    Scene* scene = Engine::getInstance().getRunningScene();
    // More listeners than fixed ones means that some belong to nodes. With 5 listeners, 2 and 3 of
    // them fixed, the walk of the scene is skipped.
    if (scene != nullptr && _listeners.size() > _fixedCount[0] + _fixedCount[1]) {
        // One walk of the running scene in drawing order (negative-z children, the node, the
        // rest) collects each node's listeners; reversed, the node drawn last comes first and,
        // on one node, the listener registered last.
        const size_t graphStart = out.size();
        collectSubtree(scene, type, out);
        // Reverses only the part just collected; the negative priorities in front of it keep their
        // order.
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(graphStart), out.end());
    }
    out.insert(out.end(), positive.begin(), positive.end());
}

void EventDispatcher::dispatchTouchBegan(int id, const Vec2& location) {
    // A finger that begins again without having ended is cancelled first, so its old claimants
    // hear of it and their references are released.
    if (_touches.count(id) != 0) dispatchTouchCancelled(id, _touches[id].touch.location);

    Dispatching dispatching(*this);
    orderedListeners(EventListener::Type::TouchOneByOne, dispatching.order);

    ActiveTouch& active = _touches[id];
    active.touch.id = id;
    active.touch.location = active.touch.previousLocation = active.touch.startLocation = location;
    // Callbacks get a copy, because one of them may end this touch and so erase the entry `active`
    // refers to.
    Touch touch = active.touch;

    std::vector<EventListenerTouchOneByOne*> claimed;
    for (EventListener* base : dispatching.order) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(base);
        if (!serves(l) || !l->_enabled || !l->onTouchBegan) continue;
        Event event;
        event._currentTarget = l->_node;
        RefGuard keepNode(l->_node);
        bool claims = l->onTouchBegan(&touch, &event);
        // A listener that removed itself in its callback gets no claim, even if it returned true.
        if (claims && l->_registered) {
            l->retain();
            claimed.push_back(l);
            // Swallowing works only together with a claim: a swallowing listener that returns
            // false lets the touch go on to the next.
            if (l->_swallow) break;
        }
        if (event.isStopped()) break;
    }
    // Looked up again, since a callback may have ended or cancelled the touch. With the entry gone
    // there is nothing left to follow, and the references just taken are given back.
    auto it = _touches.find(id);
    if (it != _touches.end()) {
        for (auto* l : claimed) it->second.claimed.push_back(l);
    } else {
        for (auto* l : claimed) l->release();
    }
}

void EventDispatcher::followTouch(int id, const Vec2& location, Phase phase) {
    auto it = _touches.find(id);
    if (it == _touches.end()) return;
    Dispatching dispatching(*this);
    it->second.touch.previousLocation = it->second.touch.location;
    // `location` may refer to this very field, as when a repeated begin cancels the old touch, so
    // it must not be read once the entry is erased below.
    it->second.touch.location = location;
    Touch touch = it->second.touch;
    std::vector<EventListenerTouchOneByOne*> claimed = it->second.claimed;
    if (phase == Phase::Moved) {
        // A move leaves the map its references and takes extra ones for this call; an end or a
        // cancel takes over the map's own. Either way the loop at the end releases one for each
        // listener.
        for (auto* l : claimed) l->retain();
    } else {
        _touches.erase(it);  // the claimed references move to `claimed`
    }
    for (auto* l : claimed) {
        // Only registration is checked, not `serves()`: a claimant whose node has left the running
        // scene still learns how its touch ends.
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
}

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& location) { followTouch(id, location, Phase::Moved); }
void EventDispatcher::dispatchTouchEnded(int id, const Vec2& location) { followTouch(id, location, Phase::Ended); }
void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& location) {
    followTouch(id, location, Phase::Cancelled);
}

void EventDispatcher::cancelAllTouches() {
    // The ids are copied first because each cancel erases its entry from `_touches`. An id that a
    // callback has already finished is ignored by `followTouch`.
    std::vector<std::pair<int, Vec2>> down;
    for (auto& [id, t] : _touches) down.emplace_back(id, t.touch.location);
    for (auto& [id, at] : down) dispatchTouchCancelled(id, at);
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    Dispatching dispatching(*this);
    orderedListeners(EventListener::Type::Keyboard, dispatching.order);
    for (EventListener* base : dispatching.order) {
        auto* l = static_cast<EventListenerKeyboard*>(base);
        // Keys have no claims: press and release each go through the whole order anew, and a
        // listener enabled in between gets the release alone.
        if (!serves(l) || !l->_enabled) continue;
        const auto& callback = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (!callback) continue;
        Event event;
        event._currentTarget = l->_node;
        RefGuard keepNode(l->_node);
        callback(key, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchKeyPressed(KeyCode key) { dispatchKey(key, true); }
void EventDispatcher::dispatchKeyReleased(KeyCode key) { dispatchKey(key, false); }

}  // namespace eng
