#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/TileGrid.h"

namespace eng {

// A node whose children can be drawn cut into tiles. While its tile grid is active (grid
// actions set it), the children are drawn into an offscreen picture first, then each tile of
// the grid rectangle is drawn scaled about its own centre by its factor (1 whole, 0 gone).
// The grid rectangle is in window space: the whole window (target) unless set.
class NodeGrid : public Node, public GridHost {
public:
    static NodeGrid* create();
    static NodeGrid* create(const Rect& gridRect);

    TileGrid& getTileGrid() override { return _grid; }
    const TileGrid& getTileGrid() const { return _grid; }
    // An empty rectangle means the whole target.
    void setGridRect(const Rect& rect) { _gridRect = rect; }
    const Rect& getGridRect() const { return _gridRect; }

    void visit(Renderer& renderer, const DrawContext& parentContext) override;

protected:
    TileGrid _grid;
    Rect _gridRect;
};

}  // namespace eng
