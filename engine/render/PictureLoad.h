#pragma once

// Internal to the engine: one picture file decoded into a drawing surface on a worker thread,
// or on the main thread when it needs the picture before any worker has begun. Only the
// decoding runs off the main thread; what it touches is this object's own memory.

#include <atomic>
#include <memory>
#include <string>

#include "engine/core/OnceJob.h"
#include "engine/render/ImageCodecs.h"

namespace eng {

class PictureLoad {
public:
    // Queues the decoding of `path` on the worker pool. With no `bytes` the worker reads the
    // file itself.
    static std::shared_ptr<PictureLoad> start(std::string path, std::string bytes = {});

    PictureLoad(std::string path, std::string bytes);
    PictureLoad(const PictureLoad&) = delete;
    PictureLoad& operator=(const PictureLoad&) = delete;

    const std::string& path() const { return _path; }
    // Whether the result is there, without waiting.
    bool isDone() const { return _job.isDone(); }
    // The decoded picture, waiting for the worker that has it; decoded here when none has
    // begun. An empty surface (no pixels) when the file could not be read or decoded.
    codec::Surface& finish();
    // The result is not wanted (yet): a worker that has not begun leaves it; finish() still
    // decodes it.
    void cancel() { _cancelled = true; }

private:
    codec::Surface decode();

    std::string _path;
    std::string _bytes;
    std::atomic<bool> _cancelled{false};
    OnceJob<codec::Surface> _job;
};

}  // namespace eng
