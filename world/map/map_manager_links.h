// What the island's map manager calls in code that lands later: the follow manager's SetMapLoaded,
// the decoration score (CalculateDecorationScoreFromCost, UpdateDecorScoreWithValue) and the daily
// advertisement minerals (RespawnAdsMinerals). Per runtime; an empty hook is skipped (score 0).
#pragma once
#include <functional>

#include "data/save/count_object.h"

namespace isle::world {

struct MapManagerLinks {
    std::function<void()> SetMapLoaded;  // set while the follow manager is registered
    std::function<int(const data::CountObject& cost)> CalculateDecorationScoreFromCost;
    std::function<void(int totalDecorScore)> UpdateDecorScoreWithValue;
    std::function<void()> RespawnAdsMinerals;

    static MapManagerLinks& Get();
};

}  // namespace isle::world
