#pragma once

// Pictures from untrusted bytes (downloads), decoded on a worker thread within a byte budget.
// Only the decoding runs off the main thread; what it touches is the job's own memory and
// the budget's counter. The HTTP client uses it for picture requests (HttpRequest::picture).

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/OnceJob.h"

namespace eng {

class Image;

// Bytes of decoded pictures that their owners may keep at once, shared between threads. A
// picture's bytes are reserved from its header, before its pixels are allocated, and given
// back when the picture is freed.
class PictureBudget {
public:
    explicit PictureBudget(size_t bytes) : _limit(bytes) {}
    PictureBudget(const PictureBudget&) = delete;
    PictureBudget& operator=(const PictureBudget&) = delete;

    // False, reserving nothing, when the bytes would go beyond the limit.
    bool reserve(size_t bytes);
    void release(size_t bytes);
    size_t used() const { return _used.load(); }
    size_t limit() const { return _limit; }

private:
    const size_t _limit;
    std::atomic<size_t> _used{0};
};

// One picture decoded from bytes. Downloads are decoded one at a time, in the order they were
// started, so that however many arrive together the decoders' working memory is that of one.
class PictureDecode {
public:
    // Queues the decoding of `bytes` on the worker pool; `budget` may be null (then only the
    // decoders' own bounds hold).
    static std::shared_ptr<PictureDecode> start(std::string bytes, std::shared_ptr<PictureBudget> budget);
    // Decodes here, on the calling thread: the picture, holding its reservation in `budget`
    // for as long as it lives; an empty picture when the bytes do not decode or do not fit.
    static std::shared_ptr<Image> decode(const std::string& bytes, const std::shared_ptr<PictureBudget>& budget);

    PictureDecode(std::string bytes, std::shared_ptr<PictureBudget> budget);
    PictureDecode(const PictureDecode&) = delete;
    PictureDecode& operator=(const PictureDecode&) = delete;

    // Whether the picture is there, without waiting.
    bool isDone() const { return _job.isDone(); }
    // The picture (never null), waiting for the worker that has it; decoded here when none
    // has begun.
    std::shared_ptr<Image> take();

private:
    std::shared_ptr<Image> run();
    static void runQueued();

    std::string _bytes;
    std::shared_ptr<PictureBudget> _budget;
    OnceJob<std::shared_ptr<Image>> _job;
};

}  // namespace eng
