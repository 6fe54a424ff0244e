// Building state operations.
#include "data/wrappers/data_wrapper_building.h"

#include <algorithm>
#include <optional>

#include "data/config/config_wrapper_building.h"
#include "data/config/config_wrapper_level.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_map.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::data {
namespace {

// Appends on a miss, so the returned record belongs to the island's own list and changes to it are
// kept there.
std::shared_ptr<BuildingState> FindOrAddBuilding(MapState& map, const std::string& id) {
    for (auto& b : map.buildingStates)
        if (b && b->id == id) return b;
    auto b = std::make_shared<BuildingState>(id);
    map.buildingStates.push_back(b);
    return b;
}

std::shared_ptr<BuildingState> CurrentBuilding(const std::string& id) {
    MapState* map = wrapper::CurrentMap();
    if (!map) {
        engine::Log::Error("DataWrapperBuilding", "no island is open for building " + id);
        return nullptr;
    }
    return FindOrAddBuilding(*map, id);
}

}  // namespace

// ----- buildings ------------------------------------------------------------------------------------

std::shared_ptr<BuildingState> DataWrapperBuilding::GetBuildingState(const std::string& id) { return CurrentBuilding(id); }

// A building that already has a state is reused: its position is overwritten and its level goes
// back to 0, while the flip stays as it was.
std::shared_ptr<BuildingState> DataWrapperBuilding::CreateBuilding(const std::string& id,
                                                                   Vector2IntSerializable position) {
    auto b = CurrentBuilding(id);
    if (!b) return nullptr;
    b->position = position;
    // A state made by a mere lookup starts at -1; 0 sets a placed building apart from it.
    b->level = 0;
    return b;
}

void DataWrapperBuilding::UpdateBuildingPosition(const std::string& id, Vector2IntSerializable position) {
    if (auto b = CurrentBuilding(id)) b->position = position;
}

void DataWrapperBuilding::UpdateBuildingFlip(const std::string& id, bool isFlip) {
    if (auto b = CurrentBuilding(id)) b->isFlip = isFlip;
}

// A read that can write: asking about an unknown building adds its state. Without an open island
// the answer is false.
bool DataWrapperBuilding::GetBuildingFlip(const std::string& id) {
    auto b = CurrentBuilding(id);
    return b && b->isFlip;
}

// -1 has two sources, a state that was just added and the lack of an open island.
int DataWrapperBuilding::GetBuildingLevel(const std::string& id) {
    auto b = CurrentBuilding(id);
    return b ? b->level : -1;
}

// Looks up the row for the saved level, which is -1 for a building not yet created.
const BuildingData* DataWrapperBuilding::GetCurrentBuildingData(const std::string& id) {
    return ConfigWrapperBuilding::GetBuildingData(id, GetBuildingLevel(id));
}

// Works on the island with this number whether or not it is the current one. An unknown island is
// logged, not created, while a missing building state is added.
std::shared_ptr<BuildingState> DataWrapperBuilding::GetBuildingStateByMap(const std::string& id, int idMap) {
    auto map = DataWrapperMap::GetMapById(idMap);
    if (!map) {
        engine::Log::Error("DataWrapperBuilding", "no island " + std::to_string(idMap) + " for building " + id);
        return nullptr;
    }
    return FindOrAddBuilding(*map, id);
}

// The player's level picks the row. Without a row the earlier maximum stays, since only the last
// line writes it.
void DataWrapperBuilding::CalculateMaxEnergy() {
    const LevelData* row = ConfigWrapperLevel::GetLevelData(wrapper::Level());
    if (!row) {
        engine::Log::Error("DataWrapperBuilding", "no level row for level " + std::to_string(wrapper::Level()));
        return;
    }
    DataWrapperInfo::MaxEnergy() = row->maxEnergy;
}

}  // namespace isle::data
