#pragma once

#include <vector>

namespace eng {

// The state a grid action leaves on a grid node: the node's picture is cut into cols x rows
// tiles (row 0 at the bottom, column 0 at the left), each shown scaled about its own centre by
// its factor (1 whole, 0 gone).
struct TileGrid {
    int cols = 0;
    int rows = 0;
    std::vector<float> scale;  // rows * cols, row-major from the bottom-left
    bool active = false;       // false: the node draws its children plainly

    void reset(int c, int r) {
        cols = c;
        rows = r;
        scale.assign(static_cast<size_t>(c * r), 1.f);
        active = true;
    }
    float& at(int col, int row) { return scale[static_cast<size_t>(row * cols + col)]; }
    float at(int col, int row) const { return scale[static_cast<size_t>(row * cols + col)]; }
};

// Implemented by nodes that grid actions can run on.
class GridHost {
public:
    virtual ~GridHost() = default;
    virtual TileGrid& getTileGrid() = 0;
};

}  // namespace eng
