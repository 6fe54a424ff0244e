// A tutorial obstacle takes its rectangle on the build grid and for walkers while it is enabled.
#include "quests/tutorial/tutorial_obstacle.h"

#include <gtest/gtest.h>

#include "engine/runtime.h"
#include "world/grid_build_system.h"
#include "world/isometric_path_finding.h"
#include "world/test_island.h"

namespace isle::quests {
namespace {

using world::Cell;

// Builds a small grid and path finder by hand, places a 2 by 3 obstacle at cell (5,5), and checks
// its cells and their neighbours, then the release.
TEST(TutorialObstacle, ASizeTwoByThreeAtFiveFiveBlocksSixCellsUntilDisabled) {
    engine::Runtime rt;
    auto* go = engine::GameObject::Create("Grid");
    go->SetActive(false);  // scene fields are in before the singletons register
    auto* grid = go->AddComponent<world::GridBuildSystem>();
    auto* finder = go->AddComponent<world::IsometricPathFinding>();
    auto buildable = world::testing::TestIsland::Tile("buildable");
    grid->buildableTileBase = buildable;
    grid->greenTileBase = world::testing::TestIsland::Tile("green");
    grid->redTileBase = world::testing::TestIsland::Tile("red");
    grid->gridLayout = go->AddComponent<engine::GridLayout>();
    grid->buildableTileMap = engine::GameObject::Create("Buildable", go)->AddComponent<engine::TileLayer>();
    grid->tempTileMap = engine::GameObject::Create("Temp", go)->AddComponent<engine::TileLayer>();
    // All 100 cells from (0,0) to (9,9) are made buildable, so that a refusal by the grid in the
    // checked area comes from the obstacle and not from a missing tile.
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) world::TileMapExtension::SetTile(*grid->buildableTileMap, {x, y}, buildable);
    go->SetActive(true);
    grid->InitMap();
    finder->InitMap();

    auto* obstacle = engine::GameObject::Create("Obstacle");
    // The obstacle registers when enabled, so its position and size have to be set while it is
    // off. Otherwise it would take one cell at its starting place.
    obstacle->SetActive(false);
    obstacle->transform().SetPosition(grid->CellToWorld({5, 5}));
    obstacle->AddComponent<TutorialObstacle>()->size = {2, 3};
    obstacle->SetActive(true);
    // A cell counts as blocked when walkers cannot enter it and the grid also refuses a 1 by 1
    // area there.
    auto blocked = [&](Cell c) { return !finder->IsTileMoveable(c) && !grid->CanTakeArea(world::GridBound(c, {1, 1})); };
    // The scan reaches one cell beyond each side: 4 by 5 cells, 20 in all, of which the six inside
    // must be blocked. An origin or size off by one would show up in this border.
    for (int x = 4; x <= 7; ++x)
        for (int y = 4; y <= 8; ++y) {
            const bool inside = x >= 5 && x <= 6 && y >= 5 && y <= 7;
            EXPECT_EQ(blocked({x, y}), inside) << x << "," << y;
        }
    obstacle->SetActive(false);
    for (int x = 5; x <= 6; ++x)
        for (int y = 5; y <= 7; ++y) EXPECT_FALSE(blocked({x, y})) << x << "," << y;
}

}  // namespace
}  // namespace isle::quests
