#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

// Steps every running action once a frame. Targets are served in the order they got their
// first action; a target that is not in the running scene waits. Actions added during an
// update start with the next frame. Targets are not retained (a node drops its actions when
// destroyed) but are kept alive while their own actions step.
class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    // Called by a node's destructor: drops its actions and forgets the address.
    void targetDestroyed(Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void update(double dt);

private:
    struct Entry {
        Action* action;  // retained
        uint64_t addedInUpdate;
        bool dead;
    };
    struct Target {
        Node* node;  // null once the node is gone
        std::vector<Entry> entries;
        size_t live = 0;
        bool dirty = false;
    };
    // Compacts the tables at scope exit unless an update is running.
    struct CompactAfter {
        explicit CompactAfter(ActionManager* m) : manager(m) {}
        ~CompactAfter() {
            if (!manager->_updating && manager->_needsCompact) manager->compact();
        }
        ActionManager* manager;
    };
    Target* find(const Node* node) const;
    void kill(Target& t, size_t index, bool stop = true);
    void compact();
    void sweep();

    std::vector<Target*> _targets;
    std::unordered_map<const Node*, Target*> _index;
    uint64_t _updateCount = 0;
    bool _updating = false;
    bool _needsCompact = false;
    bool _needsSweep = false;
    std::vector<Target*> _dirty;
};

}  // namespace eng
