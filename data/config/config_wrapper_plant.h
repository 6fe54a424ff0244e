// Crops.
#pragma once
#include <string>
#include <vector>

#include "data/config/base_config_wrapper.h"
#include "data/config/config_map_object_data.h"

namespace isle::data {

// Keeps the crop table in one KeyedRows, which serves both the id lookup and the full list; the
// static getters reach it through the current instance.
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
