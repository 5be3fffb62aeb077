#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/events/EventListener.h"

namespace eng {

class Node;

// Serves touches one finger at a time and keys to every keyboard listener.
//
// Order: fixed priorities below zero (lowest first), then scene-graph listeners (the node
// drawn last first), then fixed priorities above zero. Equal places: the one registered last
// first. A claimed touch is followed, through moved, ended or cancelled, only by the
// listeners that claimed it, even when they have been disabled since.
class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Serves only while `node` is in the running scene; removed with the node's cleanup.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Fixed listeners stay until removed explicitly. Priority 0 is reserved for the scene graph.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void setPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();

    // Host entry points; locations in window pixels.
    void dispatchTouchBegan(int id, const Vec2& location);
    void dispatchTouchMoved(int id, const Vec2& location);
    void dispatchTouchEnded(int id, const Vec2& location);
    void dispatchTouchCancelled(int id, const Vec2& location);
    // Cancels every finger still down (the app went to the background, the scene was replaced...).
    void cancelAllTouches();
    void dispatchKeyPressed(KeyCode key);
    void dispatchKeyReleased(KeyCode key);

    size_t getListenerCount() const { return _listeners.size(); }
    size_t getActiveTouchCount() const { return _touches.size(); }
    bool isDispatching() const { return _dispatchDepth > 0; }
    static const std::vector<EventListener*>& sceneGraphListenersOf(const Node* node);

private:
    struct ActiveTouch {
        Touch touch;
        std::vector<EventListenerTouchOneByOne*> claimed;  // retained
    };
    enum class Phase { Moved, Ended, Cancelled };

    class Dispatching;

    void registerListener(EventListener* listener);
    // Listeners of one type in serving order, into `out`.
    void orderedListeners(EventListener::Type type, std::vector<EventListener*>& out) const;
    bool serves(const EventListener* listener) const;
    void followTouch(int id, const Vec2& location, Phase phase);
    void dispatchKey(KeyCode key, bool pressed);

    std::vector<EventListener*> _listeners;  // retained, registration order
    // Fixed-priority listeners of each type (most are scene-graph ones).
    size_t _fixedCount[2] = {0, 0};
    std::map<int, ActiveTouch> _touches;
    uint64_t _nextRegistrationOrder = 1;
    int _dispatchDepth = 0;
    // Listeners removed during a dispatch are released when the outermost one is over, so
    // that every listener in a dispatch's list stays valid while it runs.
    std::vector<EventListener*> _removedWhileDispatching;
    std::vector<EventListener*> _orderBuffer;  // the outermost dispatch's list, kept for its memory
};

}  // namespace eng
