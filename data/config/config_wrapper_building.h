// Buildings by id and level, with the energy and storage building sets.
#pragma once
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/config/base_config_wrapper.h"
#include "data/config/config_map_object_data.h"

namespace isle::data {

// "{0}_{1}" of id and level, the level clamped into 1..999.
std::string LevelKey(const std::string& id, int level);
// "{0}_{1}_{2}" of id, variant id and level, the level clamped into 1..999.
std::string VariantKey(const std::string& id, const std::string& variant, int level);

class ConfigWrapperBuilding : public ConfigWrapperInstance<ConfigWrapperBuilding> {
public:
    void LoadConfig(const ConfigSource& source) override;
    void UpdateRemoteConfigMap(const MapRemoteConfig& remoteConfig) override;

    static std::string GetBuildingDataKey(const std::string& id, int level) { return LevelKey(id, level); }
    static const BuildingData* GetBuildingData(const std::string& id, int level);
    static const BuildingData* GetMaxBuildingData(const std::string& id);
    static int GetBuildingMaxLevel(const std::string& id);
    static const std::vector<BuildingData>& GetAllBuildings();
    static const std::set<std::string>& GetEnergyBuilding();
    static const std::set<std::string>& GetStorageBuilding();
    // Picture keys (id + "x" + level) of the buildable buildings whose top level unlocks at that level.
    static std::vector<std::string> GetUnlockByLevelUp(int level);

private:
    KeyedRows<BuildingData> buildings;
    std::unordered_map<std::string, int> maxLevelBuilding;
    std::set<std::string> energyBuildingIds;
    std::set<std::string> storageBuildingIds;
};

}  // namespace isle::data
