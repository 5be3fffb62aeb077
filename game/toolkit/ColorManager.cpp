/*
 * Flood-fills a CPU copy of a picture and hands the result to a sprite as a new texture.
 * addColorImage must come first, since without a sprite both draw calls return at once. A draw
 * call turns the touch into a pixel, stores that pixel's colour in targetColor, spreads from there
 * wave by wave, uploads once and then resets the alpha marks. targetColor and the two pixel lists
 * are shared members, so fills must run one after another.
 */
#include "game/toolkit/ColorManager.h"

#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "game/frame/Singletons.h"
#include "game/toolkit/DrawImageManager.h"

namespace game {

namespace {

// Truncation toward zero, held where pixel arithmetic cannot overflow.
int32_t truncPixel(float v) {
    constexpr float kLimit = 1.0e9f;
    // The negated test also catches NaN, whose conversion to an integer is undefined; it becomes
    // -1000000000, a coordinate offsetOf rejects.
    if (!(v > -kLimit)) return -static_cast<int32_t>(kLimit);
    if (v > kLimit) return static_cast<int32_t>(kLimit);
    return static_cast<int32_t>(v);
}

}  // namespace

ColorManager* ColorManager::getInstance() { return Singleton<ColorManager>::get(); }

ColorManager::~ColorManager() = default;

void ColorManager::addColorImage(eng::Sprite* target, const std::string& fileName) {
    DrawImageManager::loadImage(fileName, image);
    sprite = target;
}

int64_t ColorManager::offsetOf(int32_t x, int32_t y) const {
    const int32_t width = image.getWidth();
    const int32_t height = image.getHeight();
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    // Rows are stored top first while y counts from the bottom: in a picture 4 wide and 3 high,
    // pixel (1, 0) starts at byte ((3 - 1 - 0) * 4 + 1) * 4 = 36.
    return ((static_cast<int64_t>(height) - 1 - y) * width + x) * 4;
}

bool ColorManager::onClickColor(int32_t x, int32_t y) {
    const int64_t offset = offsetOf(x, y);
    if (offset < 0) return false;
    const uint8_t* p = image.getData() + offset;
    if (p[0] == 0 && p[1] == 0 && p[2] == 0) return false;
    targetColor = eng::Color3B(p[0], p[1], p[2]);
    return true;
}

bool ColorManager::drawImage(int32_t x, int32_t y, const eng::Color3B& color) {
    const int64_t offset = offsetOf(x, y);
    if (offset < 0) return false;
    uint8_t* p = image.getMutableData() + offset;
    if (p[3] != 255 || p[0] != targetColor.r || p[1] != targetColor.g || p[2] != targetColor.b) return false;
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    // The changed alpha marks the pixel as visited, so a pixel queued twice is refused the second
    // time and a fill with the area's own colour still ends.
    p[3] = 254;
    return true;
}

void ColorManager::decodeDrawImage(const eng::Vec2& point, const eng::Color3B& color) {
    const int32_t x = truncPixel(point.x);
    const int32_t y = truncPixel(point.y);
    level.clear();
    level.push_back({truncPixel(point.x - 1), y});
    level.push_back({truncPixel(point.x + 1), y});
    level.push_back({x, truncPixel(point.y - 1)});
    level.push_back({x, truncPixel(point.y + 1)});
    while (!level.empty()) {
        nextLevel.clear();
        for (const DRAWCOLOR& p : level) {
            if (!drawImage(p.x, p.y, color)) continue;
            nextLevel.push_back({p.x - 1, p.y});
            nextLevel.push_back({p.x + 1, p.y});
            nextLevel.push_back({p.x, p.y - 1});
            nextLevel.push_back({p.x, p.y + 1});
        }
        level.swap(nextLevel);
    }
    level.clear();
    nextLevel.clear();
}

void ColorManager::drawImageEnd() {
    uint8_t* p = image.getMutableData();
    const size_t size = image.getDataSize();
    // Index 3 is the first alpha byte. Without this reset a later touch could not recolour the
    // area, because drawImage accepts only alpha 255.
    for (size_t i = 3; i < size; i += 4)
        if (p[i] >= 254) p[i] = 255;
}

void ColorManager::upload() {
    if (sprite == nullptr) return;
    if (eng::Texture* texture = eng::Texture::createWithImage(image)) sprite->setTexture(texture);
}

void ColorManager::drawColor(const eng::Vec2& location, const eng::Color3B& color) {
    if (sprite == nullptr) return;
    const eng::Vec2 p = sprite->convertToNodeSpace(location);
    if (!onClickColor(truncPixel(p.x), truncPixel(p.y))) return;
    decodeDrawImage(p, color);
    upload();
    drawImageEnd();
}

void ColorManager::drawCircleColor(const eng::Vec2& location, const eng::Color3B& color) {
    if (sprite == nullptr) return;
    const eng::Vec2 p = sprite->convertToNodeSpace(location);
    const eng::Vec2 seeds[] = {p, {p.x - 10, p.y}, {p.x, p.y + 10}, {p.x + 10, p.y}, {p.x, p.y - 10}};
    // Each seed sets its own target colour, so one touch can fill up to five areas; pixels filled
    // by an earlier seed are refused because their alpha is still 254.
    for (const eng::Vec2& seed : seeds)
        if (onClickColor(truncPixel(seed.x), truncPixel(seed.y))) decodeDrawImage(seed, color);
    upload();
    drawImageEnd();
}

}  // namespace game
