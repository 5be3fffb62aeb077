/*
 * Keeps an editable copy of a picture in memory and cuts holes into it. addEatImage must come
 * first; each onClick then maps the touch into the sprite, clears pixels through onChangeRGB and
 * uploads the copy, so bites add up until another picture is loaded.
 */
#include "game/toolkit/EatManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "game/frame/Singletons.h"
#include "game/toolkit/DrawImageManager.h"

namespace game {

namespace {

// Truncation toward zero, held where pixel arithmetic cannot overflow.
int64_t truncPixel(double v) {
    constexpr double kLimit = 1.0e9;
    // The negated test also catches NaN, which becomes the lower limit; converting NaN or an
    // out-of-range double to an integer is undefined.
    if (!(v > -kLimit)) return -static_cast<int64_t>(kLimit);
    if (v > kLimit) return static_cast<int64_t>(kLimit);
    return static_cast<int64_t>(v);
}

}  // namespace

EatManager* EatManager::getInstance() { return Singleton<EatManager>::get(); }

EatManager::~EatManager() = default;

void EatManager::addEatImage(eng::Sprite* target, const std::string& fileName) {
    DrawImageManager::loadImage(fileName, image);
    sprite = target;
}

void EatManager::onChangeRGB(int32_t x, int32_t y) {
    const int32_t width = image.getWidth();
    const int32_t height = image.getHeight();
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    // Rows are stored from the top while y counts from the bottom, with four bytes a pixel and
    // alpha last. In a picture 10 wide and 8 high, pixel (2, 1) is in row 6, at byte (6 * 10 + 2)
    // * 4 + 3 = 251.
    image.getMutableData()[((static_cast<size_t>(height) - 1 - y) * width + x) * 4 + 3] = 0;
}

void EatManager::onClick(const eng::Touch* touch, int32_t size) {
    if (touch != nullptr) onClick(touch->getLocation(), size);
}

void EatManager::onClick(const eng::Vec2& location, int32_t size) {
    if (sprite == nullptr) return;
    const eng::Vec2 p = sprite->convertToNodeSpace(location);
    const float c = p.x;
    const float d = p.y;
    const float s = static_cast<float>(size);
    const int k = eng::Engine::getInstance().getRandom().next() % 4;
    const float h = k == 2 ? 2 * s : s;
    const float v = k == 3 ? 2 * s : s;
    // Only the part of the shape inside the picture is visited.
    const int64_t x0 = std::max<int64_t>(truncPixel(c - h), 0);
    const int64_t y0 = std::max<int64_t>(truncPixel(d - v), 0);
    // The floor matters left of the picture: an edge at -0.5 becomes -1 and the loop stays empty,
    // where plain truncation would give 0 and erase column 0.
    const int64_t x1 = std::min<int64_t>(truncPixel(std::floor(static_cast<double>(c + h))), image.getWidth() - 1);
    const int64_t y1 = std::min<int64_t>(truncPixel(std::floor(static_cast<double>(d + v))), image.getHeight() - 1);
    for (int64_t y = y0; y <= y1; ++y)
        for (int64_t x = x0; x <= x1; ++x) {
            if (k == 0) {
                const float dx = static_cast<float>(x) - c;
                const float dy = static_cast<float>(y) - d;
                // Pixels exactly s away stay: with s = 3, an offset of (3, 0) gives 9 < 9, which
                // is false.
                if (!(dx * dx + dy * dy < s * s)) continue;
            }
            onChangeRGB(static_cast<int32_t>(x), static_cast<int32_t>(y));
        }
    // One upload serves the whole bite. If no texture can be made, the sprite keeps its old one
    // and the cut stays in the image for the next upload.
    if (eng::Texture* texture = eng::Texture::createWithImage(image)) sprite->setTexture(texture);
}

}  // namespace game
