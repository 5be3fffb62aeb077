/*
 * Runs the actions of nodes and drops them once they finish or are removed. Each node with actions
 * has a heap record, a Target, listed in _targets for stepping and in _index for lookup. Removal
 * goes through kill(), which only marks an entry dead, so a step may remove or add actions while
 * update() is walking the tables. compact() later drops the dead entries and releases their
 * actions, and sweep() deletes emptied Targets; inside an update both wait for its end.
 */
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace eng {

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Target* ActionManager::find(const Node* node) const {
    auto it = _index.find(node);
    return it == _index.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target) {
    if (action == nullptr || target == nullptr) return;
    Target* t = find(target);
    if (t == nullptr) {
        t = new Target{target, {}, 0, false};
        _targets.push_back(t);
        _index[target] = t;
    }
    action->retain();
    // Started now, so that it reads the target's state at the call; time counts from the
    // next update in which the target is running.
    action->startWithTarget(target);
    // Stamped with the running update so the loop there skips it: added during update 12, it first
    // steps in update 13. Stamp 0 marks one added between updates, which may step in the next.
    t->entries.push_back({action, _updating ? _updateCount : 0, false});
    ++t->live;
}

void ActionManager::kill(Target& t, size_t index, bool stop) {
    Entry& e = t.entries[index];
    if (e.dead) return;
    // Marked before stop(), so a removal that stop() triggers for the same entry returns early and
    // live drops only once.
    e.dead = true;
    // Stopping tells a container that is stepping right now to run nothing more.
    if (stop && e.action->getTarget() != nullptr) e.action->stop();
    --t.live;
    _needsCompact = true;
    if (!t.dirty) {
        t.dirty = true;
        _dirty.push_back(&t);
    }
}

// Removes one live entry per call, so an action added twice needs two calls.
void ActionManager::removeAction(Action* action) {
    CompactAfter compactAfter(this);
    if (action == nullptr) return;
    Target* t = find(action->getOriginalTarget());
    if (t == nullptr) return;
    for (size_t i = 0; i < t->entries.size(); ++i)
        if (t->entries[i].action == action && !t->entries[i].dead) {
            kill(*t, i);
            return;
        }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    CompactAfter compactAfter(this);
    Target* t = find(target);
    if (t == nullptr) return;
    for (size_t i = 0; i < t->entries.size(); ++i)
        if (!t->entries[i].dead && t->entries[i].action->getTag() == tag) {
            kill(*t, i);
            return;
        }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    CompactAfter compactAfter(this);
    Target* t = find(target);
    if (t == nullptr) return;
    for (size_t i = 0; i < t->entries.size(); ++i)
        if (!t->entries[i].dead && t->entries[i].action->getTag() == tag) kill(*t, i);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    CompactAfter compactAfter(this);
    Target* t = find(target);
    if (t == nullptr) return;
    for (size_t i = 0; i < t->entries.size(); ++i) kill(*t, i);
}

void ActionManager::targetDestroyed(Node* target) {
    CompactAfter compactAfter(this);
    Target* t = find(target);
    if (t == nullptr) return;
    // Unindexed at once, so that a new node at the same address gets a Target of its own.
    _index.erase(target);
    t->node = nullptr;
    // The node is gone: nothing may touch it, so no action is told to stop.
    for (size_t i = 0; i < t->entries.size(); ++i) kill(*t, i, false);
}

// During an update this only marks entries; update() then does the compacting and sweeping itself.
void ActionManager::removeAllActions() {
    for (Target* t : _targets)
        for (size_t i = 0; i < t->entries.size(); ++i) kill(*t, i);
    if (!_updating && _needsCompact) compact();
    if (!_updating) sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Target* t = find(target);
    if (t == nullptr) return nullptr;
    for (const Entry& e : t->entries)
        if (!e.dead && e.action->getTag() == tag) return e.action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Target* t = find(target);
    return t == nullptr ? 0 : t->live;
}

void ActionManager::update(double dt) {
    ++_updateCount;
    _updating = true;
    // Targets appended by a step lie past this count and wait for the next update.
    const size_t targetCount = _targets.size();
    for (size_t ti = 0; ti < targetCount; ++ti) {
        Target* t = _targets[ti];
        Node* node = t->node;
        // The dt of a node that isn't running is not saved up: its actions resume where they
        // stood.
        if (node == nullptr || t->live == 0 || !node->isRunning()) continue;
        RefGuard keep(node);
        for (size_t i = 0; i < t->entries.size(); ++i) {
            // A copy, because a step may add an action to this node and reallocate entries; the
            // dead flag is therefore read afresh after the step.
            const Entry e = t->entries[i];
            if (e.dead || e.addedInUpdate == _updateCount) continue;
            // The entry keeps its reference until the tables are compacted after the update,
            // whatever the step removes: the action outlives its own step.
            Action* action = e.action;
            action->step(dt);
            if (action->isDone() && !t->entries[i].dead) kill(*t, i);
            if (t->node == nullptr) break;
        }
    }
    _updating = false;
    if (_needsCompact) compact();
    if (_needsSweep) sweep();
}

// Survivors slide forward in order: A, dead B, C becomes A, C with live 2, and B is released.
void ActionManager::compact() {
    _needsCompact = false;
    std::vector<Target*> dirty;
    dirty.swap(_dirty);
    std::vector<Action*> released;
    for (Target* t : dirty) {
        t->dirty = false;
        size_t keep = 0;
        for (Entry& e : t->entries) {
            if (e.dead)
                released.push_back(e.action);
            else
                t->entries[keep++] = e;
        }
        t->entries.resize(keep);
        t->live = keep;
        if (keep == 0) {
            // A later addAction() for this node then builds a new Target, while this one waits for
            // sweep().
            if (t->node != nullptr && find(t->node) == t) _index.erase(t->node);
            t->node = nullptr;
            _needsSweep = true;
        }
    }
    // Releasing may destroy closures that own nodes; do it once the tables are consistent.
    for (Action* a : released) a->release();
}

void ActionManager::sweep() {
    _needsSweep = false;
    size_t out = 0;
    for (Target* t : _targets) {
        // A dirty Target stays, since _dirty still points to it.
        if (t->node == nullptr && t->entries.empty() && !t->dirty)
            delete t;
        else
            _targets[out++] = t;
    }
    _targets.resize(out);
}

}  // namespace eng
