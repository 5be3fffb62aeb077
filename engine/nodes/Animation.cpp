/*
 * Builds frame animations and plays them on sprites. An Animation holds textures with rects, a
 * delay and a loop count; an Animate retains one Animation and turns its progress from 0 to 1 into
 * a frame index. startWithTarget must run before update, since it finds the sprite and saves its
 * picture, and stop restores that picture if asked.
 */
#include "engine/nodes/Animation.h"

#include <algorithm>
#include <new>

#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

namespace eng {

// --- Animation ---

Animation* Animation::create() {
    auto* a = new (std::nothrow) Animation();
    if (a) a->autorelease();
    return a;
}

Animation* Animation::createWithFiles(const std::vector<std::string>& files, float delayPerUnit, unsigned loops) {
    Animation* a = create();
    if (a == nullptr) return nullptr;
    for (const std::string& f : files) a->addFrameWithFile(f);
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    return a;
}

Animation* Animation::createWithTextures(const std::vector<Texture*>& textures, float delayPerUnit, unsigned loops) {
    Animation* a = create();
    if (a == nullptr) return nullptr;
    for (Texture* t : textures) a->addFrameWithTexture(t);
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    return a;
}

Animation::~Animation() {
    // addFrameWithTexture retains once per frame and lets no null in, so one release per frame
    // balances it, even for a texture used twice.
    for (AnimationFrame& f : _frames) f.texture->release();
}

void Animation::addFrameWithFile(const std::string& file) {
    TextureCache& cache = TextureCache::getInstance();
    Texture* t = cache.addImage(file);
    addFrameWithTexture(t ? t : cache.getPlaceholder(file));
}

void Animation::addFrameWithTexture(Texture* texture, const Rect& rect) {
    if (texture == nullptr) return;
    texture->retain();
    // A rect with either side zero or negative, such as 0 x 32, is replaced by the full texture.
    Rect r = rect.size.width > 0.f && rect.size.height > 0.f ? rect : Rect(Vec2(), texture->getContentSize());
    _frames.push_back({texture, r});
}

// --- Animate ---

Animate* Animate::create(Animation* animation) {
    auto* a = new (std::nothrow) Animate();
    if (a == nullptr) return nullptr;
    // A failed init may already have retained the animation; delete runs the destructor, which
    // releases it.
    if (!a->init(animation)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

Animate::~Animate() {
    if (_originalTexture) _originalTexture->release();
    if (_animation) _animation->release();
}

bool Animate::init(Animation* animation) {
    if (animation == nullptr) return false;
    animation->retain();
    _animation = animation;
    return initWithDuration(animation->getDuration());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _sprite = dynamic_cast<Sprite*>(target);
    _shown = -1;
    if (_originalTexture) _originalTexture->release();
    _originalTexture = nullptr;
    _haveOriginal = _sprite != nullptr && _animation->getRestoreOriginalFrame();
    if (_haveOriginal) {
        _originalTexture = _sprite->getTexture();
        if (_originalTexture) _originalTexture->retain();
        _originalRect = _sprite->getTextureRect();
    }
}

void Animate::update(float t) {
    const std::vector<AnimationFrame>& frames = _animation->getFrames();
    if (_sprite == nullptr || frames.empty()) return;
    size_t n = frames.size();
    size_t total = n * _animation->getLoops();
    // With 3 frames and 2 loops, total is 6: t = 0.5 gives step 3, which is frame 0 of the second
    // loop. At t = 1 the product is 6, past the end, so it is cut to 5 and the last frame stays.
    size_t step = std::min(total - 1, static_cast<size_t>(std::max(0.f, t) * static_cast<float>(total)));
    long index = static_cast<long>(step % n);
    if (index == _shown) return;
    _shown = index;
    const AnimationFrame& f = frames[static_cast<size_t>(index)];
    _sprite->setTexture(f.texture, f.rect);
}

void Animate::stop() {
    // The picture goes back while this action still holds the texture; releasing first could
    // destroy it before the call.
    if (_sprite && _haveOriginal) _sprite->setTexture(_originalTexture, _originalRect);
    _haveOriginal = false;
    if (_originalTexture) _originalTexture->release();
    _originalTexture = nullptr;
    _sprite = nullptr;
    ActionInterval::stop();
}

// The copy shares this Animation, which init retains once more, so later changes to its frames
// reach both.
Animate* Animate::clone() const { return create(_animation); }

Animate* Animate::reverse() const {
    Animation* backwards = Animation::create();
    if (backwards == nullptr) return nullptr;
    const std::vector<AnimationFrame>& frames = _animation->getFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) backwards->addFrameWithTexture(it->texture, it->rect);
    backwards->setDelayPerUnit(_animation->getDelayPerUnit());
    backwards->setLoops(_animation->getLoops());
    backwards->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return create(backwards);
}

}  // namespace eng
