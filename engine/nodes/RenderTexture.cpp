/*
 * Draws nodes into an offscreen texture through a private renderer and shows that texture with a
 * child sprite. Drawing runs between begin and end, tracked by one flag that turns repeated calls
 * into no-ops, while clear paints straight on the texture's surface. Saves are only queued: a
 * frame-end hook shared by the instances writes them later, so a file holds the picture as it is
 * then, not as it was at the call.
 */
#include "engine/nodes/RenderTexture.h"

#include <vector>

#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureBackend.h"

namespace eng {

namespace {

struct PendingSave {
    RenderTexture* target;  // retained until written
    std::string path;
    bool keepAlpha;
    RenderTexture::SaveCallback done;
};

std::vector<PendingSave>& pendingSaves() {
    static std::vector<PendingSave> queue;
    return queue;
}

void writePendingSaves() {
    std::vector<PendingSave> saves;
    // Swapping empties the shared queue first, so a callback that asks for another save adds to
    // the next batch instead of changing the vector being walked.
    saves.swap(pendingSaves());
    for (PendingSave& s : saves) {
        bool ok = pixels::savePng(s.target->getTexture()->backend()->surface, s.path, s.keepAlpha);
        if (s.done) s.done(ok, s.path);
        // Balances the retain in saveToFile, after the callback so that the target still exists
        // while it runs.
        s.target->release();
    }
}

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
    cairo_surface_t* surface = _texture->backend()->surface;
    cairo_t* cr = cairo_create(surface);
    // The source operator replaces pixels, alpha included; cairo's default would blend, and a
    // transparent colour would clear nothing.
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
    // One hook serves the queue for every instance, so it is registered with the first save only.
    static bool hooked = false;
    if (!hooked) {
        Engine::getInstance().addFrameEndHook("render-target-saves", writePendingSaves);
        hooked = true;
    }
    retain();
    pendingSaves().push_back({this, path, keepAlpha, std::move(done)});
}

}  // namespace eng
