// Build grid: extent, occupancy of placed objects, footprint checks, previews and conversions.
#include "world/grid_build_system.h"

#include <gtest/gtest.h>

#include "engine/runtime.h"
#include "world/grid_object.h"
#include "world/isometric_path_finding.h"
#include "world/test_island.h"

namespace isle::world {
namespace {

using testing::TestIsland;
using Cells = std::vector<Cell>;

// Both lists have a fixed order. Cells within run through y for each x in turn. Neighbours come as
// a left and right pair per row, then a below and above pair per column, without the diagonal
// corners: a 2x1 bound at (5,5) gives 2 * (1 + 2) = 6 cells.
TEST(GridBound, ListsItsCellsAndItsNeighboursInOrder) {
    EXPECT_EQ(GridBound({0, 0}, {1, 1}).AllPositionNextTo(), (Cells{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}));
    EXPECT_EQ(GridBound({-1, 2}, {2, 2}).AllPositionsWithin(), (Cells{{-1, 2}, {-1, 3}, {0, 2}, {0, 3}}));
    EXPECT_EQ(GridBound({5, 5}, {2, 1}).AllPositionNextTo(), (Cells{{4, 5}, {7, 5}, {5, 4}, {5, 6}, {6, 4}, {6, 6}}));
    // One zero side is enough to empty the list, even though the other side is 3.
    EXPECT_TRUE(GridBound({0, 0}, {0, 3}).AllPositionsWithin().empty());
    EXPECT_EQ(GridBound(GridBound({3, -4}, {2, 5}).ToBoundsInt()), GridBound({3, -4}, {2, 5}));
}

// Centre cells are those not on the footprint's border: 4x3 keeps x 1 to 2 and y 1. A 2x5
// footprint is all border, so the whole list comes back and a narrow object still has cells to
// block walking with.
TEST(GridBuildSystem, CentreCellsLeaveTheOuterRingWalkable) {
    EXPECT_EQ(GridBuildSystem::GetCenterCells(GridBound({0, 0}, {3, 3}).AllPositionsWithin()), (Cells{{1, 1}}));
    EXPECT_EQ(GridBuildSystem::GetCenterCells(GridBound({0, 0}, {4, 3}).AllPositionsWithin()), (Cells{{1, 1}, {2, 1}}));
    const Cells narrow = GridBound({0, 0}, {2, 5}).AllPositionsWithin();
    EXPECT_EQ(GridBuildSystem::GetCenterCells(narrow), narrow);
}

// The 3x3 map starts at (-1,-1), so both axes run from -1 to 1. Each axis has to be checked by
// itself, because a flattened index alone can land on a cell in another column.
TEST(GridBuildSystem, CellsOutsideTheExtentHaveNoSetAndNeverWrap) {
    TestIsland island({"...",
                       ". .",
                       "..."},
                      {-1, -1});
    auto& g = island.grid;
    const OccupantSet* set = nullptr;
    EXPECT_TRUE(g.TryGetObjectsAtTile({-1, 1}, set));
    EXPECT_FALSE(g.TryGetObjectsAtTile({-2, 1}, set));  // one left of the lowest x, y inside
    // Here x is inside but y is one too high: the offsets are 2 and 3, and unchecked they would
    // give 2 * 3 + 3 = 9, one past the last index, 8.
    EXPECT_FALSE(g.TryGetObjectsAtTile({1, 2}, set));
    EXPECT_FALSE(g.IsTilePlaceable({-2, 0}));
    EXPECT_FALSE(g.IsTilePlaceable({0, 0}));            // in the extent but no buildable tile
    EXPECT_TRUE(g.TryGetObjectsAtTile({0, 0}, set));    // ... still has its set
    GridOccupant post("d_post");
    // The bound covers (1,-1), (2,-1) and (3,-1). Only the first lies in the extent, and the other
    // two must be dropped without cancelling it.
    g.SubscribeOccupiedTiles(GridBound({1, -1}, {3, 1}), &post);  // runs off the right edge
    EXPECT_TRUE(g.GetAllObjectAtTile({1, -1}).Contains(&post));
    EXPECT_TRUE(g.GetAllObjectAtTile({2, -1}).empty());              // the shared empty set
    EXPECT_TRUE(g.GetAllObjectAtTile({-1, 0}).empty());              // not the next row's first cell
}

// The last text row is y = 0, so the building stands on (2,1) and the missing tile is at (4,2).
// Each refused area has at least one free cell, which shows that a single bad cell is enough to
// refuse it.
TEST(GridBuildSystem, FootprintsNeedEveryCellBuildableAndEmpty) {
    TestIsland island({"....#",
                       "..o..",
                       "....."});
    auto& g = island.grid;
    EXPECT_TRUE(g.CanTakeArea(GridBound({0, 0}, {2, 2})));
    EXPECT_FALSE(g.CanTakeArea(GridBound({1, 0}, {2, 2})));  // overlaps the building
    EXPECT_FALSE(g.CanTakeArea(GridBound({3, 1}, {2, 2})));  // one cell without the tile
    EXPECT_FALSE(g.CanTakeArea(GridBound({4, 0}, {2, 1})));  // half off the island
}

// The event fires once per DrawMoveTiles call, so the reported list must match the four calls
// below in order. Each painting replaces the one before it.
TEST(GridBuildSystem, PreviewPaintsEachCellAndReportsWhetherAllWereFree) {
    TestIsland island({"....",
                       "..o.",
                       "...."});
    auto& g = island.grid;
    std::vector<bool> reported;
    g.onDrawMoveTiles.Subscribe([&](bool allFree) { reported.push_back(allFree); });

    g.DrawMoveTiles(GridBound({1, 0}, {2, 2}), false);  // right column covers the building
    EXPECT_EQ(TileMapExtension::GetTile(island.tempLayer, {1, 0}), island.green.get());
    EXPECT_EQ(TileMapExtension::GetTile(island.tempLayer, {1, 1}), island.green.get());
    EXPECT_EQ(TileMapExtension::GetTile(island.tempLayer, {2, 0}), island.green.get());
    EXPECT_EQ(TileMapExtension::GetTile(island.tempLayer, {2, 1}), island.red.get());

    g.DrawMoveTiles(GridBound({3, 1}, {2, 1}), false);  // half off the island; the old preview is gone
    // The first preview painted four tiles and this one paints two, so a count of 2 proves that
    // the old ones were cleared.
    EXPECT_EQ(island.tempLayer.tileCount(), 2u);
    EXPECT_EQ(TileMapExtension::GetTile(island.tempLayer, {3, 1}), island.green.get());
    EXPECT_EQ(TileMapExtension::GetTile(island.tempLayer, {4, 1}), island.red.get());

    g.DrawMoveTiles(GridBound({0, 0}, {1, 1}), false);
    // The cell is free, as the call before reported, yet forceAllRed paints it red and makes the
    // event report false.
    g.DrawMoveTiles(GridBound({0, 0}, {1, 1}), true);
    EXPECT_EQ(TileMapExtension::GetTile(island.tempLayer, {0, 0}), island.red.get());
    EXPECT_EQ(reported, (std::vector<bool>{false, false, true, false}));
    g.ClearArea();
    EXPECT_EQ(island.tempLayer.tileCount(), 0u);
}

// Both expected points fit x = (cx - cy) * 0.5 and y = (cx + cy) * 0.25, with the layout's own z
// of 2 added: cell (3,1) gives (1, 1, 2).
TEST(GridBuildSystem, ConvertsCellsWorldAndScreenPoints) {
    engine::Runtime rt;
    TestIsland island({"."});
    auto& g = island.grid;
    engine::GameObject* grid = engine::GameObject::Create("Grid");
    grid->transform().localPosition = {0, 0, 2};
    g.gridLayout = grid->AddComponent<engine::GridLayout>();
    EXPECT_EQ(g.CellToWorld({3, 1}), (engine::Vec3{1.0f, 1.0f, 2}));
    EXPECT_EQ(g.CellToWorld({-2, 1}), (engine::Vec3{-1.5f, -0.25f, 2}));
    for (Cell c : {Cell{0, 0}, Cell{3, 1}, Cell{-2, 1}, Cell{-7, -9}}) {
        // A point just inside the cell's diamond, whatever its z.
        engine::Vec3 p = g.CellToWorld(c) + engine::Vec3{0, 0.1f, 40};
        EXPECT_EQ(g.WorldToCell(p), c);
    }
    // The main camera shows 10 x 10 world units on a 1000 x 1000 screen, centred on (5, 5).
    engine::Screen::Current() = {1000, 1000};
    engine::GameObject* camObject = engine::GameObject::Create("Main Camera");
    camObject->tag = "MainCamera";
    camObject->transform().localPosition = {5, 5, -10};
    camObject->AddComponent<engine::Camera>();
    // At 100 pixels per world unit the view starts at (0,0), so pixel (100,110) is world (1, 1.1).
    // That is 0.1 above the point of cell (3,1), hence inside its diamond.
    EXPECT_EQ(g.ScreenToCell({100, 110, 0}), (Cell{3, 1}));
}

// ---- objects placed on the grid -----------------------------------------------------------------

class TestBuilding : public engine::Clonable<TestBuilding, GridObject> {
public:
    // Only the centre cells block walking, while the build grid takes the full footprint. Both
    // this and UnsubscribeObstacle compute the cells from the current area, so the area must not
    // change between the two calls.
    void SubscribeObstacle() override {
        IsometricPathFinding::Instance()->SubscribeObstacle(GridBuildSystem::GetCenterCells(area->AllPositionsWithin()), &gameObject());
    }
    void UnsubscribeObstacle() override {
        IsometricPathFinding::Instance()->UnsubscribeObstacle(GridBuildSystem::GetCenterCells(area->AllPositionsWithin()), &gameObject());
    }
};

struct SceneIsland {
    // The runtime is the first member, so it is constructed before the constructor body creates
    // any object and destroyed after the other members.
    engine::Runtime rt;
    engine::TilePtr buildable = TestIsland::Tile("buildable"), green = TestIsland::Tile("green"), red = TestIsland::Tile("red");
    GridBuildSystem* grid = nullptr;
    IsometricPathFinding* finder = nullptr;

    SceneIsland(int32_t w, int32_t h) {
        engine::GameObject* go = engine::GameObject::Create("Grid");
        go->SetActive(false);  // scene fields are in before the singleton registers
        grid = go->AddComponent<GridBuildSystem>();
        finder = go->AddComponent<IsometricPathFinding>();
        grid->buildableTileBase = buildable;
        grid->greenTileBase = green;
        grid->redTileBase = red;
        grid->gridLayout = go->AddComponent<engine::GridLayout>();
        grid->buildableTileMap = engine::GameObject::Create("Buildable", go)->AddComponent<engine::TileLayer>();
        grid->tempTileMap = engine::GameObject::Create("Temp", go)->AddComponent<engine::TileLayer>();
        // The tiles must be painted before the InitMap calls, since the walkable grid takes its
        // extent from this layer's bounds and marks a cell walkable only where it finds this tile.
        for (int32_t x = 0; x < w; ++x)
            for (int32_t y = 0; y < h; ++y) TileMapExtension::SetTile(*grid->buildableTileMap, {x, y}, buildable);
        go->SetActive(true);
        grid->InitMap();
        // The finder looks the grid up through Instance(), so the grid has to be registered by
        // now. Otherwise it logs an error and no cell becomes walkable.
        finder->InitMap();
    }

    // The object is created but not placed. Its size has to be set before Init, which takes cells
    // according to the area at that moment.
    TestBuilding* Building(const std::string& name, engine::Vec2Int size) {
        auto* b = engine::GameObject::Create(name)->AddComponent<TestBuilding>();
        b->area->size = size;
        return b;
    }
};

TEST(GridObject, OccupancyFollowsPlaceMoveAndRemove) {
    SceneIsland island(8, 8);
    auto& g = *island.grid;
    TestBuilding* mill = island.Building("b_mill", {3, 3});
    mill->Init({1, 1});
    EXPECT_EQ(mill->OriginPos, (Cell{1, 1}));
    EXPECT_EQ(mill->transform().position(), g.CellToWorld({1, 1}));
    for (const Cell& c : GridBound({1, 1}, {3, 3}).AllPositionsWithin()) EXPECT_TRUE(g.GetAllObjectAtTile(c).Contains(&mill->gameObject()));
    EXPECT_FALSE(island.finder->IsTileMoveable({2, 2}));  // only the centre blocks walking
    EXPECT_TRUE(island.finder->IsTileMoveable({1, 1}));

    // A second building may not overlap the first.
    TestBuilding* shed = island.Building("b_shed", {2, 2});
    // A 2x2 area at (3,3) shares just the cell (3,3) with the mill, which covers 1 to 3 on both
    // axes. One step further, at (4,4), nothing overlaps.
    EXPECT_FALSE(g.CanTakeArea(GridBound({3, 3}, shed->area->size)));
    EXPECT_TRUE(g.CanTakeArea(GridBound({4, 4}, shed->area->size)));
    shed->Init({4, 4});

    // Move the mill: pick up, then put down elsewhere.
    mill->UnsubscribeOccupiedTiles();
    mill->UnsubscribeObstacle();
    mill->Init({5, 0});
    EXPECT_TRUE(g.GetAllObjectAtTile({2, 2}).empty());
    EXPECT_TRUE(island.finder->IsTileMoveable({2, 2}));
    // The mill now covers x 5 to 7 and y 0 to 2, so (6,1) is its middle.
    EXPECT_TRUE(g.GetAllObjectAtTile({6, 1}).Contains(&mill->gameObject()));
    EXPECT_EQ(mill->CurrentCellPos(), (Cell{5, 0}));
    EXPECT_EQ(mill->OriginPos, (Cell{5, 0}));

    // Remove the shed.
    shed->UnsubscribeOccupiedTiles();
    shed->UnsubscribeObstacle();
    EXPECT_TRUE(g.CanTakeArea(GridBound({4, 4}, {2, 2})));
    EXPECT_FALSE(g.CanTakeArea(GridBound({4, 2}, {2, 2})));  // still the mill's corner
}

TEST(GridObject, ItsAreaIsSharedByReferenceAndACopyHasItsOwn) {
    SceneIsland island(8, 8);
    TestBuilding* mill = island.Building("b_mill", {3, 3});
    mill->Init({1, 1});
    std::shared_ptr<GridBound> held = mill->area;  // as a move or the build state holds it
    // Writing through the held pointer changes what CurrentCellPos returns, but does not move the
    // transform, OriginPos or the cells registered on the grids.
    held->position = {4, 2};
    EXPECT_EQ(mill->CurrentCellPos(), (Cell{4, 2}));

    // A template's copy, as instantiating one makes it.
    std::unique_ptr<engine::Component> clone = mill->Clone();
    auto& copy = static_cast<TestBuilding&>(*clone);
    // The copy starts from the area's present position, (4,2), not from (1,1) where the mill was
    // placed.
    EXPECT_EQ(copy.CurrentCellPos(), (Cell{4, 2}));
    copy.area->position = {0, 0};
    copy.area->size = {1, 1};
    EXPECT_EQ(mill->CurrentCellPos(), (Cell{4, 2}));
    EXPECT_EQ(mill->area->size, (engine::Vec2Int{3, 3}));
}

TEST(GridObject, AnObjectThatIsNoObstacleTakesNoCells) {
    SceneIsland island(4, 4);
    TestBuilding* flag = island.Building("d_flag", {1, 1});
    flag->isObstacle = false;
    // Init still sets the area and the transform, but skips both subscriptions, so the cell stays
    // placeable.
    flag->Init({2, 2});
    EXPECT_TRUE(island.grid->IsTilePlaceable({2, 2}));
    EXPECT_EQ(flag->WorldPos(), island.grid->CellToWorld({2, 2}));
}

TEST(GridObject, RegisteringTwiceHoldsOnceAndDestroyedObjectsCountAsGone) {
    SceneIsland island(4, 4);
    auto& g = *island.grid;
    TestBuilding* rock = island.Building("r_rock", {1, 1});
    rock->Init({1, 1});
    // Init has already registered the rock. The second call must not add another entry, or the
    // single unsubscribe below would leave the cell taken.
    rock->SubscribeOccupiedTiles();
    EXPECT_EQ(g.GetAllObjectAtTile({1, 1}).size(), 1u);
    rock->UnsubscribeOccupiedTiles();
    EXPECT_TRUE(g.IsTilePlaceable({1, 1}));

    // Destroyed without leaving its cells: the build grid no longer counts it; the walkable grid lets
    // it block until the cell is next touched, and never reads the dead object.
    rock->SubscribeOccupiedTiles();
    rock->SubscribeObstacle();
    // The pointer is taken while the rock is alive, because rock itself can't be used after the
    // destruction. From then on it serves only as the key for removing the entry.
    GridOccupant* dead = &rock->gameObject();
    engine::GameObject::Destroy(dead);
    island.rt.Step(0.02f);
    EXPECT_TRUE(g.IsTilePlaceable({1, 1}));
    EXPECT_FALSE(island.finder->IsTileMoveable({1, 1}));
    // Three cells means straight through (1,1), while the shortest way around has five. The cell's
    // flag still says it holds objects, but the dead rock does not stop this search.
    EXPECT_EQ(island.finder->FindIsometricPathThroughObstacle({1, 0}, {1, 2}).size(), 3u);
    // Removing the entry also refreshes the cell's cached flag, which is what opens it to the
    // ordinary search.
    island.finder->UnsubscribeObstacle({{1, 1}}, dead);
    EXPECT_TRUE(island.finder->IsTileMoveable({1, 1}));
    EXPECT_EQ(island.finder->FindIsometricPath({1, 0}, {1, 2}).size(), 3u);
}

}  // namespace
}  // namespace isle::world
