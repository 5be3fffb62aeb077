#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace eng {

// A few threads for work that touches no engine state: decoding, scaling, compositing and
// writing pictures, and reading the font library's configuration, and nothing else.
// Everything the game sees (nodes, textures, callbacks) stays on the main thread; a job only
// fills memory that its submitter waits for. Jobs start in the order given. The threads are
// made on the first submit and live for the rest of the process.
class WorkerPool {
public:
    static WorkerPool& getInstance();

    void submit(std::function<void()> job);
    // How many threads run jobs: one less than the machine's cores, at least one, at most four.
    size_t threadCount() const { return _count; }

    // Runs `rows` in bands over the workers and the calling thread, and returns once every band
    // is done: fn(row0, row1) for each band of rows [row0, row1), at least `minRows` high. A band
    // no worker has begun when the caller runs out of its own is done by the caller, so a pool
    // busy with long jobs costs no waiting. The bands must write disjoint memory.
    void spreadRows(int rows, int minRows, const std::function<void(int row0, int row1)>& fn);

    // Waits until every job submitted so far has run, or until `deadline`; true if they all
    // have. For a benchmark that runs frames faster than real time: it gives the workers what
    // is left of a real frame's time.
    bool waitUntilIdle(std::chrono::steady_clock::time_point deadline);

private:
    WorkerPool();
    void work();

    size_t _count = 1;
    std::mutex _mutex;
    std::condition_variable _ready;
    std::deque<std::function<void()>> _jobs;
    std::atomic<size_t> _queued{0};  // _jobs.size(), read without the lock
    std::atomic<size_t> _unfinished{0};  // jobs submitted and not yet run to their end
    size_t _sleeping = 0;            // workers waiting on _ready
    bool _started = false;
};

}  // namespace eng
