// Animals and trees, with their owned-count limits by player level.
#pragma once
#include <string>
#include <vector>

#include "data/config/base_config_wrapper.h"
#include "data/config/config_map_object_data.h"

namespace isle::data {

// Limit of the last row whose level is at most the player's level; 0 when the first row is above it.
int CurrentLimit(const std::vector<LevelLimit>& limits, int level);

class ConfigWrapperAnimal : public ConfigWrapperInstance<ConfigWrapperAnimal> {
public:
    void LoadConfig(const ConfigSource& source) override;

    static const AnimalData* GetAnimalData(const std::string& id);
    static const std::vector<AnimalData>& GetAllAnimals();
    static std::vector<std::string> GetUnlockByLevelUp(int level);
    static int GetCurrentLimitAnimal(const std::string& id, int level);
    // The first limit row above the player's level; the first row when none is; none for an unknown id.
    static const LevelLimit* GetNextLevelLimit(const std::string& id, int level);
    static const LevelLimit* GetMaxLevelLimit(const std::string& id);

private:
    KeyedRows<AnimalData> animals;
};

class ConfigWrapperTree : public ConfigWrapperInstance<ConfigWrapperTree> {
public:
    void LoadConfig(const ConfigSource& source) override;

    static const TreeData* GetTreeData(const std::string& id);
    static const std::vector<TreeData>& GetAllTrees();
    static std::vector<std::string> GetUnlockByLevelUp(int level);
    static int GetCurrentLimitTree(const std::string& id, int level);

private:
    KeyedRows<TreeData> trees;
};

class ConfigWrapperPlant : public ConfigWrapperInstance<ConfigWrapperPlant> {
public:
    void LoadConfig(const ConfigSource& source) override;

    static const PlantData* GetPlantData(const std::string& id);
    static const std::vector<PlantData>& GetAllPlants();
    static std::vector<std::string> GetUnlockByLevelUp(int level);

private:
    KeyedRows<PlantData> plants;
};

}  // namespace isle::data
