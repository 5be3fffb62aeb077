#pragma once

#include <cstdint>

#include "game/toolkit/DrawImageManager.h"

namespace game {

// Clear mode: each byte moves 40% of the way towards the brush.
class DrawClearManager : public DrawImageManager {
public:
    void drawClearData();
    void drawClearImage(int32_t x, int32_t y);

protected:
    DrawClearManager() = default;
    ~DrawClearManager() = default;
};

// Cover mode: the brush weight falls from 1 at the shape's centre to 0 at the radius.
class DrawCoverManager : public DrawClearManager {
public:
    void drawCoverData();
    void drawCoverImage(DrawRect shape, int32_t x, int32_t y);

protected:
    DrawCoverManager() = default;
    ~DrawCoverManager() = default;
};

// Copy mode: the brush pixel replaces the canvas pixel.
class DrawCopyManager : public DrawCoverManager {
public:
    void drawCopyData();
    void drawCopyImage(int32_t x, int32_t y);

protected:
    DrawCopyManager() = default;
    ~DrawCopyManager() = default;
};

}  // namespace game
