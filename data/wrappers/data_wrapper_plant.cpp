// Farm plot state operations.
#include "data/wrappers/data_wrapper_plant.h"

#include "data/config/config_wrapper_level.h"
#include "engine/log.h"

namespace isle::data {
namespace {
// A level without a row counts as zero plots.
int MaxFarm(int level) {
    const LevelData* row = ConfigWrapperLevel::GetLevelData(level);
    return row ? row->maxFarm : 0;
}
}  // namespace

int DataWrapperPlant::GetFarmLevel() { return MaxFarm(wrapper::Level()); }

// Gives the first level from the player's own upward whose allowance exceeds the present one. With
// 2 plots at levels 1 and 2 and 4 at level 3, a level 1 player gets 3. If no level below the last
// one gives more, the last level is returned without looking at its row.
int DataWrapperPlant::GetNextIncreaseFarmLevel() {
    int maxLevel = ConfigWrapperLevel::GetMaxLevel();
    int now = GetFarmLevel();
    for (int level = wrapper::Level(); level <= maxLevel - 1; ++level)
        if (MaxFarm(level) > now) return level;
    return maxLevel;
}

std::shared_ptr<FarmState> DataWrapperPlant::GetFarmStateByIndex(int index) {
    MapState* map = wrapper::CurrentMap();
    if (!map) return nullptr;
    for (auto& f : map->farmStates)
        if (f && f->index == index) return f;
    auto f = std::make_shared<FarmState>(index, Vector2IntSerializable(0, 0));
    map->farmStates.push_back(f);
    return f;
}

void DataWrapperPlant::CreateFarm(Vector2IntSerializable position) {
    if (MapState* map = wrapper::CurrentMap())
        map->farmStates.push_back(std::make_shared<FarmState>(static_cast<int>(map->farmStates.size()), position));
}

void DataWrapperPlant::UpdateFarmPosition(int index, Vector2IntSerializable position) {
    if (MapState* map = wrapper::CurrentMap())
        for (auto& f : map->farmStates)
            if (f && f->index == index) f->position = position;
}

// Points at the live list, so edits through it change the island's saved state. Null when no
// island is open.
StateList<FarmState>* DataWrapperPlant::GetFarms() {
    MapState* map = wrapper::CurrentMap();
    return map ? &map->farmStates : nullptr;
}

// Unlike GetFarmStateByIndex this creates no plot: an unknown index changes nothing.
void DataWrapperPlant::CreatePlant(const std::string& plantId, int farmIndex) {
    if (MapState* map = wrapper::CurrentMap())
        for (auto& f : map->farmStates)
            if (f && f->index == farmIndex) {
                f->plantId = plantId;
                f->timeStampPlant = wrapper::Now();
            }
}

// Empties the plot but keeps its index and position. It grants no items, which is left to the
// caller.
void DataWrapperPlant::HarvestPlant(int farmIndex) {
    if (MapState* map = wrapper::CurrentMap())
        for (auto& f : map->farmStates)
            if (f && f->index == farmIndex) {
                f->plantId.clear();
                f->timeStampPlant = 0;
            }
}

}  // namespace isle::data
