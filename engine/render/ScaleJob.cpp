#include "engine/render/ScaleJob.h"

#include "engine/core/WorkerPool.h"
#include "engine/render/PixelMemory.h"

namespace eng {

pixman_image_t* makeScaledCopy(const ScaleSource& s) {
    if (s.surface == nullptr || s.width <= 0 || s.height <= 0 || s.sx1 <= s.sx0 || s.sy1 <= s.sy0) return nullptr;
    int stride = cairo_image_surface_get_stride(s.surface);
    auto* bits = cairo_image_surface_get_data(s.surface);
    if (bits == nullptr) return nullptr;
    bits += static_cast<size_t>(s.sy0) * static_cast<size_t>(stride) + static_cast<size_t>(s.sx0) * 4u;
    pixman_image_t* part = pixman_image_create_bits(s.format, s.sx1 - s.sx0, s.sy1 - s.sy0,
                                                    reinterpret_cast<uint32_t*>(bits), stride);
    if (part == nullptr) return nullptr;
    pixman_image_set_transform(part, &s.transform);
    pixman_image_set_filter(part, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(part, PIXMAN_REPEAT_PAD);
    pixman_image_t* copy = pixels::newImage(s.format, s.width, s.height);
    if (copy != nullptr)
        pixman_image_composite32(PIXMAN_OP_SRC, part, nullptr, copy, s.x0, s.y0, 0, 0, 0, 0, s.width, s.height);
    pixman_image_unref(part);
    return copy;
}

std::shared_ptr<ScaleJob> ScaleJob::start(const ScaleSource& source) {
    auto job = std::make_shared<ScaleJob>(source);
    WorkerPool::getInstance().submit([job] {
        if (!job->_claimed.exchange(true)) job->run();
    });
    return job;
}

ScaleJob::ScaleJob(const ScaleSource& source) : _source(source) {
    if (_source.surface) cairo_surface_reference(_source.surface);
}

ScaleJob::~ScaleJob() {
    if (_image) pixman_image_unref(_image);
    if (_source.surface) cairo_surface_destroy(_source.surface);
}

void ScaleJob::run() {
    pixman_image_t* image = makeScaledCopy(_source);
    std::lock_guard<std::mutex> lock(_mutex);
    _image = image;
    _done = true;
    _doneSignal.notify_all();
}

pixman_image_t* ScaleJob::take() {
    if (!_claimed.exchange(true)) run();
    std::unique_lock<std::mutex> lock(_mutex);
    _doneSignal.wait(lock, [this] { return _done; });
    pixman_image_t* image = _image;
    _image = nullptr;
    return image;
}

}  // namespace eng
