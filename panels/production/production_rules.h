// The rules the production panels and bubbles share: the price of ending a wait early, and the salvage
// reward roll over a resource row's cumulative rates.
#pragma once
#include <optional>
#include <vector>

#include "data/config/config_map_object_data.h"

namespace isle::panels {

// At or below this many seconds left a wait ends for free.
inline constexpr int FREE_FINISH_SECONDS = 30;
inline constexpr int SECONDS_PER_GEM = 300;

// Gems to end a wait of `remaining` seconds now: ceil(remaining / 300), 0 when free.
int FinishPrice(int remaining);

// The reward set a roll of 0..99 picks: the first i with roll < rates[i], else the set after the last
// rate; a table too short for that gives its last set (logged), none when it has no sets.
std::optional<size_t> RewardSetIndex(const std::vector<int>& rates, size_t setCount, int roll);

// CalculateReward: rolls the runtime's random source against the row; empty (logged) for a row without sets.
std::vector<data::CountObject> CalculateReward(const data::ResourceData& row);

}  // namespace isle::panels
