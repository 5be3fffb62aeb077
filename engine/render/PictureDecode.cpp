/*
 * Turns encoded bytes into images whose decoded size is charged to an optional shared budget.
 * start() appends a job to a queue that one worker at a time drains in runQueued(), while take()
 * goes through the same `_job` and may decode on the calling thread. Both routes end in decode(),
 * which ties the reservation to the returned image's deleter.
 */
#include "engine/render/PictureDecode.h"

#include <deque>
#include <mutex>

#include "engine/core/WorkerPool.h"
#include "engine/render/Image.h"

namespace eng {

bool PictureBudget::reserve(size_t bytes) {
    size_t used = _used.load();
    do {
        // Subtracting avoids overflow and relies on `used` never exceeding `_limit`: with a limit
        // of 100 and 70 used, 30 fits and 31 does not. A failed exchange reloads `used`, so the
        // check is repeated.
        if (bytes > _limit - used) return false;
    } while (!_used.compare_exchange_weak(used, used + bytes));
    return true;
}

void PictureBudget::release(size_t bytes) { _used -= bytes; }

namespace {

// Decodes waiting for a worker, oldest first, and whether one worker is taking them in turn.
// Never destroyed: a worker may still be at it while the process ends.
struct Queue {
    std::mutex mutex;
    std::deque<std::shared_ptr<PictureDecode>> jobs;
    bool running = false;
};

Queue& queue() {
    static Queue* q = new Queue();
    return *q;
}

}  // namespace

std::shared_ptr<Image> PictureDecode::decode(const std::string& bytes, const std::shared_ptr<PictureBudget>& budget) {
    auto image = std::make_unique<Image>();
    size_t reserved = 0;
    const bool ok = image->initWithBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                         [&](size_t size) {
                                             if (budget && !budget->reserve(size)) return false;
                                             reserved = size;
                                             return true;
                                         });
    // The header was accepted but decoding failed later, so no deleter will return these bytes.
    if (!ok && budget && reserved > 0) {
        budget->release(reserved);
        reserved = 0;
    }
    if (!budget || reserved == 0) return std::shared_ptr<Image>(std::move(image));
    // The captured `budget` keeps the counter alive as long as the picture.
    return std::shared_ptr<Image>(image.release(), [budget, reserved](Image* picture) {
        budget->release(reserved);
        delete picture;
    });
}

std::shared_ptr<PictureDecode> PictureDecode::start(std::string bytes, std::shared_ptr<PictureBudget> budget) {
    auto job = std::make_shared<PictureDecode>(std::move(bytes), std::move(budget));
    Queue& q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.jobs.push_back(job);
    // runQueued() clears the flag under this same lock, so a job cannot slip in behind a leaving
    // worker and stay queued.
    if (!q.running) {
        q.running = true;
        WorkerPool::getInstance().submit(runQueued);
    }
    return job;
}

void PictureDecode::runQueued() {
    for (;;) {
        std::shared_ptr<PictureDecode> job;
        {
            Queue& q = queue();
            std::lock_guard<std::mutex> lock(q.mutex);
            if (q.jobs.empty()) {
                q.running = false;
                return;
            }
            job = std::move(q.jobs.front());
            q.jobs.pop_front();
        }
        // A job nobody holds any more (its reply was cancelled) is not decoded.
        if (job.use_count() > 1) job->_job.runIfUnclaimed([&] { return job->run(); });
    }
}

PictureDecode::PictureDecode(std::string bytes, std::shared_ptr<PictureBudget> budget)
    : _bytes(std::move(bytes)), _budget(std::move(budget)) {}

std::shared_ptr<Image> PictureDecode::run() {
    std::shared_ptr<Image> result = decode(_bytes, _budget);
    // Swapping frees the encoded bytes, where clear() may keep the capacity; run() therefore works
    // only once per job.
    std::string().swap(_bytes);
    return result;
}

std::shared_ptr<Image> PictureDecode::take() {
    return _job.finish([this] { return run(); });
}

}  // namespace eng
