#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "game/toolkit/DrawBlendManagers.h"

namespace eng {
class Sprite;
}

namespace game {

template <typename T>
class Singleton;

// Finger painting onto a sprite, pixel by pixel on the CPU. The sprite shows a canvas picture
// (decoded once per file name and cached for the life of the process); each move stamps brush
// pixels, taken from a second picture of the same size at the same positions, in a disc at the
// touch point and, with interpolation on, in bands along the segment from the previous point.
// The canvas is uploaded as the sprite's new texture at most every third call, and only when
// the call changed a pixel. Points are window points.
class DrawManager final : public DrawCopyManager {
public:
    static DrawManager* getInstance();

    // Starts a stroke at the point.
    void onDrawBegan(const eng::Vec2& point);
    // One stroke segment from the previous point to this one. A null sprite does nothing.
    void drawImage(eng::Sprite* sprite, const eng::Vec2& point, const std::string& initFile, const std::string& drawFile,
                   DRAWTYPE type, int32_t radius, bool isAuto);
    void onDrawEnd();

    // Decodes every cached canvas of the file again, wiping its paint. The sprite keeps the
    // texture it last got.
    void clearDrawImage(const std::string& fileName);
    // Replaces every cached canvas of `fileName` by the picture of `replacement`; no upload.
    void drawImageAll(const std::string& fileName, const std::string& replacement);

    // Queues the shapes of the segment between two points in the sprite's node space.
    void decodeDrawImage(const eng::Vec2& from, const eng::Vec2& to);
    // The disc at a point.
    void decodePointVector(const eng::Vec2& point);
    // The band at a point; `isVertical` for a step of a y-major segment.
    void decodeLineVector(const eng::Vec2& point, bool isVertical);

    const eng::Vec2& getLastPoint() const { return lastPoint; }

private:
    friend class Singleton<DrawManager>;
    DrawManager() = default;
    ~DrawManager() = default;

    eng::Vec2 lastPoint;
};

}  // namespace game
