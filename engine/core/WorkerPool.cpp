/*
 * Runs queued jobs on a few detached threads and can split row work between them and the caller.
 * submit() appends under the mutex and wakes one thread; work() takes jobs from the front.
 * spreadRows() builds on submit(), but claims bands itself too, so it finishes even if no worker
 * becomes free.
 */
#include "engine/core/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace eng {

WorkerPool& WorkerPool::getInstance() {
    // Never destroyed, like the engine: its threads wait for work until the process ends.
    static WorkerPool* pool = new WorkerPool();
    return *pool;
}

WorkerPool::WorkerPool() {
    // The library may report 0 when the core count is unknown, which gives one thread. Eight cores
    // give 7, cut to 4.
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
            // The condition is tested before sleeping and after each wake-up, so jobs queued
            // earlier are seen and spurious wake-ups do no harm.
            _ready.wait(lock, [this] { return !_jobs.empty(); });
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        // Runs with the mutex released, so other threads can take jobs and this one may submit
        // more.
        job();
    }
}

void WorkerPool::spreadRows(int rows, int minRows, const std::function<void(int, int)>& fn) {
    if (rows <= 0) return;
    // 100 rows with minRows 30 make 3 bands, if there are at least two workers: 0-33, 33-66 and
    // 66-100. The extra 1 in the limit is the calling thread.
    const int count = std::clamp(rows / std::max(1, minRows), 1, static_cast<int>(_count) + 1);
    if (count == 1) {
        fn(0, rows);
        return;
    }
    // Shared with the workers, which may pick their band up after this call has returned.
    struct Bands {
        // Points at the caller's function, which may be gone once spreadRows() returns. A worker
        // arriving late finds its band claimed and leaves before using it.
        const std::function<void(int, int)>* fn;
        int rows, count;
        std::unique_ptr<std::atomic<bool>[]> claimed;
        std::mutex mutex;
        std::condition_variable doneSignal;
        int done = 0;
        void run(int band) {
            // exchange() returns the old value, so exactly one thread sees false and runs the
            // band.
            if (claimed[band].exchange(true)) return;
            (*fn)(rows * band / count, rows * (band + 1) / count);
            std::lock_guard<std::mutex> lock(mutex);
            if (++done == count) doneSignal.notify_all();
        }
    };
    auto bands = std::make_shared<Bands>();
    bands->fn = &fn;
    bands->rows = rows;
    bands->count = count;
    bands->claimed.reset(new std::atomic<bool>[static_cast<size_t>(count)]);
    for (int i = 0; i < count; ++i) bands->claimed[i] = false;
    for (int i = 1; i < count; ++i) submit([bands, i] { bands->run(i); });
    // Tries all bands, starting with band 0, which was never submitted; those taken by workers
    // return at once.
    for (int i = 0; i < count; ++i) bands->run(i);
    std::unique_lock<std::mutex> lock(bands->mutex);
    bands->doneSignal.wait(lock, [&] { return bands->done == bands->count; });
}

}  // namespace eng
