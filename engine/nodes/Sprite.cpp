/*
 * Holds a retained texture, the part of it to show, and the flips and blend used to draw it. The
 * texture setters funnel into the overload taking a texture and a rectangle, which swaps the
 * reference, forgets the file name and sets the content size from the rectangle.
 */
#include "engine/nodes/Sprite.h"

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace eng {

Sprite* Sprite::create() { return eng::create<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = create();
    if (s) s->initWithFile(file);
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    Sprite* s = create();
    if (s) s->setTexture(texture);
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& textureRect) {
    Sprite* s = create();
    if (s) s->initWithTexture(texture, textureRect);
    return s;
}

Sprite::Sprite() = default;

Sprite::~Sprite() {
    if (_texture) _texture->release();
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    setTexture(file);
    return true;
}

bool Sprite::initWithTexture(Texture* texture, const Rect& textureRect) {
    setTexture(texture, textureRect);
    // A null texture is still applied and leaves the sprite drawing nothing; only the result
    // tells.
    return texture != nullptr;
}

void Sprite::setTexture(const std::string& file) {
    TextureCache& cache = TextureCache::getInstance();
    Texture* texture = file.empty() ? nullptr : cache.addImage(file);
    // An empty name skips the cache lookup and also ends with the placeholder.
    if (texture == nullptr) texture = cache.getPlaceholder(file);
    setTexture(texture);
    // Must follow the call above, which clears the stored name.
    _file = file;
}

void Sprite::setTexture(Texture* texture) {
    setTexture(texture, texture ? Rect(Vec2(), texture->getContentSize()) : Rect());
}

void Sprite::setTexture(Texture* texture, const Rect& textureRect) {
    if (texture != _texture) {
        if (texture) texture->retain();
        if (_texture) _texture->release();
        _texture = texture;
    }
    _file.clear();
    setTextureRect(textureRect);
}

void Sprite::setTextureRect(const Rect& rect) {
    _textureRect = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const DrawContext& context) {
    if (_texture == nullptr) return;
    QuadStyle style;
    style.flipX = _flipX;
    style.flipY = _flipY;
    style.blend = _blend;
    // The texture rectangle is fitted to the content size, so a 10 by 10 part with the content
    // size set to 20 by 20 is drawn at double size.
    renderer.drawTexture(_texture, _textureRect, Rect(Vec2(), _contentSize), context, style);
}

}  // namespace eng
