// Random orders for the island's order board ("os_0", filled slot by slot) and trade boat ("os_1", three
// groups at once, with rewards): each order asks for items whose summed gem value fits the player's tier.
#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/wrappers/data_wrapper_seams.h"

namespace isle::data {

// Static operations on the saved order sources of the open island. RenewOrder adds one order to a
// source, while RenewOrderSource resets a whole source in place: the board is left empty and the
// boat is filled at once.
class DataWrapperOrder : public StateWrapper<DataWrapperOrder> {
public:
    static constexpr const char* ORDER_BOARD_ID = "os_0";
    static constexpr const char* TRADE_BOAT_ID = "os_1";
    // Added to the current time when the boat is renewed: renewal at 5000 gives a timeCompleted of
    // 69800.
    static constexpr int ORDER_LIFETIME = 64800;  // 18 hours
    static constexpr int MAX_DRAWS = 50;
    // With three slots per group the boat holds orders 0 to 8, and an order's group is its index
    // divided by three.
    static constexpr int TRADE_BOAT_GROUPS = 3;
    static constexpr size_t REWARDS_PER_ROW = 2;
    // Fallback orders use this count whatever the tier's range is, so m_200 x2 is worth 400 even
    // under a maximum of 150.
    static constexpr int FALLBACK_COUNT = 2;

    static std::shared_ptr<OrderSourceState> GetOrderSource(const std::string& sourceId);
    static void RenewOrderSource(const std::string& sourceId);
    static OrderState RenewOrder(const std::string& sourceId);
    // With resetTimeStamp the new order is stamped with the current time, and a freshly stamped
    // slot refuses delivery.
    static OrderState ResetOrderByIndex(const std::string& sourceId, int orderIndex, bool resetTimeStamp);
    static OrderState GenerateRandomOrderForOrderBoard(const OrderBoardData& orderBoardData, int index);
    static OrderState GenerateRandomOrder(const OrderBoardData& orderBoardData, int index);
    static OrderState GenerateRandomOrderForTradeBoatWithExclusion(const OrderBoardData& tradeBoatData, int index,
                                                                   const std::set<std::string>& usedItemIdsInGroup);
    static OrderState GenerateRandomOrderWithExclusion(const OrderBoardData& orderBoardData, int index,
                                                       const std::set<std::string>& excludedItemIds);
    static void SetTradeBoatReward(OrderSourceState& orderSourceState, const std::vector<OrderRewardData>& orders);
    static void SyncCurrentMapToGameData();
    static OrderState* GetOrder(const std::string& sourceId, int orderIndex);
    static bool CanCompleteOrder(const std::string& sourceId, int orderIndex);
    static void CompleteOrder(const std::string& sourceId, int orderIndex);
    static void CompleteGoldenOrder(const std::string& sourceId);
    static void CompleteOrderBoat(const std::string& sourceId, int orderIndex);
    // The rate's position decides the count: {0, 100} gives 2. Empty or all-zero rates give 1.
    static int GetRandomItemCount(const std::vector<int>& rates);
    static std::vector<OrderData> GetUnlockOrders();

private:
    static OrderState Draw(const OrderBoardData& data, int index, const std::set<std::string>* excluded);
};

}  // namespace isle::data
