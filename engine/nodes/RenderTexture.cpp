#include "engine/nodes/RenderTexture.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/WorkerPool.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/ImageCodecs.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureBackend.h"

namespace eng {

namespace {

// A PNG of a render target, encoded and written on a worker thread from the target's own
// pixels, which nothing draws into meanwhile (see waitFor). The target is held until the
// save is reported, on the main thread.
struct Save {
    RefPtr<RenderTexture> target;
    std::string path;
    bool keepAlpha = true;
    RenderTexture::SaveCallback done;
    // Read by the worker; set when the save starts.
    const uint8_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;
    // Set by the worker, under the queue's mutex.
    bool written = false;
    bool ok = false;
};

// Saves asked for wait for the frame end; then each is written on a worker, one at a time
// and in the order asked (two saves of one path never overlap), and reported at the first
// frame end after its file is there, in the same order.
class SaveQueue {
public:
    static SaveQueue& get() {
        // Never destroyed: workers may still be writing while the process exits.
        static SaveQueue* queue = new SaveQueue();
        return *queue;
    }

    void add(std::shared_ptr<Save> save) {
        if (!_hooked) {
            Engine::getInstance().addFrameEndHook("render-target-saves", [this] { frameEnd(); });
            _hooked = true;
        }
        _asked.push_back(std::move(save));
    }

    void frameEnd() {
        reportWritten(false);
        std::deque<std::shared_ptr<Save>> asked;
        asked.swap(_asked);
        for (std::shared_ptr<Save>& save : asked) start(std::move(save));
    }

    // Every save started so far written and reported.
    void finish() { reportWritten(true); }

    // Returns once no save being written reads `target`'s pixels (any target's when null).
    void waitFor(const RenderTexture* target) {
        std::unique_lock<std::mutex> lock(_mutex);
        _writtenSignal.wait(lock, [&] {
            for (const std::shared_ptr<Save>& save : _writing)
                if ((target == nullptr || save->target.get() == target) && !save->written) return false;
            return true;
        });
    }

private:
    void start(std::shared_ptr<Save> save) {
        Texture* texture = save->target->getTexture();
        cairo_surface_t* surface = texture ? texture->backend()->surface : nullptr;
        if (surface != nullptr && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
            cairo_surface_flush(surface);
            save->pixels = cairo_image_surface_get_data(surface);
            save->width = cairo_image_surface_get_width(surface);
            save->height = cairo_image_surface_get_height(surface);
            save->stride = cairo_image_surface_get_stride(surface);
        }
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _toWrite.push_back(save.get());
            _writing.push_back(std::move(save));
        }
        WorkerPool::getInstance().submit([this] { writeNext(); });
    }

    // On a worker: the oldest save not yet written. It touches the save's pixels and result
    // only: the save stays in `_writing`, which the main thread owns, until it is reported.
    void writeNext() {
        std::lock_guard<std::mutex> oneAtATime(_writer);
        Save* save = nullptr;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (_toWrite.empty()) return;
            save = _toWrite.front();
            _toWrite.pop_front();
        }
        std::string encoded;
        const bool ok = save->pixels != nullptr &&
                        codec::encodeSurfacePng(save->width, save->height, save->pixels, save->stride,
                                                save->keepAlpha, encoded) &&
                        FileUtils::writeFileAtomically(save->path, encoded);
        {
            std::lock_guard<std::mutex> lock(_mutex);
            save->ok = ok;
            save->written = true;
        }
        _writtenSignal.notify_all();
    }

    // Reports the saves written, oldest first, up to the first one still being written (or,
    // with `all`, waiting for each).
    void reportWritten(bool all) {
        for (;;) {
            std::shared_ptr<Save> save;
            {
                std::unique_lock<std::mutex> lock(_mutex);
                if (_writing.empty()) return;
                if (all) _writtenSignal.wait(lock, [&] { return _writing.front()->written; });
                if (!_writing.front()->written) return;
                save = std::move(_writing.front());
                _writing.pop_front();
            }
            if (save->done) save->done(save->ok, save->path);
        }
    }

    bool _hooked = false;
    std::deque<std::shared_ptr<Save>> _asked;  // main thread: waiting for the frame end
    std::mutex _mutex;
    std::condition_variable _writtenSignal;
    std::deque<std::shared_ptr<Save>> _writing;  // started, oldest first, until reported
    std::deque<Save*> _toWrite;                  // started, not yet taken by a worker
    std::mutex _writer;
};

// A file being written when the process ends is finished first, so that none is lost.
struct FinishWritesAtExit {
    ~FinishWritesAtExit() { SaveQueue::get().waitFor(nullptr); }
} finishWritesAtExit;

}  // namespace

RenderTexture* RenderTexture::create() {
    const Size& win = Engine::getInstance().getWinSize();
    return create(static_cast<int>(win.width), static_cast<int>(win.height));
}

RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = new (std::nothrow) RenderTexture();
    if (rt == nullptr) return nullptr;
    if (!rt->init() || !rt->initWithSize(width, height)) {
        delete rt;
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() {
    // An open drawing is ended while its texture is still held.
    if (_drawing) end();
    if (_texture) _texture->release();
}

bool RenderTexture::initWithSize(int width, int height) {
    Texture* texture = Texture::createBlank(width, height);
    if (texture == nullptr) return false;
    texture->retain();
    _texture = texture;
    _renderer = std::make_unique<Renderer>();
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _sprite = Sprite::createWithTexture(texture);
    if (_sprite == nullptr) return false;
    addChild(_sprite);
    setContentSize(texture->getContentSize());
    return true;
}

void RenderTexture::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // The sprite is null until initWithSize has made it. A content size of 200 by 100 puts it at
    // (100, 50).
    if (_sprite) _sprite->setPosition(size.width * 0.5f, size.height * 0.5f);
}

int RenderTexture::getPixelsWide() const { return _texture ? _texture->getPixelsWide() : 0; }
int RenderTexture::getPixelsHigh() const { return _texture ? _texture->getPixelsHigh() : 0; }

Renderer& RenderTexture::getRenderer() { return *_renderer; }

void RenderTexture::begin() {
    if (_drawing) return;
    SaveQueue::get().waitFor(this);
    _drawing = true;
    _renderer->beginTarget(_texture);
}

void RenderTexture::beginWithClear(const Color4B& color) {
    clear(color);
    begin();
}

void RenderTexture::visitNode(Node* node) {
    if (node == nullptr) return;
    bool own = !_drawing;
    if (own) begin();
    DrawContext parent;
    // The walk starts at this node, so the transform, opacity and colour its ancestors would pass
    // down are taken from the parent.
    if (Node* p = node->getParent()) {
        parent.world = p->getNodeToWorldTransform();
        parent.opacity = p->getDisplayedOpacity() / 255.f;
        parent.color = p->getDisplayedColor();
    }
    RefGuard keep(node);
    node->visit(*_renderer, parent);
    if (own) end();
}

void RenderTexture::end() {
    if (!_drawing) return;
    _drawing = false;
    _renderer->endTarget();
}

void RenderTexture::clear(const Color4B& color) {
    SaveQueue::get().waitFor(this);
    cairo_surface_t* surface = _texture->backend()->surface;
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    _texture->backend()->touch();
}

Image RenderTexture::newImage() const { return _texture->readPixels(); }

void RenderTexture::saveToFile(const std::string& path, SaveCallback done) { saveToFile(path, true, std::move(done)); }

void RenderTexture::saveToFile(const std::string& path, bool keepAlpha, SaveCallback done) {
    auto save = std::make_shared<Save>();
    save->target = this;
    save->path = path;
    save->keepAlpha = keepAlpha;
    save->done = std::move(done);
    SaveQueue::get().add(std::move(save));
}

void RenderTexture::finishSaves() { SaveQueue::get().finish(); }

}  // namespace eng
