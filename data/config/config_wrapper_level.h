// Player levels and the gem-for-energy offers (the energy-pack table also holds the bombs).
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "data/config/base_config_wrapper.h"
#include "data/config/config_item_data.h"

namespace isle::data {

class ConfigWrapperLevel : public ConfigWrapperInstance<ConfigWrapperLevel> {
public:
    void LoadConfig(const ConfigSource& source) override;

    // The row of the level clamped to 1..maxLevel; none when the table has no such row.
    static const LevelData* GetLevelData(int level);
    static int GetMaxLevel();
    static const LevelData* GetMaxLevelData();
    static const std::vector<LevelData>& GetAllLevelData();

private:
    std::vector<LevelData> levelDatas;
    std::unordered_map<int, const LevelData*> levels;
    int maxLevel = 0;
};

class ConfigWrapperEnergyPack : public ConfigWrapperInstance<ConfigWrapperEnergyPack> {
public:
    void LoadConfig(const ConfigSource& source) override;

    static const GemToEnergy* GetEnergyPackById(const std::string& id);  // the first row of the id
    static const std::vector<GemToEnergy>& GetAllEnergyPacks();

private:
    std::vector<GemToEnergy> energyPacks;
};

}  // namespace isle::data
