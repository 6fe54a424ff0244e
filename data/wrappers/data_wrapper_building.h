// Saved state of the buildings on the current island.
#pragma once
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "data/config/config_map_object_data.h"
#include "data/wrappers/data_wrapper_seams.h"

namespace isle::data {

class DataWrapperBuilding : public StateWrapper<DataWrapperBuilding> {
public:
    // Get-or-create: a missing state is appended at level -1. Null only without an open island.
    static std::shared_ptr<BuildingState> GetBuildingState(const std::string& id);
    static std::shared_ptr<BuildingState> CreateBuilding(const std::string& id, Vector2IntSerializable position);
    static void UpdateBuildingPosition(const std::string& id, Vector2IntSerializable position);
    static void UpdateBuildingFlip(const std::string& id, bool isFlip);
    static bool GetBuildingFlip(const std::string& id);
    static int GetBuildingLevel(const std::string& id);
    static const BuildingData* GetCurrentBuildingData(const std::string& id);
    // Get-or-create on island idMap of GameData.maps; null when that island is not there.
    static std::shared_ptr<BuildingState> GetBuildingStateByMap(const std::string& id, int idMap);
    static void CalculateMaxEnergy();
};

}  // namespace isle::data
