/*
 * Records where the node has been and draws that path as a fading ribbon. Once onEnter has
 * scheduled it, update ages the stored points, drops the expired ones and appends the current
 * position; draw turns a copy of the list into a triangle strip with two vertices per point. The
 * stored points are in the parent's space and ordered oldest first, and both steps rely on that.
 */
#include "engine/nodes/MotionStreak.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace eng {

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color,
                                   const std::string& textureFile) {
    Texture* texture = textureFile.empty() ? nullptr : TextureCache::getInstance().addImage(textureFile);
    // A named file that fails to load gets a placeholder; an empty name leaves the streak
    // untextured.
    if (texture == nullptr && !textureFile.empty()) texture = TextureCache::getInstance().getPlaceholder(textureFile);
    return create(fade, minSeg, stroke, color, texture);
}

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color, Texture* texture) {
    MotionStreak* streak = eng::create<MotionStreak>();
    if (streak) streak->initWithFade(fade, minSeg, stroke, color, texture);
    return streak;
}

MotionStreak::MotionStreak() = default;

MotionStreak::~MotionStreak() {
    if (_texture) _texture->release();
}

bool MotionStreak::initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture* texture) {
    _fade = fade;
    _minSeg = minSeg;
    _stroke = stroke;
    setColor(color);
    setTexture(texture);
    return true;
}

void MotionStreak::setTexture(Texture* texture) {
    if (texture == _texture) return;
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

void MotionStreak::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void MotionStreak::update(float dt) {
    for (Point& p : _points) p.age += dt;
    // The points age by the same dt, so the expired ones form a prefix: with a fade of 1 and ages
    // 1.2, 1.0 and 0.4, the first two go.
    auto gone = std::find_if(_points.begin(), _points.end(), [this](const Point& p) { return p.age < _fade; });
    _points.erase(_points.begin(), gone);
    if (_points.empty() || _points.back().at.distance(_position) >= _minSeg) _points.push_back({_position, 0.f});
}

void MotionStreak::draw(Renderer& renderer, const DrawContext& context) {
    if (context.opacity <= 0.f || _points.empty() || !(_fade > 0.f)) return;
    // The trail, with the node's current position as its head.
    std::vector<Point> trail = _points;
    if (trail.back().at != _position) trail.push_back({_position, 0.f});
    if (trail.size() < 2) return;

    size_t n = trail.size();
    std::vector<Vec2> vertices;
    std::vector<Color4F> colors;
    std::vector<Vec2> texCoords;
    vertices.reserve(n * 2);
    colors.reserve(n * 2);
    texCoords.reserve(n * 2);
    float half = _stroke * 0.5f;
    for (size_t i = 0; i < n; ++i) {
        // An end point stands in for its missing neighbour, so the direction there comes from one
        // segment.
        Vec2 prev = trail[i == 0 ? 0 : i - 1].at, next = trail[i + 1 < n ? i + 1 : i].at;
        Vec2 dir = (next - prev).normalized();
        Vec2 normal(-dir.y, dir.x);
        // The fade time may have been shortened since the last update, which would make this
        // negative without the clamp.
        float alpha = std::max(0.f, 1.f - trail[i].age / _fade);
        Color4F c(1.f, 1.f, 1.f, alpha);
        // At least two points remain here, so the divisor isn't zero.
        float u = static_cast<float>(i) / static_cast<float>(n - 1);
        vertices.push_back(trail[i].at + normal * half);
        vertices.push_back(trail[i].at - normal * half);
        colors.push_back(c);
        colors.push_back(c);
        texCoords.emplace_back(u, 0.f);
        texCoords.emplace_back(u, 1.f);
    }
    // Points are in the parent's space: draw without the streak's own transform.
    DrawContext parentSpace = context;
    // The context's world already includes this node's transform, so the inverse is applied first
    // to cancel it.
    parentSpace.world = getNodeToParentTransform().inverted().then(context.world);
    renderer.drawTriangleStrip(vertices, colors, texCoords, _texture, _blend, parentSpace);
}

}  // namespace eng
