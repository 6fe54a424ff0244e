// Animal table.
#include "data/config/config_wrapper_animal.h"

#include "data/config/config_loader.h"

namespace isle::data {
namespace {
// Gives GetAllAnimals something lasting to refer to while no instance exists; a temporary would
// leave the caller with a dangling reference.
const std::vector<AnimalData> NO_ANIMALS;
}  // namespace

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
    // An unknown id and a level below the first row both give 0.
    return a ? CurrentLimit(a->levelLimits, level) : 0;
}

const LevelLimit* ConfigWrapperAnimal::GetNextLevelLimit(const std::string& id, int level) {
    const AnimalData* a = GetAnimalData(id);
    if (!a || a->levelLimits.empty()) return nullptr;
    for (const LevelLimit& row : a->levelLimits)
        if (row.level > level) return &row;
    // Past the last step the result wraps to the first row. With rows at levels 1, 5 and 10, level
    // 5 gives the row for 10, but level 10 gives the row for 1, so callers must compare the row's
    // level with the player's.
    return &a->levelLimits.front();
}

const LevelLimit* ConfigWrapperAnimal::GetMaxLevelLimit(const std::string& id) {
    const AnimalData* a = GetAnimalData(id);
    // Takes the last row by position, so the rows must be in ascending level order, as
    // CurrentLimit also needs.
    return a && !a->levelLimits.empty() ? &a->levelLimits.back() : nullptr;
}

}  // namespace isle::data
