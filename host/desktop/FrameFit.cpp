/*
 * Does the arithmetic for fitting a frame into a window and for mapping points back.
 */
#include "host/desktop/FrameFit.h"

#include <algorithm>
#include <cmath>

namespace host {

FrameFit FrameFit::of(const eng::Size& frame, const eng::Size& window) {
    FrameFit fit;
    // The default fit keeps scale at 1, so toFrame() never divides by zero.
    if (frame.width <= 0 || frame.height <= 0 || window.width <= 0 || window.height <= 0) return fit;
    // The tighter side decides: 100x200 in 400x400 gives scale 2 and left 100.
    fit.scale = std::min(window.width / frame.width, window.height / frame.height);
    fit.width = frame.width * fit.scale;
    fit.height = frame.height * fit.scale;
    fit.left = (window.width - fit.width) / 2;
    fit.top = (window.height - fit.height) / 2;
    return fit;
}

eng::Size FrameFit::windowFor(const eng::Size& frame, const eng::Size& room) {
    if (room.width <= 0 || room.height <= 0 || (frame.width <= room.width && frame.height <= room.height))
        return frame;
    const float scale = std::min(room.width / frame.width, room.height / frame.height);
    // Rounding down keeps the size within the room.
    return eng::Size(std::max(1.f, std::floor(frame.width * scale)), std::max(1.f, std::floor(frame.height * scale)));
}

eng::Vec2 FrameFit::toFrame(float x, float y, const eng::Size& frame) const {
    const float fx = std::clamp((x - left) / scale, 0.f, frame.width);
    const float fy = std::clamp((y - top) / scale, 0.f, frame.height);
    // Flipped after clamping, so the top edge gives frame.height.
    return eng::Vec2(fx, frame.height - fy);
}

}  // namespace host
