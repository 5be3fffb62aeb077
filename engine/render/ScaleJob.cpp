/*
 * Scales part of a picture into a fresh pixman image, at once or as a job queued on the worker
 * pool. makeScaledCopy allocates the image and passes row ranges to scaleRows, which wraps source
 * and target anew for its own band. A job's queued lambda and take() both go through the same
 * OnceJob, each bringing its own way to make the copy: one pass on a worker, spread bands in
 * take().
 */
#include "engine/render/ScaleJob.h"

#include <algorithm>
#include <vector>

#include "engine/core/WorkerPool.h"
#include "engine/render/PixelMemory.h"

namespace eng {

namespace {

// Copy rows [row0, row1) into `copy` (of the copy's size). Each call makes its own pixman
// images: those are not to be shared between threads.
void scaleRows(const ScaleSource& s, uint32_t* copy, int copyStride, int row0, int row1) {
    // Strides are in bytes, hence the byte pointer. Starting the image at the part itself makes
    // PAD repeat the part's edge pixels, not blend in its neighbours. With stride 400, sx0 10 and
    // sy0 2 this is 840 bytes in.
    auto* bits = reinterpret_cast<uint8_t*>(s.bits) + static_cast<size_t>(s.sy0) * static_cast<size_t>(s.stride) +
                 static_cast<size_t>(s.sx0) * 4u;
    pixman_image_t* part = pixman_image_create_bits(s.format, s.sx1 - s.sx0, s.sy1 - s.sy0,
                                                    reinterpret_cast<uint32_t*>(bits), s.stride);
    auto* rows = reinterpret_cast<uint8_t*>(copy) + static_cast<size_t>(row0) * static_cast<size_t>(copyStride);
    pixman_image_t* out = pixman_image_create_bits(s.format, s.width, row1 - row0, reinterpret_cast<uint32_t*>(rows),
                                                   copyStride);
    if (part != nullptr && out != nullptr) {
        pixman_image_set_transform(part, &s.transform);
        pixman_image_set_filter(part, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(part, PIXMAN_REPEAT_PAD);
        // The transform expects target pixels, so the source offset includes row0, while `out`
        // already begins there. With y0 100 and row0 64, target row 164 lands in row 64 of the
        // copy.
        pixman_image_composite32(PIXMAN_OP_SRC, part, nullptr, out, s.x0, s.y0 + row0, 0, 0, 0, 0, s.width,
                                 row1 - row0);
    }
    if (part) pixman_image_unref(part);
    if (out) pixman_image_unref(out);
}

}  // namespace

pixman_image_t* makeScaledCopy(const ScaleSource& s, bool spread) {
    if (s.bits == nullptr || s.width <= 0 || s.height <= 0 || s.sx1 <= s.sx0 || s.sy1 <= s.sy0) return nullptr;
    pixman_image_t* copy = pixels::newImage(s.format, s.width, s.height);
    if (copy == nullptr) return nullptr;
    uint32_t* bits = pixman_image_get_data(copy);
    int stride = pixman_image_get_stride(copy);
    constexpr int kMinRows = 64;
    if (spread)
        WorkerPool::getInstance().spreadRows(s.height, kMinRows,
                                             [&](int row0, int row1) { scaleRows(s, bits, stride, row0, row1); });
    else
        scaleRows(s, bits, stride, 0, s.height);
    return copy;
}

std::shared_ptr<ScaleJob> ScaleJob::start(const ScaleSource& source, cairo_surface_t* surface) {
    auto job = std::make_shared<ScaleJob>(source, surface);
    // The lambda's own shared pointer keeps the source and surface alive even if the caller lets
    // the job go first.
    WorkerPool::getInstance().submit(
        [job] { job->_job.runIfUnclaimed([&] { return Copy(makeScaledCopy(job->_source, false)); }); });
    return job;
}

ScaleJob::ScaleJob(const ScaleSource& source, cairo_surface_t* surface) : _source(source), _surface(surface) {
    if (_surface) cairo_surface_reference(_surface);
}

ScaleJob::~ScaleJob() {
    if (_surface) cairo_surface_destroy(_surface);
}

pixman_image_t* ScaleJob::take() {
    return _job.finish([this] { return Copy(makeScaledCopy(_source, true)); }).release();
}

}  // namespace eng
