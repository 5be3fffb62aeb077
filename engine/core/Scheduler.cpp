/*
 * Runs per-frame and timed callbacks from one list of heap-allocated entries. Removing an entry
 * only marks it dead, and update() deletes the dead ones after its loop, so callbacks can add and
 * remove entries while the loop is using them. Update entries and keyed entries are told apart by
 * isUpdate, so an empty key never mixes them up.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace eng {

Scheduler::~Scheduler() { removeAll(); }

Scheduler::Entry* Scheduler::findEntry(const std::string& key, const Node* target, bool isUpdate) {
    for (Entry* e : _entries)
        if (!e->dead && e->target == target && e->isUpdate == isUpdate && e->key == key) return e;
    return nullptr;
}

void Scheduler::add(Entry entry) {
    // The replacement goes to the end of the list and starts with a fresh delay and count.
    if (Entry* old = findEntry(entry.key, entry.target, entry.isUpdate)) old->dead = true;
    // update() raises the count before its loop, so it is at least 1 there and the 0 given outside
    // an update never matches.
    entry.addedInUpdate = _updating ? _updateCount : 0;
    _entries.push_back(new Entry(std::move(entry)));
}

void Scheduler::scheduleUpdate(Node* target) {
    if (target == nullptr || findEntry("", target, true) != nullptr) return;
    Entry e;
    e.target = target;
    e.isUpdate = true;
    add(std::move(e));
}

void Scheduler::unscheduleUpdate(Node* target) {
    if (Entry* e = findEntry("", target, true)) e->dead = true;
}

void Scheduler::schedule(Callback callback, Node* target, float interval, unsigned repeat, float delay,
                         const std::string& key) {
    Entry e;
    e.target = target;
    e.key = key;
    e.callback = std::move(callback);
    e.interval = std::max(0.f, interval);
    e.repeat = repeat;
    e.delay = std::max(0.f, delay);
    e.started = e.delay <= 0;
    add(std::move(e));
}

void Scheduler::unschedule(const std::string& key, const Node* target) {
    if (Entry* e = findEntry(key, target, false)) e->dead = true;
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
    for (Entry* e : _entries)
        if (e->target == target) e->dead = true;
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    for (const Entry* e : _entries)
        if (!e->dead && e->target == target && !e->isUpdate && e->key == key) return true;
    return false;
}

void Scheduler::scheduleGlobal(const std::string& key, Callback callback) {
    schedule(std::move(callback), nullptr, 0.f, kRepeatForever, 0.f, key);
}

void Scheduler::unscheduleGlobal(const std::string& key) { unschedule(key, nullptr); }

void Scheduler::update(float dt) {
    ++_updateCount;
    _updating = true;
    // The size is fixed up front, so entries pushed by callbacks are not reached. Indexing still
    // works if the vector reallocates, and the entries themselves do not move.
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* e = _entries[i];
        if (e->dead || e->addedInUpdate == _updateCount) continue;
        Node* target = e->target;
        // Skipped before any time is added, so a waiting node's delays and intervals resume where
        // they stopped.
        if (target != nullptr && !target->isRunning()) continue;
        RefGuard keep(target);
        if (e->isUpdate) {
            target->update(dt);
            continue;
        }
        double time = dt;
        if (!e->started) {
            e->elapsed += time;
            // The small tolerance absorbs rounding when frame times are summed, which could
            // otherwise put a call off by a frame.
            if (e->elapsed + 1e-7 < e->delay) continue;
            // Time beyond the delay counts towards the first interval: with a delay of 1.0 and 1.1
            // elapsed, 0.1 is carried over.
            time = e->elapsed - e->delay;
            e->started = true;
            e->elapsed = 0;
            // The first call comes when the delay ends.
            Callback cb = e->callback;
            ++e->fired;
            cb(static_cast<float>(e->delay));
            // `repeat` excludes the first call: with repeat 2 the entry dies once fired reaches 3.
            if (e->repeat != kRepeatForever && e->fired > e->repeat) e->dead = true;
            if (e->dead || e->interval <= 0) continue;
        }
        if (e->interval <= 0) {
            Callback cb = e->callback;
            ++e->fired;
            cb(dt);
            if (e->repeat != kRepeatForever && e->fired > e->repeat) e->dead = true;
            continue;
        }
        e->elapsed += time;
        // A long frame is caught up with several calls: interval 0.1 and 0.35 elapsed give three
        // calls and leave 0.05. The dead test stops this as soon as a callback unschedules the
        // entry.
        while (!e->dead && e->elapsed + 1e-7 >= e->interval) {
            e->elapsed -= e->interval;
            Callback cb = e->callback;
            ++e->fired;
            cb(static_cast<float>(e->interval));
            if (e->repeat != kRepeatForever && e->fired > e->repeat) e->dead = true;
        }
    }
    _updating = false;
    auto it = std::remove_if(_entries.begin(), _entries.end(), [](Entry* e) {
        if (!e->dead) return false;
        delete e;
        return true;
    });
    _entries.erase(it, _entries.end());
}

void Scheduler::removeAll() {
    for (Entry* e : _entries) e->dead = true;
    // During an update the loop still holds these pointers, so the deletion is left to its final
    // sweep.
    if (_updating) return;
    for (Entry* e : _entries) delete e;
    _entries.clear();
}

}  // namespace eng
