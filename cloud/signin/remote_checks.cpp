/*
 * Judges whether a cloud copy can be used and repairs its list of maps, building a starting map
 * where map 0 is missing. The repairs change the object passed in.
 */
#include "cloud/signin/remote_checks.h"

#include <algorithm>

#include "data/save/data_controller.h"
#include "data/save/game_data.h"
#include "data/save/map_state.h"

namespace isle::cloud {

// Level 0 or below marks a copy as unusable.
bool RemoteGameDataUsable(const data::GameData& data) { return data.level > 0; }

// The map gets one unlocked bridge; for mapId 3 its id is "br_3_0".
std::shared_ptr<data::MapState> FallbackMap(int mapId) {
    auto map = std::make_shared<data::MapState>();
    map->id = mapId;
    auto bridge = std::make_shared<data::BridgeState>("br_" + std::to_string(mapId) + "_0");
    bridge->isUnlocked = true;
    map->bridgeStates.push_back(bridge);
    return map;
}

// The cleaning must come first, as the validation judges the cleaned map.
bool CloudMapConsistent(data::MapState& map) {
    data::DataController::CleanDuplicatePositionData(&map);
    return data::DataController::ValidateMapDataForLoad(&map);
}

// With ids 3, null, 1 and a count of 2, sorting gives null, 1, 3; map 0 goes in front, and the
// count becomes max(2, 3 + 1) = 4. The gap at 2 is not filled.
void FixMapIntegrity(data::GameData& data) {
    std::stable_sort(data.maps.begin(), data.maps.end(),
                     [](const auto& a, const auto& b) { return (a ? a->id : -1) < (b ? b->id : -1); });
    // Searches the whole list, since null entries sort as -1 and can stand before map 0.
    const bool hasZero = std::any_of(data.maps.begin(), data.maps.end(), [](const auto& m) { return m && m->id == 0; });
    if (!hasZero) data.maps.insert(data.maps.begin(), FallbackMap(0));
    int highest = 0;
    for (const auto& m : data.maps)
        if (m) highest = std::max(highest, m->id);
    // The count is only ever raised, so a larger stored value survives.
    data.mapDataCount = std::max(data.mapDataCount, highest + 1);
}

}  // namespace isle::cloud

namespace isle::cloud {
bool ReplaceSaveWithCloud(const std::shared_ptr<data::GameData>&) { return false; }
}  // namespace isle::cloud
