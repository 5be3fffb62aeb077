/*
 * Draws the subtree normally unless the tile grid is active with at least one row and column;
 * otherwise captures it in a renderer group and draws the resulting layer as tiles.
 */
#include "engine/nodes/NodeGrid.h"

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"

namespace eng {

NodeGrid* NodeGrid::create() { return eng::create<NodeGrid>(); }

NodeGrid* NodeGrid::create(const Rect& gridRect) {
    NodeGrid* grid = create();
    if (grid) grid->setGridRect(gridRect);
    return grid;
}

void NodeGrid::visit(Renderer& renderer, const DrawContext& parentContext) {
    if (!_visible) return;
    if (!_grid.active || _grid.cols <= 0 || _grid.rows <= 0) {
        Node::visit(renderer, parentContext);
        return;
    }
    Rect rect = _gridRect;
    if (!(rect.size.width > 0.f && rect.size.height > 0.f))
        rect = Rect(0, 0, static_cast<float>(renderer.targetWidth()), static_cast<float>(renderer.targetHeight()));
    // The pop below must match this push, so that what the children draw in between lands in the
    // layer.
    renderer.pushGroup();
    Node::visit(renderer, parentContext);
    Renderer::LayerPtr layer = renderer.popGroup();
    if (layer) renderer.drawLayerTiles(*layer, rect, _grid);
}

}  // namespace eng
