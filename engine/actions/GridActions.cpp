/*
 * Animates the tile scales of a target that hosts a tile grid. Starting looks up the grid and
 * resets it to the action's size, and updates then write into it through a borrowed pointer.
 * Scales are computed from progress alone, so updates may skip ahead or go back without leaving
 * traces.
 */
#include "engine/actions/GridActions.h"

#include <algorithm>

#include "engine/actions/ActionCreate.h"
#include "engine/scene/Node.h"
#include "engine/scene/TileGrid.h"

namespace eng {

// --- GridAction ---

bool GridAction::initWithSize(double duration, int cols, int rows) {
    // Rejected before anything is stored, so later code can count on at least one tile.
    if (cols < 1 || rows < 1) return false;
    _cols = cols;
    _rows = rows;
    return initWithDuration(duration);
}

void GridAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The cast gives null for a node that is no GridHost, and update then returns early.
    auto* host = dynamic_cast<GridHost*>(target);
    _grid = host != nullptr ? &host->getTileGrid() : nullptr;
    if (_grid != nullptr) _grid->reset(_cols, _rows);
}

// --- TiledFadeOutTR ---

namespace {
constexpr float kShrinkSpan = 0.4f;  // share of the progress during which one tile shrinks
}  // namespace

TiledFadeOutTR* TiledFadeOutTR::create(double duration, int cols, int rows) {
    return createAction<TiledFadeOutTR>(duration, cols, rows);
}

float TiledFadeOutTR::tileScale(int col, int row, int cols, int rows, float t) {
    const int diagonal = cols + rows - 2;
    // A 1 x 1 grid has diagonal 0; rank 0 avoids dividing by it.
    const float rank = diagonal > 0 ? static_cast<float>(col + row) / static_cast<float>(diagonal) : 0.f;
    const float begin = rank * (1.f - kShrinkSpan);
    // In a 3 x 3 grid the middle tile has rank 0.5 and begins at 0.3, so at t = 0.5 x is 0.5 and
    // the scale 0.5. The clamp keeps tiles whole before their turn and gone after it.
    const float x = std::clamp((t - begin) / kShrinkSpan, 0.f, 1.f);
    return 1.f - x * x * (3.f - 2.f * x);
}

void TiledFadeOutTR::update(float t) {
    // Another grid action may have reset the grid to another size since this one started.
    if (_grid == nullptr || _grid->cols != _cols || _grid->rows != _rows ||
        _grid->scale.size() != static_cast<size_t>(_cols * _rows))
        return;
    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _cols; ++c) _grid->at(c, r) = tileScale(c, r, _cols, _rows, t);
}

TiledFadeOutTR* TiledFadeOutTR::clone() const { return TiledFadeOutTR::create(_duration, _cols, _rows); }

}  // namespace eng
