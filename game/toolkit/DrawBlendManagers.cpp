/*
 * Mixes a brush picture into a canvas picture in three ways: at a fixed weight, at a weight that
 * falls with the distance from a shape's centre, and as a plain copy. Each manager has a pass that
 * hands its blend to walkPixels, and a single-pixel method that finds the offset itself and sets
 * isChanged. The single-pixel methods use one byte offset, worked out from the canvas's size, for
 * both pictures, so the brush has to share the canvas's row layout.
 */
#include "game/toolkit/DrawBlendManagers.h"

#include <cmath>
#include <cstring>

namespace game {

namespace {

// The byte offset of canvas pixel (x, y) (y up from the bottom edge), or -1 when the pixel is
// outside the canvas or its bytes lie beyond either picture.
int64_t pixelOffset(const eng::Image* canvas, const eng::Image* brush, int32_t x, int32_t y) {
    if (canvas == nullptr || brush == nullptr) return -1;
    const int32_t width = canvas->getWidth();
    const int32_t height = canvas->getHeight();
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    const int64_t offset = ((static_cast<int64_t>(height) - 1 - y) * width + x) * 4;
    // Four bytes are used from the offset on, so a brush with less data than the canvas is refused
    // here instead of being read past its end.
    if (static_cast<size_t>(offset) + 4 > canvas->getDataSize() || static_cast<size_t>(offset) + 4 > brush->getDataSize())
        return -1;
    return offset;
}

uint8_t toByte(float v) {
    // Negated so that NaN also gives 0; casting a float outside the byte's range would be
    // undefined.
    if (!(v > 0.f)) return 0;
    if (v >= 255.f) return 255;
    return static_cast<uint8_t>(v);
}

void clearBlend(uint8_t* c, const uint8_t* b) {
    // A canvas byte of 200 under a brush byte of 100 becomes 120 + 40 = 160; alpha is mixed the
    // same way.
    for (int i = 0; i < 4; ++i) c[i] = toByte(0.6f * c[i] + 0.4f * b[i]);
}

// Distance of a pixel from the shape's centre, whole pixels.
int32_t centreDistance(const DrawRect& shape, int32_t x, int32_t y) {
    if (x == shape.centerX) return std::abs(shape.centerY - y);
    if (y == shape.centerY) return std::abs(shape.centerX - x);
    const double dx = static_cast<double>(x) - shape.centerX;
    const double dy = static_cast<double>(y) - shape.centerY;
    // The fraction is dropped: offsets of 3 and 5 give the root of 34, so 5.
    return static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
}

void coverBlend(uint8_t* c, const uint8_t* b, const DrawRect& shape, int32_t x, int32_t y, int32_t radius) {
    // The weight divides by the radius: without one, nothing is blended.
    if (radius < 1) return;
    const float r = static_cast<float>(radius);
    // With radius 10, a pixel 4 away gets m = 0.6 and takes 60% of the brush; the centre takes all
    // of it, a pixel 10 away none.
    const float m = (r - static_cast<float>(centreDistance(shape, x, y))) / r;
    for (int i = 0; i < 4; ++i) c[i] = toByte((1.f - m) * c[i] + m * b[i]);
}

}  // namespace

void DrawClearManager::drawClearData() {
    walkPixels([](uint8_t* c, const uint8_t* b, const DrawRect&, int32_t, int32_t) { clearBlend(c, b); });
}

void DrawClearManager::drawClearImage(int32_t x, int32_t y) {
    const int64_t offset = pixelOffset(getInitImage(), getDrawImage(), x, y);
    // A refused pixel leaves both the canvas and isChanged as they were.
    if (offset < 0) return;
    clearBlend(getInitImage()->getMutableData() + offset, getDrawImage()->getData() + offset);
    isChanged = true;
}

void DrawCoverManager::drawCoverData() {
    const int32_t radius = getRadius();
    walkPixels([radius](uint8_t* c, const uint8_t* b, const DrawRect& shape, int32_t x, int32_t y) {
        coverBlend(c, b, shape, x, y, radius);
    });
}

void DrawCoverManager::drawCoverImage(DrawRect shape, int32_t x, int32_t y) {
    const int64_t offset = pixelOffset(getInitImage(), getDrawImage(), x, y);
    if (offset < 0) return;
    coverBlend(getInitImage()->getMutableData() + offset, getDrawImage()->getData() + offset, shape, x, y, getRadius());
    isChanged = true;
}

void DrawCopyManager::drawCopyData() {
    walkPixels([](uint8_t* c, const uint8_t* b, const DrawRect&, int32_t, int32_t) { std::memcpy(c, b, 4); });
}

void DrawCopyManager::drawCopyImage(int32_t x, int32_t y) {
    const int64_t offset = pixelOffset(getInitImage(), getDrawImage(), x, y);
    if (offset < 0) return;
    // Alpha is copied too, so a transparent brush pixel replaces the canvas pixel.
    std::memcpy(getInitImage()->getMutableData() + offset, getDrawImage()->getData() + offset, 4);
    isChanged = true;
}

}  // namespace game
