#pragma once

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Sprite;
class Texture;

// One picture of a frame animation: a texture and the part of it shown.
struct AnimationFrame {
    Texture* texture = nullptr;  // held by the animation
    Rect rect;
};

// The pictures of a frame animation, shown `delayPerUnit` seconds each, `loops` times over.
class Animation : public Ref {
public:
    static Animation* create();
    // Pictures by file name (resolved through the texture cache; a missing one shows the
    // placeholder).
    static Animation* createWithFiles(const std::vector<std::string>& files, float delayPerUnit, unsigned loops = 1);
    static Animation* createWithTextures(const std::vector<Texture*>& textures, float delayPerUnit,
                                         unsigned loops = 1);
    ~Animation() override;

    void addFrameWithFile(const std::string& file);
    // An empty rect means the whole texture.
    void addFrameWithTexture(Texture* texture, const Rect& rect = Rect());
    const std::vector<AnimationFrame>& getFrames() const { return _frames; }

    void setDelayPerUnit(float seconds) { _delay = seconds; }
    float getDelayPerUnit() const { return _delay; }
    // At least 1.
    void setLoops(unsigned loops) { _loops = loops == 0 ? 1 : loops; }
    unsigned getLoops() const { return _loops; }
    // Whether the sprite gets its own picture back when the animation ends.
    void setRestoreOriginalFrame(bool restore) { _restore = restore; }
    bool getRestoreOriginalFrame() const { return _restore; }
    // All loops.
    double getDuration() const { return static_cast<double>(_delay) * _frames.size() * _loops; }

protected:
    Animation() = default;
    std::vector<AnimationFrame> _frames;
    float _delay = 0.f;
    unsigned _loops = 1;
    bool _restore = false;
};

// Plays an animation on a sprite: sets the sprite's picture (texture, rect and content size)
// frame by frame; anchor, position and scale stay. Does nothing on a target that is not a sprite.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    bool init(Animation* animation);

    Animation* getAnimation() const { return _animation; }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animate* clone() const override;
    Animate* reverse() const override;

protected:
    Animate() = default;
    Animation* _animation = nullptr;  // retained
    Sprite* _sprite = nullptr;
    Texture* _originalTexture = nullptr;  // retained while running
    Rect _originalRect;
    bool _haveOriginal = false;
    long _shown = -1;
};

}  // namespace eng
