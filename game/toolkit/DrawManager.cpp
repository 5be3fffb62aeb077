/*
 * Turns each stroke segment into a list of discs and bands, then runs the blend pass of the chosen
 * draw type over the cached canvas. onDrawBegan sets the window point a stroke starts from; each
 * drawImage converts that point and the new one to the sprite's space, queues the shapes, paints,
 * and keeps the new point for the next call. The settings must be stored before the shapes are
 * queued, because the radius, draw type and canvas size decide the shapes.
 */
#include "game/toolkit/DrawManager.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "game/frame/Singletons.h"

namespace game {

namespace {

// Truncation toward zero, held inside a range where pixel arithmetic cannot overflow; points
// that are not numbers land far outside every canvas.
int32_t truncPixel(float v) {
    constexpr float kLimit = 1.0e9f;
    // Written as a negation so that NaN, which fails every ordered comparison, leaves here instead
    // of reaching the cast.
    if (!(v > -kLimit)) return -static_cast<int32_t>(kLimit);
    if (v > kLimit) return static_cast<int32_t>(kLimit);
    return static_cast<int32_t>(v);
}

bool isFinite(const eng::Vec2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

DrawManager* DrawManager::getInstance() { return Singleton<DrawManager>::get(); }

void DrawManager::onDrawBegan(const eng::Vec2& point) { lastPoint = point; }

void DrawManager::onDrawEnd() {}

void DrawManager::drawImage(eng::Sprite* sprite, const eng::Vec2& point, const std::string& initFile,
                            const std::string& drawFile, DRAWTYPE type, int32_t radius, bool isAuto) {
    if (sprite == nullptr) return;
    setIsAuto(isAuto);
    setRadius(radius);
    setDrawType(type);
    setInitImage(getInitImageIcon(initFile));
    setDrawImage(getDrawImageIcon(drawFile));
    drawRects.clear();
    const eng::Vec2 from = sprite->convertToNodeSpace(lastPoint);
    const eng::Vec2 to = sprite->convertToNodeSpace(point);
    decodeDrawImage(from, to);
    lastPoint = point;
    switch (getDrawType()) {
        case DRAWTYPE_COPY: drawCopyData(); break;
        case DRAWTYPE_COVER: drawCoverData(); break;
        case DRAWTYPE_CLEAR: drawClearData(); break;
        // With no pass to run, the flag is cleared by hand, or the result of an earlier call could
        // trigger an upload.
        default: isChanged = false; break;
    }
    drawRects.clear();
    setDrawLockNum(getDrawLockNum() + 1);
    // The count runs on past 3 when the third call changed nothing, so the next call that does
    // change a pixel uploads at once.
    if (getDrawLockNum() >= 3 && isChanged) {
        setDrawLockNum(0);
        if (eng::Texture* texture = eng::Texture::createWithImage(*getInitImage())) sprite->setTexture(texture);
    }
}

void DrawManager::clearDrawImage(const std::string& fileName) {
    for (DrawImageIcon& icon : initImageIcons)
        if (icon.fileName == fileName) loadImage(fileName, *icon.image);
}

void DrawManager::drawImageAll(const std::string& fileName, const std::string& replacement) {
    // The entry keeps its old name, so `fileName` yields the replacement until clearDrawImage
    // reads the original again. The Image object stays the same, so pointers to it remain good.
    for (DrawImageIcon& icon : initImageIcons)
        if (icon.fileName == fileName) loadImage(replacement, *icon.image);
}

void DrawManager::decodeDrawImage(const eng::Vec2& from, const eng::Vec2& to) {
    decodePointVector(to);
    if (!getIsAuto() || !isFinite(from) || !isFinite(to)) return;
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    // The axis with more whole pixels sets the steps, and a tie goes to y. For dx = 10.7 and dy =
    // 4 there are 10 steps in x, and step 5 lies 5 * 4 / 10.7 = 1.87 higher than the start.
    const int64_t stepsX = std::llabs(static_cast<int64_t>(truncPixel(dx)));
    const int64_t stepsY = std::llabs(static_cast<int64_t>(truncPixel(dy)));
    const bool xMajor = stepsX > stepsY;
    const int64_t steps = xMajor ? stepsX : stepsY;
    const float dir = (xMajor ? dx : dy) > 0 ? 1.f : -1.f;

    // Bands whose major coordinate lies off the canvas by more than their half length paint
    // nothing; only the steps that can reach the canvas are queued.
    int64_t first = 0;
    int64_t last = steps;
    if (const eng::Image* canvas = getInitImage()) {
        // The extra 1 makes up for truncation toward zero: a copy band centred at -5.9 ends at
        // -0.9, which becomes pixel 0.
        const double halfLength = (getDrawType() == DRAWTYPE_COPY ? 5.0 : 0.0) + 1.0;
        const double start = xMajor ? from.x : from.y;
        const double lo = -halfLength;
        const double hi = static_cast<double>(xMajor ? canvas->getWidth() : canvas->getHeight()) + halfLength;
        // Range of steps that can touch the canvas. For a width of 100 in copy mode, going right
        // from x = -50, a = -6 + 50 = 44 and b = 106 + 50 = 156.
        const double a = dir > 0 ? lo - start : start - hi;
        const double b = dir > 0 ? hi - start : start - lo;
        first = std::max<int64_t>(first, static_cast<int64_t>(std::max(0.0, std::ceil(a))));
        last = std::min<int64_t>(last, static_cast<int64_t>(std::max(-1.0, std::floor(std::min(b, static_cast<double>(steps))))));
    }
    for (int64_t i = first; i <= last; ++i) {
        const float s = dir * static_cast<float>(i);
        // Step 0 is handled apart because a segment shorter than one pixel may have a zero dx and
        // dy, which the branches below divide by.
        if (i == 0) {
            decodeLineVector(from, !xMajor);
        } else if (xMajor) {
            decodeLineVector(eng::Vec2(from.x + s, from.y + s * dy / dx), false);
        } else {
            decodeLineVector(eng::Vec2(from.x + s * dx / dy, from.y + s), true);
        }
    }
}

void DrawManager::decodePointVector(const eng::Vec2& point) {
    const float r = static_cast<float>(getRadius());
    DrawRect shape;
    shape.minX = truncPixel(point.x - r);
    shape.maxX = truncPixel(point.x + r);
    shape.minY = truncPixel(point.y - r);
    shape.maxY = truncPixel(point.y + r);
    shape.centerX = truncPixel(point.x);
    shape.centerY = truncPixel(point.y);
    shape.isCircle = true;
    drawRects.push_back(shape);
}

void DrawManager::decodeLineVector(const eng::Vec2& point, bool isVertical) {
    const float r = static_cast<float>(getRadius());
    // Copying a pixel twice gives the same pixel, so copy bands may overlap and reach 5 to each
    // side. A blend would move the pixel again on every overlap, so its bands are one pixel thick.
    // A step in x at (100, 50) with radius 20 covers x 95 to 105 when copying, only x 100
    // otherwise, and y 30 to 70 in both cases.
    const float w = getDrawType() == DRAWTYPE_COPY ? 5.f : 0.f;
    const float across = isVertical ? r : w;  // half width in x
    const float along = isVertical ? w : r;   // half height in y
    DrawRect shape;
    shape.minX = truncPixel(point.x - across);
    shape.maxX = truncPixel(point.x + across);
    shape.minY = truncPixel(point.y - along);
    shape.maxY = truncPixel(point.y + along);
    shape.centerX = truncPixel(point.x);
    shape.centerY = truncPixel(point.y);
    shape.isCircle = false;
    drawRects.push_back(shape);
}

}  // namespace game
