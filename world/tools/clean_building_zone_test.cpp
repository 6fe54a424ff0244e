/*
 * Checks the zone clean-up end to end on a fixture island: buildings and a CleanBuildingZone are
 * described as JSON, the island is loaded and stepped until its map is ready, and the buildings'
 * cells are read back. Build and Cleaner have to come before Loaded, since they only add to the
 * data that loading consumes. Saves are counted too, which shows whether the clean-up wrote
 * anything.
 */
#include "world/tools/clean_building_zone.h"

#include <gtest/gtest.h>

#include "world/map/island_fixture.h"
#include "data/wrappers/data_wrapper_building.h"

using namespace isle::world;
using namespace isle::world::testing;

namespace {

// Zones 1 and 2 were closed after the player built there; zone 0 is open.
struct CleanUp : IslandFixture {
    CleanUp() {
        // Columns 0 to 3 are zone 1, 4 to 7 zone 2 and 8 to 9 zone 0, the same in each row, so x
        // alone decides a cell's zone.
        rows = {"1111222200",
                "1111222200",
                "1111222200",
                "1111222200"};
    }
    void Build(const std::string& id, Cell c, int w, int h, bool canMove = true) {
        buildings.push_back(Object(id, c, "BuildingObject", {{"id", id}, {"size", {w, h}}, {"canMove", canMove}}));
    }
    // The cell in the building's saved state.
    static Cell Saved(const std::string& id) { return ToCell(isle::data::DataWrapperBuilding::GetBuildingState(id)->position); }
    void Cleaner(json lockZones) {
        roots.push_back({{"name", "CleanBuildingZone"},
                         {"components", json::array({{{"type", "CleanBuildingZone"}, {"fields", {{"lockZones", lockZones}}}}})}});
    }
    BuildingObject* Get(const std::string& id) { return MapManager::Instance()->GetBuildingById(id); }
    CleanBuildingZone* Loaded() {
        EXPECT_NE(Load(), nullptr);
        rt.StepFor(15, 0.5f);
        EXPECT_TRUE(MapManager::Instance()->HasLoadMap);
        // One more frame lets the coroutine that waits on HasLoadMap resume and move the objects.
        rt.Step(0.02f);
        return rt.FindObjectOfType<CleanBuildingZone>();
    }
};

TEST_F(CleanUp, MovesOnlyTheObjectsOfClosedZonesIntoColumnsFromTheStagingCell) {
    Build("b_0_20", {0, 0}, 2, 20);
    Build("b_0_21", {8, 1}, 1, 1);  // open zone
    Build("b_0_10", {4, 0}, 3, 10);
    Build("b_0_5", {1, 3}, 4, 5);
    Cleaner({1, 2});
    CleanBuildingZone* cleaner = Loaded();
    ASSERT_NE(cleaner, nullptr);

    EXPECT_EQ(Get("b_0_20")->CurrentCellPos(), (Cell{-86, -33}));
    // The first building fills 20 cells of the column, so the second sits at -33 + 20 = -13.
    EXPECT_EQ(Get("b_0_10")->CurrentCellPos(), (Cell{-86, -13}));
    // 30 + 5 passes the limit of 33, so a new column starts at -86 + 3, 3 being the wider of the
    // first two buildings.
    EXPECT_EQ(Get("b_0_5")->CurrentCellPos(), (Cell{-83, -33}));
    EXPECT_EQ(Get("b_0_21")->CurrentCellPos(), (Cell{8, 1}));
    for (const char* id : {"b_0_20", "b_0_10", "b_0_5", "b_0_21"}) EXPECT_EQ(Saved(id), Get(id)->CurrentCellPos()) << id;
    // The island's start-up saves (ad minerals, creation), one per moved building, then the clean-up's.
    EXPECT_EQ(saves, 2 + 3 + 1);
    // The cells they left are free again; the one that stayed still holds its cell.
    auto* grid = GridBuildSystem::Instance();
    EXPECT_TRUE(grid->GetAllObjectAtTile({0, 0}).empty());
    // This cell lay inside the 3 x 10 building at (4, 0), so its whole area is checked and not
    // just its corner.
    EXPECT_TRUE(grid->GetAllObjectAtTile({5, 2}).empty());
    EXPECT_FALSE(grid->GetAllObjectAtTile({8, 1}).empty());

    // A later start finds nothing left in the closed zones.
    const int savesBefore = saves;
    auto* again = cleaner->gameObject().AddComponent<CleanBuildingZone>();
    // Set before the next step, because Start gives up on an empty list.
    again->lockZones = {1, 2};
    rt.StepFor(0.1f, 0.02f);
    EXPECT_EQ(again->movedCount(), 0);
    EXPECT_EQ(saves, savesBefore);
}

TEST_F(CleanUp, LeavesTheIslandAloneWithoutClosedZonesOrWhatCannotMove) {
    struct Case {
        const char* what;
        json lockZones;
        bool movable;
    };
    // Zone 9 is not on the map. The fixed building stands in closed zone 1, so canMove alone keeps
    // it there.
    for (const Case& c : {Case{"no closed zones", json::array(), true}, Case{"nothing there", {9}, true},
                          Case{"fixed in place", {1}, false}}) {
        SCOPED_TRACE(c.what);
        // Build and Cleaner append, so each case has to begin with empty lists.
        buildings = json::array();
        roots = json::array();
        Build("b_0_20", {0, 0}, 2, 2, c.movable);
        Cleaner(c.lockZones);
        // The counter runs on across the cases, so each one compares with its own starting value.
        const int savesBefore = saves;
        CleanBuildingZone* cleaner = Loaded();
        ASSERT_NE(cleaner, nullptr);
        EXPECT_EQ(Get("b_0_20")->CurrentCellPos(), (Cell{0, 0}));
        EXPECT_EQ(Saved("b_0_20"), (Cell{0, 0}));
        EXPECT_EQ(saves, savesBefore + 2);  // the island's start-up saves only
    }
}

}  // namespace
