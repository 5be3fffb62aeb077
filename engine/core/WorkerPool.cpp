#include "engine/core/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    _unfinished.fetch_add(1, std::memory_order_relaxed);
    _jobs.push_back(std::move(job));
    _queued.fetch_add(1, std::memory_order_release);
    // A worker still looking for work takes it without being woken.
    if (_sleeping > 0) _ready.notify_one();
}

namespace {

// A frame spreads many composites in a row: a worker that has just finished a job looks for
// the next one this long before it sleeps, which spares waking it (a system call for the
// thread that hands the work out) and the wait for it to wake.
constexpr auto kLookForWork = std::chrono::microseconds(300);

void relax() {
#if defined(__SSE2__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

}  // namespace

void WorkerPool::work() {
    for (;;) {
        const auto until = std::chrono::steady_clock::now() + kLookForWork;
        for (int i = 0; _queued.load(std::memory_order_acquire) == 0; ++i) {
            relax();
            if (i % 64 == 63 && std::chrono::steady_clock::now() > until) break;
        }
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            if (_jobs.empty()) {
                ++_sleeping;
                _ready.wait(lock, [this] { return !_jobs.empty(); });
                --_sleeping;
            }
            job = std::move(_jobs.front());
            _jobs.pop_front();
            _queued.fetch_sub(1, std::memory_order_relaxed);
        }
        job();
        _unfinished.fetch_sub(1, std::memory_order_release);
    }
}

bool WorkerPool::waitUntilIdle(std::chrono::steady_clock::time_point deadline) {
    while (_unfinished.load(std::memory_order_acquire) > 0) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return true;
}

void WorkerPool::spreadRows(int rows, int minRows, const std::function<void(int, int)>& fn) {
    if (rows <= 0) return;
    const int count = std::clamp(rows / std::max(1, minRows), 1, static_cast<int>(_count) + 1);
    if (count == 1) {
        fn(0, rows);
        return;
    }
    // Shared with the workers, which may pick their band up after this call has returned.
    struct Bands {
        const std::function<void(int, int)>* fn;
        int rows, count;
        std::unique_ptr<std::atomic<bool>[]> claimed;
        std::mutex mutex;
        std::condition_variable doneSignal;
        std::atomic<int> done{0};
        bool waiting = false;  // under `mutex`
        void run(int band) {
            if (claimed[band].exchange(true)) return;
            (*fn)(rows * band / count, rows * (band + 1) / count);
            if (done.fetch_add(1, std::memory_order_acq_rel) + 1 < count) return;
            std::lock_guard<std::mutex> lock(mutex);
            if (waiting) doneSignal.notify_all();
        }
    };
    auto bands = std::make_shared<Bands>();
    bands->fn = &fn;
    bands->rows = rows;
    bands->count = count;
    bands->claimed.reset(new std::atomic<bool>[static_cast<size_t>(count)]);
    for (int i = 0; i < count; ++i) bands->claimed[i] = false;
    for (int i = 1; i < count; ++i) submit([bands, i] { bands->run(i); });
    for (int i = 0; i < count; ++i) bands->run(i);
    // The bands still running were begun by workers and end soon: looked for a while first,
    // then slept on.
    const auto until = std::chrono::steady_clock::now() + kLookForWork;
    for (int i = 0; bands->done.load(std::memory_order_acquire) < count; ++i) {
        relax();
        if (i % 64 == 63 && std::chrono::steady_clock::now() > until) break;
    }
    std::unique_lock<std::mutex> lock(bands->mutex);
    bands->waiting = true;
    bands->doneSignal.wait(lock, [&] { return bands->done.load(std::memory_order_acquire) == bands->count; });
}

}  // namespace eng
