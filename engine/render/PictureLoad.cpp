/*
 * Decodes one picture into a drawing surface, on a pool worker or inside finish(), with `_job`
 * deciding which of them runs decode().
 */
#include "engine/render/PictureLoad.h"

#include <optional>

#include "engine/core/FileUtils.h"
#include "engine/core/WorkerPool.h"

namespace eng {

std::shared_ptr<PictureLoad> PictureLoad::start(std::string path, std::string bytes) {
    auto load = std::make_shared<PictureLoad>(std::move(path), std::move(bytes));
    WorkerPool::getInstance().submit([load] {
        // The captured `load` keeps the object alive until the worker is through; cancelling has
        // no effect once decoding has begun.
        if (!load->_cancelled) load->_job.runIfUnclaimed([&] { return load->decode(); });
    });
    return load;
}

PictureLoad::PictureLoad(std::string path, std::string bytes) : _path(std::move(path)), _bytes(std::move(bytes)) {}

codec::Surface PictureLoad::decode() {
    if (_bytes.empty()) {
        std::optional<std::string> read = FileUtils::readFile(_path);
        // After a failed read `_bytes` stays empty, so the decoder gets zero bytes and `result`
        // keeps no pixels.
        if (read) _bytes = std::move(*read);
    }
    codec::Surface result;
    codec::decodeToSurface(reinterpret_cast<const uint8_t*>(_bytes.data()), _bytes.size(), result);
    std::string().swap(_bytes);
    return result;
}

codec::Surface& PictureLoad::finish() {
    return _job.finish([this] { return decode(); });
}

}  // namespace eng
