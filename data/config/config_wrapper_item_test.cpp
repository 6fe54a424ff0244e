// Item values, crafting buildings, level-up unlocks, the random tool, level clamping and energy packs.
#include "data/config/config_wrapper_item.h"

#include <gtest/gtest.h>

#include "engine/runtime.h"

#include "data/config/config_fake_source.h"
#include "data/config/config_wrapper_level.h"
#include "engine/log.h"

namespace isle::data {
namespace {

// Checks the item lookups, and further down the level and energy pack tables, against small JSON
// tables. The fixture fills a FakeConfigData in SetUp and loads one ConfigWrapperItem from it,
// after which the tests ask through the static functions; only the random tool test touches the
// instance itself, to replace its index source. The runtime is declared first so that it exists
// before the wrapper and outlives it. The tests outside the fixture create their own runtime and
// wrapper, except the one that asks with nothing loaded.
class ItemTables : public ::testing::Test {
public:
    engine::Runtime rt;
protected:
    void SetUp() override {
        // Four rows unlock at level 4, yet only m_02 may be listed there: m_40 and m_41 have an
        // energyPerOne and count as fish, and m_05 is hidden.
        data->assets["Config/ConfigMaterials"] = R"([
            {"id":"m_01","toExp":2,"gemPerOne":0.5,"coinPerOne":3,"unlockLevel":1},
            {"id":"m_02","toExp":3,"unlockLevel":4},
            {"id":"m_40","unlockLevel":4,"energyPerOne":2,"showOnLevelUp":true},
            {"id":"m_41","unlockLevel":4,"energyPerOne":3},
            {"id":"m_05","unlockLevel":4,"showOnLevelUp":false}])";
        data->assets["Config/ConfigTools"] = R"([
            {"id":"t_01","unlockLevel":4,"gemPerOne":2,"foodFor":"a_01"},
            {"id":"t_02","unlockLevel":6},
            {"id":"t_03","unlockLevel":4,"showOnLevelUp":false}])";
        data->assets["Config/ConfigSpecials"] = R"([{"id":"s_48","toExp":9,"unlockLevel":2}])";
        data->assets["Config/ConfigBoosterTime"] = R"([{"id":"bs_01","time":30,"gemPerOne":4},
                                                      {"id":"bs_01","time":60,"gemPerOne":8}])";
        data->assets["Config/ConfigFishCollectionReward"] = R"([{"id":"fish_2","rewards":[{"id":"ss_001","count":"5"}]}])";
        // The order differs from the tool table's, so the draws below show that positions in this
        // list count.
        data->assets["Config/ConfigRandomTool"] = R"(["t_02","t_01"])";
        data->assets["Config/ConfigBuildings"] = R"([
            {"id":"b_0_3","level":1,"canCraft":["t_01"]},
            {"id":"b_0_4","level":1,"canCraft":["t_01","t_02"]}])";
        items.LoadConfig(source);
    }

    std::shared_ptr<FakeConfigData> data = std::make_shared<FakeConfigData>();
    ConfigSource source = MakeFakeSource(data);
    ConfigWrapperItem items;
};

TEST_F(ItemTables, ValueLookupsDispatchOnThePrefixAndGiveZeroOtherwise) {
    struct Case {
        const char* id;
        float cost, coin, exp;
        int unlock;
    };
    // The zero rows fail in different ways: "ss_001" has a prefix that belongs to no table, "x"
    // and "" are too short, and "m_99" has a known prefix but no row.
    const Case cases[] = {
        {"m_01", 0.5f, 3, 2, 1}, {"t_01", 2, 0, 0, 4}, {"s_48", 0, 0, 9, 2},
        {"bs_01", 4, 0, 0, 0},  // a repeated booster id answers with its first row
        {"ss_001", 0, 0, 0, 0}, {"x", 0, 0, 0, 0}, {"", 0, 0, 0, 0}, {"m_99", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(ConfigWrapperItem::GetItemCost(c.id), c.cost) << c.id;
        EXPECT_FLOAT_EQ(ConfigWrapperItem::GetItemToCoin(c.id), c.coin) << c.id;
        EXPECT_FLOAT_EQ(ConfigWrapperItem::GetItemToExp(c.id), c.exp) << c.id;
        EXPECT_EQ(ConfigWrapperItem::GetItemUnlockLevel(c.id), c.unlock) << c.id;
    }
}

TEST_F(ItemTables, LookupsAnswerWithTheWrappersOwnRows) {
    // Compares addresses, so a lookup that answered with a copy of the row would fail.
    EXPECT_EQ(ConfigWrapperItem::GetToolData("t_02"), &ConfigWrapperItem::GetAllToolData()[1]);
    EXPECT_EQ(ConfigWrapperItem::GetMaterialData("nope"), nullptr);
    EXPECT_EQ(ConfigWrapperItem::GetFishCollectionRewardData("fish_2")->rewards[0].countValue, 5);
    EXPECT_EQ(ConfigWrapperItem::GetFoodFor("t_01"), "a_01");
    EXPECT_TRUE(ConfigWrapperItem::IsInventoryItem("t_09"));
    // s_48 has a row, but special items are not inventory items.
    EXPECT_FALSE(ConfigWrapperItem::IsInventoryItem("s_48"));
}

TEST_F(ItemTables, AToolIsCraftedByTheFirstBuildingThatListsIt) {
    // Both buildings list t_01 and the earlier row wins; t_02 is listed by the second only, and
    // t_03 by neither.
    EXPECT_EQ(ConfigWrapperItem::GetToolCraftFrom("t_01").value_or(""), "b_0_3");
    EXPECT_EQ(ConfigWrapperItem::GetToolCraftFrom("t_02").value_or(""), "b_0_4");
    EXPECT_FALSE(ConfigWrapperItem::GetToolCraftFrom("t_03").has_value());
}

TEST_F(ItemTables, FishAreKnownByEnergyPerOneAndNeverListedAsLevelUnlocks) {
    EXPECT_TRUE(ConfigWrapperItem::IsFish("m_40"));
    EXPECT_FALSE(ConfigWrapperItem::IsFish("m_01"));
    // Tools come first. t_03 and m_05 are hidden, and m_40 is left out as a fish although its row
    // asks to be shown.
    EXPECT_EQ(ConfigWrapperItem::GetUnlockByLevelUp(4), (std::vector<std::string>{"t_01", "m_02"}));
    ASSERT_EQ(ConfigWrapperItem::GetAllFishData().size(), 2u);
    auto level3 = ConfigWrapperItem::GetAllFishDataByLevel(3);
    ASSERT_EQ(level3.size(), 1u);
    EXPECT_EQ(level3[0]->id, "m_41");
    // Rows without an energyPerOne must not match level 0.
    EXPECT_TRUE(ConfigWrapperItem::GetAllFishDataByLevel(0).empty());
}

TEST_F(ItemTables, RandomToolComesFromTheUnlockedOnes) {
    // Picks the last candidate. At level 4 only t_01 is unlocked, so the index is 0; at level 6
    // the candidates are t_02 and t_01, and index 1 gives t_01 again.
    items.randomIndex = [](int count) { return count - 1; };
    EXPECT_EQ(ConfigWrapperItem::GetRandomToolUnlock(4).value_or(""), "t_01");
    EXPECT_EQ(ConfigWrapperItem::GetRandomToolUnlock(6).value_or(""), "t_01");
    items.randomIndex = [](int) { return 0; };
    EXPECT_EQ(ConfigWrapperItem::GetRandomToolUnlock(6).value_or(""), "t_02");

    engine::LogCapture log;
    // Both listed tools unlock later than level 1, so there is nothing to draw and the warning
    // names the level.
    EXPECT_FALSE(ConfigWrapperItem::GetRandomToolUnlock(1).has_value());
    EXPECT_TRUE(log.Contains("Không tìm thấy công cụ nào đã mở khóa ở cấp độ: 1"));
}

// Neither a runtime nor a wrapper exists here, so the static functions must cope without an
// instance.
TEST(ItemTablesUnloaded, LookupsBeforeLoadingAnswerNone) {
    EXPECT_EQ(ConfigWrapperItem::GetToolData("t_01"), nullptr);
    EXPECT_TRUE(ConfigWrapperItem::GetAllToolData().empty());
    EXPECT_EQ(ConfigWrapperLevel::GetLevelData(1), nullptr);
}

TEST(LevelTable, LevelsAreClampedIntoTheTable) {
    engine::Runtime rt;
    auto data = std::make_shared<FakeConfigData>();
    // Level 4 is left out to make a gap inside the table.
    data->assets["Config/ConfigLevels"] = R"([
        {"level":1,"expNeed":10,"maxEnergy":50},{"level":2,"expNeed":20},{"level":3,"expNeed":40},
        {"level":5,"expNeed":80},{"level":6,"expNeed":160,"maxEnergy":70}])";
    ConfigSource source = MakeFakeSource(data);
    ConfigWrapperLevel levels;
    levels.LoadConfig(source);
    struct Case {
        int asked;
        int row;  // 0: none
    };
    // Levels below 1 give the first row and levels above 6 the last, but the gap at 4 gives none
    // instead of a neighbouring row.
    const Case cases[] = {{0, 1}, {-5, 1}, {1, 1}, {3, 3}, {4, 0}, {6, 6}, {7, 6}, {1000, 6}};
    for (const Case& c : cases) {
        const LevelData* row = ConfigWrapperLevel::GetLevelData(c.asked);
        if (c.row == 0) {
            EXPECT_EQ(row, nullptr) << c.asked;
        } else {
            // Ends the test on null, before the next line reads through the pointer.
            ASSERT_NE(row, nullptr) << c.asked;
            EXPECT_EQ(row->level, c.row) << c.asked;
        }
    }
    EXPECT_EQ(ConfigWrapperLevel::GetMaxLevel(), 6);
    EXPECT_EQ(ConfigWrapperLevel::GetMaxLevelData()->maxEnergy, 70);
}

// A table belongs to the game that loaded it: a second runtime sees none, and its own goes with it.
TEST(LevelTable, EachRuntimeReadsOnlyTheTableItLoaded) {
    engine::Runtime first;
    auto data = std::make_shared<FakeConfigData>();
    data->assets["Config/ConfigLevels"] = R"([{"level":1,"maxEnergy":50}])";
    ConfigWrapperLevel levels;
    levels.LoadConfig(MakeFakeSource(data));
    {
        engine::Runtime second;
        // The first table is still alive, but it belongs to the other runtime.
        EXPECT_EQ(ConfigWrapperLevel::GetLevelData(1), nullptr);
        ConfigWrapperLevel other;
        // Overwrites the asset the first wrapper was loaded from; the 50 expected at the end shows
        // that the wrapper kept the rows it had read.
        data->assets["Config/ConfigLevels"] = R"([{"level":1,"maxEnergy":80}])";
        other.LoadConfig(MakeFakeSource(data));
        EXPECT_EQ(ConfigWrapperLevel::GetLevelData(1)->maxEnergy, 80);
    }
    // At the end of the block the second wrapper goes before its runtime, and the first runtime is
    // current again with its own table.
    ASSERT_NE(ConfigWrapperLevel::GetLevelData(1), nullptr);
    EXPECT_EQ(ConfigWrapperLevel::GetLevelData(1)->maxEnergy, 50);
}

TEST(EnergyPackTable, FirstRowOfAnIdAnswers) {
    engine::Runtime rt;
    auto data = std::make_shared<FakeConfigData>();
    // energy_1 appears twice, with gem 10 and 99, and the earlier row must answer.
    data->assets["Config/ConfigEnergyPacks"] =
        R"([{"id":"energy_1","gem":10,"energy":50},{"id":"bomb_1","gem":5,"range":1},{"id":"energy_1","gem":99}])";
    ConfigSource source = MakeFakeSource(data);
    ConfigWrapperEnergyPack packs;
    packs.LoadConfig(source);
    EXPECT_EQ(ConfigWrapperEnergyPack::GetEnergyPackById("energy_1")->gem, 10);
    EXPECT_EQ(ConfigWrapperEnergyPack::GetEnergyPackById("bomb_1")->range, 1);
    EXPECT_EQ(ConfigWrapperEnergyPack::GetEnergyPackById("bomb_9"), nullptr);
}

}  // namespace
}  // namespace isle::data
