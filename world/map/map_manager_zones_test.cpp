/*
 * Checks the zone queries on a small island whose map gives each zone a different gap in its data.
 * A test adds bridges, areas or buildings, calls Start and Load, and then queries cells by
 * coordinate. Some tests change the loaded manager or saved state directly and query again, which
 * shows that answers are worked out per call and not fixed at load.
 */
#include <gtest/gtest.h>

#include "engine/bounded_json.h"
#include "frame/dev/confirmed_tester.h"
#include "world/map/island_fixture.h"

using namespace isle::world;
using namespace isle::world::testing;

namespace {

struct Zones : IslandFixture {
    Zones() {
        // The last string is y = 0 and the character index is x, so {3, 1} is the 3 in "0013." and
        // {4, 3} is the dot ending the top row. A dot is a cell without a zone.
        rows = {"2222.",
                "1133.",
                "0013.",
                "00.. "};
        // Zone 3 is left out of both the adjacency list and the three anchors, which makes it the
        // case for missing data. Zone 1 lists 2 but 2 does not list 1, so direction matters.
        layout = isle::engine::ParseJsonText(R"({"zoneAdjancents": [{"zoneId": 0, "adjancentZones": [1]},
                                                   {"zoneId": 1, "adjancentZones": [0, 2]},
                                                   {"zoneId": 2, "adjancentZones": []}],
                                 "pathFinderAnchors": [{"x": 0, "y": 0}, {"x": 0, "y": 2}, {"x": 1, "y": 3}],
                                 "unbuildableZones": [2]})");
    }
};

TEST_F(Zones, CellsTakeTheirZoneAndBridgePathsOnlyJoinCellsWithoutOne) {
    Start();
    MapManager* m = Load();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetZone({0, 0}), 0);
    EXPECT_EQ(m->GetZone({3, 1}), 3);
    EXPECT_EQ(m->GetZone({4, 3}), -1);
    EXPECT_EQ(m->GetZone({40, 40}), -1);
    // The first call meets a cell that already belongs to zone 3 and changes nothing; the second
    // fills a cell without a zone.
    m->AddPosToZone({3, 1}, 4);
    m->AddPosToZone({4, 3}, 4);
    EXPECT_EQ(m->GetZone({3, 1}), 3);
    EXPECT_EQ(m->GetZone({4, 3}), 4);
    ASSERT_NE(m->GetCurrentZone({2, 2}), nullptr);
    EXPECT_EQ(m->GetCurrentZone({2, 2})->zoneId, 3);
    EXPECT_EQ(m->GetCurrentZone({2, 2})->positionsWithin.size(), 3u);
    EXPECT_EQ(m->GetCurrentZone({2, 0}), nullptr);  // no zone: none
}

// Zones 0 to 3 cover the combinations in turn: bridge alone, bridge against area, area alone,
// neither.
TEST_F(Zones, AZoneOpensByItsBridgeStateElseByItsDecorationArea) {
    map->bridgeStates.push_back(std::make_shared<isle::data::BridgeState>("br_0_0"));
    map->bridgeStates.back()->isUnlocked = true;
    map->bridgeStates.push_back(std::make_shared<isle::data::BridgeState>("br_0_1"));  // locked
    AddDecorArea(1, true);
    AddDecorArea(2, true);
    Start();
    MapManager* m = Load();
    ASSERT_NE(m, nullptr);
    struct Case {
        Cell cell;
        bool open, openWhenSkipped;
        const char* why;
    } cases[] = {
        {{0, 0}, true, true, "unlocked bridge, no area"},
        {{0, 2}, false, false, "locked bridge wins over an open area"},
        {{1, 3}, true, true, "no bridge, open area"},
        {{2, 2}, false, true, "neither: closed unless tutorials were skipped"},
        {{4, 3}, false, false, "no zone"},
    };
    for (const auto& c : cases) EXPECT_EQ(m->IsZoneUnlock(c.cell), c.open) << c.why;
    isle::frame::BecomeConfirmedTester();
    isle::frame::PlayerPrefController::SetSkipTutorial(true);
    // Skipping tutorials changes just the zone with neither source. A locked bridge still decides,
    // and a cell without a zone is refused before the setting is read.
    for (const auto& c : cases) EXPECT_EQ(m->IsZoneUnlock(c.cell), c.openWhenSkipped) << c.why << " (skipped)";
}

// The level is changed on the saved state after loading, so the area has to read its gate at the
// time of the query.
TEST_F(Zones, AGatedAreaOpensWhenItsGateReachesTheHighestLevel) {
    AddDecoration("d_25", "d_25_001", {2, 2});
    AddDecorArea(3, true, "d_25_001");  // the flag alone does not open a gated area
    Start();
    MapManager* m = Load();
    ASSERT_NE(m, nullptr);
    rt.Step(0.02f);
    auto state = decoration.GetDecorationStateByCurrentID("d_25_001");
    ASSERT_NE(state, nullptr);
    state->level = 1;
    EXPECT_FALSE(m->IsZoneUnlock({2, 2}));
    state->level = 2;  // the kind's last level
    EXPECT_TRUE(m->IsZoneUnlock({2, 2}));
}

TEST_F(Zones, OnlyListedZonesAreUnbuildable) {
    Start();
    MapManager* m = Load();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->IsZoneBuildable({0, 3}));
    EXPECT_TRUE(m->IsZoneBuildable({0, 0}));
    EXPECT_TRUE(m->IsZoneBuildable({4, 3}));  // no zone, -1 not listed
    // Listing -1 closes the cells without a zone, because the query compares ids without treating
    // that value specially.
    m->unbuildableZones = {-1};
    EXPECT_FALSE(m->IsZoneBuildable({4, 3}));
    m->unbuildableZones.clear();
    EXPECT_TRUE(m->IsZoneBuildable({0, 3}));
}

TEST_F(Zones, AnchorIsItsCellWhenFreeElseTheNearestFreeCellWhereItThenStays) {
    AddBuilding("b_0_5", {0, 2});  // stands on zone 1's anchor
    Start();
    MapManager* m = Load();
    ASSERT_NE(m, nullptr);
    rt.Step(0.02f);  // start: the scene building takes its cell
    EXPECT_EQ(m->GetNearestAnchorPos({1, 1}), (Cell{0, 0}));
    // A copy, taken while zone 0's anchor is free, to show that a query from a cell without a zone
    // moves nothing.
    const auto before = m->pathFinderAnchors;
    EXPECT_EQ(m->GetNearestAnchorPos({4, 3}), MapManager::NO_ANCHOR);
    EXPECT_EQ(m->pathFinderAnchors[0].x, before[0].x);

    // Cell {1, 2} is in zone 1, whose anchor at {0, 2} is under the building, so the answer is a
    // neighbouring cell and the stored anchor follows it.
    const Cell moved = m->GetNearestAnchorPos({1, 2});
    EXPECT_NE(moved, (Cell{0, 2}));
    EXPECT_EQ(IsometricPathFinding::GetDistance(moved, {0, 2}), 1);
    EXPECT_EQ(GridBuildSystem::Instance()->WorldToCell(m->pathFinderAnchors[1]), moved);

    isle::engine::LogCapture log;
    EXPECT_EQ(m->GetNearestAnchorPos({2, 2}), MapManager::NO_ANCHOR);  // zone 3 has no anchor
    EXPECT_TRUE(log.Contains("MapManager: zone 3 has no anchor"));
}

// Zone 2 has an empty entry and still touches itself, while zone 3 has no entry and logs a
// warning.
TEST_F(Zones, AdjacencyIsReadOneWayAndAZoneWithoutAnEntryTouchesNone) {
    Start();
    MapManager* m = Load();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->AreZonesAdjancent(2, 2));
    EXPECT_TRUE(m->AreZonesAdjancent(1, 2));
    EXPECT_FALSE(m->AreZonesAdjancent(2, 1));
    EXPECT_EQ(m->GetAdjacentZones(1), (std::set<int>{0, 2}));
    isle::engine::LogCapture log;
    EXPECT_FALSE(m->AreZonesAdjancent(3, 0));
    EXPECT_TRUE(m->GetAdjacentZones(3).empty());
    EXPECT_TRUE(log.Contains("zone 3 has no adjacency entry"));
}

TEST_F(Zones, AnIslandWithoutAZoneTableHasNoZones) {
    Start();
    isle::engine::LogCapture log;
    // The scene and the current island are set by hand here, because island 42 must be loaded
    // without a zone table.
    rt.assets().Set("scenes/MAP_TEST", SceneDocument().dump());
    isle::frame::PlayerPrefController::SetCurrentMap(42);
    ASSERT_NE(rt.scenes().LoadScene(SCENE), nullptr);
    MapManager* m = MapManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->zones.empty());
    EXPECT_EQ(m->GetZone({0, 0}), -1);
    EXPECT_FALSE(m->IsZoneUnlock({0, 0}));
    EXPECT_TRUE(log.Contains("MapManager: no zone table for island 42"));
}

// The query is static and reads configuration and quest data, so no island is loaded.
TEST_F(Zones, AnIslandIsCompletedByItsFinalQuestOrWhenItHasNone) {
    tables->assets["Config/ConfigMapDatas"] = R"([{"mapId":0},{"mapId":1,"finalQuest":"q_1_09"}])";
    Start();
    EXPECT_TRUE(MapManager::HasMapCompleted(0));
    EXPECT_FALSE(MapManager::HasMapCompleted(1));
    quest.questCompleted.insert("q_1_09");
    EXPECT_TRUE(MapManager::HasMapCompleted(1));
}

}  // namespace
