// Animals, with their owned-count limits by player level.
#pragma once
#include <string>
#include <vector>

#include "data/config/base_config_wrapper.h"
#include "data/config/config_map_object_data.h"

namespace isle::data {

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

}  // namespace isle::data
