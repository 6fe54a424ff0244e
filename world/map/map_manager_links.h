// What the island's map manager calls in code that lands later: the follow manager's SetMapLoaded and,
// for the daily advertisement minerals, the ad hub's GetAdsSettings (the player class's placements) and
// GetAdsCount (adverts of a placement watched since its daily reset). Per runtime; an unset hook is
// skipped (no placements, none watched).
#pragma once
#include <functional>
#include <string>

#include "data/config/config_shop_records.h"

namespace isle::world {

struct MapManagerLinks {
    std::function<void()> SetMapLoaded;  // set while the follow manager is registered
    std::function<data::AdsSettings()> GetAdsSettings;
    std::function<int(const std::string& adsName)> GetAdsCount;

    static MapManagerLinks& Get();
};

}  // namespace isle::world
