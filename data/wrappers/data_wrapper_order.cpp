// Order generation and order state.
#include "data/wrappers/data_wrapper_order.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "data/config/config_wrapper_item.h"
#include "data/config/config_wrapper_order.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/text_format.h"

namespace isle::data {
namespace {

// Fills the current island's order sources with randomly drawn orders and tracks their completion.
// RenewOrderSource resets a source and fills it when it is the trade boat; RenewOrder appends a
// single order and ResetOrderByIndex replaces one. Generation passes through the tutorial
// exceptions into Draw, which picks item lines within the tier's gem range and falls back step by
// step until it has an order. GetOrder finds stored orders by their index for the completion
// methods. Only RenewOrderSource puts the current map back into the player's record.
constexpr const char* CLS = "DataWrapperOrder";
// Used without testing its unlock level or cost, so an order can be built even when no configured
// item qualifies.
constexpr const char* LAST_RESORT_ITEM = "m_01";
constexpr const char* BOARD_TUTORIAL = "tt0_1_12";
constexpr const char* BOAT_TUTORIAL = "tt_tradeboat1";

// Shuffles the trade boat's rewards; made once per game from the game's random source.
struct RewardShuffle {
    std::unique_ptr<std::mt19937> rng;
};
std::mt19937& RewardRandom() {
    auto& rt = engine::Runtime::Current();
    auto& s = rt.Get<RewardShuffle>();
    // The first use takes one number from the game's random source as the seed; later calls
    // continue the same generator.
    if (!s.rng) s.rng = std::make_unique<std::mt19937>(static_cast<uint32_t>(rt.random().Next()));
    return *s.rng;
}

int RandomRange(int minInclusive, int maxExclusive) { return engine::Runtime::Current().random().Range(minInclusive, maxExclusive); }

bool IsCompleteTutorial(const std::string& id) { return DataWrapperTutorialDialog::IsCompleteTutorial(id); }

std::string Id(int index) { return "or" + std::to_string(index); }

struct GemRange {
    int min = 0;
    int max = 0;
};
GemRange RangeOf(const OrderBoardData& data) {
    // With 0..0 no item that has a positive cost fits, so Draw ends with one LAST_RESORT_ITEM.
    if (data.gemPerOrderRange.size() < 2) {
        engine::Log::Error(CLS, "order tier of level " + std::to_string(data.level) + " has no gem range; taken as 0..0");
        return {};
    }
    return {data.gemPerOrderRange[0], data.gemPerOrderRange[1]};
}

const OrderBoardData* BoardTier() { return ConfigWrapperOrder::GetOrderBoardDataByLevel(wrapper::Level()); }

}  // namespace

// ----- sources --------------------------------------------------------------------------------------

std::shared_ptr<OrderSourceState> DataWrapperOrder::GetOrderSource(const std::string& sourceId) {
    MapState* map = wrapper::CurrentMap();
    if (!map) return nullptr;
    for (auto& s : map->orderSources)
        if (s && s->sourceId == sourceId) return s;
    return nullptr;
}

void DataWrapperOrder::RenewOrderSource(const std::string& sourceId) {
    MapState* map = wrapper::CurrentMap();
    if (!map) {
        engine::Log::Warn(CLS, "DataWrapperOrder.RenewOrderSource: CurrentMap hoặc orderSources null, bỏ qua.");
        return;
    }
    int now = wrapper::Now();
    auto source = GetOrderSource(sourceId);
    // An existing source is reset in place, so holders of the shared pointer see the renewed state
    // and its position in the map's list stays the same.
    if (source) {
        source->isCompleted = false;
        source->claimed.clear();
    } else {
        source = std::make_shared<OrderSourceState>(sourceId, std::vector<OrderState>{});
        map->orderSources.push_back(source);
    }
    source->initTimeStamp = now;
    // Set in advance as the end of the source's lifetime, not as the moment it was completed.
    source->timeCompleted = now + ORDER_LIFETIME;
    // Destroys the stored orders, so pointers obtained from GetOrder before this are no longer
    // valid.
    source->orders.clear();
    source->completeCount = 0;

    // Other sources stay empty here and get their orders one at a time from RenewOrder.
    if (sourceId == TRADE_BOAT_ID) {
        const OrderBoardData* tier = ConfigWrapperOrder::GetTradeBoatDataByLevel(wrapper::Level());
        if (!tier) {
            engine::Log::Warn(CLS, "DataWrapperOrder.RenewOrderSource: GetTradeBoatDataByLevel null (config chưa load?), "
                                   "dùng fallback slots.");
            // The order-board tier stands in for the boat's, including its number of slots.
            tier = BoardTier();
        }
        if (!tier) {
            engine::Log::Error(CLS, "DataWrapperOrder.RenewOrderSource: Không có config Order, không tạo orders TradeBoat.");
            // The source has already been reset or added, so the map is synced even though no
            // orders follow.
            SyncCurrentMapToGameData();
            return;
        }
        const OrderBoardData boat = *tier;
        for (int g = 0; g < TRADE_BOAT_GROUPS; ++g) {
            // Starts empty for each group: orders in one group avoid each other's items, while
            // another group may use them again.
            std::set<std::string> used;
            for (int j = 0; j < boat.slots; ++j) {
                // The index runs on across groups. With 3 slots, group 1 gets 3, 4 and 5, so ids
                // such as "or3" do not repeat within the boat.
                OrderState order = GenerateRandomOrderForTradeBoatWithExclusion(boat, g * boat.slots + j, used);
                order.groupID = g;
                // Must follow each draw, since the next order in the group is drawn against this
                // set.
                for (const CountObject& line : order.requirement) used.insert(line.id);
                source->orders.push_back(std::move(order));
            }
        }
        SetTradeBoatReward(*source, ConfigWrapperOrder::GetTradeBoatRewardsData());
    }
    SyncCurrentMapToGameData();
}

OrderState DataWrapperOrder::RenewOrder(const std::string& sourceId) {
    auto source = GetOrderSource(sourceId);
    if (!source) {
        RenewOrderSource(sourceId);
        // RenewOrderSource returns nothing, so the source is looked up again; it is still null
        // when there is no current map.
        source = GetOrderSource(sourceId);
    }
    const OrderBoardData* tier = BoardTier();
    // The current count becomes the index, so an appended order's index matches its position.
    OrderState order = tier ? GenerateRandomOrderForOrderBoard(*tier, source ? static_cast<int>(source->orders.size()) : 0)
                            : OrderState(Id(0), {CountObject(LAST_RESORT_ITEM, 1)}, 0);
    if (!tier) engine::Log::Error(CLS, "RenewOrder: no order-board tier for level " + std::to_string(wrapper::Level()));
    // Stores a copy, so changes to the returned order do not reach the source. Without a source
    // the order is returned but kept nowhere.
    if (source) source->orders.push_back(order);
    return order;
}

OrderState DataWrapperOrder::ResetOrderByIndex(const std::string& sourceId, int orderIndex, bool resetTimeStamp) {
    const OrderBoardData* tier = BoardTier();
    OrderState order = tier ? GenerateRandomOrderForOrderBoard(*tier, orderIndex)
                            : OrderState(Id(orderIndex), {CountObject(LAST_RESORT_ITEM, 1)}, orderIndex);
    if (!tier) engine::Log::Error(CLS, "ResetOrderByIndex: no order-board tier for level " + std::to_string(wrapper::Level()));
    // A time other than 0 makes CanCompleteOrder refuse the order, whatever the player owns.
    order.timeStampRefresh = resetTimeStamp ? wrapper::Now() : 0;
    auto source = GetOrderSource(sourceId);
    // Checked after the order is made, so the caller receives an order even when nothing was
    // replaced.
    if (!source || orderIndex < 0 || orderIndex >= static_cast<int>(source->orders.size())) {
        engine::Log::Error(CLS, "ResetOrderByIndex: " + sourceId + " has no order at " + std::to_string(orderIndex));
        return order;
    }
    // Replaces by position, whereas GetOrder searches the index field; the two agree only while
    // each order's index equals its position.
    source->orders[static_cast<size_t>(orderIndex)] = order;
    return order;
}

// ----- generation -----------------------------------------------------------------------------------

OrderState DataWrapperOrder::GenerateRandomOrderForOrderBoard(const OrderBoardData& orderBoardData, int index) {
    // Until the tutorial is done, the first slot has a fixed order and the tier is ignored.
    if (index == 0 && !IsCompleteTutorial(BOARD_TUTORIAL)) return OrderState(Id(0), {CountObject("m_35", 4)}, 0);
    return GenerateRandomOrder(orderBoardData, index);
}

OrderState DataWrapperOrder::GenerateRandomOrderForTradeBoatWithExclusion(const OrderBoardData& tradeBoatData, int index,
                                                                          const std::set<std::string>& usedItemIdsInGroup) {
    // The fixed tutorial orders also bypass the exclusion set; their items still enter it for
    // later orders of the group.
    if ((index == 0 || index == 1) && !IsCompleteTutorial(BOAT_TUTORIAL))
        return OrderState(Id(index), {CountObject(index == 0 ? "m_01" : "m_02", 2)}, index);
    return GenerateRandomOrderWithExclusion(tradeBoatData, index, usedItemIdsInGroup);
}

OrderState DataWrapperOrder::GenerateRandomOrder(const OrderBoardData& orderBoardData, int index) {
    // A null set turns off the item filter and also makes Draw show a missed minimum to the player
    // instead of logging it.
    return Draw(orderBoardData, index, nullptr);
}

OrderState DataWrapperOrder::GenerateRandomOrderWithExclusion(const OrderBoardData& orderBoardData, int index,
                                                              const std::set<std::string>& excludedItemIds) {
    return Draw(orderBoardData, index, &excludedItemIds);
}

// Gathers affordable items, draws lines until the minimum value is reached, then relaxes the rules
// if no line came out. The result always has at least one line, but it may miss the minimum.
OrderState DataWrapperOrder::Draw(const OrderBoardData& data, int index, const std::set<std::string>* excluded) {
    const int level = wrapper::Level();
    const GemRange range = RangeOf(data);
    // The conditional yields a temporary vector, which this reference keeps alive until the method
    // returns.
    const std::vector<std::string>& items = ConfigWrapperOrder::Instance() ? ConfigWrapperOrder::GetListItems()
                                                                           : std::vector<std::string>{};
    auto unlockedWithValue = [&](const std::string& id) {
        // A positive cost is required because the cost is the divisor when the largest count is
        // worked out.
        return ConfigWrapperItem::GetItemUnlockLevel(id) <= level && ConfigWrapperItem::GetItemCost(id) > 0;
    };
    auto isExcluded = [&](const std::string& id) { return excluded && excluded->count(id) != 0; };

    std::vector<std::string> candidates;
    // One unit has to fit under the maximum; minItem is only considered during the draw.
    for (const std::string& id : items)
        if (unlockedWithValue(id) && ConfigWrapperItem::GetItemCost(id) <= range.max) candidates.push_back(id);
    if (excluded) {
        std::vector<std::string> kept;
        for (const std::string& id : candidates)
            if (!isExcluded(id)) kept.push_back(id);
        // When the group has used up every candidate, the unfiltered list stays and items may
        // repeat.
        if (kept.empty()) wrapper::NotifyShow("No available items after exclusion. Using all possible items.");
        else candidates = std::move(kept);
    }
    if (candidates.empty()) {
        wrapper::NotifyShow(engine::TextFormat::Format("Cannot create order: No available items for level {0}", level));
        return OrderState(Id(index), {CountObject(LAST_RESORT_ITEM, 1)}, index);
    }

    std::vector<CountObject> lines;
    float sum = 0;
    // Ends once the minimum is reached, after MAX_DRAWS or when no candidates are left. A minimum
    // of 0 ends it before the first draw and leaves the choice to the fallback below.
    for (int draws = 0; sum < range.min && draws < MAX_DRAWS && !candidates.empty(); ++draws) {
        size_t pick = static_cast<size_t>(engine::Runtime::Current().random().Range(0, static_cast<int>(candidates.size())));
        const std::string id = candidates[pick];
        float value = ConfigWrapperItem::GetItemCost(id);
        if (value > 0) {
            // The most units that keep the sum within the maximum. With maximum 50, sum 20, cost 8
            // and maxItem 5, floor(30 / 8) gives 3.
            int largest = std::min(data.maxItem, static_cast<int>(std::floor((range.max - sum) / value)));
            // An item whose minItem no longer fits is passed over, and the draw goes on with the
            // others.
            if (largest >= data.minItem) {
                // The upper bound of Range is exclusive, hence the + 1 that lets largest itself
                // come up.
                int count = engine::Runtime::Current().random().Range(data.minItem, largest + 1);
                lines.emplace_back(id, count);
                sum += value * static_cast<float>(count);
            }
        }
        // Removed whether or not it gave a line, so the same entry is not drawn twice and the loop
        // gets shorter.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
    }

    // Happens for example when maximum 10, cost 4 and minItem 3 allow only 2 units. This pass
    // drops the maximum but still respects unlock level, cost and exclusion.
    if (lines.empty()) {
        std::vector<std::string> fallback;
        for (const std::string& id : items)
            if (unlockedWithValue(id) && !isExcluded(id)) fallback.push_back(id);
        if (!fallback.empty()) {
            const std::string& id = fallback[static_cast<size_t>(engine::Runtime::Current().random().Range(0, static_cast<int>(fallback.size())))];
            // The sum is not updated, so with a positive minimum the message below reports 0 as
            // the value reached.
            lines.emplace_back(id, FALLBACK_COUNT);
            engine::Log::Info(CLS, engine::TextFormat::Format("Fallback order created: {0} x2 (level {1})", id, level));
        } else {
            lines.emplace_back(LAST_RESORT_ITEM, FALLBACK_COUNT);
            engine::Log::Warn(CLS, engine::TextFormat::Format("Ultimate fallback: m_01 x2 (level {0})", level));
        }
    }

    // A missed minimum is only reported; the order is still returned.
    if (sum < range.min) {
        std::string text = engine::TextFormat::Format("Order does not meet minimum gem requirement: {0}/{1}", sum, range.min);
        if (excluded) engine::Log::Warn(CLS, text);
        else wrapper::NotifyShow(text);
    }
    return OrderState(Id(index), std::move(lines), index);
}

void DataWrapperOrder::SetTradeBoatReward(OrderSourceState& orderSourceState, const std::vector<OrderRewardData>& orders) {
    std::vector<CountObject> rewards;
    auto& rng = RewardRandom();
    for (const OrderRewardData& row : orders) {
        std::vector<std::pair<uint32_t, const CountObject*>> keyed;
        // Each reward gets a random key, and sorting by key shuffles the row without touching the
        // configuration.
        for (const CountObject& r : row.rewards) keyed.emplace_back(rng(), &r);
        // Compares keys alone; equal keys keep their row order.
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // Takes the first REWARDS_PER_ROW of the shuffled row; a shorter row gives all it has, and
        // no reward entry is taken twice.
        for (size_t i = 0; i < keyed.size() && i < REWARDS_PER_ROW; ++i) rewards.push_back(*keyed[i].second);
    }
    // Replaces the earlier rewards, so renewing the boat does not pile them up.
    orderSourceState.rewards = std::move(rewards);
}

void DataWrapperOrder::SyncCurrentMapToGameData() {
    auto map = wrapper::CurrentMapShared();
    if (!map) return;
    auto& links = DataLinks::Get();
    GameData* data = links.ControllerGameData ? links.ControllerGameData() : nullptr;
    if (!data) return;
    try {
        for (auto& entry : data->maps) {
            if (entry && entry->id == map->id) {
                // Puts the shared pointer itself in the record, so later changes to the current
                // map show there without another sync.
                entry = map;
                return;
            }
        }
        // Reached only when no entry has this id, so syncing again does not add the map twice.
        data->maps.push_back(map);
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("SyncCurrentMapToGameData: Failed to sync: ") + e.what());
    }
}

// ----- order state ----------------------------------------------------------------------------------

OrderState* DataWrapperOrder::GetOrder(const std::string& sourceId, int orderIndex) {
    auto source = GetOrderSource(sourceId);
    if (!source) return nullptr;
    // The result points into the source's vector; appending, clearing or replacing orders can
    // invalidate it or change what it shows.
    for (OrderState& o : source->orders)
        if (o.index == orderIndex) return &o;
    return nullptr;
}

bool DataWrapperOrder::CanCompleteOrder(const std::string& sourceId, int orderIndex) {
    OrderState* order = GetOrder(sourceId, orderIndex);
    if (!order) return false;
    // Every line must be covered by the stock: needing 4 and owning 3 is enough to refuse.
    for (const CountObject& line : order->requirement)
        if (DataWrapperItem::GetItem(line.id) < line.countValue) return false;
    return order->timeStampRefresh == 0;
}

void DataWrapperOrder::CompleteOrder(const std::string& sourceId, int orderIndex) {
    auto source = GetOrderSource(sourceId);
    OrderState* order = GetOrder(sourceId, orderIndex);
    if (!source || !order) {
        engine::Log::Error(CLS, "CompleteOrder: " + sourceId + " has no order " + std::to_string(orderIndex));
        return;
    }
    // Neither the stock nor CanCompleteOrder is consulted and no items are taken, so that is up to
    // the caller. A second call for the same order counts again.
    source->completeCount += 1;
    order->isCompleted = true;
}

void DataWrapperOrder::CompleteGoldenOrder(const std::string& sourceId) {
    // Raises the count without marking any order, since a golden order has no index here.
    if (auto source = GetOrderSource(sourceId)) source->completeCount += 1;
    else engine::Log::Error(CLS, "CompleteGoldenOrder: no source " + sourceId);
}

void DataWrapperOrder::CompleteOrderBoat(const std::string&, int) {}

int DataWrapperOrder::GetRandomItemCount(const std::vector<int>& rates) {
    // Rolls 1 to 100, both included, and compares it with the running sum of the rates. With {50,
    // 30, 20}, a roll of 60 passes 50 and stops at 80, giving 2.
    int r = RandomRange(1, 101);
    int total = 0;
    for (size_t i = 0; i < rates.size(); ++i) {
        total += rates[i];
        if (total >= r) return static_cast<int>(i) + 1;
    }
    // Rates that add up to less than 100 leave the remaining rolls to a count of 1: {50, 30} with
    // a roll of 90 ends here.
    return 1;
}

std::vector<OrderData> DataWrapperOrder::GetUnlockOrders() {
    // No table fills the fixed order rows.
    static const std::vector<OrderData> orderDatas;
    std::vector<OrderData> out;
    for (const OrderData& row : orderDatas) {
        // Needed before the first requirement is read on the next line.
        if (row.requirement.empty()) continue;
        const std::string& id = row.requirement[0].id;
        bool known = id.rfind("t_", 0) == 0 || id.rfind("m_", 0) == 0 || id.rfind("s_", 0) == 0;
        int unlock = known ? ConfigWrapperItem::GetItemUnlockLevel(id) : 0;
        if (unlock <= wrapper::Level()) out.push_back(row);
    }
    return out;
}

}  // namespace isle::data
