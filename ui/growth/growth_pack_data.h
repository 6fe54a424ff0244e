// The growth fund's design rows and the sums the icon and the panel both show of a pack.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/json_record.h"

namespace isle::ui {

struct GrowthPackData {
    int id = 0;      // unique over all packs: the claim key
    int level = 0;   // the player level that makes the row claimable
    int energy = 0;
};
ISLE_JSON_RECORD(GrowthPackData, id, level, energy)

struct GrowthPackWrapper {
    std::vector<GrowthPackData> data;
};

// The rows of the design table `configFileName`; none (logged) when it is missing or unreadable.
std::vector<GrowthPackData> LoadGrowthPack(const std::string& configFileName);
int TotalEnergy(const std::vector<GrowthPackData>& rows);
// A row the player has reached and not claimed.
bool HasClaimableRow(const std::vector<GrowthPackData>& rows);
// ceil(E / 150 / P × 100) in single precision; none when the pack has no price.
std::optional<int> PackValue(const std::vector<GrowthPackData>& rows, const std::string& packName);

}  // namespace isle::ui
