/*
 * Checks the sparse layer first on its own and then as part of a loaded scene. The early tests set
 * and clear cells on a bare layer, following its bounds as they grow, stay and shrink, and compare
 * its iteration order with that of the box. The later ones load JSON scenes, so tiles arrive
 * through ReadFields and cell positions go through a parent grid. Tiles are compared by pointer
 * throughout, which relies on the runtime keeping one asset per name.
 */
#include "engine/tile_layer.h"

#include <gtest/gtest.h>

#include "engine/grid_layout.h"
#include "engine/runtime.h"

using namespace isle::engine;

namespace {
// The runtime must be declared first: the tile members look up the current runtime's assets while
// the fixture is being built. The layer sits on no object, so these tests need no scene.
struct TileLayerTest : testing::Test {
    Runtime rt;
    TileLayer layer;
    TilePtr grass = TileAssets::Current().Get("grass");
    TilePtr road = TileAssets::Current().Get("road");
};
}  // namespace

TEST_F(TileLayerTest, SetGetClearAndSharedAssets) {
    EXPECT_EQ(layer.GetTile({0, 0, 0}), nullptr);
    layer.SetTile({2, -3, 0}, grass);
    layer.SetTile({4, 1, 0}, road);
    EXPECT_EQ(layer.GetTile({2, -3, 0}), grass.get());
    EXPECT_EQ(layer.GetTile({2, -3, 0}), TileAssets::Current().Get("grass").get());  // one asset per name
    EXPECT_TRUE(layer.HasTile({4, 1, 0}));
    layer.SetTile({4, 1, 0}, nullptr);
    EXPECT_FALSE(layer.HasTile({4, 1, 0}));
    EXPECT_EQ(layer.tileCount(), 1u);
    layer.ClearAllTiles();
    EXPECT_EQ(layer.tileCount(), 0u);
    // Unlike clearing cells one by one, clearing the whole layer resets the bounds too.
    EXPECT_EQ(layer.cellBounds(), BoundsInt{});
}

TEST_F(TileLayerTest, BoundsGrowOnSetAndShrinkOnlyWhenCompressed) {
    layer.SetTile({-2, 0, 0}, grass);
    layer.SetTile({3, 5, 0}, grass);
    layer.SetTile({10, 10, 0}, road);
    // x runs from -2 to 10, which is 13 cells, and y from 0 to 10, which is 11.
    EXPECT_EQ(layer.cellBounds(), (BoundsInt{{-2, 0, 0}, {13, 11, 1}}));
    layer.SetTile({10, 10, 0}, nullptr);
    EXPECT_EQ(layer.cellBounds(), (BoundsInt{{-2, 0, 0}, {13, 11, 1}}));  // clearing keeps the bounds
    layer.CompressBounds();
    // With the road gone x ends at 3 and y at 5, leaving 6 cells each way.
    EXPECT_EQ(layer.cellBounds(), (BoundsInt{{-2, 0, 0}, {6, 6, 1}}));
    layer.SetTile({-2, 0, 0}, nullptr);
    layer.SetTile({3, 5, 0}, nullptr);
    layer.CompressBounds();
    EXPECT_EQ(layer.cellBounds(), BoundsInt{});
}

TEST_F(TileLayerTest, IterationFollowsTheBoundsOrder) {
    // x outermost, then y: the order of BoundsInt::allPositionsWithin.
    layer.SetTile({1, 1, 0}, road);
    // The cells are set out of order on purpose, so the sorted result can't come from insertion
    // order.
    layer.SetTile({0, 2, 0}, grass);
    layer.SetTile({0, 0, 0}, grass);
    std::vector<Vec3Int> seen;
    layer.ForEachTile([&](Vec3Int c, const TileBase&) { seen.push_back(c); });
    EXPECT_EQ(seen, (std::vector<Vec3Int>{{0, 0, 0}, {0, 2, 0}, {1, 1, 0}}));
    std::vector<Vec3Int> all = layer.cellBounds().allPositionsWithin();
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[1], (Vec3Int{0, 1, 0}));
    auto block = layer.GetTilesBlock(layer.cellBounds());
    EXPECT_EQ(block[0], grass.get());
    EXPECT_EQ(block[1], nullptr);
    // The box is 2 by 3 cells, so column x = 0 fills indices 0 to 2 and (1, 1, 0) comes at 3 + 1 =
    // 4.
    EXPECT_EQ(block[4], road.get());
}

TEST_F(TileLayerTest, ReadsTilesFromASceneAndUsesTheParentGrid) {
    rt.assets().Set("scenes/island", R"({"objects": [{"name": "Grid", "position": [1, 2, 0],
        "components": [{"type": "GridLayout", "fields": {"layout": "Isometric", "cellSize": [1, 0.5, 1]}}],
        "children": [{"name": "Buildable", "components": [{"type": "TileLayer",
            "fields": {"tiles": [{"cell": [0, 0], "tile": "buildable"}, {"cell": [3, 1, 0], "tile": "buildable"}]}}]}]}]})");
    // Both types are registered before the load, which has to create them from their names in the
    // JSON.
    ComponentRegistry::Register<GridLayout>("GridLayout");
    ComponentRegistry::Register<TileLayer>("TileLayer");
    ASSERT_NE(rt.scenes().LoadScene("island"), nullptr);
    auto* l = rt.FindObjectOfType<TileLayer>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GetTile({3, 1, 0}), TileAssets::Current().Get("buildable").get());
    // Isometric cells of 1 by 0.5 put (3, 1) at (3 - 1) * 0.5 = 1 across and (3 + 1) * 0.25 = 1 up
    // from the grid, which stands at (1, 2).
    EXPECT_EQ(l->CellToWorld({3, 1, 0}), (Vec3{2.0f, 3.0f, 0}));
    // The point lies slightly above the cell's corner, so rounding can't tip it into a neighbour.
    EXPECT_EQ(l->WorldToCell({2.0f, 3.05f, 0}), (Vec3Int{3, 1, 0}));
}

TEST_F(TileLayerTest, MalformedTileEntriesFailTheScene) {
    ComponentRegistry::Register<TileLayer>("TileLayer");
    rt.assets().Set("scenes/bad", R"({"objects": [{"name": "L", "components": [{"type": "TileLayer",
        "fields": {"tiles": [{"cell": [0], "tile": "x"}]}}]}]})");
    // Capturing starts before the load, since the message is logged during it. The cell has one
    // coordinate where two or three are needed.
    LogCapture log;
    EXPECT_EQ(rt.scenes().LoadScene("bad"), nullptr);
    EXPECT_TRUE(log.Contains("malformed tile entry"));
}
