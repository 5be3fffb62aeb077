#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Node;

// Per-frame callbacks. Node callbacks wait while their node is not in the running scene;
// global ones (services polled from the frame loop) always run. Entries added during an
// update begin with the next frame; removals during an update take effect at once.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = ~0u;

    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls target->update(dt) every frame.
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    // Calls `callback` every `interval` seconds (0: every frame) after `delay`, `repeat` more
    // times after the first (kRepeatForever: until unscheduled). Replaces an entry of the same key.
    void schedule(Callback callback, Node* target, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void unschedule(const std::string& key, const Node* target);
    void unscheduleAllForTarget(const Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;

    void scheduleGlobal(const std::string& key, Callback callback);
    void unscheduleGlobal(const std::string& key);

    void update(float dt);
    void removeAll();

private:
    struct Entry {
        Node* target = nullptr;  // null for globals
        std::string key;
        Callback callback;  // empty for update entries
        bool isUpdate = false;
        double interval = 0, delay = 0, elapsed = 0;
        unsigned repeat = kRepeatForever, fired = 0;
        bool started = false;  // the delay has passed
        bool dead = false;
        uint64_t addedInUpdate = 0;
    };
    Entry* findEntry(const std::string& key, const Node* target, bool isUpdate);
    void add(Entry entry);

    std::vector<Entry*> _entries;
    uint64_t _updateCount = 0;
    bool _updating = false;
};

}  // namespace eng
