/*
 * Checks the conversions between cells and world points in both directions, for diamond and square
 * cells. The layouts are never attached to an object, so their origin stays at zero and no runtime
 * is needed.
 */
#include "engine/grid_layout.h"

#include <gtest/gtest.h>

using namespace isle::engine;

TEST(GridLayout, IsometricCellsSitOnTheDiamondGrid) {
    GridLayout g;  // bare layout: origin at (0, 0, 0)
    struct Case {
        Vec3Int cell;
        Vec3 world;
    };
    const Case cases[] = {{{0, 0, 0}, {0, 0, 0}},      {{1, 0, 0}, {0.5f, 0.25f, 0}}, {{0, 1, 0}, {-0.5f, 0.25f, 0}},
                          {{4, 6, 0}, {-1, 2.5f, 0}}, {{-3, -7, 0}, {2, -2.5f, 0}}};
    for (const Case& c : cases) {
        EXPECT_EQ(g.CellToWorld(c.cell), c.world);
        EXPECT_EQ(g.WorldToCell(c.world), c.cell);
    }
    // Any point inside a cell's diamond (above its bottom corner) belongs to it.
    EXPECT_EQ(g.WorldToCell({0, 0.2f, 0}), (Vec3Int{0, 0, 0}));
    // Here u = 0 and v = -0.04, so both halves are -0.02 and floor to -1.
    EXPECT_EQ(g.WorldToCell({0, -0.01f, 0}), (Vec3Int{-1, -1, 0}));
    // Either side of an edge: cy is (0.5 - 0.48) / 2 = 0.01 here, but (0.5 - 0.52) / 2 = -0.01
    // below.
    EXPECT_EQ(g.WorldToCell({0.24f, 0.125f, 0}), (Vec3Int{0, 0, 0}));
    EXPECT_EQ(g.WorldToCell({0.26f, 0.125f, 0}), (Vec3Int{0, -1, 0}));  // just below the lower-right edge
}

TEST(GridLayout, CellWorldCellRoundTripsOver200By200WithNegatives) {
    GridLayout g;
    for (int x = -100; x < 100; ++x)
        for (int y = -100; y < 100; ++y) {
            Vec3Int c{x, y, 0};
            ASSERT_EQ(g.WorldToCell(g.CellToWorld(c)), c) << x << "," << y;
            ASSERT_EQ(g.WorldToCell(g.GetCellCenterWorld(c)), c) << x << "," << y;
        }
}

TEST(GridLayout, RectangleLayoutAndOddCellSizes) {
    GridLayout g;
    g.cellLayout = CellLayout::Rectangle;
    // Neither size is exact in binary, so corners may round just below a whole cell.
    g.cellSize = {0.3f, 0.7f, 1};
    for (int x = -100; x < 100; x += 7)
        for (int y = -100; y < 100; y += 3) ASSERT_EQ(g.WorldToCell(g.CellToWorld({x, y, 0})), (Vec3Int{x, y, 0}));
    EXPECT_EQ(g.WorldToCell({-0.01f, 0.69f, 0}), (Vec3Int{-1, 0, 0}));
}
