// Order-board and trade-boat tiers by player level, their reward tables, and the leaderboard milestones.
#pragma once
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/config/base_config_wrapper.h"
#include "data/config/config_quest_data.h"

namespace isle::data {

// Holds the order tables and gives static access to them through the current instance. LoadConfig
// fills the vectors first and then the maps that point into them, so copying or resizing a vector
// alone would leave its map stale. Tier lookups share TierByLevel, and the milestones can be
// reloaded separately.
class ConfigWrapperOrder : public ConfigWrapperInstance<ConfigWrapperOrder> {
public:
    void LoadConfig(const ConfigSource& source) override;

    // The tier with the largest level key not above the level; none when every key is above it.
    static const OrderBoardData* GetOrderBoardDataByLevel(int level);
    static const OrderBoardData* GetTradeBoatDataByLevel(int level);
    static const std::vector<std::string>& GetListItems();
    static std::string GetOrderRewardId(const std::string& sourceId, int index);
    static const OrderRewardData* GetOrderRewardData(const std::string& id);
    static const std::vector<OrderRewardData>& GetTradeBoatRewardsData();
    static const std::vector<OrderRewardData>& GetOrderBoardRewardsData();
    // The pointer is valid until the next load or milestone reload.
    static const std::vector<LeaderboardRewardData>* GetLeaderboardMilestonesByScoreType(const std::string& scoreType);
    static bool HasMilestonesForScoreType(const std::string& scoreType);
    static const std::vector<std::string>& GetAvailableScoreTypes();
    // Rereads only the milestones and score types; tiers and rewards keep their rows.
    static void LoadLeaderboardMilestones();

private:
    static const OrderBoardData* TierByLevel(const std::unordered_map<std::string, const OrderBoardData*>& tiers,
                                             int level);
    void ReadLeaderboardMilestones(const ConfigSource& source);

    const ConfigSource* source_ = nullptr;  // for the milestone reload
    std::vector<OrderRewardData> orderBoardRewardDatas;
    std::vector<OrderRewardData> tradeBoatRewardDatas;
    // Order-board rewards by id, pointing into orderBoardRewardDatas.
    std::unordered_map<std::string, const OrderRewardData*> orderBoardRewards;
    OrderBoardBase orderBoardBase;
    OrderBoardBase tradeBoatBase;
    // Keyed by the tier level as text, pointing into orderBoardBase; tradeBoat does the same for
    // tradeBoatBase.
    std::unordered_map<std::string, const OrderBoardData*> orderBoards;
    std::unordered_map<std::string, const OrderBoardData*> tradeBoat;
    std::unordered_map<std::string, std::vector<LeaderboardRewardData>> leaderboardMilestonesByScoreType;
    // Each type appears once, even when several records name it.
    std::vector<std::string> scoreTypes;  // first-seen order
};

}  // namespace isle::data
