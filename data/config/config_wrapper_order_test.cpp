// Order tiers by level, reward ids and the leaderboard milestones.
#include "data/config/config_wrapper_order.h"

#include <gtest/gtest.h>

#include "engine/runtime.h"

#include "data/config/config_fake_source.h"
#include "engine/log.h"

namespace isle::data {
namespace {

// Checks the order wrapper against tables held in memory: tier choice, remote replacement, reward
// ids and milestone reloads. Tests put JSON text into a FakeConfigData, build a source from it,
// load a wrapper and then ask the static getters. This helper writes a board whose slots are ten
// times the level, so a returned tier can be recognised by its slots.
std::string Tiers(std::initializer_list<int> levels) {
    std::string text = R"({"listItem":["m_01","t_01"],"orderBoardDatas":[)";
    bool first = true;
    for (int level : levels) {
        text += (first ? "" : ",") + std::string(R"({"level":)") + std::to_string(level) +
                R"(,"slots":)" + std::to_string(level * 10) + "}";
        first = false;
    }
    return text + "]}";
}

TEST(OrderTiers, LargestLevelKeyNotAboveThePlayersLevelInAnyTableOrder) {
    engine::Runtime rt;
    // The second table puts the highest tier first, which would expose a lookup that relies on
    // rows being sorted.
    for (const std::string& tiers : {Tiers({1, 5, 12}), Tiers({12, 1, 5})}) {
        auto data = std::make_shared<FakeConfigData>();
        data->assets["Config/ConfigOrdersBoard"] = tiers;
        data->assets["Config/ConfigTradeBoat"] = tiers;
        ConfigSource source = MakeFakeSource(data);
        ConfigWrapperOrder orders;
        orders.LoadConfig(source);
        struct Case {
            int level, tier;  // 0: none
        };
        // Covers a level below the lowest key (0), exact keys (1, 5, 12), levels between keys (4,
        // 11) and one above the last key (40).
        const Case cases[] = {{0, 0}, {1, 1}, {4, 1}, {5, 5}, {11, 5}, {12, 12}, {40, 12}};
        for (const Case& c : cases) {
            // Both getters have the same signature, so one loop holds the board and the boat to
            // the same rule.
            for (auto* lookup : {&ConfigWrapperOrder::GetOrderBoardDataByLevel, &ConfigWrapperOrder::GetTradeBoatDataByLevel}) {
                const OrderBoardData* tier = lookup(c.level);
                if (c.tier == 0) {
                    EXPECT_EQ(tier, nullptr) << c.level;
                } else {
                    // ASSERT stops the test here, before the null pointer would be dereferenced
                    // below.
                    ASSERT_NE(tier, nullptr) << c.level;
                    EXPECT_EQ(tier->slots, c.tier * 10) << c.level;
                }
            }
        }
        EXPECT_EQ(ConfigWrapperOrder::GetListItems(), (std::vector<std::string>{"m_01", "t_01"}));
    }
}

TEST(OrderTiers, NoTiersBeforeLoadingOrWithAnEmptyTable) {
    engine::Runtime rt;
    // No wrapper has been loaded yet, so this takes the no-instance path; the same call at the end
    // goes through a loaded but empty index.
    EXPECT_EQ(ConfigWrapperOrder::GetTradeBoatDataByLevel(5), nullptr);
    auto data = std::make_shared<FakeConfigData>();
    data->assets["Config/ConfigTradeBoat"] = R"({"orderBoardDatas":[]})";
    ConfigSource source = MakeFakeSource(data);
    ConfigWrapperOrder orders;
    orders.LoadConfig(source);
    EXPECT_EQ(ConfigWrapperOrder::GetTradeBoatDataByLevel(5), nullptr);
}

TEST(OrderTiers, RemoteTiersReplaceTheShippedOnesAndAMalformedOneIsSkipped) {
    engine::Runtime rt;
    auto data = std::make_shared<FakeConfigData>();
    data->assets["Config/ConfigOrdersBoard"] = Tiers({1});
    data->assets["Config/ConfigTradeBoat"] = Tiers({1});
    data->remote["ConfigOrdersBoard"] = Tiers({1, 3});
    // The text breaks off before the array and the outer object are closed, so it cannot be parsed
    // as a whole.
    data->remote["ConfigTradeBoat"] = R"({"orderBoardDatas":[{"level":3})";
    ConfigSource source = MakeFakeSource(data);
    ConfigWrapperOrder orders;
    // The capture must exist before LoadConfig, since the message is logged during the load.
    engine::LogCapture log;
    orders.LoadConfig(source);
    // The remote board has tiers 1 and 3, so level 4 gives 3; the shipped board alone would give
    // 1.
    EXPECT_EQ(ConfigWrapperOrder::GetOrderBoardDataByLevel(4)->level, 3);
    // Getting 1 rather than 3 shows that the tier readable in the broken remote text was not kept.
    EXPECT_EQ(ConfigWrapperOrder::GetTradeBoatDataByLevel(4)->level, 1);
    EXPECT_TRUE(log.Contains("remote value \"ConfigTradeBoat\" skipped"));
}

TEST(OrderRewards, IdsAndRows) {
    engine::Runtime rt;
    // Building an id needs no loaded table, so this runs before any wrapper exists.
    EXPECT_EQ(ConfigWrapperOrder::GetOrderRewardId("os_1", 3), "os_1_3");
    auto data = std::make_shared<FakeConfigData>();
    data->assets["Config/ConfigOrderRewards"] = R"([{"id":"os_1_0","rewards":[{"id":"ss_003","count":"40"}]}])";
    data->assets["Config/ConfigTradeBoatRewards"] = R"([{"id":"tb_1_0"},{"id":"tb_1_1"}])";
    ConfigSource source = MakeFakeSource(data);
    ConfigWrapperOrder orders;
    orders.LoadConfig(source);
    // The table holds the count as text, \"40\"; countValue is its number.
    EXPECT_EQ(ConfigWrapperOrder::GetOrderRewardData("os_1_0")->rewards[0].countValue, 40);
    // The row exists in the trade-boat table, but the id lookup covers only order-board rewards.
    EXPECT_EQ(ConfigWrapperOrder::GetOrderRewardData("tb_1_0"), nullptr);
    EXPECT_EQ(ConfigWrapperOrder::GetTradeBoatRewardsData().size(), 2u);
}

TEST(LeaderboardMilestones, ALaterRecordOfAScoreTypeReplacesTheEarlierOne) {
    engine::Runtime rt;
    auto data = std::make_shared<FakeConfigData>();
    data->assets["Config/leader_board_milestone"] = R"([
        {"scoreType":"energy","milestones":[{"score":10}]},
        {"scoreType":"order","milestones":[{"score":5}]},
        {"scoreType":"energy","milestones":[{"score":20},{"score":40}]}])";
    ConfigSource source = MakeFakeSource(data);
    ConfigWrapperOrder orders;
    orders.LoadConfig(source);
    const auto* energy = ConfigWrapperOrder::GetLeaderboardMilestonesByScoreType("energy");
    ASSERT_NE(energy, nullptr);
    // The later energy record has two milestones and the earlier one has one, so a size of 2 rules
    // out both merging (3) and keeping the first.
    ASSERT_EQ(energy->size(), 2u);
    EXPECT_EQ((*energy)[0].score, 20);
    // Energy stays first and is listed once, although its last record comes after the order
    // record.
    EXPECT_EQ(ConfigWrapperOrder::GetAvailableScoreTypes(), (std::vector<std::string>{"energy", "order"}));
    EXPECT_FALSE(ConfigWrapperOrder::HasMilestonesForScoreType("gem"));

    // The source reads through the same shared data, so changing the asset here is visible to the
    // reload without building a new source.
    data->assets["Config/leader_board_milestone"] = R"([{"scoreType":"gem","milestones":[]}])";
    ConfigWrapperOrder::LoadLeaderboardMilestones();
    // The gem list is empty, yet the type counts as present because its record exists.
    EXPECT_TRUE(ConfigWrapperOrder::HasMilestonesForScoreType("gem"));
    // A reload replaces the whole set, so types missing from the new table disappear.
    EXPECT_FALSE(ConfigWrapperOrder::HasMilestonesForScoreType("energy"));
}

}  // namespace
}  // namespace isle::data
