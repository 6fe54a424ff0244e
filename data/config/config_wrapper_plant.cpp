// Crop table.
#include "data/config/config_wrapper_plant.h"

#include "data/config/config_loader.h"

namespace isle::data {
namespace {
// Loads the crop rows into a keyed container and serves them by id, as a full list or by unlock
// level. Without an instance, the id lookup gives null and the list is empty.
const std::vector<PlantData> NO_PLANTS;
}  // namespace

void ConfigWrapperPlant::LoadConfig(const ConfigSource& source) {
    SetInstance();
    plants.Build(LoadTable<PlantData>(source, "ConfigPlants"), byId);
}

const PlantData* ConfigWrapperPlant::GetPlantData(const std::string& id) {
    return Instance() ? Instance()->plants.Find(id) : nullptr;
}

const std::vector<PlantData>& ConfigWrapperPlant::GetAllPlants() {
    return Instance() ? Instance()->plants.Rows() : NO_PLANTS;
}

// Going through GetAllPlants means a call before loading filters an empty list.
std::vector<std::string> ConfigWrapperPlant::GetUnlockByLevelUp(int level) { return UnlockedAt(GetAllPlants(), level); }

}  // namespace isle::data
