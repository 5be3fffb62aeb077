#include "engine/render/CoverPlan.h"

#include <algorithm>

// How skipping covered drawing works.
//
// A frame is visited twice. The first pass draws nothing; each primitive that would draw into
// the frame records an op: the pixel box it may change and whether it paints that whole box
// opaque (an upright, untinted, unfaded opaque picture drawn over, inside a box clip). An op
// that a later opaque op covers whole is then skipped in the second pass, and so is the
// frame's clear when opaque ops cover the frame: the pixels they would have changed are all
// replaced anyway. The second pass checks that it draws the same ops; if not, everything from
// the first difference on is drawn, and the renderer draws the frame again in full. Groups
// opened on the frame are numbered in order; the first pass notes for each the op that
// composites it, so that the second pass leaves a group whose composite is covered undrawn as
// well. Drawing into textures is never skipped.

namespace eng::render {

void CoverPlan::startMeasuring() {
    _ops.clear();
    _groupOps.clear();
    _groupsOpened = 0;
    _measuring = true;
}

bool CoverPlan::finishMeasuring(int width, int height) {
    _measuring = false;
    _covered.assign(_ops.size(), 0);
    std::vector<Box> cover;  // opaque boxes drawn later than the op looked at
    constexpr size_t kMaxCover = 16;
    for (size_t i = _ops.size(); i-- > 0;) {
        const Op& op = _ops[i];
        if (op.box.empty()) continue;
        for (const Box& c : cover)
            if (c.contains(op.box)) {
                _covered[i] = 1;
                break;
            }
        if (_covered[i] || !op.opaque) continue;
        cover.erase(std::remove_if(cover.begin(), cover.end(), [&](const Box& c) { return op.box.contains(c); }),
                    cover.end());
        if (cover.size() < kMaxCover) cover.push_back(op.box);
    }
    const Box whole{0, 0, width, height};
    for (const Box& c : cover)
        if (c.contains(whole)) return true;
    return false;
}

void CoverPlan::startDrawing(bool skipping) {
    _replaying = skipping;
    _diverged = false;
    _nextOp = 0;
    _groupsOpened = 0;
}

bool CoverPlan::admitOnFrame(const Box& box, const void* what, bool opaque) {
    if (_measuring) {
        _ops.push_back({box, what, opaque});
        return false;
    }
    if (!_replaying || _diverged) return true;
    size_t i = _nextOp++;
    if (i >= _ops.size() || _ops[i].what != what || !(_ops[i].box == box)) {
        _diverged = true;
        return true;
    }
    return !_covered[i];
}

bool CoverPlan::openOnFrame(size_t* serial) {
    *serial = _groupsOpened++;
    if (_measuring) {
        _groupOps.push_back(kNone);
        return false;
    }
    if (!_replaying || _diverged || *serial >= _groupOps.size()) return false;
    const size_t op = _groupOps[*serial];
    const bool covered = op < _covered.size() && _covered[op];
    _layersSkipped += covered;
    return covered;
}

void CoverPlan::compositing(bool onFrame, size_t serial) {
    if (_measuring && onFrame && serial < _groupOps.size()) _groupOps[serial] = _ops.size() - 1;
}

void CoverPlan::tally(bool drawnAsMeasured) {
    if (drawnAsMeasured) {
        _skipped = static_cast<size_t>(std::count(_covered.begin(), _covered.end(), 1));
    } else {
        _skipped = 0;
        _layersSkipped = 0;
        _clearSkipped = false;
    }
}

}  // namespace eng::render
