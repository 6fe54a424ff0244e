// Order tables.
#include "data/config/config_wrapper_order.h"

#include <optional>

#include "data/config/config_loader.h"
#include "frame/utils.h"

namespace isle::data {
namespace {
// Loads the order-board and trade-boat settings, their rewards and the leaderboard milestones,
// then serves them through static getters. Tiers and order-board rewards are looked up through
// maps of pointers into the loaded vectors, so each map is rebuilt after its vector is filled.
// Milestones can also be read again on their own from the remembered source.
const std::vector<OrderRewardData> NO_REWARDS;
const std::vector<std::string> NO_IDS;

// Keys are the level as decimal text, which TierByLevel parses back. The pointers refer to rows
// inside base, so this must run again whenever base is replaced.
void IndexTiers(const OrderBoardBase& base, std::unordered_map<std::string, const OrderBoardData*>& tiers) {
    tiers.clear();
    for (const OrderBoardData& tier : base.orderBoardDatas) tiers[std::to_string(tier.level)] = &tier;
}
}  // namespace

void ConfigWrapperOrder::LoadConfig(const ConfigSource& source) {
    SetInstance();
    // Only the address is kept, so the source must stay alive as long as LoadLeaderboardMilestones
    // may be called.
    source_ = &source;
    orderBoardRewardDatas = LoadTable<OrderRewardData>(source, "ConfigOrderRewards");
    tradeBoatRewardDatas = LoadTable<OrderRewardData>(source, "ConfigTradeBoatRewards");
    ReadLeaderboardMilestones(source);

    // Starts from defaults, and resets again if the read fails, so neither an earlier load nor a
    // partly filled object reaches the index.
    orderBoardBase = {};
    if (!ReadObjectWithFallback(source, "ConfigOrdersBoard", "Config/ConfigOrdersBoard", orderBoardBase))
        orderBoardBase = {};
    IndexTiers(orderBoardBase, orderBoards);
    tradeBoatBase = {};
    if (!ReadObjectWithFallback(source, "ConfigTradeBoat", "Config/ConfigTradeBoat", tradeBoatBase))
        tradeBoatBase = {};
    IndexTiers(tradeBoatBase, tradeBoat);

    orderBoardRewards.clear();
    // Only order-board rewards are indexed; a trade-boat reward id is not found by
    // GetOrderRewardData.
    for (const OrderRewardData& r : orderBoardRewardDatas) orderBoardRewards[r.id] = &r;
}

void ConfigWrapperOrder::ReadLeaderboardMilestones(const ConfigSource& source) {
    auto records =
        ReadArrayWithFallback<LeaderboardMilestoneData>(source, "leader_board_milestone", "Config/leader_board_milestone");
    leaderboardMilestonesByScoreType.clear();
    scoreTypes.clear();
    for (LeaderboardMilestoneData& r : records) {
        // The count must come before the assignment below, because operator[] inserts the key and
        // a new type would no longer look new.
        if (!leaderboardMilestonesByScoreType.count(r.scoreType)) scoreTypes.push_back(r.scoreType);
        leaderboardMilestonesByScoreType[r.scoreType] = std::move(r.milestones);  // a later record replaces
    }
}

void ConfigWrapperOrder::LoadLeaderboardMilestones() {
    // Does nothing until a load has set the source. A reload clears the map, so pointers handed
    // out earlier by GetLeaderboardMilestonesByScoreType become invalid.
    if (Instance() && Instance()->source_) Instance()->ReadLeaderboardMilestones(*Instance()->source_);
}

const OrderBoardData* ConfigWrapperOrder::TierByLevel(
    const std::unordered_map<std::string, const OrderBoardData*>& tiers, int level) {
    const OrderBoardData* best = nullptr;
    int bestKey = 0;
    for (const auto& [key, tier] : tiers) {
        const std::optional<int> k = frame::Utils::TryParseInt(key);
        if (!k || *k > level) continue;  // not a number, or above the level
        // Keeps the largest key that passes, so the map's unspecified order does not matter. With
        // keys 1, 5 and 12, level 11 gives tier 5.
        if (!best || *k > bestKey) {
            best = tier;
            bestKey = *k;
        }
    }
    return best;
}

const OrderBoardData* ConfigWrapperOrder::GetOrderBoardDataByLevel(int level) {
    return Instance() ? TierByLevel(Instance()->orderBoards, level) : nullptr;
}

const OrderBoardData* ConfigWrapperOrder::GetTradeBoatDataByLevel(int level) {
    return Instance() ? TierByLevel(Instance()->tradeBoat, level) : nullptr;
}

const std::vector<std::string>& ConfigWrapperOrder::GetListItems() {
    return Instance() ? Instance()->orderBoardBase.listItem : NO_IDS;
}

std::string ConfigWrapperOrder::GetOrderRewardId(const std::string& sourceId, int index) {
    return sourceId + "_" + std::to_string(index);
}

const OrderRewardData* ConfigWrapperOrder::GetOrderRewardData(const std::string& id) {
    if (!Instance()) return nullptr;
    auto it = Instance()->orderBoardRewards.find(id);
    return it == Instance()->orderBoardRewards.end() ? nullptr : it->second;
}

const std::vector<OrderRewardData>& ConfigWrapperOrder::GetTradeBoatRewardsData() {
    return Instance() ? Instance()->tradeBoatRewardDatas : NO_REWARDS;
}

const std::vector<OrderRewardData>& ConfigWrapperOrder::GetOrderBoardRewardsData() {
    return Instance() ? Instance()->orderBoardRewardDatas : NO_REWARDS;
}

const std::vector<LeaderboardRewardData>* ConfigWrapperOrder::GetLeaderboardMilestonesByScoreType(
    const std::string& scoreType) {
    if (!Instance()) return nullptr;
    auto it = Instance()->leaderboardMilestonesByScoreType.find(scoreType);
    // A score type whose milestone list is empty still yields a non-null pointer; null means the
    // type is unknown.
    return it == Instance()->leaderboardMilestonesByScoreType.end() ? nullptr : &it->second;
}

bool ConfigWrapperOrder::HasMilestonesForScoreType(const std::string& scoreType) {
    return GetLeaderboardMilestonesByScoreType(scoreType) != nullptr;
}

const std::vector<std::string>& ConfigWrapperOrder::GetAvailableScoreTypes() {
    return Instance() ? Instance()->scoreTypes : NO_IDS;
}

}  // namespace isle::data
