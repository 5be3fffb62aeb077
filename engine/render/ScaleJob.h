#pragma once

// Internal to the engine: the scaled copy of part of a picture (see the renderer's scaled
// copies), made by pixman composites, either at once (spread in bands over the worker threads,
// the calling thread taking its share) or ahead of time on a worker thread. What the work reads
// is a picture's pixels, which nothing changes meanwhile (a job made ahead holds a reference to
// a picture file's pixels); what it writes is its own new image.

#include <cairo.h>
#include <pixman.h>

#include <cstdint>
#include <memory>

#include "engine/core/OnceJob.h"

namespace eng {

struct ScaleSource {
    uint32_t* bits = nullptr;  // the whole picture
    int stride = 0;
    pixman_format_code_t format = PIXMAN_a8r8g8b8;
    int sx0 = 0, sy0 = 0, sx1 = 0, sy1 = 0;     // the part of the picture sampled
    pixman_transform_t transform{};             // target pixels to pixels of that part
    int x0 = 0, y0 = 0, width = 0, height = 0;  // the target pixels copied
};

// The copy: target pixel (x0 + i, y0 + j) is copy pixel (i, j), sampled bilinearly with the
// part's edges padded, exactly as the renderer draws the quad straight. Null when there is no
// memory. With `spread` (main thread only) bands of rows go to the worker threads; every row is
// sampled on its own, so the pixels are the same either way.
pixman_image_t* makeScaledCopy(const ScaleSource& source, bool spread);

class ScaleJob {
public:
    // Queues the copy on the worker pool; the job keeps `surface` (the picture) alive.
    static std::shared_ptr<ScaleJob> start(const ScaleSource& source, cairo_surface_t* surface);

    ScaleJob(const ScaleSource& source, cairo_surface_t* surface);
    ~ScaleJob();
    ScaleJob(const ScaleJob&) = delete;
    ScaleJob& operator=(const ScaleJob&) = delete;

    // The copy, handed over to the caller (null when there was no memory): made here when no
    // worker has begun it, else waited for. Main thread.
    pixman_image_t* take();
    // The copy is not wanted: a worker that has not begun leaves it.
    void cancel() { _job.drop(); }

private:
    struct ImageUnref {
        void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
    };
    using Copy = std::unique_ptr<pixman_image_t, ImageUnref>;

    ScaleSource _source;
    cairo_surface_t* _surface = nullptr;
    OnceJob<Copy> _job;
};

}  // namespace eng
