#pragma once

// Internal to the engine: the scaled copy of part of a picture (see the renderer's scaled
// copies), made by one pixman composite, on the main thread or ahead of time on a worker
// thread. What a job reads is a picture file's pixels, which nothing changes once decoded
// (the job holds a reference to them); what it writes is its own new image.

#include <cairo.h>
#include <pixman.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace eng {

struct ScaleSource {
    cairo_surface_t* surface = nullptr;  // the picture; a job holds a reference of its own
    pixman_format_code_t format = PIXMAN_a8r8g8b8;
    int sx0 = 0, sy0 = 0, sx1 = 0, sy1 = 0;  // the part of the picture sampled
    pixman_transform_t transform{};          // target pixels to pixels of that part
    int x0 = 0, y0 = 0, width = 0, height = 0;  // the target pixels copied
};

// The copy at once: target pixel (x0 + i, y0 + j) is copy pixel (i, j), sampled bilinearly
// with the part's edges padded, exactly as the renderer draws the quad straight. Null when
// there is no memory.
pixman_image_t* makeScaledCopy(const ScaleSource& source);

class ScaleJob {
public:
    // Queues the copy on the worker pool.
    static std::shared_ptr<ScaleJob> start(const ScaleSource& source);

    explicit ScaleJob(const ScaleSource& source);
    ~ScaleJob();
    ScaleJob(const ScaleJob&) = delete;
    ScaleJob& operator=(const ScaleJob&) = delete;

    // The copy, handed over to the caller (null when there was no memory): made here when no
    // worker has begun it, else waited for.
    pixman_image_t* take();
    // The copy is not wanted: a worker that has not begun leaves it.
    void cancel() { _claimed = true; }

private:
    void run();

    ScaleSource _source;
    std::atomic<bool> _claimed{false};
    std::mutex _mutex;
    std::condition_variable _doneSignal;
    bool _done = false;
    pixman_image_t* _image = nullptr;
};

}  // namespace eng
