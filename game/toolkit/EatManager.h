#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"

namespace eng {
class Sprite;
struct Touch;
}  // namespace eng

namespace game {

template <typename T>
class Singleton;

// Takes bites out of a sprite's picture: each touch makes a patch around the touch point fully
// transparent (colour bytes stay) and shows the result. The patch is, at random, a disc of
// radius s, a square of half side s, a rectangle 2s wide and s high, or one s wide and 2s high
// (half sizes). Pixels are in the sprite's node space (y up from the bottom edge).
class EatManager {
public:
    static EatManager* getInstance();

    // The picture to bite (decoded from the file; empty when it cannot be read) and the sprite
    // that shows it.
    void addEatImage(eng::Sprite* sprite, const std::string& fileName);
    // One bite of size s at the touch's window location, then an upload.
    void onClick(const eng::Touch* touch, int32_t size);
    // The same at a window point.
    void onClick(const eng::Vec2& location, int32_t size);
    // Erases pixel (x, y) when it exists; no upload.
    void onChangeRGB(int32_t x, int32_t y);

    const eng::Image& getImage() const { return image; }

private:
    friend class Singleton<EatManager>;
    EatManager() = default;
    ~EatManager();

    eng::Image image;
    eng::RefPtr<eng::Sprite> sprite;  // held, so a sprite removed meanwhile is never used after being freed
};

}  // namespace game
