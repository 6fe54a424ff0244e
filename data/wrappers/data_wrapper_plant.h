// Saved state of the current island's farm plots: what is planted and since when, and how many plots
// the player level allows.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/wrappers/data_wrapper_seams.h"

namespace isle::data {

class DataWrapperPlant : public StateWrapper<DataWrapperPlant> {
public:
    static int GetFarmLevel();  // plots the player level allows
    static int GetNextIncreaseFarmLevel();
    // Get-or-create: a missing plot is appended empty at (0, 0). Null only without an open island.
    static std::shared_ptr<FarmState> GetFarmStateByIndex(int index);
    static void CreateFarm(Vector2IntSerializable position);
    static void UpdateFarmPosition(int index, Vector2IntSerializable position);
    static StateList<FarmState>* GetFarms();
    static void CreatePlant(const std::string& plantId, int farmIndex);
    static void HarvestPlant(int farmIndex);
};

}  // namespace isle::data
