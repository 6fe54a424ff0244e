// Level and energy-pack tables.
#include "data/config/config_wrapper_level.h"

#include "data/config/config_loader.h"

namespace isle::data {
namespace {
// Loads the level and energy-pack tables and answers static lookups on them. Each LoadConfig
// registers its wrapper through SetInstance and then fills it, and the static getters read
// whatever Instance() returns. With no instance they fall back to null, 0 or the empty vectors
// here, so list callers can iterate without a check.
const std::vector<LevelData> NO_LEVELS;
const std::vector<GemToEnergy> NO_PACKS;
}  // namespace

void ConfigWrapperLevel::LoadConfig(const ConfigSource& source) {
    SetInstance();
    levelDatas = LoadTable<LevelData>(source, "ConfigLevels");
    levels.clear();
    maxLevel = 0;
    for (const LevelData& row : levelDatas) {
        if (row.level > maxLevel) maxLevel = row.level;
        // The map points into levelDatas, so that vector must not change without rebuilding the
        // map. When two rows share a level, the later one wins.
        levels[row.level] = &row;
    }
}

const LevelData* ConfigWrapperLevel::GetLevelData(int level) {
    if (!Instance()) return nullptr;
    if (level <= 0) level = 1;
    // With a top level of 30, a request for 45 becomes 30. An empty table leaves maxLevel at 0, so
    // the lookup misses and gives null.
    if (level > Instance()->maxLevel) level = Instance()->maxLevel;
    auto it = Instance()->levels.find(level);
    return it == Instance()->levels.end() ? nullptr : it->second;
}

int ConfigWrapperLevel::GetMaxLevel() { return Instance() ? Instance()->maxLevel : 0; }

const LevelData* ConfigWrapperLevel::GetMaxLevelData() {
    if (!Instance()) return nullptr;
    auto it = Instance()->levels.find(Instance()->maxLevel);
    return it == Instance()->levels.end() ? nullptr : it->second;
}

const std::vector<LevelData>& ConfigWrapperLevel::GetAllLevelData() {
    return Instance() ? Instance()->levelDatas : NO_LEVELS;
}

void ConfigWrapperEnergyPack::LoadConfig(const ConfigSource& source) {
    SetInstance();
    energyPacks = LoadTable<GemToEnergy>(source, "ConfigEnergyPacks");
}

const GemToEnergy* ConfigWrapperEnergyPack::GetEnergyPackById(const std::string& id) {
    for (const GemToEnergy& row : GetAllEnergyPacks())
        if (row.id == id) return &row;
    return nullptr;
}

const std::vector<GemToEnergy>& ConfigWrapperEnergyPack::GetAllEnergyPacks() {
    return Instance() ? Instance()->energyPacks : NO_PACKS;
}

}  // namespace isle::data
