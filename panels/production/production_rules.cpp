// Finish-now price and salvage reward roll.
#include "panels/production/production_rules.h"

#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::panels {

int FinishPrice(int remaining) {
    if (remaining <= FREE_FINISH_SECONDS) return 0;
    // Integer form of rounding up: 300 gives 599 / 300 = 1, and 301 gives 600 / 300 = 2.
    return (remaining + SECONDS_PER_GEM - 1) / SECONDS_PER_GEM;
}

std::optional<size_t> RewardSetIndex(const std::vector<int>& rates, size_t setCount, int roll) {
    // Must come before the clamp below, where setCount - 1 would wrap around for an unsigned zero.
    if (setCount == 0) return std::nullopt;
    size_t i = 0;
    while (i < rates.size() && roll >= rates[i]) ++i;
    // With rates {50}, one set and a roll of 50, i stops at 1, equals setCount and is pulled back
    // to 0.
    if (i >= setCount) {
        engine::Log::Warn("SalvageSlotCrafting", "a roll of " + std::to_string(roll) +
                                                     " passes every rate and the table has no set after them; the last set is given");
        i = setCount - 1;
    }
    return i;
}

std::vector<data::CountObject> CalculateReward(const data::ResourceData& row) {
    int roll = engine::Runtime::Current().random().Range(0, 100);
    auto i = RewardSetIndex(row.randomRates, row.randomRewards.size(), roll);
    if (!i) {
        engine::Log::Error("SalvageSlotCrafting", "resource " + row.id + " has no reward sets");
        return {};
    }
    // Returned by value, so callers can change their list without touching the config row.
    return row.randomRewards[*i].array;
}

}  // namespace isle::panels
