#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/Ref.h"
#include "engine/events/KeyCode.h"
#include "engine/events/Touch.h"

namespace eng {

class Node;

// Passed to listener callbacks; stopPropagation() keeps the event from later listeners.
class Event {
public:
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node of the scene-graph listener being called, or null for a fixed one.
    Node* getCurrentTarget() const { return _currentTarget; }

private:
    friend class EventDispatcher;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard };

    Type getType() const { return _type; }
    // A disabled listener claims nothing new; touches it already claimed still reach it.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isRegistered() const { return _registered; }
    int getFixedPriority() const { return _fixedPriority; }
    Node* getSceneGraphNode() const { return _node; }

protected:
    explicit EventListener(Type type) : _type(type) {}

private:
    friend class EventDispatcher;
    Type _type;
    bool _enabled = true;
    bool _registered = false;
    int _fixedPriority = 0;  // 0: scene-graph priority
    Node* _node = nullptr;
    uint64_t _registrationOrder = 0;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    bool _swallow = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

}  // namespace eng
