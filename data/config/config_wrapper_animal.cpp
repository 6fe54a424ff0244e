// Animal, tree and crop tables.
#include "data/config/config_wrapper_animal.h"

#include "data/config/config_loader.h"

namespace isle::data {
namespace {
const std::vector<AnimalData> NO_ANIMALS;
const std::vector<TreeData> NO_TREES;
const std::vector<PlantData> NO_PLANTS;
auto byId = [](const auto& row) { return row.id; };

template <class Rows>
std::vector<std::string> UnlockedAt(const Rows& rows, int level) {
    std::vector<std::string> ids;
    for (const auto& row : rows)
        if (row.unlockLevel == level) ids.push_back(row.id);
    return ids;
}
}  // namespace

int CurrentLimit(const std::vector<LevelLimit>& limits, int level) {
    int limit = 0;
    for (const LevelLimit& row : limits) {
        if (row.level > level) break;
        limit = row.limit;
    }
    return limit;
}

void ConfigWrapperAnimal::LoadConfig(const ConfigSource& source) {
    SetInstance();
    animals.Build(LoadTable<AnimalData>(source, "ConfigAnimals"), byId);
}

const AnimalData* ConfigWrapperAnimal::GetAnimalData(const std::string& id) {
    return Instance() ? Instance()->animals.Find(id) : nullptr;
}
const std::vector<AnimalData>& ConfigWrapperAnimal::GetAllAnimals() {
    return Instance() ? Instance()->animals.Rows() : NO_ANIMALS;
}
std::vector<std::string> ConfigWrapperAnimal::GetUnlockByLevelUp(int level) { return UnlockedAt(GetAllAnimals(), level); }

int ConfigWrapperAnimal::GetCurrentLimitAnimal(const std::string& id, int level) {
    const AnimalData* a = GetAnimalData(id);
    return a ? CurrentLimit(a->levelLimits, level) : 0;
}

const LevelLimit* ConfigWrapperAnimal::GetNextLevelLimit(const std::string& id, int level) {
    const AnimalData* a = GetAnimalData(id);
    if (!a || a->levelLimits.empty()) return nullptr;
    for (const LevelLimit& row : a->levelLimits)
        if (row.level > level) return &row;
    return &a->levelLimits.front();
}

const LevelLimit* ConfigWrapperAnimal::GetMaxLevelLimit(const std::string& id) {
    const AnimalData* a = GetAnimalData(id);
    return a && !a->levelLimits.empty() ? &a->levelLimits.back() : nullptr;
}

void ConfigWrapperTree::LoadConfig(const ConfigSource& source) {
    SetInstance();
    trees.Build(LoadTable<TreeData>(source, "ConfigTrees"), byId);
}
const TreeData* ConfigWrapperTree::GetTreeData(const std::string& id) {
    return Instance() ? Instance()->trees.Find(id) : nullptr;
}
const std::vector<TreeData>& ConfigWrapperTree::GetAllTrees() { return Instance() ? Instance()->trees.Rows() : NO_TREES; }
std::vector<std::string> ConfigWrapperTree::GetUnlockByLevelUp(int level) { return UnlockedAt(GetAllTrees(), level); }
int ConfigWrapperTree::GetCurrentLimitTree(const std::string& id, int level) {
    const TreeData* t = GetTreeData(id);
    return t ? CurrentLimit(t->levelLimits, level) : 0;
}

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
std::vector<std::string> ConfigWrapperPlant::GetUnlockByLevelUp(int level) { return UnlockedAt(GetAllPlants(), level); }

}  // namespace isle::data
