#pragma once

#include "engine/base/Geometry.h"

namespace host {

// Where the game's frame is shown in a window of another size: scaled to fit, keeping its
// aspect, centred, with bars on the two sides it does not fill. The game lays itself out
// once for its frame (as on a phone), so resizing the window never changes what it sees.
struct FrameFit {
    float scale = 1;     // window pixels per frame pixel
    float left = 0;      // the frame's top-left corner in the window, SDL's top-left origin
    float top = 0;
    float width = 0;     // the frame's size in the window
    float height = 0;

    // The fit of a frame of `frame` pixels in a window of `window` pixels (or points).
    static FrameFit of(const eng::Size& frame, const eng::Size& window);

    // The size a window showing the frame opens at in `room` (a display's usable area): the
    // frame's own size when it fits, else the largest of the frame's aspect that does, in whole
    // pixels. A room of no size leaves the frame's size.
    static eng::Size windowFor(const eng::Size& frame, const eng::Size& room);

    // A window point (origin top-left, y down) as a frame point (origin bottom-left, y up),
    // kept on the frame: a finger in the bars touches the frame's nearest edge.
    eng::Vec2 toFrame(float x, float y, const eng::Size& frame) const;
};

}  // namespace host
