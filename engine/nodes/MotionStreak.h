#pragma once

#include <string>
#include <vector>

#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace eng {

class Texture;

// A fading trail behind a moving node. Each frame it notes its own position (in its parent's
// space) when it has moved at least the minimum segment since the last point; points fade out
// over `fade` seconds. Drawn as a strip `stroke` wide in the node's colour, optionally with a
// texture stretched along it. The streak itself is drawn in its parent's space: move it and
// the trail stays behind.
class MotionStreak : public Node {
public:
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color,
                                const std::string& textureFile);
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color,
                                Texture* texture = nullptr);

    MotionStreak();
    ~MotionStreak() override;
    bool initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture* texture);

    void setTexture(Texture* texture);
    Texture* getTexture() const { return _texture; }
    void setFadeTime(float seconds) { _fade = seconds; }
    float getFadeTime() const { return _fade; }
    void setMinSeg(float length) { _minSeg = length; }
    float getMinSeg() const { return _minSeg; }
    void setStroke(float width) { _stroke = width; }
    float getStroke() const { return _stroke; }
    void setBlendFunc(const BlendFunc& b) { _blend = b; }
    const BlendFunc& getBlendFunc() const { return _blend; }
    // Forgets the trail.
    void reset() { _points.clear(); }
    size_t getPointCount() const { return _points.size(); }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const DrawContext& context) override;

protected:
    struct Point {
        Vec2 at;
        float age = 0.f;
    };
    std::vector<Point> _points;  // oldest first
    float _fade = 1.f;
    float _minSeg = 1.f;
    float _stroke = 1.f;
    Texture* _texture = nullptr;  // retained
    BlendFunc _blend = BlendFunc::alphaPremultiplied();
};

}  // namespace eng
