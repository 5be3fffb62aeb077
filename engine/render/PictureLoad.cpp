/*
 * Whichever thread first flips `_claimed`, a pool worker or the caller of finish(), does the
 * decoding, so run() happens at most once and needs the lock only to publish its result.
 */
#include "engine/render/PictureLoad.h"

#include <optional>

#include "engine/core/FileUtils.h"
#include "engine/core/WorkerPool.h"

namespace eng {

std::shared_ptr<PictureLoad> PictureLoad::start(std::string path, std::string bytes) {
    auto load = std::make_shared<PictureLoad>(std::move(path), std::move(bytes));
    WorkerPool::getInstance().submit([load] {
        // `_cancelled` is tested first, so a cancelled load stays unclaimed and finish() can still
        // run it.
        if (!load->_cancelled && !load->_claimed.exchange(true)) load->run();
    });
    return load;
}

PictureLoad::PictureLoad(std::string path, std::string bytes) : _path(std::move(path)), _bytes(std::move(bytes)) {}

void PictureLoad::run() {
    if (_bytes.empty()) {
        std::optional<std::string> read = FileUtils::readFile(_path);
        if (read) _bytes = std::move(*read);
    }
    codec::Surface result;
    codec::decodeToSurface(reinterpret_cast<const uint8_t*>(_bytes.data()), _bytes.size(), result);
    // Swapping frees the encoded bytes now; clear() could keep their capacity.
    std::string().swap(_bytes);
    std::lock_guard<std::mutex> lock(_mutex);
    _result = std::move(result);
    // Set after a failed read or decode too, or finish() would wait for ever.
    _done = true;
    _doneSignal.notify_all();
}

bool PictureLoad::isDone() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _done;
}

codec::Surface& PictureLoad::finish() {
    if (!_claimed.exchange(true)) run();
    std::unique_lock<std::mutex> lock(_mutex);
    _doneSignal.wait(lock, [this] { return _done; });
    return _result;
}

}  // namespace eng
