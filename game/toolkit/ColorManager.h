#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"

namespace eng {
class Sprite;
}

namespace game {

template <typename T>
class Singleton;

// One pixel queued by the flood fill.
struct DRAWCOLOR {
    int32_t x = 0;
    int32_t y = 0;
};

// Colours the closed areas of a line drawing shown by a sprite. A fill spreads through the
// four edge neighbours over fully opaque pixels of the touched colour, so the black outline,
// other colours, half-transparent edges and the picture's border stop it. Pixels are in the
// sprite's node space (y up from the bottom edge); filled pixels carry alpha 254 while a
// fill runs, then 255 again.
class ColorManager {
public:
    static ColorManager* getInstance();

    // Replaces the working picture by the decoded file (empty when it cannot be read) and
    // takes the sprite that shows it.
    void addColorImage(eng::Sprite* sprite, const std::string& fileName);
    // Takes the colour of pixel (x, y) as the colour to fill; false when the pixel does not
    // exist or is black.
    bool onClickColor(int32_t x, int32_t y);
    // Fills the area under the touch (a window point) and uploads the picture.
    void drawColor(const eng::Vec2& location, const eng::Color3B& color);
    // Fills from the touch and from four points 10 pixels around it, then uploads.
    void drawCircleColor(const eng::Vec2& location, const eng::Color3B& color);
    // The flood fill from the neighbours of a point of node space.
    void decodeDrawImage(const eng::Vec2& point, const eng::Color3B& color);
    // Fills pixel (x, y) when it has the target colour and alpha 255.
    bool drawImage(int32_t x, int32_t y, const eng::Color3B& color);
    // Every pixel with alpha 254 or more gets alpha 255.
    void drawImageEnd();

    const eng::Image& getImage() const { return image; }
    const eng::Color3B& getTargetColor() const { return targetColor; }

private:
    friend class Singleton<ColorManager>;
    ColorManager() = default;
    ~ColorManager();

    // The byte offset of an existing pixel, or -1.
    int64_t offsetOf(int32_t x, int32_t y) const;
    void upload();

    eng::Image image;
    eng::RefPtr<eng::Sprite> sprite;  // held, so a sprite removed meanwhile is never used after being freed
    eng::Color3B targetColor{0, 0, 0};
    std::vector<DRAWCOLOR> level;
    std::vector<DRAWCOLOR> nextLevel;
};

}  // namespace game
