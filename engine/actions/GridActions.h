#pragma once

#include "engine/actions/Action.h"

namespace eng {

struct TileGrid;

// An action that works on the tile grid of a target implementing GridHost
// (engine/scene/TileGrid.h). It resets the grid to cols x rows whole tiles when it starts;
// on a target without a grid it does nothing. The grid keeps the last state written after the
// action ends.
class GridAction : public ActionInterval {
public:
    int getCols() const { return _cols; }
    int getRows() const { return _rows; }

    void startWithTarget(Node* target) override;

protected:
    // False when the size is not at least 1 x 1.
    bool initWithSize(double duration, int cols, int rows);
    // The target's grid, or null when the target has none.
    TileGrid* grid() const { return _grid; }

    int _cols = 0;
    int _rows = 0;
    TileGrid* _grid = nullptr;
};

// Shrinks the tiles about their centres to nothing in a wave from the bottom-left corner
// towards the top right. Tile (c, r) has the diagonal rank p = (c + r) / (cols + rows - 2)
// (0 at the bottom-left, 1 at the top-right; 0 for a single tile) and shrinks while the
// progress runs from 0.6 p to 0.6 p + 0.4, its scale following 1 - smoothstep over that span.
// At progress 0 every tile is whole, at 1 all are gone; at 0.5 the bottom-left tile is gone
// and the top-right one still whole.
class TiledFadeOutTR : public GridAction {
public:
    static TiledFadeOutTR* create(double duration, int cols, int rows);
    bool init(double duration, int cols, int rows) { return initWithSize(duration, cols, rows); }

    void update(float t) override;
    TiledFadeOutTR* clone() const override;

    // The scale of tile (col, row) at progress t.
    static float tileScale(int col, int row, int cols, int rows, float t);
};

}  // namespace eng
