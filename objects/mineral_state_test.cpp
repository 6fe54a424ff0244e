/*
 * Checks what opening an island makes of a cell's saved mineral state: which mineral stands there,
 * what the state then holds and whether the cell can be walked on. The tests place prefabs and,
 * where needed, a saved state, call Open(), then read the result through Standing() and State().
 * The clock is pinned to NOON, so the stamps alone decide whether a harvest counts as today's.
 * Prefabs and saved states have to be in place before Open(), because that call performs the load.
 */
#include <gtest/gtest.h>

#include "objects/harvest_fixture.h"

using namespace isle;
using namespace isle::objects;
using namespace isle::objects::testing;

namespace {

constexpr int NOON = 1798372800;  // 2026-12-27 12:00 UTC
constexpr int YESTERDAY = NOON - 86400;
constexpr Cell AT{6, 3};

struct LoadPass : HarvestFixture {
    LoadPass() {
        now = NOON;
        // Completing q_final is what makes island 0 count as completed, the condition under which
        // a harvested mineral may come back.
        tables->assets["Config/ConfigMapDatas"] = R"([{"mapId":0,"finalQuest":"q_final"},{"mapId":1},{"mapId":2}])";
        for (const char* id : {"r_a", "r_b", "r_c"}) MineralTemplate(id);
    }
    void Saved(Cell c, const std::string& id, int stamp) {
        auto s = std::make_shared<data::ResourceState>(data::Vector2IntSerializable(c.x, c.y));
        s->id = id;
        s->timeStampHarvest = stamp;
        map->resourceStates.push_back(s);
    }
    // Saved() appends to the list, while this reads the dictionary by cell. at() throws when the
    // cell has no entry, so a missing state fails the test instead of passing for an empty one.
    std::shared_ptr<data::ResourceState> State(Cell c) { return map->resourceDict.at(data::Vector2IntSerializable(c.x, c.y)); }
    // The active mineral standing registered on the cell, by id; "" for none.
    std::string Standing(Cell c) {
        world::Mineral* m = world::MapManager::Instance()->GetMineral(c);
        return m && m->gameObject().activeInHierarchy() ? m->id : "";
    }
};

}  // namespace

TEST_F(LoadPass, EachSavedStateOfACellLeadsToItsCase) {
    // The stamp is 0 for a standing mineral, otherwise the harvest time. With the island
    // completed, a stamp of NOON - 60 is still today, so nothing returns; YESTERDAY rolls. Rate
    // 100 clears the stamp to 0, while rate 0 moves it to NOON, which uses up that day's roll. A
    // saved id outside the placed mineral's chain is replaced by the placed id, and its stamp is
    // kept.
    struct Case {
        std::string why, placed, savedId;
        int stamp;
        bool completed, ads;
        std::string standing, savedAfter;
        int stampAfter;
    } cases[] = {
        {"standing", "r_stone", "r_stone", 0, false, false, "r_stone", "r_stone", 0},
        {"harvested, island not completed", "r_c", "r_c", YESTERDAY, false, false, "", "r_c", YESTERDAY},
        {"harvested today", "r_c", "r_c", NOON - 60, true, false, "", "r_c", NOON - 60},
        {"harvested yesterday, rate 100", "r_c", "r_c", YESTERDAY, true, false, "r_c", "r_c", 0},
        {"harvested yesterday, rate 0", "r_stone", "r_stone", YESTERDAY, true, false, "", "r_stone", NOON},
        {"a successor stands", "r_a", "r_b", 0, false, false, "r_b", "r_b", 0},
        {"two down the chain", "r_a", "r_c", 0, false, false, "r_c", "r_c", 0},
        {"the chain's end harvested", "r_b", "r_c", YESTERDAY, true, false, "r_b", "r_b", 0},
        {"not in the chain", "r_stone", "r_gone", 0, false, false, "r_stone", "r_stone", 0},
        {"not in the chain, harvested", "r_c", "r_gone", YESTERDAY, false, false, "", "r_c", YESTERDAY},
        {"ad mineral with a clear stamp", "r_ads", "r_ads", 0, false, true, "r_ads", "r_ads", 0},
    };
    // The search text is exactly 10 characters long, so the replacement keeps the id and slips a
    // respawn rate of 0 in behind it.
    tables->assets["Config/ConfigResources"].replace(tables->assets["Config/ConfigResources"].find("\"r_stone\","),
                                                     10, "\"r_stone\",\"respawnRate\":0,");
    Start();
    for (const Case& c : cases) {
        // All cases share one fixture, so the previous state, prefab and quest flag have to be
        // reset before each load.
        map->resourceStates.clear();
        prefabs = json::array();
        Saved(AT, c.savedId, c.stamp);
        AddMineral(c.placed, AT, json::object(), c.ads);
        if (c.completed) quest.questCompleted.insert("q_final");
        else quest.questCompleted.erase("q_final");
        ASSERT_NE(Open(), nullptr) << c.why;
        rt.StepFor(0.3f, 0.05f);
        EXPECT_EQ(Standing(AT), c.standing) << c.why;
        EXPECT_EQ(State(AT)->id, c.savedAfter) << c.why;
        EXPECT_EQ(State(AT)->timeStampHarvest, c.stampAfter) << c.why;
        EXPECT_EQ(world::IsometricPathFinding::Instance()->IsTileMoveable(AT), c.standing.empty()) << c.why;
        // No ghost: at most one active mineral object on the cell.
        int active = 0;
        for (Mineral* m : rt.FindAll<Mineral>()) active += m->CurrentCellPos() == AT;
        EXPECT_EQ(active, c.standing.empty() ? 0 : 1) << c.why;
    }
}

// Index 15 of the first row is cell (15,7), so the rows run from the top down. The clearing
// empties the id and leaves the stamp at 0, so it does not read as a harvest.
TEST_F(LoadPass, AMineralOutsideEveryZoneIsClearedAFrameLater) {
    rows[0][15] = '.';
    AddMineral("r_stone", {15, 7});
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Standing({15, 7}), "");
    EXPECT_EQ(State({15, 7})->id, "");
    EXPECT_EQ(State({15, 7})->timeStampHarvest, 0);
}

// Without the building this is the case that respawns at rate 100. The blocked cell keeps its old
// stamp, unlike a failed roll, which would move it to NOON.
TEST_F(LoadPass, ABuildingOnTheCellKeepsAHarvestedMineralAway) {
    quest.questCompleted.insert("q_final");
    Saved(AT, "r_c", YESTERDAY);
    AddMineral("r_c", AT);
    AddBuilding("b_house", AT);
    ASSERT_NE(Open(), nullptr);
    rt.StepFor(0.3f, 0.05f);
    EXPECT_EQ(Standing(AT), "");
    EXPECT_EQ(State(AT)->timeStampHarvest, YESTERDAY);  // it rolls again on a later day
}

TEST_F(LoadPass, AHarvestLeavesItsSuccessorWhichTheNextLoadRestores) {
    AddCharacter(CharacterName::Amelia, {1, 1});
    AddMineral("r_a", AT);
    ASSERT_NE(Open(), nullptr);
    Own("ss_000", 5);
    MineralAt(AT)->OnClickHarvest();
    Character* amelia = CharacterOf(CharacterName::Amelia);
    ASSERT_TRUE(StepUntilPlaying(amelia, "Mine"));
    rt.StepFor(1, 0.05f);
    EXPECT_EQ(Standing(AT), "r_b");
    EXPECT_EQ(State(AT)->id, "r_b");
    // Only the prefabs are reset. The saved states stay, so the second load meets a placed r_a
    // with a saved r_b.
    prefabs = json::array();
    AddMineral("r_a", AT);
    ASSERT_NE(Open(), nullptr);
    rt.StepFor(0.2f, 0.05f);
    EXPECT_EQ(Standing(AT), "r_b");
}
