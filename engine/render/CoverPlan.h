#pragma once

// Internal to the engine: which drawing of a frame can be left out because later opaque
// pictures cover it (see CoverPlan.cpp for how it works).

#include <cstddef>
#include <vector>

#include "engine/render/RenderBox.h"

namespace eng::render {

// One frame's plan. The renderer measures the frame first (every primitive drawn straight
// into the frame records an op), then draws it again, asking for each op whether it shows.
class CoverPlan {
public:
    // A new frame: nothing left out yet.
    void beginFrame() { _skipped = _layersSkipped = 0, _clearSkipped = false; }
    // First pass.
    void startMeasuring();
    bool measuring() const { return _measuring; }
    // Ends the first pass: marks the ops that a later opaque op covers whole; true when opaque
    // ops cover the whole `width` x `height` frame, so that clearing it is no use either.
    bool finishMeasuring(int width, int height);

    // Second pass, which matches its ops with the first pass's when `skipping`.
    void startDrawing(bool skipping);
    void finishDrawing() { _replaying = false; }
    // Whether the second pass drew the very ops of the first.
    bool drewAsMeasured() const { return !_diverged && _nextOp == _ops.size(); }

    // An op drawn straight into the frame, with the box it may change, what it is (the
    // texture drawn or the kind of primitive) and whether it paints that box opaque. Returns
    // whether it is to be drawn: not while measuring, not when covered; an op other than the
    // first pass's draws, and so does everything after it.
    bool admitOnFrame(const Box& box, const void* what, bool opaque);

    // A group opened straight on the frame gets the next serial; true when the op that
    // composites it was found covered, so that nothing need be drawn into it.
    bool openOnFrame(size_t* serial);
    // The op just admitted composites the group with `serial` (onto the frame when `onFrame`).
    void compositing(bool onFrame, size_t serial);

    // What the last frame left out.
    size_t skipped() const { return _skipped; }
    size_t layersSkipped() const { return _layersSkipped; }
    bool clearSkipped() const { return _clearSkipped; }
    void setClearSkipped(bool skipped) { _clearSkipped = skipped; }
    // Counts the skipped ops of a frame drawn as measured; all zero otherwise.
    void tally(bool drawnAsMeasured);

private:
    struct Op {
        Box box;           // every pixel the op may change
        const void* what;  // the texture drawn, or the kind of primitive
        bool opaque;       // it paints every pixel of `box` with opaque colour
    };
    bool _measuring = false;
    bool _replaying = false;
    bool _diverged = false;
    std::vector<Op> _ops;
    std::vector<char> _covered;
    // For each group opened on the frame, in order, the op that composites it.
    std::vector<size_t> _groupOps;
    size_t _groupsOpened = 0;
    size_t _nextOp = 0;
    size_t _skipped = 0, _layersSkipped = 0;
    bool _clearSkipped = false;
};

}  // namespace eng::render
