#include "engine/core/WorkerPool.h"

#include <algorithm>
#include <thread>

namespace eng {

WorkerPool& WorkerPool::getInstance() {
    // Never destroyed, like the engine: its threads wait for work until the process ends.
    static WorkerPool* pool = new WorkerPool();
    return *pool;
}

WorkerPool::WorkerPool() {
    unsigned cores = std::thread::hardware_concurrency();
    _count = std::clamp<size_t>(cores > 1 ? cores - 1 : 1, 1, 4);
}

void WorkerPool::submit(std::function<void()> job) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_started) {
        _started = true;
        for (size_t i = 0; i < _count; ++i) std::thread([this] { work(); }).detach();
    }
    _jobs.push_back(std::move(job));
    _ready.notify_one();
}

void WorkerPool::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _ready.wait(lock, [this] { return !_jobs.empty(); });
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        job();
    }
}

}  // namespace eng
