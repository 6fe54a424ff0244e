// Level keys, building and decoration lookups, and the animal and tree limits.
#include "data/config/config_wrapper_building.h"

#include <gtest/gtest.h>

#include "engine/runtime.h"

#include "data/config/config_fake_source.h"
#include "data/config/config_wrapper_animal.h"
#include "data/config/config_wrapper_decoration.h"
#include "data/config/config_wrapper_resource.h"
#include "data/config/config_wrapper_tree.h"

namespace isle::data {
namespace {

// Checks the level keys, the building and decoration lookups, and the animal and tree limits
// against small JSON tables held in memory. A table test puts its JSON into a FakeConfigData,
// wraps that in a ConfigSource and calls LoadConfig on a local wrapper; the expectations then go
// through static functions that read the loaded instance. A loaded table belongs to the runtime
// that was current at loading, so a runtime is created before the wrapper. The key test needs no
// runtime, since it only calls free functions.
TEST(LevelKeys, LevelIsClampedIntoOneTo999) {
    struct Case {
        int level;
        const char* key;
        const char* variant;
    };
    // Both ends of the range are covered: -3 and 0 come out as level 1 and 1500 as 999, while 1, 2
    // and 999 pass unchanged.
    const Case cases[] = {{-3, "b_15_1", "b_15_v_1"}, {0, "b_15_1", "b_15_v_1"},     {1, "b_15_1", "b_15_v_1"},
                          {2, "b_15_2", "b_15_v_2"},  {999, "b_15_999", "b_15_v_999"}, {1500, "b_15_999", "b_15_v_999"}};
    for (const Case& c : cases) {
        EXPECT_EQ(LevelKey("b_15", c.level), c.key);
        EXPECT_EQ(VariantKey("b_15", "v", c.level), c.variant);
    }
}

class BuildingTable : public ::testing::Test {
public:
    // Members are built in declaration order and destroyed in reverse, so the runtime is there
    // before the wrapper and outlives it.
    engine::Runtime rt;
protected:
    void SetUp() override {
        // The rows sit on the edges: b_0_1 at level 0 is keyed as level 1, b_20 is at the upper
        // bound, and b_15 ends at 3, so its level 4 has no row.
        data->assets["Config/ConfigBuildings"] = R"([
            {"id":"b_15","level":1,"unlockLevel":5,"cost":100},
            {"id":"b_15","level":2,"unlockLevel":6,"cost":200},
            {"id":"b_15","level":3,"unlockLevel":8,"cost":300},
            {"id":"b_0_1","level":0,"baseEnergy":2},
            {"id":"b_0_9","level":1,"storage":50,"unlockLevel":8,"buildable":false},
            {"id":"b_20","level":999,"cost":7}])";
        buildings.LoadConfig(source);
    }
    std::shared_ptr<FakeConfigData> data = std::make_shared<FakeConfigData>();
    // Built before SetUp adds the assets; it shares the same FakeConfigData, so LoadConfig still
    // finds them. It must stay below data, which it is initialized from.
    ConfigSource source = MakeFakeSource(data);
    ConfigWrapperBuilding buildings;
};

TEST_F(BuildingTable, LookupsByIdAndClampedLevel) {
    EXPECT_EQ(ConfigWrapperBuilding::GetBuildingData("b_0_1", 0), ConfigWrapperBuilding::GetBuildingData("b_0_1", 1));
    EXPECT_EQ(ConfigWrapperBuilding::GetBuildingData("b_20", 1500)->cost, 7);
    // A level within 1..999 that has no row gives null; buildings do not fall back to the top
    // level as decorations do.
    EXPECT_EQ(ConfigWrapperBuilding::GetBuildingData("b_15", 4), nullptr);
    EXPECT_EQ(ConfigWrapperBuilding::GetBuildingMaxLevel("b_15"), 3);
    EXPECT_EQ(ConfigWrapperBuilding::GetBuildingMaxLevel("b_99"), 0);
    EXPECT_EQ(ConfigWrapperBuilding::GetMaxBuildingData("b_15")->cost, 300);
    EXPECT_EQ(ConfigWrapperBuilding::GetMaxBuildingData("b_99"), nullptr);
    EXPECT_EQ(ConfigWrapperBuilding::GetEnergyBuilding(), (std::set<std::string>{"b_0_1"}));
    EXPECT_EQ(ConfigWrapperBuilding::GetStorageBuilding(), (std::set<std::string>{"b_0_9"}));
}

TEST_F(BuildingTable, LevelUpListsTheTopLevelOfBuildableBuildings) {
    // The levels of b_15 unlock at 5, 6 and 8, and only the last one counts. b_0_9 also unlocks at
    // 8 but is not buildable, so it stays out.
    EXPECT_EQ(ConfigWrapperBuilding::GetUnlockByLevelUp(8), (std::vector<std::string>{"b_15x3"}));
    EXPECT_TRUE(ConfigWrapperBuilding::GetUnlockByLevelUp(5).empty());
}

TEST(DecorationTable, VariantBaseAndTopLevelRows) {
    engine::Runtime rt;
    auto data = std::make_shared<FakeConfigData>();
    // The red variant comes before the base row under the same level key d_01_1, so the order in
    // which rows claim a key is tested too.
    data->assets["Config/ConfigDecorations"] = R"([
        {"id":"d_01","currentID":"red","level":1,"cost":{"id":"","count":"0"},"maxQuantity":1},
        {"id":"d_01","level":1,"cost":{"id":"ss_003","count":"50"},"maxQuantity":2},
        {"id":"d_01","level":4,"cost":{"id":"ss_003","count":"90"},"maxQuantity":4},
        {"id":"d_02","currentID":"blue","level":1,"cost":{"id":"ss_001","count":"5"},"unlockLevel":3,"isGate":true},
        {"id":"d_03","level":1,"cost":{"id":"","count":"0"},"unlockLevel":3}])";
    ConfigSource source = MakeFakeSource(data);
    ConfigWrapperDecoration decorations;
    decorations.LoadConfig(source);

    EXPECT_EQ(ConfigWrapperDecoration::GetDecorationData("d_01", 1, "red")->maxQuantity, 1);
    EXPECT_EQ(ConfigWrapperDecoration::GetDecorationData("d_01", 1, "")->maxQuantity, 2);
    EXPECT_EQ(ConfigWrapperDecoration::GetDecorationData("d_01", 1, "green")->maxQuantity, 2);
    // Level 9 has no row, so the row of the highest level, 4, answers.
    EXPECT_EQ(ConfigWrapperDecoration::GetDecorationData("d_01", 9, "")->maxQuantity, 4);
    EXPECT_EQ(ConfigWrapperDecoration::GetDecorationData("d_02", 1, "")->currentID, "blue");  // only a variant row
    EXPECT_EQ(ConfigWrapperDecoration::GetDecorationData("d_99", 1, ""), nullptr);
    EXPECT_EQ(ConfigWrapperDecoration::GetDecorationMaxLevel("d_01"), 4);

    auto bases = ConfigWrapperDecoration::GetAllBaseDecorations();
    ASSERT_EQ(bases.size(), 4u);  // d_01_1, d_01_4, d_02_1, d_03_1 in first-seen order
    // The base row took over the key from the red variant but kept its first place in the order.
    EXPECT_EQ(bases[0]->maxQuantity, 2);
    auto shop = ConfigWrapperDecoration::GetUniqueDecorations();
    // The red row has no cost id, so d_01 enters with its first priced row, at 50. Its level 4 row
    // is a repeat, and d_03 has no cost id at all.
    ASSERT_EQ(shop.size(), 2u);
    EXPECT_EQ(shop[0]->cost.countValue, 50);
    EXPECT_EQ(shop[1]->id, "d_02");
    EXPECT_EQ(ConfigWrapperDecoration::GetAllVariantsForDecoration("d_01").size(), 3u);
    // d_03 unlocks at 3 as well but is not marked as a gate.
    EXPECT_EQ(ConfigWrapperDecoration::GetUnlockByLevelUp(3), (std::vector<std::string>{"d_02"}));
    // No row has this id; the "d_" prefix alone decides.
    EXPECT_TRUE(ConfigWrapperDecoration::IsStorageObject("d_77"));
}

TEST(AnimalLimits, CurrentAndNextLimitByPlayerLevel) {
    engine::Runtime rt;
    auto data = std::make_shared<FakeConfigData>();
    data->assets["Config/ConfigAnimals"] = R"([{"id":"a_01","unlockLevel":3,
        "levelLimits":[{"level":1,"limit":2},{"level":10,"limit":4},{"level":20,"limit":6}]},
        {"id":"a_02","levelLimits":[{"level":5,"limit":1}]}])";
    data->assets["Config/ConfigTrees"] = R"([{"id":"tr_01","levelLimits":[{"level":2,"limit":3}]}])";
    ConfigSource source = MakeFakeSource(data);
    ConfigWrapperAnimal animals;
    ConfigWrapperTree trees;
    animals.LoadConfig(source);
    trees.LoadConfig(source);

    struct Case {
        int level, current, next;
    };
    // A threshold counts from its own level on: 9 still has limit 2, 10 already has 4. Past the
    // last threshold, at 25, the limit stays 6 and the next entry is the first one again, with
    // level 1.
    const Case cases[] = {{9, 2, 10}, {10, 4, 20}, {25, 6, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(ConfigWrapperAnimal::GetCurrentLimitAnimal("a_01", c.level), c.current) << c.level;
        EXPECT_EQ(ConfigWrapperAnimal::GetNextLevelLimit("a_01", c.level)->level, c.next) << c.level;
    }
    // Below the first threshold, here 5, the limit is 0.
    EXPECT_EQ(ConfigWrapperAnimal::GetCurrentLimitAnimal("a_02", 4), 0);
    EXPECT_EQ(ConfigWrapperAnimal::GetMaxLevelLimit("a_01")->limit, 6);
    EXPECT_EQ(ConfigWrapperAnimal::GetNextLevelLimit("a_99", 1), nullptr);
    EXPECT_EQ(ConfigWrapperAnimal::GetUnlockByLevelUp(3), (std::vector<std::string>{"a_01"}));
    EXPECT_EQ(ConfigWrapperTree::GetCurrentLimitTree("tr_01", 1), 0);
    EXPECT_EQ(ConfigWrapperTree::GetCurrentLimitTree("tr_01", 2), 3);
}

}  // namespace
}  // namespace isle::data
