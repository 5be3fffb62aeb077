#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace eng {

// Work queued on a worker that the main thread may need before any worker has begun it (a
// picture to decode, a scaled copy to make): whoever claims it first runs it, once, and the
// other waits for its result. The work touches only memory of its own.
template <typename Result>
class OnceJob {
public:
    // Runs `work` (a callable returning the Result) here unless it has been claimed already;
    // true when it ran here.
    template <typename Work>
    bool runIfUnclaimed(Work&& work) {
        if (_claimed.exchange(true)) return false;
        Result result = work();
        std::lock_guard<std::mutex> lock(_mutex);
        _result = std::move(result);
        _done = true;
        _doneSignal.notify_all();
        return true;
    }
    // Claims it without running it: a worker that has not begun leaves it. Nobody waits for
    // the result afterwards.
    void drop() { _claimed = true; }

    // Whether the result is there, without waiting.
    bool isDone() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _done;
    }
    // The result: `work` run here when nobody has begun it, else waited for.
    template <typename Work>
    Result& finish(Work&& work) {
        runIfUnclaimed(std::forward<Work>(work));
        std::unique_lock<std::mutex> lock(_mutex);
        _doneSignal.wait(lock, [this] { return _done; });
        return _result;
    }

private:
    std::atomic<bool> _claimed{false};
    mutable std::mutex _mutex;
    std::condition_variable _doneSignal;
    bool _done = false;
    Result _result{};
};

}  // namespace eng
