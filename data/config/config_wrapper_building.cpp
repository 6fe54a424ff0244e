// Building table.
#include "data/config/config_wrapper_building.h"

#include <algorithm>

#include "data/config/config_loader.h"

namespace isle::data {
namespace {
const std::vector<BuildingData> NO_BUILDINGS;
const std::set<std::string> NO_IDS;
// Levels below 1 count as 1, so level 0 and level 1 of a building lead to the same key.
int ClampLevel(int level) { return std::clamp(level, 1, 999); }
// Rows are stored under the key that GetBuildingData builds for a lookup, so the clamping agrees
// on both sides.
auto buildingKey = [](const BuildingData& b) { return LevelKey(b.id, b.level); };
}  // namespace

// For example, "barn" at level 0 or 1 gives "barn_1", and at level 3 "barn_3".
std::string LevelKey(const std::string& id, int level) { return id + "_" + std::to_string(ClampLevel(level)); }

std::string VariantKey(const std::string& id, const std::string& variant, int level) {
    // An empty variant still keeps its separator: "fence" at level 1 gives "fence__1", which
    // differs from the LevelKey form "fence_1".
    return id + "_" + variant + "_" + std::to_string(ClampLevel(level));
}

void ConfigWrapperBuilding::LoadConfig(const ConfigSource& source) {
    SetInstance();
    buildings.Build(LoadTable<BuildingData>(source, "ConfigBuildings"), buildingKey);
    // The three indexes are emptied first, so a reload does not keep ids that the new table no
    // longer has.
    maxLevelBuilding.clear();
    energyBuildingIds.clear();
    storageBuildingIds.clear();
    for (const BuildingData& b : buildings.Rows()) {
        // emplace leaves an existing entry alone, so the next line raises it when needed. Rows
        // with levels 1, 3 and 2 end at 3, whatever their order.
        auto [it, fresh] = maxLevelBuilding.emplace(b.id, b.level);
        if (!fresh && b.level > it->second) it->second = b.level;
        if (b.baseEnergy > 0) energyBuildingIds.insert(b.id);
        if (b.storage > 0) storageBuildingIds.insert(b.id);
    }
}

void ConfigWrapperBuilding::UpdateRemoteConfigMap(const MapRemoteConfig& remoteConfig) {
    buildings.Override(remoteConfig.buildings, buildingKey);
}

const BuildingData* ConfigWrapperBuilding::GetBuildingData(const std::string& id, int level) {
    return Instance() ? Instance()->buildings.Find(LevelKey(id, level)) : nullptr;
}

int ConfigWrapperBuilding::GetBuildingMaxLevel(const std::string& id) {
    if (!Instance()) return 0;
    auto it = Instance()->maxLevelBuilding.find(id);
    return it == Instance()->maxLevelBuilding.end() ? 0 : it->second;
}

const BuildingData* ConfigWrapperBuilding::GetMaxBuildingData(const std::string& id) {
    // An unknown id has to stop here: its maximum level would read as 0, which LevelKey turns into
    // 1, and the lookup would then go ahead with a level that was never found.
    if (!Instance() || !Instance()->maxLevelBuilding.count(id)) return nullptr;
    return GetBuildingData(id, GetBuildingMaxLevel(id));
}

const std::vector<BuildingData>& ConfigWrapperBuilding::GetAllBuildings() {
    return Instance() ? Instance()->buildings.Rows() : NO_BUILDINGS;
}
const std::set<std::string>& ConfigWrapperBuilding::GetEnergyBuilding() {
    return Instance() ? Instance()->energyBuildingIds : NO_IDS;
}
const std::set<std::string>& ConfigWrapperBuilding::GetStorageBuilding() {
    return Instance() ? Instance()->storageBuildingIds : NO_IDS;
}

std::vector<std::string> ConfigWrapperBuilding::GetUnlockByLevelUp(int level) {
    std::vector<std::string> keys;
    // Only the highest level of each building is considered, and its own unlockLevel must equal
    // the given level exactly. The resulting key joins id and level with an "x", as in "barnx3",
    // so it cannot be used as a LevelKey.
    for (const BuildingData& b : GetAllBuildings())
        if (b.level == GetBuildingMaxLevel(b.id) && b.unlockLevel == level && b.buildable)
            keys.push_back(b.id + "x" + std::to_string(b.level));
    return keys;
}

}  // namespace isle::data
