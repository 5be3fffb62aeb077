#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace game {

// How brush pixels are blended into a paint canvas.
enum DRAWTYPE : int32_t {
    DRAWTYPE_COPY = 0,   // the brush pixel replaces the canvas pixel
    DRAWTYPE_COVER = 1,  // soft blend, full brush at the shape's centre, none at its rim
    DRAWTYPE_CLEAR = 2,  // fixed 60/40 blend towards the brush
};

// One brush shape of a stroke segment, in canvas pixels (x right, y up from the bottom edge);
// all bounds inclusive.
struct DrawRect {
    int32_t minX = 0;
    int32_t maxX = 0;
    int32_t minY = 0;
    int32_t maxY = 0;
    int32_t centerX = 0;
    int32_t centerY = 0;
    bool isCircle = false;  // the disc at a touch point; a band of the interpolation otherwise
};

// A decoded picture, keyed by the file it came from. Kept for the life of the cache.
struct DrawImageIcon {
    std::string fileName;
    std::unique_ptr<eng::Image> image;
};

// State and picture caches of the paint canvas. The blend passes and the stroke operations
// are added by the classes built on it; they reach the state through the accessors.
class DrawImageManager {
public:
    virtual eng::Image* getInitImage() const { return _initImage; }
    virtual void setInitImage(eng::Image* image) { _initImage = image; }
    virtual eng::Image* getDrawImage() const { return _drawImage; }
    virtual void setDrawImage(eng::Image* image) { _drawImage = image; }
    virtual bool getIsAuto() const { return _isAuto; }
    virtual void setIsAuto(bool flag) { _isAuto = flag; }
    virtual int32_t getRadius() const { return _radius; }
    virtual void setRadius(int32_t radius) { _radius = radius; }
    virtual DRAWTYPE getDrawType() const { return _drawType; }
    virtual void setDrawType(DRAWTYPE type) { _drawType = type; }
    virtual int32_t getDrawLockNum() const { return _drawLockNum; }
    virtual void setDrawLockNum(int32_t num) { _drawLockNum = num; }

    // The cached canvas (or brush) picture of a file, decoded and cached on first use. A file
    // that cannot be decoded is cached as an empty picture.
    eng::Image* getInitImageIcon(const std::string& fileName);
    eng::Image* getDrawImageIcon(const std::string& fileName);

    // Decodes a picture file (resolved through the file search paths) into `image`; an empty
    // picture when it cannot be read.
    static void loadImage(const std::string& fileName, eng::Image& image);

protected:
    DrawImageManager() = default;
    ~DrawImageManager() = default;

    // Visits every canvas pixel of the queued shapes, in list order: pixels outside the canvas
    // (or beyond the brush's bytes) are skipped, and so are disc pixels not strictly inside the
    // radius. `blend(canvasBytes, brushBytes, shape, x, y)` writes one pixel; every visit sets
    // isChanged, which is cleared first.
    template <typename Blend>
    void walkPixels(Blend&& blend);

    std::vector<DrawRect> drawRects;
    std::vector<DrawImageIcon> initImageIcons;
    std::vector<DrawImageIcon> drawImageIcons;
    bool isChanged = false;

private:
    static eng::Image* findOrLoad(std::vector<DrawImageIcon>& icons, const std::string& fileName);

    eng::Image* _initImage = nullptr;
    eng::Image* _drawImage = nullptr;
    bool _isAuto = false;
    int32_t _radius = 0;
    DRAWTYPE _drawType = DRAWTYPE_COPY;
    int32_t _drawLockNum = 0;
};

template <typename Blend>
void DrawImageManager::walkPixels(Blend&& blend) {
    isChanged = false;
    eng::Image* canvas = getInitImage();
    const eng::Image* brush = getDrawImage();
    if (canvas == nullptr || brush == nullptr || canvas->isEmpty()) return;
    const int32_t width = canvas->getWidth();
    const int32_t height = canvas->getHeight();
    uint8_t* canvasBytes = canvas->getMutableData();
    const uint8_t* brushBytes = brush->getData();
    const size_t limit = canvas->getDataSize() < brush->getDataSize() ? canvas->getDataSize() : brush->getDataSize();
    const int64_t radius = getRadius();
    const int64_t radius2 = radius * radius;
    for (const DrawRect& shape : drawRects) {
        const int32_t y0 = shape.minY > 0 ? shape.minY : 0;
        const int32_t y1 = shape.maxY < height - 1 ? shape.maxY : height - 1;
        const int32_t x0 = shape.minX > 0 ? shape.minX : 0;
        const int32_t x1 = shape.maxX < width - 1 ? shape.maxX : width - 1;
        for (int32_t y = y0; y <= y1; ++y) {
            int64_t xa = x0;
            int64_t xb = x1;
            if (shape.isCircle) {
                const int64_t dy = static_cast<int64_t>(y) - shape.centerY;
                const int64_t room = radius2 - dy * dy;  // dx * dx must stay below this
                if (room <= 0) continue;
                int64_t reach = static_cast<int64_t>(std::sqrt(static_cast<double>(room - 1)));
                while (reach > 0 && reach * reach >= room) --reach;
                while ((reach + 1) * (reach + 1) < room) ++reach;
                if (shape.centerX - reach > xa) xa = shape.centerX - reach;
                if (shape.centerX + reach < xb) xb = shape.centerX + reach;
            }
            const size_t row = static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width);
            for (int64_t x = xa; x <= xb; ++x) {
                const size_t offset = (row + static_cast<size_t>(x)) * 4;
                if (offset + 4 > limit) break;  // later pixels of the row lie further on
                blend(canvasBytes + offset, brushBytes + offset, shape, static_cast<int32_t>(x), y);
                isChanged = true;
            }
        }
    }
}

}  // namespace game
