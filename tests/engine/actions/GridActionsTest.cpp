// The tile state grid actions leave on a grid host.
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/scene/TileGrid.h"
#include "tests/engine/actions/ActionTestUtil.h"

using namespace eng;

namespace {

class GridTestNode : public Node, public GridHost {
public:
    TileGrid& getTileGrid() override { return grid; }
    TileGrid grid;
};

}  // namespace

TEST(GridActions, TiledFadeOutTRShrinksFromBottomLeftToTopRight) {
    test::Harness h;
    auto* n = eng::create<GridTestNode>();
    h.scene()->addChild(n);
    n->grid.reset(2, 2);
    n->grid.at(0, 0) = 0.f;
    const int cols = 5, rows = 3;
    n->runAction(TiledFadeOutTR::create(1.0, cols, rows));
    // Reset at the start: every tile whole.
    ASSERT_EQ(n->grid.cols, cols);
    ASSERT_EQ(n->grid.rows, rows);
    ASSERT_EQ(n->grid.scale.size(), static_cast<size_t>(cols * rows));
    EXPECT_TRUE(n->grid.active);
    for (float s : n->grid.scale) EXPECT_EQ(s, 1.f);

    h.step(30);
    EXPECT_EQ(n->grid.at(0, 0), 0.f);
    EXPECT_EQ(n->grid.at(cols - 1, rows - 1), 1.f);
    float middle = n->grid.at(2, 1);
    EXPECT_GT(middle, 0.f);
    EXPECT_LT(middle, 1.f);
    // Further up or right never smaller; tiles on one diagonal alike.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            if (c + 1 < cols) {
                EXPECT_LE(n->grid.at(c, r), n->grid.at(c + 1, r));
            }
            if (r + 1 < rows) {
                EXPECT_LE(n->grid.at(c, r), n->grid.at(c, r + 1));
            }
            if (c + 1 < cols && r > 0) {
                EXPECT_EQ(n->grid.at(c, r), n->grid.at(c + 1, r - 1));
            }
        }

    h.step(30);
    for (float s : n->grid.scale) EXPECT_EQ(s, 0.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(n->grid.active);  // the grid keeps its last state
}

TEST(GridActions, SmoothOverTimeAndHarmlessElsewhere) {
    test::Harness h;
    // Each tile's scale falls without jumps.
    for (float t = 0.f; t < 1.f; t += 0.01f)
        for (int c = 0; c < 4; ++c) {
            float now = TiledFadeOutTR::tileScale(c, 1, 4, 2, t);
            float next = TiledFadeOutTR::tileScale(c, 1, 4, 2, t + 0.01f);
            EXPECT_LE(next, now);
            EXPECT_LT(now - next, 0.05f);
        }
    EXPECT_EQ(TiledFadeOutTR::tileScale(0, 0, 1, 1, 0.5f), 0.f);  // a single tile

    EXPECT_EQ(TiledFadeOutTR::create(1, 0, 3), nullptr);
    // On a node without a grid the action just runs out.
    Node* plain = actiontest::addNode(h);
    plain->runAction(TiledFadeOutTR::create(0.5, 3, 3));
    h.step(30);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}
